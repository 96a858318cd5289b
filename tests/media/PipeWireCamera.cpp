// The private PipeWire camera of the capture tests.
#include "PipeWireCamera.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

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

// The program's full path from PATH; empty when it is not there.
std::string onPath(const std::string& program) {
    if (program.find('/') != std::string::npos) return access(program.c_str(), X_OK) == 0 ? program : "";
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');)
        if (!folder.empty() && access((folder + "/" + program).c_str(), X_OK) == 0) return folder + "/" + program;
    return "";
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
        if (onPath(p.name).empty())
            return std::string("the camera needs ") + p.name + ", which is not installed (Debian package " + p.package +
                   ")";
    if (std::system("gst-inspect-1.0 pipewiresrc > /dev/null 2>&1") != 0)
        return "the camera needs GStreamer's PipeWire elements, which are not installed (Debian package "
               "gstreamer1.0-pipewire)";
    return "";
}
}  // namespace

PipeWireCamera::PipeWireCamera(const std::string& name, int width, int height, unsigned colour, int fps)
    : PipeWireCamera(name, {{width, height}}, colour, Consumers::Any, fps) {}

PipeWireCamera::PipeWireCamera(const std::string& name, const std::vector<Size>& sizes, unsigned colour,
                               Consumers consumers, int fps) {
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
    for (const Size& size : sizes)
        sizes_ += (sizes_.empty() ? "" : ",") + std::to_string(size.width) + "x" + std::to_string(size.height);
    colour_ = colour;
    fps_ = fps;
    consumers_ = consumers;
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
    char colour[8];
    std::snprintf(colour, sizeof colour, "%06x", colour_ & 0xffffffu);
    std::vector<std::string> argv{VSYNTH_CAMERA_PRODUCER, name_, sizes_, colour, std::to_string(fps_)};
    if (consumers_ == Consumers::One) argv.push_back("one-consumer");
    producer_ = spawn(argv, "producer.log");
}

void PipeWireCamera::unplug() { stop(producer_); }

void PipeWireCamera::plugIn() {
    if (producer_ <= 0 && running_) startProducer();
}

void PipeWireCamera::silence() {
    if (producer_ > 0) kill(producer_, SIGSTOP);
}

void PipeWireCamera::answerAgain() {
    if (producer_ > 0) kill(producer_, SIGCONT);
}

std::string PipeWireCamera::logs() const {
    std::ostringstream all;
    if (!problem_.empty()) all << problem_ << "\n";
    if (folder_.empty()) return all.str();  // nothing was started
    for (const char* name : {"pipewire.log", "wireplumber.log", "producer.log", "consumer.log"}) {
        std::ifstream in(folder_ + "/" + name);
        all << "---- " << name << "\n";
        std::string line;
        while (std::getline(in, line)) all << line << "\n";
    }
    return all.str();
}

pid_t PipeWireCamera::spawn(const std::vector<std::string>& argv, const std::string& logName) {
    // Everything the child needs is made here: after fork() it calls only async-signal-safe
    // functions (this process may run other threads, one of which may hold the allocator's lock).
    const std::string program = onPath(argv[0]);
    if (program.empty()) return -1;
    const std::string log = folder_ + "/" + logName;
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        // Ends with the test process, even when that one crashes before its destructors run.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (fd >= 0) {
            dup2(fd, STDOUT_FILENO);
            dup2(fd, STDERR_FILENO);
            close(fd);
        }
        execve(program.c_str(), args.data(), environ);
        _exit(127);
    }
    return pid;
}

bool PipeWireCamera::freshConsumerGetsFrames() {
    // The node name camera_producer gives its node.
    if (!running_ || producer_ <= 0) return false;
    // Raw video asked for by name: a consumer that takes any caps is given no format by the node.
    pid_t consumer = spawn({"gst-launch-1.0", "-q", "pipewiresrc", "target-object=camera_producer", "num-buffers=3",
                            "!", "video/x-raw", "!", "fakesink"},
                           "consumer.log");
    if (consumer <= 0) return false;
    // A consumer that gets three frames ends at once; the bound holds at any load.
    const auto deadline = std::chrono::steady_clock::now() + kStartBound;
    int status = 0;
    while (waitpid(consumer, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            stop(consumer);
            return false;
        }
        std::this_thread::sleep_for(20ms);
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void PipeWireCamera::stop(pid_t& pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    kill(pid, SIGCONT);  // a silenced producer takes its TERM only once it runs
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
