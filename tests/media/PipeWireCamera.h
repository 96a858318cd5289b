// A user-space camera for the capture tests: a private PipeWire server with its session manager
// (and the D-Bus session bus the manager needs) in a temporary runtime folder, and a producer
// (camera_producer, built with the tests) that offers a solid picture as a PipeWire video source at
// one fixed size and 30 frames a second, as a camera node of the PipeWire daemon does.
//
// Every process is started by this object and stopped by its pid, in reverse order. While the
// object lives, this process's XDG_RUNTIME_DIR points at the private server, so GStreamer's device
// monitor (and a program started from here) finds the camera there.
//
// Beside it, StderrCapture: this process's standard error (and that of the programs it starts)
// into a file, for tests that check that GLib and GStreamer printed no warning.
#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

class PipeWireCamera {
public:
    // Starts the server, the session manager and a producer named `name` that delivers
    // width x height at `fps` frames per second in one solid colour (0xRRGGBB).
    PipeWireCamera(const std::string& name, int width, int height, unsigned colour, int fps = 30);
    ~PipeWireCamera();
    PipeWireCamera(const PipeWireCamera&) = delete;
    PipeWireCamera& operator=(const PipeWireCamera&) = delete;

    // Whether the server and the producer came up. Not when a program it needs is missing or did
    // not come up in time: logs() then starts with a line that says which (and, for a missing one,
    // the Debian package that brings it).
    bool running() const { return running_; }
    // Stops the producer: the camera goes away.
    void unplug();
    // Starts the producer again after unplug(): the camera comes back under the same name.
    void plugIn();
    // Whether a fresh consumer of another process (gst-launch-1.0) gets frames from the camera
    // within 30 s: a test that saw an open time out asks this to tell a camera that stalled (no)
    // from a program that failed it (yes).
    bool freshConsumerGetsFrames();
    // Why the camera is not running (if so), then what the helper processes printed, for failure messages.
    std::string logs() const;

private:
    pid_t spawn(const std::vector<std::string>& argv, const std::string& logName);
    void stop(pid_t& pid);
    void startProducer();

    std::string problem_;
    std::string folder_;
    std::string previousRuntimeDir_;
    bool hadRuntimeDir_ = false;
    pid_t dbus_ = -1, pipewire_ = -1, wireplumber_ = -1, producer_ = -1;
    std::string name_;
    int width_ = 0, height_ = 0, fps_ = 30;
    unsigned colour_ = 0;
    bool running_ = false;
};

// While it lives, file descriptor 2 of this process writes into an unlinked temporary file, so
// programs started meanwhile write there too; text() reads what came so far.
class StderrCapture {
public:
    StderrCapture();
    ~StderrCapture();
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;
    std::string text() const;

private:
    int file_ = -1;
    int saved_ = -1;
};

// The lines of a standard-error text that are GLib or GStreamer warnings or criticals, joined.
std::string glibWarnings(const std::string& text);
