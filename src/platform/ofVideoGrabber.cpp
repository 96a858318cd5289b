// Camera capture on GStreamer: one started device monitor for the list, device element !
// capsfilter ! (jpegdec) ! videoconvert ! appsink for the frames.
//
// Why one started monitor for the whole run: a device belongs to the monitor and provider that
// listed it, and the PipeWire provider is one object for the process that shares one connection with
// every PipeWire source of the process. An unstarted monitor lists by probing on that connection, and
// a probe leaves its listener hooked and its node objects bound there (pointing at devices the
// caller frees) whenever a camera holds the connection open: the next probe hooks the same listener
// in again, which makes PipeWire's loop spin for good, and the connection's end destroys nodes whose
// devices are gone (GLib warnings, then a crash). Stopping a started provider while the connection
// lives on leaves the same listener behind. So the process starts one monitor at its first listing
// and never stops it; its provider keeps the device list up to date and owns the devices, and every
// device the grabber opens stays referenced until the pipeline made from it is gone.
//
// A running camera's pipeline is paused (its PipeWire stream goes inactive) a moment before it is
// freed. The stream hands each frame's processing to its loop thread as a queued call that holds
// the stream, and freeing the stream does not take back a call still queued: freed right after a
// frame, the loop thread later ran the call on freed memory (a crash about once in a few thousand
// closes on a busy machine). An inactive stream queues no more calls, and the pause gives the loop
// thread the time to run those already queued.
//
// Every call that can wait on GStreamer or PipeWire runs on a thread of its own. Listing the
// devices and starting a pipeline are waited on, an open (its listing included) for one bound in
// all; one that takes longer is given up with one line and left to finish (and clean up after
// itself) on its own thread, which waits on for the camera until it answers (it starts or fails)
// or is reported gone. Stopping a pipeline (a close, a change of camera, an open that did not
// start) is waited on by nobody but the next open of the same device: a camera that serves one
// capture at a time (a V4L2 device) refuses an open while the last capture still holds it. An open
// of a device also ends at once when the device monitor reports the device gone, and a device whose
// given-up open has not returned is not tried again until it has, so that a camera that hangs costs
// one bound and one waiting thread, not one of each per open. The grabber's end waits, within a
// bound, for every thread it started, and joins those that ended.
#include "platform/ofVideoGrabber.h"

#include <gst/app/gstappsink.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/ofGstUtils.h"
#include "platform/ofLog.h"
#include "platform/ofPixelFrame.h"

namespace {
constexpr int kOpenBoundMs = 5000;       // a whole open: listing, building and starting the pipeline
constexpr int kCloseBoundMs = 3000;      // a grabber's end waits this long for its closes
constexpr int kListBoundMs = 5000;       // a listing on its own
constexpr int kPauseBeforeFreeMs = 150;  // from the pause of a running pipeline to its end
constexpr int kNewsSliceMs = 20;         // an open's waits look at the device monitor's news this often
constexpr int kStartSliceMs = 100;       // a pipeline's start looks whether its device went this often

using Clock = std::chrono::steady_clock;

int millisecondsUntil(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? int(left) : 0;
}

// Runs work on a thread of its own, detached or handed to *kept; with no thread to be had (the
// address space or the process's threads are used up), here, unbounded, rather than not at all
// (said once a run). False then.
bool startThread(const std::function<void()>& work, std::thread* kept = nullptr) {
    try {
        std::thread thread(work);
        if (kept)
            *kept = std::move(thread);
        else
            thread.detach();
        return true;
    } catch (const std::system_error& e) {
        static bool said = false;
        if (!said)
            ofLogWarning("ofVideoGrabber")
                << "couldn't start a thread for the camera (" << e.what() << "); its opens and closes run unbounded";
        said = true;
        work();
        return false;
    }
}

// Runs work() on a thread of its own and waits up to timeoutMs for it. True when it finished in
// time. Otherwise false, and the thread, once work() returns, calls abandoned() (when given), which
// cleans up what the work made; neither may use anything of the caller's but what they captured.
bool runBounded(std::function<void()> work, std::function<void()> abandoned, int timeoutMs) {
    struct Wait {
        std::mutex mutex;
        std::condition_variable finished;
        bool done = false, givenUp = false;
    };
    auto wait = std::make_shared<Wait>();
    auto bounded = [wait, work, abandoned = std::move(abandoned)] {
        work();
        bool givenUp = false;
        {
            std::lock_guard<std::mutex> lock(wait->mutex);
            wait->done = true;
            givenUp = wait->givenUp;
        }
        wait->finished.notify_all();
        if (givenUp && abandoned) abandoned();
    };
    if (!startThread(bounded)) return true;
    std::unique_lock<std::mutex> lock(wait->mutex);
    if (wait->finished.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return wait->done; })) return true;
    wait->givenUp = true;
    return false;
}

void unrefAll(std::vector<GstDevice*>& devices) {
    for (GstDevice* device : devices) gst_object_unref(device);
    devices.clear();
}

struct Opening;

// The process's device monitor and what is known about it, for the whole run (never freed: a
// listing or a pipeline given up may still use it from its own thread).
struct CameraDevices {
    std::mutex mutex;                 // guards monitor, listing, busy and the grabbers' Threads
    std::condition_variable changed;  // a camera thread ended, or finished its part of an open
    GstDeviceMonitor* monitor = nullptr;
    bool listing = false;  // a listing runs (perhaps one given up, still on its thread)
    // What runs on a device's threads: its closes, and its last open when that did not answer (it
    // was given up and has not returned). Entries of idle devices are removed.
    struct Busy {
        int closing = 0;
        std::shared_ptr<Opening> unanswered;
    };
    std::map<GstDevice*, Busy> busy;
    // Main thread only: the devices of running grabbers (two may run on one), and whether the
    // monitor said they went.
    struct Watch {
        int grabbers = 0;
        bool gone = false;
    };
    std::map<GstDevice*, Watch> watched;
    bool saidNoCamera = false;
};

CameraDevices& cameraDevices() {
    static CameraDevices* devices = new CameraDevices;
    return *devices;
}

// The capture devices, referenced (the caller unrefs them); false when the listing did not
// finish within boundMs (it has then said so in one line).
bool listCameras(std::vector<GstDevice*>& devices, const char* caller, int boundMs) {
    ofGstInit();
    CameraDevices& all = cameraDevices();
    {
        std::lock_guard<std::mutex> lock(all.mutex);
        if (all.listing) {
            ofLogError("ofVideoGrabber") << caller << "the last listing of the video capture devices has not finished";
            return false;
        }
        all.listing = true;
    }
    auto found = std::make_shared<std::vector<GstDevice*>>();
    const bool done = runBounded(
        [found, &all] {
            GstDeviceMonitor* monitor = nullptr;
            {
                std::lock_guard<std::mutex> lock(all.mutex);
                monitor = all.monitor;
            }
            bool started = monitor != nullptr;
            if (!monitor) {
                monitor = gst_device_monitor_new();
                gst_device_monitor_add_filter(monitor, "Video/Source", nullptr);
                started = gst_device_monitor_start(monitor);
            }
            // An unstarted monitor would list by probing, the very thing avoided here: nothing then.
            GList* list = started ? gst_device_monitor_get_devices(monitor) : nullptr;
            for (GList* item = list; item; item = item->next) found->push_back(GST_DEVICE(item->data));
            g_list_free(list);  // the references move into the vector
            if (!started) {
                gst_object_unref(monitor);
                monitor = nullptr;
            }
            std::lock_guard<std::mutex> lock(all.mutex);
            all.monitor = monitor;
            all.listing = false;
        },
        [found] { unrefAll(*found); }, boundMs);
    if (!done) {
        ofLogError("ofVideoGrabber") << caller << "listing the video capture devices took longer than "
                                     << (boundMs + 999) / 1000 << " s; given up";
        return false;
    }
    devices = std::move(*found);
    if (!devices.empty()) all.saidNoCamera = false;
    return true;
}

// Removes the device's entry once nothing runs on it (the devices' mutex held).
void pruneBusy(CameraDevices& all, GstDevice* device) {
    auto entry = all.busy.find(device);
    if (entry != all.busy.end() && entry->second.closing == 0 && !entry->second.unanswered) all.busy.erase(entry);
}

void markGone(GstDevice* device);

// Takes the monitor's news (main thread): marks watched devices that went away, and tells an open
// of one that waits on for it that it went. Other news is
// dropped, so the monitor's bus never fills up.
void takeDeviceNews() {
    CameraDevices& all = cameraDevices();
    GstDeviceMonitor* monitor = nullptr;
    {
        std::lock_guard<std::mutex> lock(all.mutex);
        monitor = all.monitor;
    }
    if (!monitor) return;
    GstBus* bus = gst_device_monitor_get_bus(monitor);
    while (GstMessage* message = gst_bus_pop(bus)) {
        if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_DEVICE_REMOVED) {
            GstDevice* device = nullptr;
            gst_message_parse_device_removed(message, &device);
            auto watched = all.watched.find(device);
            if (watched != all.watched.end()) watched->second.gone = true;
            markGone(device);
            if (device) gst_object_unref(device);
        }
        gst_message_unref(message);
    }
    gst_object_unref(bus);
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

// A capture pipeline and the device it was made from, freed together: to NULL first, then the
// pipeline, then the device reference. Runs on a thread of its own.
void freePipeline(GstElement* pipeline, GstDevice* device) {
    if (pipeline) {
        GstState state = GST_STATE_NULL;
        gst_element_get_state(pipeline, &state, nullptr, 0);
        if (state == GST_STATE_PLAYING) {
            gst_element_set_state(pipeline, GST_STATE_PAUSED);
            std::this_thread::sleep_for(std::chrono::milliseconds(kPauseBeforeFreeMs));
        }
        gst_element_set_state(pipeline, GST_STATE_NULL);
        gst_object_unref(pipeline);
    }
    if (device) gst_object_unref(device);
}

// The threads a grabber started (its opens and closes), guarded by the devices' mutex: those
// whose work has not ended, and every one not yet joined. Each end of a work is notified on the
// devices' `changed`; the next start joins the threads that ended, and the grabber's end all.
struct Threads {
    int running = 0;
    std::map<std::thread::id, std::thread> started;
    std::vector<std::thread::id> ended;

    // Joins the threads whose work has ended (main thread).
    void joinEnded() {
        std::vector<std::thread> done;
        {
            std::lock_guard<std::mutex> lock(cameraDevices().mutex);
            for (auto id = ended.begin(); id != ended.end();) {
                auto thread = started.find(*id);
                if (thread == started.end()) {
                    ++id;  // not handed over yet
                    continue;
                }
                done.push_back(std::move(thread->second));
                started.erase(thread);
                id = ended.erase(id);
            }
        }
        for (std::thread& thread : done) thread.join();
    }
};

// Runs work on a thread of its own that the grabber's Threads count and join.
void startCounted(const std::shared_ptr<Threads>& threads, const std::function<void()>& work) {
    threads->joinEnded();
    CameraDevices& all = cameraDevices();
    {
        std::lock_guard<std::mutex> lock(all.mutex);
        ++threads->running;
    }
    std::thread thread;
    const bool own = startThread(
        [threads, work] {
            work();
            CameraDevices& all = cameraDevices();
            {
                std::lock_guard<std::mutex> lock(all.mutex);
                --threads->running;
                threads->ended.push_back(std::this_thread::get_id());
            }
            all.changed.notify_all();
        },
        &thread);
    std::lock_guard<std::mutex> lock(all.mutex);
    if (own)
        threads->started.emplace(thread.get_id(), std::move(thread));
    else  // it ran here
        threads->ended.erase(std::remove(threads->ended.begin(), threads->ended.end(), std::this_thread::get_id()),
                             threads->ended.end());
}

// Frees the pipeline and its device on a thread of its own: the caller (a change of camera, a
// camera that stopped) goes on at once; the device's next open waits for it, and the grabber's end.
void freeInBackground(GstElement* pipeline, GstDevice* device, const std::shared_ptr<Threads>& threads) {
    CameraDevices& all = cameraDevices();
    {
        std::lock_guard<std::mutex> lock(all.mutex);
        ++all.busy[device].closing;
    }
    startCounted(threads, [pipeline, device] {
        freePipeline(pipeline, nullptr);
        CameraDevices& all = cameraDevices();
        {
            std::lock_guard<std::mutex> lock(all.mutex);
            --all.busy[device].closing;
            pruneBusy(all, device);
        }
        all.changed.notify_all();
        gst_object_unref(device);
    });
}

// What an open builds on its own thread.
struct Opening {
    GstDevice* device = nullptr;  // referenced
    GstCaps* caps = nullptr;
    bool compressed = false;
    Clock::time_point deadline;  // the end of the whole open's bound
    GstElement* pipeline = nullptr;
    GstElement* sink = nullptr;  // owned by the pipeline; set once it runs
    std::string errorText;
    // Guarded by the devices' mutex: the thread has returned; the caller gave up on it, because
    // the device went.
    bool returned = false, givenUp = false, deviceGone = false;

    bool gone() {
        std::lock_guard<std::mutex> lock(cameraDevices().mutex);
        return deviceGone;
    }
};

// Builds and starts the capture pipeline, waiting for PLAYING until the camera answers or is
// reported gone; on failure leaves errorText and the pipeline (if any) for whoever frees it.
void buildAndStart(Opening& o) {
    o.pipeline = gst_pipeline_new("grabber");
    GstElement* source = gst_device_create_element(o.device, "camera");
    GstElement* filter = gst_element_factory_make("capsfilter", "size");
    GstElement* decoder = o.compressed ? gst_element_factory_make("jpegdec", "decoder") : nullptr;
    GstElement* convert = gst_element_factory_make("videoconvert", "convert");
    GstElement* sink = gst_element_factory_make("appsink", "frames");
    bool ready = source && filter && convert && sink && (!o.compressed || decoder);
    if (!ready) {
        for (GstElement* e : {source, filter, decoder, convert, sink})
            if (e) gst_object_unref(gst_object_ref_sink(e));
        o.errorText = "a GStreamer element is missing";
    } else {
        // User-space camera sources (PipeWire) are linked by the session manager, which needs to
        // know what kind of stream this is.
        if (g_object_class_find_property(G_OBJECT_GET_CLASS(source), "stream-properties")) {
            GstStructure* properties =
                gst_structure_new("properties", "media.type", G_TYPE_STRING, "Video", "media.category", G_TYPE_STRING,
                                  "Capture", "media.role", G_TYPE_STRING, "Camera", nullptr);
            g_object_set(source, "stream-properties", properties, nullptr);
            gst_structure_free(properties);
        }
        g_object_set(filter, "caps", o.caps, nullptr);
        GstCaps* rgba = gst_caps_from_string("video/x-raw,format=RGBA");
        g_object_set(sink, "caps", rgba, "sync", FALSE, "max-buffers", 1, "drop", TRUE, "enable-last-sample", FALSE,
                     nullptr);
        gst_caps_unref(rgba);
        gst_bin_add_many(GST_BIN(o.pipeline), source, filter, convert, sink, nullptr);
        bool linked = gst_element_link(source, filter);
        if (decoder) {
            gst_bin_add(GST_BIN(o.pipeline), decoder);
            linked = linked && gst_element_link_many(filter, decoder, convert, nullptr);
        } else {
            linked = linked && gst_element_link(filter, convert);
        }
        linked = linked && gst_element_link(convert, sink);
        if (!linked) {
            o.errorText = "its elements don't link";
        } else {
            // Waited for in slices until the camera answers (it starts, or fails) or the caller
            // saw it go: the caller gives the open up at its deadline, and this thread then runs
            // on until the camera answers. The start is asked for once: asked again, the PipeWire
            // source blocks in it.
            bool timedOut = false;
            ready = ofGstSetStateAndWait(o.pipeline, GST_STATE_PLAYING, kStartSliceMs, o.errorText, nullptr, &timedOut);
            while (timedOut && !o.gone())
                ready =
                    ofGstWaitForState(o.pipeline, GST_STATE_PLAYING, kStartSliceMs, o.errorText, nullptr, &timedOut);
        }
    }
    if (ready) o.sink = sink;
}

// What an open's wait (main thread) saw first.
enum class Waited { Done, Gone, TimedOut };

// Waits until done() holds (asked with the devices' mutex held, which `lock` holds again on
// return), the device monitor reports the device (watched) gone, or the deadline passes.
Waited waitForDevice(std::unique_lock<std::mutex>& lock, GstDevice* device, Clock::time_point deadline,
                     const std::function<bool()>& done) {
    CameraDevices& all = cameraDevices();
    for (;;) {
        if (done()) return Waited::Done;
        lock.unlock();
        takeDeviceNews();
        const bool gone = all.watched[device].gone;
        lock.lock();
        if (gone) return Waited::Gone;
        const int left = millisecondsUntil(deadline);
        if (left == 0) return done() ? Waited::Done : Waited::TimedOut;
        all.changed.wait_for(lock, std::chrono::milliseconds(std::min(left, kNewsSliceMs)), done);
    }
}

// An open of a device that went and that waits on for it ends.
void markGone(GstDevice* device) {
    CameraDevices& all = cameraDevices();
    std::lock_guard<std::mutex> lock(all.mutex);
    auto entry = all.busy.find(device);
    if (entry != all.busy.end() && entry->second.unanswered) entry->second.unanswered->deviceGone = true;
}
}  // namespace

struct ofVideoGrabber::Impl {
    std::shared_ptr<Threads> threads = std::make_shared<Threads>();
    int deviceId = 0;
    int desiredFps = -1;
    bool verbose = false;
    GstElement* pipeline = nullptr;
    GstElement* sink = nullptr;   // owned by the pipeline
    GstDevice* device = nullptr;  // referenced while the pipeline made from it lives
    std::string deviceName;
    ofPixelFrame frame;
    int width = 0, height = 0;
    bool initialized = false;
    bool frameNew = false;

    // Opens the device (referenced; this takes the reference) at w x h by the deadline; false with
    // errorText. A pipeline that did not start is freed in the background.
    bool start(GstDevice* opened, int w, int h, Clock::time_point deadline, std::string& errorText) {
        auto o = std::make_shared<Opening>();
        o->device = opened;
        o->deadline = deadline;
        GstCaps* deviceCaps = gst_device_get_caps(opened);
        o->caps = capsFor(deviceCaps, "video/x-raw", w, h, desiredFps);
        if (!o->caps) {
            o->caps = capsFor(deviceCaps, "image/jpeg", w, h, desiredFps);
            o->compressed = o->caps != nullptr;
        }
        if (deviceCaps) gst_caps_unref(deviceCaps);
        if (!o->caps) {
            gst_object_unref(opened);
            errorText = "it can't capture " + std::to_string(w) + " x " + std::to_string(h);
            return false;
        }
        CameraDevices& all = cameraDevices();
        ++all.watched[opened].grabbers;  // so that the monitor's news of it is kept
        if (!startWaited(o, errorText)) {
            unwatch(opened);
            return false;
        }
        width = w;
        height = h;
        readNegotiatedSize();
        return true;
    }

    // Waits for the device's closes, then starts the pipeline on a thread of its own and waits for
    // it: both within the open's bound, and each ended at once by the monitor's news that the
    // device went. An open given up leaves the device unanswered until its thread has returned.
    bool startWaited(const std::shared_ptr<Opening>& o, std::string& errorText) {
        CameraDevices& all = cameraDevices();
        GstDevice* opened = o->device;
        std::unique_lock<std::mutex> lock(all.mutex);
        const auto refuse = [&](const std::string& why) {
            lock.unlock();
            gst_caps_unref(o->caps);
            gst_object_unref(opened);
            errorText = why;
            return false;
        };
        if (all.busy.count(opened) && all.busy[opened].unanswered) return refuse("it did not answer its last open");
        const Waited closed = waitForDevice(lock, opened, o->deadline,
                                            [&] { return !all.busy.count(opened) || all.busy[opened].closing == 0; });
        if (closed == Waited::Gone) return refuse("the camera went away");
        if (closed == Waited::TimedOut)
            return refuse("its last capture did not stop within " + std::to_string(kOpenBoundMs / 1000) +
                          " s; given up");

        lock.unlock();
        startCounted(threads, [o] {
            buildAndStart(*o);
            CameraDevices& all = cameraDevices();
            bool givenUp = false;
            {
                std::lock_guard<std::mutex> lock(all.mutex);
                o->returned = true;
                givenUp = o->givenUp;
            }
            all.changed.notify_all();
            if (givenUp) {
                // Nobody waits for it any more: it frees what it made, and the device may be tried again.
                gst_caps_unref(o->caps);
                freePipeline(o->pipeline, nullptr);
                std::lock_guard<std::mutex> lock(all.mutex);
                all.busy[o->device].unanswered.reset();
                pruneBusy(all, o->device);
            }
            if (givenUp) gst_object_unref(o->device);
        });
        lock.lock();
        const Waited ran = waitForDevice(lock, opened, o->deadline, [&] { return o->returned; });
        if (ran != Waited::Done && !o->returned) {
            o->givenUp = true;
            o->deviceGone = ran == Waited::Gone;
            all.busy[opened].unanswered = o;
            lock.unlock();
            errorText = ran == Waited::Gone
                            ? "the camera went away"
                            : "it did not start within " + std::to_string(kOpenBoundMs / 1000) + " s; given up";
            return false;
        }
        lock.unlock();
        gst_caps_unref(o->caps);
        if (!o->sink || ran == Waited::Gone) {
            errorText = ran == Waited::Gone ? "the camera went away" : o->errorText;
            freeInBackground(o->pipeline, opened, threads);
            return false;
        }
        pipeline = o->pipeline;
        sink = o->sink;
        device = opened;
        return true;
    }

    // Forgets a device this grabber no longer opens or runs (main thread).
    static void unwatch(GstDevice* device) {
        auto watched = cameraDevices().watched.find(device);
        if (watched != cameraDevices().watched.end() && --watched->second.grabbers == 0)
            cameraDevices().watched.erase(watched);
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
        if (pipeline) {
            unwatch(device);
            freeInBackground(pipeline, device, threads);
        }
        pipeline = nullptr;
        sink = nullptr;
        device = nullptr;
        frame.clear();
        width = height = 0;
        initialized = frameNew = false;
    }
};

ofVideoGrabber::ofVideoGrabber() : impl_(std::make_unique<Impl>()) {}
ofVideoGrabber::~ofVideoGrabber() {
    close();
    // The grabber's opens and closes run on their own threads; its end waits for them, within a bound.
    CameraDevices& all = cameraDevices();
    std::unique_lock<std::mutex> lock(all.mutex);
    if (!all.changed.wait_for(lock, std::chrono::milliseconds(kCloseBoundMs),
                              [&] { return impl_->threads->running == 0; }))
        ofLogError("ofVideoGrabber") << "close(): \"" << ofPrintable(impl_->deviceName) << "\" did not stop within "
                                     << kCloseBoundMs / 1000 << " s; left behind";
    lock.unlock();
    impl_->threads->joinEnded();
    // Those still at work are left to end on their own.
    lock.lock();
    for (auto& started : impl_->threads->started) started.second.detach();
    impl_->threads->started.clear();
}

std::vector<ofVideoDevice> ofVideoGrabber::listDevices() const {
    std::vector<GstDevice*> found;
    std::vector<ofVideoDevice> devices;
    if (!listCameras(found, "", kListBoundMs)) return devices;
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
    if (devices.empty() && !cameraDevices().saidNoCamera) {
        ofLogNotice("ofVideoGrabber") << "no video capture devices found: inputs on a camera stay black";
        cameraDevices().saidNoCamera = true;
    }
    unrefAll(found);
    return devices;
}

void ofVideoGrabber::setDeviceID(int deviceId) { impl_->deviceId = deviceId; }
void ofVideoGrabber::setDesiredFrameRate(int framesPerSecond) { impl_->desiredFps = framesPerSecond; }
void ofVideoGrabber::setVerbose(bool verbose) { impl_->verbose = verbose; }

bool ofVideoGrabber::setup(int width, int height) {
    close();
    // The whole open, listing included, holds the caller for one bound at most.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(kOpenBoundMs);
    std::vector<GstDevice*> devices;
    if (!listCameras(devices, "setup(): ", kOpenBoundMs)) return false;
    const int id = impl_->deviceId;
    if (devices.empty()) {
        // Said once until a camera is listed again: a start without cameras opens both inputs twice.
        if (!cameraDevices().saidNoCamera)
            ofLogNotice("ofVideoGrabber") << "no video capture devices found: inputs on a camera stay black";
        cameraDevices().saidNoCamera = true;
        return false;
    }
    if (id < 0 || std::size_t(id) >= devices.size()) {
        ofLogError("ofVideoGrabber") << "setup(): no video capture device " << id << " (" << devices.size()
                                     << " found)";
        unrefAll(devices);
        return false;
    }
    impl_->deviceName = displayName(devices[id]);
    if (impl_->verbose) {
        ofLog log(OF_LOG_NOTICE, "ofVideoGrabber");
        log << "setup(): opening device " << id << " \"" << ofPrintable(impl_->deviceName) << "\" at " << width << " x "
            << height;
        if (impl_->desiredFps > 0) log << ", " << impl_->desiredFps << " fps";
    }
    GstDevice* opened = GST_DEVICE(gst_object_ref(devices[id]));
    unrefAll(devices);
    std::string errorText;
    bool started = false;
    if (width > 0 && height > 0)
        started = impl_->start(opened, width, height, deadline, errorText);
    else
        gst_object_unref(opened);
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
    takeDeviceNews();
    std::string why;
    if (cameraDevices().watched[impl_->device].gone) {
        why = "the camera went away";
    } else {
        GstBus* bus = gst_element_get_bus(impl_->pipeline);
        GstMessage* message = gst_bus_pop_filtered(bus, GstMessageType(GST_MESSAGE_ERROR | GST_MESSAGE_EOS));
        gst_object_unref(bus);
        if (message) {
            why = GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS ? "the stream ended" : ofGstMessageText(message);
            gst_message_unref(message);
        }
    }
    if (!why.empty()) {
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
