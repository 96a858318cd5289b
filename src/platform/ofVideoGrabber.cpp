// Camera capture on GStreamer: device monitor for the list, device element ! capsfilter ! (jpegdec)
// ! videoconvert ! appsink for the frames.
#include "platform/ofVideoGrabber.h"

#include <gst/app/gstappsink.h>

#include "platform/ofGstUtils.h"
#include "platform/ofLog.h"
#include "platform/ofPixelFrame.h"

namespace {
constexpr int kStartTimeoutMs = 5000;

// The capture devices, referenced; the caller unrefs them with releaseDevices.
std::vector<GstDevice*> enumerateDevices() {
    ofGstInit();
    GstDeviceMonitor* monitor = gst_device_monitor_new();
    gst_device_monitor_add_filter(monitor, "Video/Source", nullptr);
    std::vector<GstDevice*> devices;
    GList* list = gst_device_monitor_get_devices(monitor);
    for (GList* item = list; item; item = item->next) devices.push_back(GST_DEVICE(item->data));
    g_list_free(list);  // the references move into the vector
    gst_object_unref(monitor);
    return devices;
}

void releaseDevices(std::vector<GstDevice*>& devices) {
    for (GstDevice* device : devices) gst_object_unref(device);
    devices.clear();
}

std::string displayName(GstDevice* device) {
    gchar* name = gst_device_get_display_name(device);
    std::string text = name ? name : "";
    g_free(name);
    return text;
}

// Caps of `media` at the size, with the frame rate when the device offers it; nullptr when the
// device can't deliver that media type at that size. Device caps that are unknown accept anything.
GstCaps* capsFor(GstCaps* deviceCaps, const char* media, int width, int height, int fps) {
    GstCaps* wanted = gst_caps_new_simple(media, "width", G_TYPE_INT, width, "height", G_TYPE_INT, height, nullptr);
    if (deviceCaps && !gst_caps_can_intersect(deviceCaps, wanted)) {
        gst_caps_unref(wanted);
        return nullptr;
    }
    if (fps > 0) {
        GstCaps* withRate = gst_caps_copy(wanted);
        gst_caps_set_simple(withRate, "framerate", GST_TYPE_FRACTION, fps, 1, nullptr);
        if (!deviceCaps || gst_caps_can_intersect(deviceCaps, withRate)) {
            gst_caps_unref(wanted);
            return withRate;
        }
        gst_caps_unref(withRate);
    }
    return wanted;
}
}  // namespace

struct ofVideoGrabber::Impl {
    int deviceId = 0;
    int desiredFps = -1;
    bool verbose = false;
    GstElement* pipeline = nullptr;
    GstElement* sink = nullptr;  // owned by the pipeline
    std::string deviceName;
    ofPixelFrame frame;
    int width = 0, height = 0;
    bool initialized = false;
    bool frameNew = false;

    // Builds and starts the capture pipeline for the device; false with errorText on failure.
    bool start(GstDevice* device, int w, int h, std::string& errorText) {
        GstCaps* deviceCaps = gst_device_get_caps(device);
        bool compressed = false;
        GstCaps* caps = capsFor(deviceCaps, "video/x-raw", w, h, desiredFps);
        if (!caps) {
            caps = capsFor(deviceCaps, "image/jpeg", w, h, desiredFps);
            compressed = caps != nullptr;
        }
        if (deviceCaps) gst_caps_unref(deviceCaps);
        if (!caps) {
            errorText = "it can't capture " + std::to_string(w) + " x " + std::to_string(h);
            return false;
        }

        pipeline = gst_pipeline_new("grabber");
        GstElement* source = gst_device_create_element(device, "camera");
        GstElement* filter = gst_element_factory_make("capsfilter", "size");
        GstElement* decoder = compressed ? gst_element_factory_make("jpegdec", "decoder") : nullptr;
        GstElement* convert = gst_element_factory_make("videoconvert", "convert");
        sink = gst_element_factory_make("appsink", "frames");
        if (!source || !filter || !convert || !sink || (compressed && !decoder)) {
            for (GstElement* e : {source, filter, decoder, convert, sink})
                if (e) gst_object_unref(e);
            gst_caps_unref(caps);
            sink = nullptr;
            ofGstRelease(pipeline);
            errorText = "a GStreamer element is missing";
            return false;
        }
        // User-space camera sources (PipeWire) are linked by the session manager, which needs to
        // know what kind of stream this is.
        if (g_object_class_find_property(G_OBJECT_GET_CLASS(source), "stream-properties")) {
            GstStructure* properties =
                gst_structure_new("properties", "media.type", G_TYPE_STRING, "Video", "media.category", G_TYPE_STRING,
                                  "Capture", "media.role", G_TYPE_STRING, "Camera", nullptr);
            g_object_set(source, "stream-properties", properties, nullptr);
            gst_structure_free(properties);
        }
        g_object_set(filter, "caps", caps, nullptr);
        gst_caps_unref(caps);
        GstCaps* rgba = gst_caps_from_string("video/x-raw,format=RGBA");
        g_object_set(sink, "caps", rgba, "sync", FALSE, "max-buffers", 1, "drop", TRUE, "enable-last-sample", FALSE,
                     nullptr);
        gst_caps_unref(rgba);

        gst_bin_add_many(GST_BIN(pipeline), source, filter, convert, sink, nullptr);
        bool linked = gst_element_link(source, filter);
        if (decoder) {
            gst_bin_add(GST_BIN(pipeline), decoder);
            linked = linked && gst_element_link_many(filter, decoder, convert, nullptr);
        } else {
            linked = linked && gst_element_link(filter, convert);
        }
        linked = linked && gst_element_link(convert, sink);
        if (!linked) {
            errorText = "its elements don't link";
        } else if (ofGstSetStateAndWait(pipeline, GST_STATE_PLAYING, kStartTimeoutMs, errorText)) {
            width = w;
            height = h;
            readNegotiatedSize();
            return true;
        }
        sink = nullptr;
        ofGstRelease(pipeline);
        return false;
    }

    void readNegotiatedSize() {
        GstPad* pad = gst_element_get_static_pad(sink, "sink");
        if (GstCaps* current = gst_pad_get_current_caps(pad)) {
            GstStructure* s = gst_caps_get_structure(current, 0);
            gst_structure_get_int(s, "width", &width);
            gst_structure_get_int(s, "height", &height);
            gst_caps_unref(current);
        }
        gst_object_unref(pad);
    }

    void stop() {
        sink = nullptr;
        ofGstRelease(pipeline);
        frame.clear();
        width = height = 0;
        initialized = frameNew = false;
    }
};

ofVideoGrabber::ofVideoGrabber() : impl_(std::make_unique<Impl>()) {}
ofVideoGrabber::~ofVideoGrabber() { close(); }

std::vector<ofVideoDevice> ofVideoGrabber::listDevices() const {
    std::vector<GstDevice*> found = enumerateDevices();
    std::vector<ofVideoDevice> devices;
    for (std::size_t i = 0; i < found.size(); ++i) {
        ofVideoDevice device;
        device.id = int(i);
        device.deviceName = displayName(found[i]);
        gchar* deviceClass = gst_device_get_device_class(found[i]);
        device.hardwareName = deviceClass ? deviceClass : "";
        g_free(deviceClass);
        ofLogNotice("ofVideoGrabber") << "device " << device.id << ": " << ofPrintable(device.deviceName);
        devices.push_back(device);
    }
    if (devices.empty()) ofLogNotice("ofVideoGrabber") << "no video capture devices found";
    releaseDevices(found);
    return devices;
}

void ofVideoGrabber::setDeviceID(int deviceId) { impl_->deviceId = deviceId; }
void ofVideoGrabber::setDesiredFrameRate(int framesPerSecond) { impl_->desiredFps = framesPerSecond; }
void ofVideoGrabber::setVerbose(bool verbose) { impl_->verbose = verbose; }

bool ofVideoGrabber::setup(int width, int height) {
    close();
    std::vector<GstDevice*> devices = enumerateDevices();
    const int id = impl_->deviceId;
    if (id < 0 || std::size_t(id) >= devices.size()) {
        ofLogError("ofVideoGrabber") << "setup(): no video capture device " << id << " (" << devices.size()
                                     << " found)";
        releaseDevices(devices);
        return false;
    }
    impl_->deviceName = displayName(devices[id]);
    if (impl_->verbose) {
        ofLog log(OF_LOG_NOTICE, "ofVideoGrabber");
        log << "setup(): opening device " << id << " \"" << impl_->deviceName << "\" at " << width << " x " << height;
        if (impl_->desiredFps > 0) log << ", " << impl_->desiredFps << " fps";
    }
    std::string errorText;
    const bool started = width > 0 && height > 0 && impl_->start(devices[id], width, height, errorText);
    releaseDevices(devices);
    if (!started) {
        if (errorText.empty())
            errorText = "the size " + std::to_string(width) + " x " + std::to_string(height) + " is not a picture size";
        ofLogError("ofVideoGrabber") << "setup(): couldn't open \"" << ofPrintable(impl_->deviceName)
                                     << "\": " << ofPrintable(errorText);
        return false;
    }
    impl_->initialized = true;
    if (impl_->verbose)
        ofLogNotice("ofVideoGrabber") << "setup(): capturing " << impl_->width << " x " << impl_->height;
    return true;
}

void ofVideoGrabber::close() { impl_->stop(); }

void ofVideoGrabber::update() {
    impl_->frameNew = false;
    if (!impl_->initialized) return;
    GstBus* bus = gst_element_get_bus(impl_->pipeline);
    GstMessage* message = gst_bus_pop_filtered(bus, GstMessageType(GST_MESSAGE_ERROR | GST_MESSAGE_EOS));
    gst_object_unref(bus);
    if (message) {
        std::string why = GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS ? "the stream ended" : ofGstMessageText(message);
        gst_message_unref(message);
        ofLogError("ofVideoGrabber") << "update(): \"" << ofPrintable(impl_->deviceName)
                                     << "\" stopped: " << ofPrintable(why);
        impl_->stop();
        return;
    }
    if (GstSample* sample = ofGstPullNewestSample(impl_->sink)) {
        impl_->frameNew = ofGstCopyVideoSample(sample, impl_->frame);
        gst_sample_unref(sample);
        if (impl_->frameNew) {
            impl_->width = impl_->frame.width();
            impl_->height = impl_->frame.height();
        }
        impl_->frame.upload();
    }
}

bool ofVideoGrabber::isInitialized() const { return impl_->initialized; }
bool ofVideoGrabber::isFrameNew() const { return impl_->frameNew; }
float ofVideoGrabber::getWidth() const { return float(impl_->width); }
float ofVideoGrabber::getHeight() const { return float(impl_->height); }
const std::vector<uint8_t>& ofVideoGrabber::getPixels() const { return impl_->frame.pixels(); }
ofTexture& ofVideoGrabber::getTexture() { return impl_->frame.texture(); }
