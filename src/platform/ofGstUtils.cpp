// GStreamer start-up, sample copies and bounded state changes shared by ofVideoPlayer and ofVideoGrabber.
#include "platform/ofGstUtils.h"

#include <gst/app/gstappsink.h>
#include <gst/video/video.h>

#include <mutex>

#include "platform/ofPixelFrame.h"

// Starts GStreamer once per process, turns decoded samples into pixel frames, and drives pipelines
// through state changes without a GLib main loop. Errors are popped straight from the pipeline's
// bus, and both wait functions report them through the same text helper. Samples and messages are
// reference counted, so each path here either releases what it took or hands it to the caller.
// Concurrent first callers of the start-up block until gst_init has finished.
void ofGstInit() {
    static std::once_flag once;
    std::call_once(once, [] { gst_init(nullptr, nullptr); });
}

bool ofGstCopyVideoSample(GstSample* sample, ofPixelFrame& frame) {
    // Caps and buffer are borrowed from the sample, so neither is released here; the caller keeps
    // its own reference to the sample.
    GstCaps* caps = gst_sample_get_caps(sample);
    GstBuffer* buffer = gst_sample_get_buffer(sample);
    GstVideoInfo info;
    if (caps == nullptr || buffer == nullptr || !gst_video_info_from_caps(&info, caps)) return false;
    if (GST_VIDEO_INFO_FORMAT(&info) != GST_VIDEO_FORMAT_RGBA) return false;
    GstVideoFrame video;
    if (!gst_video_frame_map(&video, &info, buffer, GST_MAP_READ)) return false;
    // Rows may be padded, so the stride comes from the mapped frame instead of being taken as
    // width * 4. The copy has to happen before the unmap, which ends the validity of the plane
    // pointer.
    frame.assign(static_cast<const uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(&video, 0)), GST_VIDEO_FRAME_WIDTH(&video),
                 GST_VIDEO_FRAME_HEIGHT(&video), GST_VIDEO_FRAME_PLANE_STRIDE(&video, 0));
    gst_video_frame_unmap(&video);
    return true;
}

GstSample* ofGstPullNewestSample(GstElement* appsink) {
    GstSample* newest = nullptr;
    // A timeout of 0 makes an empty queue return null at once. With three samples waiting, the
    // first two are unreferenced and the third is returned, owned by the caller.
    while (GstSample* sample = gst_app_sink_try_pull_sample(GST_APP_SINK(appsink), 0)) {
        if (newest) gst_sample_unref(newest);
        newest = sample;
    }
    return newest;
}

std::string ofGstMessageText(GstMessage* message) {
    GError* error = nullptr;
    gchar* debug = nullptr;
    if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR)
        gst_message_parse_error(message, &error, &debug);
    else if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_WARNING)
        gst_message_parse_warning(message, &error, &debug);
    // A message of another type leaves error null and gets the fallback text.
    std::string text = error && error->message ? error->message : "unknown error";
    if (GST_MESSAGE_SRC(message)) text += std::string(" (") + GST_OBJECT_NAME(GST_MESSAGE_SRC(message)) + ")";
    if (error) g_error_free(error);
    g_free(debug);
    return text;
}

bool ofGstSetStateAndWait(GstElement* pipeline, GstState target, int timeoutMs, std::string& errorText,
                          GstMessage** errorOut, bool* timedOut) {
    const GstStateChangeReturn change = gst_element_set_state(pipeline, target);
    if (timedOut) *timedOut = false;
    if (change == GST_STATE_CHANGE_SUCCESS || change == GST_STATE_CHANGE_NO_PREROLL) return true;
    // An immediate FAILURE also goes to the wait, which fetches the error's text from the bus.
    return ofGstWaitForState(pipeline, target, timeoutMs, errorText, errorOut, timedOut);
}

bool ofGstWaitForState(GstElement* pipeline, GstState target, int timeoutMs, std::string& errorText,
                       GstMessage** errorOut, bool* timedOut) {
    if (timedOut) *timedOut = false;
    GstBus* bus = gst_element_get_bus(pipeline);
    bool reached = false;
    // Monotonic time is in microseconds: 5000 ms adds 5,000,000.
    const gint64 deadline = g_get_monotonic_time() + gint64(timeoutMs) * 1000;
    while (!reached) {
        // An error posted on the bus ends the wait at once; otherwise wait for the state in short slices.
        GstMessage* error = gst_bus_pop_filtered(bus, GST_MESSAGE_ERROR);
        if (error) {
            errorText = ofGstMessageText(error);
            if (errorOut)
                *errorOut = error;
            else
                gst_message_unref(error);
            gst_object_unref(bus);
            return false;
        }
        GstState current = GST_STATE_VOID_PENDING;
        const GstStateChangeReturn change = gst_element_get_state(pipeline, &current, nullptr, 20 * GST_MSECOND);
        if (change == GST_STATE_CHANGE_FAILURE) {
            // The error may have been posted after the check at the top of the loop, so the bus is
            // asked once more.
            GstMessage* late = gst_bus_pop_filtered(bus, GST_MESSAGE_ERROR);
            errorText = late ? ofGstMessageText(late) : "the pipeline refused to start";
            if (late && errorOut)
                *errorOut = late;
            else if (late)
                gst_message_unref(late);
            gst_object_unref(bus);
            return false;
        }
        reached = (change == GST_STATE_CHANGE_SUCCESS || change == GST_STATE_CHANGE_NO_PREROLL) && current == target;
        // Tested only after a slice, so even a timeout of 0 queries the state once.
        if (!reached && g_get_monotonic_time() > deadline) {
            errorText = "timed out waiting for the pipeline to start";
            if (timedOut) *timedOut = true;
            gst_object_unref(bus);
            return false;
        }
    }
    gst_object_unref(bus);
    return true;
}

void ofGstRelease(GstElement*& pipeline) {
    if (!pipeline) return;
    // An element must be in the NULL state before its last reference goes.
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(pipeline);
    pipeline = nullptr;
}
