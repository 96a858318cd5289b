// The private PipeWire camera of the capture tests.
#include "PipeWireCamera.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {
// Helper processes get this long to come up, however busy the machine.
constexpr auto kStartBound = 30s;

bool waitForPath(const std::string& path, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        if (fs::exists(path)) return true;
        std::this_thread::sleep_for(20ms);
    }
    return false;
}

bool onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');)
        if (!folder.empty() && access((folder + "/" + program).c_str(), X_OK) == 0) return true;
    return false;
}

// The first program or GStreamer element the camera needs that is not here, as a line naming the
// Debian package to install; empty when everything is.
std::string missingPart() {
    struct Program {
        const char* name;
        const char* package;
    };
    const Program programs[] = {{"dbus-daemon", "dbus-daemon"},
                                {"pipewire", "pipewire"},
                                {"wireplumber", "wireplumber"},
                                {"gst-launch-1.0", "gstreamer1.0-tools"},
                                {"gst-inspect-1.0", "gstreamer1.0-tools"}};
    for (const Program& p : programs)
        if (!onPath(p.name))
            return std::string("the camera needs ") + p.name + ", which is not installed (Debian package " + p.package +
                   ")";
    if (std::system("gst-inspect-1.0 pipewiresink > /dev/null 2>&1") != 0)
        return "the camera needs GStreamer's PipeWire elements, which are not installed (Debian package "
               "gstreamer1.0-pipewire)";
    return "";
}
}  // namespace

PipeWireCamera::PipeWireCamera(const std::string& name, int width, int height, unsigned colour) {
    problem_ = missingPart();
    if (!problem_.empty()) return;
    // In the test's temporary folder (own-display.sh gives each test one and removes it however the
    // test ends), so that a killed test leaves no server folder behind.
    const char* temporary = std::getenv("TMPDIR");
    std::string pattern = std::string(temporary && *temporary ? temporary : "/tmp") + "/vsynth-pipewire-XXXXXX";
    if (!mkdtemp(pattern.data())) {
        problem_ = "no temporary folder for the PipeWire server";
        return;
    }
    folder_ = pattern;
    chmod(folder_.c_str(), 0700);
    const char* previous = std::getenv("XDG_RUNTIME_DIR");
    hadRuntimeDir_ = previous != nullptr;
    if (previous) previousRuntimeDir_ = previous;
    const std::string bus = "unix:path=" + folder_ + "/bus";
    setenv("XDG_RUNTIME_DIR", folder_.c_str(), 1);
    setenv("DBUS_SESSION_BUS_ADDRESS", bus.c_str(), 1);
    // The session manager keeps state files; keep them in the temporary folder too.
    setenv("XDG_STATE_HOME", folder_.c_str(), 1);

    dbus_ = spawn({"dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=" + bus}, "dbus.log");
    if (!waitForPath(folder_ + "/bus", kStartBound)) {
        problem_ = "the D-Bus session bus did not come up within 30 s";
        return;
    }
    pipewire_ = spawn({"pipewire"}, "pipewire.log");
    if (!waitForPath(folder_ + "/pipewire-0", kStartBound)) {
        problem_ = "the PipeWire server's socket did not appear within 30 s";
        return;
    }
    wireplumber_ = spawn({"wireplumber"}, "wireplumber.log");

    name_ = name;
    width_ = width;
    height_ = height;
    colour_ = colour;
    startProducer();
    running_ = dbus_ > 0 && pipewire_ > 0 && wireplumber_ > 0 && producer_ > 0;
}

PipeWireCamera::~PipeWireCamera() {
    stop(producer_);
    stop(wireplumber_);
    stop(pipewire_);
    stop(dbus_);
    if (hadRuntimeDir_)
        setenv("XDG_RUNTIME_DIR", previousRuntimeDir_.c_str(), 1);
    else
        unsetenv("XDG_RUNTIME_DIR");
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    unsetenv("XDG_STATE_HOME");
    std::error_code error;
    if (!folder_.empty()) fs::remove_all(folder_, error);
}

void PipeWireCamera::startProducer() {
    char argb[16];
    std::snprintf(argb, sizeof argb, "0xff%06x", colour_ & 0xffffffu);
    std::ostringstream caps;
    caps << "video/x-raw,format=RGBx,width=" << width_ << ",height=" << height_ << ",framerate=30/1";
    producer_ = spawn({"gst-launch-1.0", "-q", "videotestsrc", "is-live=true", "pattern=solid-color",
                       std::string("foreground-color=") + argb, "!", caps.str(), "!", "pipewiresink", "mode=provide",
                       // gst-launch re-parses its joined arguments: quote the structure, and the name in it.
                       // A producer that pauses while no one watches does not deliver again after a few
                       // consumers came and went (even to gst-launch's own pipewiresrc), which a camera does.
                       "stream-properties=\"props,media.class=Video/Source,media.type=Video,media.role=Camera,"
                       "node.pause-on-idle=false,"
                       "node.description=\\\"" +
                           name_ + "\\\"\""},
                      "producer.log");
}

void PipeWireCamera::unplug() { stop(producer_); }

void PipeWireCamera::plugIn() {
    if (producer_ <= 0 && running_) startProducer();
}

std::string PipeWireCamera::logs() const {
    std::ostringstream all;
    if (!problem_.empty()) all << problem_ << "\n";
    if (folder_.empty()) return all.str();  // nothing was started
    for (const char* name : {"pipewire.log", "wireplumber.log", "producer.log"}) {
        std::ifstream in(folder_ + "/" + name);
        all << "---- " << name << "\n";
        std::string line;
        while (std::getline(in, line)) all << line << "\n";
    }
    return all.str();
}

pid_t PipeWireCamera::spawn(const std::vector<std::string>& argv, const std::string& logName) {
    const std::string log = folder_ + "/" + logName;
    pid_t pid = fork();
    if (pid == 0) {
        // Ends with the test process, even when that one crashes before its destructors run.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd >= 0) {
            dup2(fd, STDOUT_FILENO);
            dup2(fd, STDERR_FILENO);
            close(fd);
        }
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    return pid;
}

void PipeWireCamera::stop(pid_t& pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    // Bounded wait for the process to end, then make sure.
    for (int i = 0; i < 200; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            pid = -1;
            return;
        }
        std::this_thread::sleep_for(10ms);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    pid = -1;
}

StderrCapture::StderrCapture() {
    char pattern[] = "/tmp/vsynth-stderr-XXXXXX";
    file_ = mkstemp(pattern);
    if (file_ < 0) return;
    unlink(pattern);  // nothing stays behind, however the test ends
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    dup2(file_, STDERR_FILENO);
}

StderrCapture::~StderrCapture() {
    if (file_ < 0) return;
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
    close(file_);
}

std::string StderrCapture::text() const {
    std::string all;
    if (file_ < 0) return all;
    std::fflush(stderr);
    char buffer[4096];
    off_t at = 0;
    for (ssize_t n; (n = pread(file_, buffer, sizeof buffer, at)) > 0; at += n) all.append(buffer, std::size_t(n));
    return all;
}

std::string glibWarnings(const std::string& text) {
    std::istringstream in(text);
    std::string found;
    for (std::string line; std::getline(in, line);)
        if (line.find("-WARNING **") != std::string::npos || line.find("-CRITICAL **") != std::string::npos)
            found += line + "\n";
    return found;
}
