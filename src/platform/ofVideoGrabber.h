// Camera capture on GStreamer: devices are found with GStreamer's device monitor (kernel cameras and
// user-space ones such as PipeWire cameras) and opened at the requested size and frame rate; the
// frames arrive as RGBA, top row first, in an appsink that update() polls.
//
// A device index that names no camera, a size the camera can't deliver or a camera that fails to
// start gives one error line and leaves the grabber uninitialised (with no camera listed at all,
// one notice line says so, once). A camera whose capture reports an error or its end while it runs,
// or that the device monitor reports gone (a PipeWire producer that stopped), gives one line and
// the grabber closes, its picture gone; a later setup() can open it again. An open (its listing
// and its wait for the device's last capture to stop included) waits on GStreamer for one bound of
// 5 s in all and gives up with one line after it, or at once when the device monitor reports the
// device gone; a device whose given-up open has not returned fails an open at once, with one line.
// A close waits for nothing (the capture stops on a thread of its own), so that a stuck camera never
// holds the caller for long. The grabber's end waits up to 3 s for the threads it started. Main
// thread only; capture runs on GStreamer's threads.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/ofTexture.h"

// One capture device as the device monitor reports it.
struct ofVideoDevice {
    int id = 0;                // position in the device list: the index setDeviceID takes
    std::string deviceName;    // the name shown to the user
    std::string hardwareName;  // the device's class as GStreamer reports it (for example "Video/Source")
    bool bAvailable = true;
};

class ofVideoGrabber {
public:
    ofVideoGrabber();
    ~ofVideoGrabber();
    ofVideoGrabber(const ofVideoGrabber&) = delete;
    ofVideoGrabber& operator=(const ofVideoGrabber&) = delete;

    // The capture devices in the order the platform reports them, one notice line per device
    // (or, once, one saying there is none). Opens nothing.
    std::vector<ofVideoDevice> listDevices() const;

    void setDeviceID(int deviceId);
    void setDesiredFrameRate(int framesPerSecond);
    // Extra notice lines while opening a device.
    void setVerbose(bool verbose);
    // Opens the selected device at width x height (closing a running capture first); returns
    // whether it runs, within 5 s. The camera's frame rate is the desired one when the camera offers it.
    bool setup(int width, int height);
    bool initGrabber(int width, int height) { return setup(width, height); }
    // Stops a running capture without waiting for it: the picture is gone at once.
    void close();
    // Polls the capture: takes the newest frame, notices a camera that stopped.
    void update();

    bool isInitialized() const;
    // True after an update() that took a new frame.
    bool isFrameNew() const;
    // The size the camera delivers (0 x 0 when not initialised).
    float getWidth() const;
    float getHeight() const;
    // The newest frame: RGBA, top row first, and its texture.
    const std::vector<uint8_t>& getPixels() const;
    ofTexture& getTexture();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
