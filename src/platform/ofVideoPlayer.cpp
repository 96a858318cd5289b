// Movie playback on GStreamer's playbin with appsinks, polled from the main thread.
#include "platform/ofVideoPlayer.h"

#include <gst/app/gstappsink.h>
#include <gst/audio/audio.h>

#include <cmath>

#include "platform/ofFileUtils.h"
#include "platform/ofGstUtils.h"
#include "platform/ofLog.h"
#include "platform/ofPixelFrame.h"

namespace {
// Given to each attempt in open(), so a load that falls back to the fake sink gets the full wait a
// second time.
constexpr int kLoadTimeoutMs = 10000;
constexpr float kMaxVolume = 10.0f;  // playbin's own upper limit

// Hands each audio buffer of the tap's appsink to the tap, on the streaming thread.
GstFlowReturn onAudioSample(GstAppSink* sink, gpointer data) {
    // The sink was given a raw pointer to activeTap, so teardown() must release the pipeline
    // before it frees the tap.
    auto* tap = static_cast<ofVideoPlayer::AudioTap*>(data);
    GstSample* sample = gst_app_sink_pull_sample(sink);
    if (!sample) return GST_FLOW_EOS;
    GstAudioInfo info;
    GstBuffer* buffer = gst_sample_get_buffer(sample);
    GstMapInfo map;
    if (buffer && gst_audio_info_from_caps(&info, gst_sample_get_caps(sample)) && info.channels > 0 &&
        gst_buffer_map(buffer, &map, GST_MAP_READ)) {
        // One frame is one sample of each channel: 8192 mapped bytes of stereo are 8192 / (4 * 2)
        // = 1024 frames. The division relies on the F32LE interleaved caps that makeAudioSink()
        // sets. A sample without a buffer or readable caps is skipped, and the stream goes on.
        const std::size_t frames = map.size / (sizeof(float) * std::size_t(info.channels));
        (*tap)(reinterpret_cast<const float*>(map.data), frames, info.channels);
        gst_buffer_unmap(buffer, &map);
    }
    gst_sample_unref(sample);
    return GST_FLOW_OK;
}

GstElement* makeVideoSink() {
    GstElement* sink = gst_element_factory_make("appsink", "videosink");
    GstCaps* caps = gst_caps_from_string("video/x-raw,format=RGBA");
    // With one buffer and drop on, a slow update() loses old frames instead of blocking the
    // streaming thread. sync holds each frame until the pipeline's clock reaches its time, so a
    // poll finds the frame that is due.
    g_object_set(sink, "caps", caps, "sync", TRUE, "max-buffers", 1, "drop", TRUE, "enable-last-sample", FALSE,
                 nullptr);
    gst_caps_unref(caps);
    return sink;
}
}  // namespace

// Between public calls, loaded implies that pipeline and both sinks exist; the methods below test
// loaded and then use them unguarded. playing is the state the caller asked for, not the one
// GStreamer has reached.
struct ofVideoPlayer::Impl {
    GstElement* pipeline = nullptr;
    GstElement* videoSink = nullptr;  // owned by the pipeline
    GstElement* audioSink = nullptr;  // owned by the pipeline
    std::string path;
    // Kept after load() so that continueSilently() can open the same movie again.
    std::string uri;
    bool silent = false;  // the sound device failed: this player plays on a fake sink from now on
    ofPixelFrame frame;
    bool loaded = false;
    bool playing = false;
    bool frameNew = false;
    float volume = 1.0f;
    float speed = 1.0f;
    ofLoopType loop = OF_LOOP_NORMAL;
    AudioTap tap;
    std::unique_ptr<AudioTap> activeTap;  // the copy the running pipeline calls

    // The chosen audio sink: the tap, the automatic sink, or a fake sink that keeps the clock.
    GstElement* makeAudioSink(bool fake) {
        if (tap && !fake) {
            GstElement* sink = gst_element_factory_make("appsink", "audiosink");
            GstCaps* caps = gst_caps_from_string("audio/x-raw,format=F32LE,layout=interleaved");
            g_object_set(sink, "caps", caps, "sync", TRUE, nullptr);
            gst_caps_unref(caps);
            // The streaming thread calls this copy, so setAudioTap() can replace tap while a movie
            // plays without touching the function in use.
            activeTap = std::make_unique<AudioTap>(tap);
            GstAppSinkCallbacks callbacks{};
            callbacks.new_sample = onAudioSample;
            gst_app_sink_set_callbacks(GST_APP_SINK(sink), &callbacks, activeTap.get(), nullptr);
            return sink;
        }
        GstElement* sink = fake ? nullptr : gst_element_factory_make("autoaudiosink", "audiosink");
        if (!sink) {
            sink = gst_element_factory_make("fakesink", "audiosink");
            g_object_set(sink, "sync", TRUE, nullptr);
        }
        return sink;
    }

    // Builds the pipeline and prerolls it. An error that comes from the audio sink is retried once
    // with the fake sink, so a broken sound device never keeps a movie from playing.
    bool open(const std::string& uri, std::string& errorText) {
        // Attempt 0 uses the tap or the sound device, attempt 1 the fake sink. A player already
        // marked silent starts at 1 and so gets a single try.
        for (int attempt = silent ? 1 : 0; attempt < 2; ++attempt) {
            pipeline = gst_element_factory_make("playbin", "player");
            if (!pipeline) {
                errorText = "the playbin element is missing";
                return false;
            }
            videoSink = makeVideoSink();
            audioSink = makeAudioSink(attempt == 1);
            silent = attempt == 1;
            // The volume goes in before the preroll, so the first sound is already at the right
            // level. The playbin takes over both sinks here, which is why they are not released
            // separately.
            g_object_set(pipeline, "uri", uri.c_str(), "video-sink", videoSink, "audio-sink", audioSink, "volume",
                         double(volume), nullptr);
            GstMessage* error = nullptr;
            if (ofGstSetStateAndWait(pipeline, GST_STATE_PAUSED, kLoadTimeoutMs, errorText, &error)) return true;
            // The automatic sink is a bin, so the error can come from an element inside it; hence
            // the test for an ancestor. It has to run before teardown(), while audioSink still
            // points to a live element.
            const bool fromAudio = error && gst_object_has_as_ancestor(GST_MESSAGE_SRC(error), GST_OBJECT(audioSink));
            if (error) gst_message_unref(error);
            teardown();
            if (!fromAudio) return false;
        }
        return false;
    }

    void teardown() {
        // The order matters: the pipeline's threads may still be calling activeTap, so the tap is
        // freed after the pipeline.
        ofGstRelease(pipeline);
        videoSink = audioSink = nullptr;
        activeTap.reset();
    }

    void takeNewestFrame() {
        if (GstSample* sample = ofGstPullNewestSample(videoSink)) {
            frameNew = ofGstCopyVideoSample(sample, frame);
            gst_sample_unref(sample);
            frame.upload();
        }
    }

    // The sound device failed while playing (the sound server went away): rebuild the pipeline on
    // the fake sink at the same position and state, so the picture goes on without sound.
    void continueSilently(const std::string& failure) {
        gint64 position = 0;
        // The position must be read before teardown() drops the pipeline that knows it. If it is
        // unknown, the movie starts again at 0.
        if (!gst_element_query_position(pipeline, GST_FORMAT_TIME, &position)) position = 0;
        ofLogWarning("ofVideoPlayer") << "\"" << ofPrintable(path) << "\": the sound output failed ("
                                      << ofPrintable(failure) << "); playing on without sound";
        teardown();
        // Makes open() skip the sound device that has just failed.
        silent = true;
        std::string errorText;
        if (!open(uri, errorText)) {
            ofLogError("ofVideoPlayer") << "\"" << ofPrintable(path) << "\" stopped: " << ofPrintable(errorText);
            loaded = playing = false;
            return;
        }
        if (position > 0) {
            seek(position);
            // A flushing seek completes asynchronously. This waits up to 2 s for the pipeline to
            // settle at the new position before playback resumes.
            gst_element_get_state(pipeline, nullptr, nullptr, 2 * GST_SECOND);
        }
        if (playing) gst_element_set_state(pipeline, GST_STATE_PLAYING);
    }

    void seek(gint64 position) {
        // FLUSH drops the data already queued, so the jump shows at once, and also lets a pipeline
        // that reached its end run again. ACCURATE lands on the position asked for rather than a
        // nearby keyframe. The rate is part of a seek, so each seek passes the current speed.
        gst_element_seek(pipeline, speed, GST_FORMAT_TIME, GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE),
                         GST_SEEK_TYPE_SET, position, GST_SEEK_TYPE_NONE, GST_CLOCK_TIME_NONE);
    }
};

ofVideoPlayer::ofVideoPlayer() : impl_(std::make_unique<Impl>()) {}
ofVideoPlayer::~ofVideoPlayer() { close(); }

bool ofVideoPlayer::load(const std::string& path) {
    close();
    ofGstInit();
    impl_->path = path;
    std::string errorText;
    GError* uriError = nullptr;
    gchar* uri = gst_filename_to_uri(ofToDataPath(path).c_str(), &uriError);
    bool opened = false;
    if (!uri) {
        errorText = uriError ? uriError->message : "not a file path";
    } else if (!ofFile(path).isFile()) {
        // A FIFO, a folder or a device under a movie's name is there but cannot be played.
        errorText = ofFile(path).exists() ? "it is not a regular file" : "no such file";
    } else {
        impl_->uri = uri;
        opened = impl_->open(uri, errorText);
    }
    g_free(uri);
    if (uriError) g_error_free(uriError);
    if (!opened) {
        ofLogError("ofVideoPlayer") << "load(): couldn't load movie \"" << ofPrintable(path)
                                    << "\": " << ofPrintable(errorText);
        return false;
    }
    // open() has already waited for the preroll, so a timeout of 0 is enough. A movie without a
    // picture yields no sample here and still counts as loaded. frameNew stays false for this
    // first frame.
    if (GstSample* preroll = gst_app_sink_try_pull_preroll(GST_APP_SINK(impl_->videoSink), 0)) {
        ofGstCopyVideoSample(preroll, impl_->frame);
        gst_sample_unref(preroll);
        impl_->frame.upload();
    }
    impl_->loaded = true;
    return true;
}

void ofVideoPlayer::close() {
    impl_->teardown();
    impl_->frame.clear();
    impl_->loaded = impl_->playing = impl_->frameNew = false;
    // load() calls close() first, so a speed set before load() is back at 1 afterwards, while
    // volume, loop state and tap are kept.
    impl_->speed = 1.0f;
    // The next load() tries the sound device again.
    impl_->silent = false;
}

void ofVideoPlayer::play() {
    if (!impl_->loaded) return;
    gst_element_set_state(impl_->pipeline, GST_STATE_PLAYING);
    impl_->playing = true;
}

void ofVideoPlayer::setLoopState(ofLoopType state) { impl_->loop = state; }

void ofVideoPlayer::setVolume(float volume) {
    if (!std::isfinite(volume)) return;
    // Clamping comes before the comparison: 12 becomes 10, and a following 15 also becomes 10 and
    // changes nothing. Without a pipeline the value is just stored, and open() applies it.
    volume = std::fmin(std::fmax(volume, 0.0f), kMaxVolume);
    if (volume == impl_->volume) return;
    impl_->volume = volume;
    if (impl_->pipeline) g_object_set(impl_->pipeline, "volume", double(volume), nullptr);
}

void ofVideoPlayer::setSpeed(float speed) {
    // An unchanged speed returns early, so calling this every frame does not cause a flushing seek
    // each time.
    if (!std::isfinite(speed) || speed <= 0.0f || speed == impl_->speed) return;
    // Stored before the seek below, because seek() reads the rate from here.
    impl_->speed = speed;
    if (!impl_->loaded) return;
    gint64 position = 0;
    if (!gst_element_query_position(impl_->pipeline, GST_FORMAT_TIME, &position)) position = 0;
    impl_->seek(position);
}

void ofVideoPlayer::update() {
    // Cleared before the loaded test, so a closed player does not go on reporting its last frame
    // as new.
    impl_->frameNew = false;
    if (!impl_->loaded) return;
    GstBus* bus = gst_element_get_bus(impl_->pipeline);
    while (GstMessage* message = gst_bus_pop_filtered(bus, GstMessageType(GST_MESSAGE_ERROR | GST_MESSAGE_EOS))) {
        // Once the player is silent, an error from the fake sink takes the ordinary error path, so
        // the rebuild cannot repeat endlessly.
        const bool fromAudio = impl_->audioSink != nullptr && !impl_->silent &&
                               gst_object_has_as_ancestor(GST_MESSAGE_SRC(message), GST_OBJECT(impl_->audioSink));
        if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR && fromAudio) {
            const std::string failure = ofGstMessageText(message);
            gst_message_unref(message);
            // continueSilently() replaces the pipeline and its bus, so the message and the old bus
            // are released first. If the rebuild fails, nothing is left to release; otherwise the
            // loop goes on with the new bus.
            gst_object_unref(bus);
            impl_->continueSilently(failure);
            if (!impl_->loaded) return;
            bus = gst_element_get_bus(impl_->pipeline);
            continue;
        }
        if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR) {
            ofLogError("ofVideoPlayer") << "\"" << ofPrintable(impl_->path)
                                        << "\" stopped: " << ofPrintable(ofGstMessageText(message));
            // The movie stays loaded and its last picture remains. With playing false, an
            // end-of-stream message still in the queue does not restart it.
            gst_element_set_state(impl_->pipeline, GST_STATE_PAUSED);
            impl_->playing = false;
        } else if (impl_->loop == OF_LOOP_NORMAL && impl_->playing) {
            // Restarts at the current speed, since seek() passes it along.
            impl_->seek(0);
        } else {
            impl_->playing = false;
        }
        gst_message_unref(message);
    }
    gst_object_unref(bus);
    // Comes after the messages, because handling them may have replaced videoSink.
    impl_->takeNewestFrame();
}

bool ofVideoPlayer::isLoaded() const { return impl_->loaded; }
bool ofVideoPlayer::isPlaying() const { return impl_->playing; }
bool ofVideoPlayer::isFrameNew() const { return impl_->frameNew; }
float ofVideoPlayer::getWidth() const { return float(impl_->frame.width()); }
float ofVideoPlayer::getHeight() const { return float(impl_->frame.height()); }
float ofVideoPlayer::getVolume() const { return impl_->volume; }
float ofVideoPlayer::getSpeed() const { return impl_->speed; }

float ofVideoPlayer::getDuration() const {
    gint64 duration = 0;
    if (!impl_->loaded || !gst_element_query_duration(impl_->pipeline, GST_FORMAT_TIME, &duration) || duration <= 0)
        return 0.0f;
    // GStreamer counts nanoseconds: 2500000000 / GST_SECOND gives 2.5. The division is done in
    // double, as a float cannot hold such counts exactly.
    return float(double(duration) / GST_SECOND);
}

float ofVideoPlayer::getPosition() const {
    gint64 position = 0, duration = 0;
    // Both queries must succeed and the duration be positive, which also rules out a division by
    // zero. At 1.5 s of a 6 s movie the result is 0.25.
    if (!impl_->loaded || !gst_element_query_position(impl_->pipeline, GST_FORMAT_TIME, &position) ||
        !gst_element_query_duration(impl_->pipeline, GST_FORMAT_TIME, &duration) || duration <= 0)
        return 0.0f;
    return float(double(position) / double(duration));
}

const std::vector<uint8_t>& ofVideoPlayer::getPixels() const { return impl_->frame.pixels(); }
ofTexture& ofVideoPlayer::getTexture() { return impl_->frame.texture(); }
// The running pipeline keeps calling its own copy; makeAudioSink() reads this one when a pipeline
// is next built.
void ofVideoPlayer::setAudioTap(AudioTap tap) { impl_->tap = std::move(tap); }
