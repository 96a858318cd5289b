// A user-space camera for the capture tests: a private PipeWire server with its session manager
// (and the D-Bus session bus the manager needs) in a temporary runtime folder, and a producer
// (camera_producer, built with the tests) that offers a solid picture as a PipeWire video source at
// one fixed size and 30 frames a second, as a camera node of the PipeWire daemon does. It can also
// serve one consumer at a time, as a V4L2 device does, and fall silent, as a camera that stops
// answering does.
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
    // How many consumers the camera serves at once: any number, or one (a second one linked while
    // the first is refused at once, its stream ended with an error, as a busy V4L2 device does).
    enum class Consumers { Any, One };
    struct Size {
        int width, height;
    };
    // Starts the server, the session manager and a producer named `name` that delivers
    // width x height at `fps` frames per second in one solid colour (0xRRGGBB).
    PipeWireCamera(const std::string& name, int width, int height, unsigned colour, int fps = 30);
    // The same at any of the sizes (the first by default), to `consumers`.
    PipeWireCamera(const std::string& name, const std::vector<Size>& sizes, unsigned colour, Consumers consumers,
                   int fps = 30);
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
    // Stops the producer's process (SIGSTOP): the camera stays listed but answers nothing and
    // sends nothing, as a camera that hangs does.
    void silence();
    // Lets it go on again (SIGCONT) after silence().
    void answerAgain();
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
    std::string sizes_;  // as the producer takes them: "WxH[,WxH...]"
    int fps_ = 30;
    unsigned colour_ = 0;
    Consumers consumers_ = Consumers::Any;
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
