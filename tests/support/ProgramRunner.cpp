// End-to-end test helper: the built program in a temporary folder, driven on the test's X display.
#include "ProgramRunner.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "ShellSignals.h"

// Last, since Xlib's internal header defines macros (min, max) that the standard headers use as names.
// clang-format off
#include <X11/Xlib.h>
#include <X11/Xlibint.h>
#include <X11/extensions/damageproto.h>
// clang-format on
#undef min
#undef max

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

#ifndef VSYNTH_PROGRAM
#error "VSYNTH_PROGRAM must name the built program"
#endif
#ifndef VSYNTH_SOURCE_DIR
#error "VSYNTH_SOURCE_DIR must name the source tree"
#endif

namespace {
bool requestFailed = false;
int noteError(Display*, XErrorEvent*) {
    requestFailed = true;
    return 0;
}

// Runs send() and waits for the server to take what it sent. An error (a window that is gone, say)
// is returned as false rather than ending the process, which is what Xlib's own handler does; the
// handler is this one only while the requests are on their way.
template <typename Send>
bool withoutFatalErrors(Display* display, Send send) {
    XSync(display, False);
    requestFailed = false;
    const XErrorHandler previous = XSetErrorHandler(noteError);
    send();
    XSync(display, False);
    XSetErrorHandler(previous);
    return !requestFailed;
}

// Set while the failure listener below runs, on its thread: Google Test then holds the lock that a
// new failure takes, so a command's failure is printed instead of reported.
thread_local bool inFailureListener = false;

void commandFailed(const std::string& what) {
    if (inFailureListener)
        std::printf("%s\n", what.c_str());
    else
        ADD_FAILURE() << what;
}

// Milliseconds left until a deadline, for poll (0 once it has passed).
int millisecondsUntil(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? int(left) : 0;
}
}  // namespace

std::string runCommand(const std::string& command, std::chrono::milliseconds timeout) {
    std::string result;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        commandFailed("no pipe for \"" + command + "\"");
        return result;
    }
    const pid_t child = fork();
    if (child == 0) {
        // A process group of its own, so that a command that hangs goes with everything it started.
        setpgid(0, 0);
        dup2(fds[1], STDOUT_FILENO);
        useShellSignals();
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    if (child < 0) {
        close(fds[0]);
        commandFailed("could not start \"" + command + "\"");
        return result;
    }
    setpgid(child, child);  // also here, so that the group exists whichever process runs first
    const auto deadline = Clock::now() + timeout;
    bool timedOut = false;
    for (;;) {
        pollfd readable{fds[0], POLLIN, 0};
        const int ready = poll(&readable, 1, millisecondsUntil(deadline));
        if (ready == 0) {
            timedOut = true;
            break;
        }
        if (ready < 0) continue;  // interrupted
        char buffer[512];
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n <= 0) break;  // the end of its output (its background children, if any, hold none)
        result.append(buffer, std::size_t(n));
    }
    close(fds[0]);
    if (timedOut) kill(-child, SIGKILL);
    // Output closed: the command ends by itself, or is killed once the timeout has passed.
    while (waitpid(child, nullptr, timedOut ? 0 : WNOHANG) == 0) {
        if (Clock::now() >= deadline) {
            timedOut = true;
            kill(-child, SIGKILL);
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    if (timedOut)
        commandFailed("\"" + command + "\" did not finish within " +
                      std::to_string(std::chrono::duration_cast<std::chrono::seconds>(timeout).count()) + " s");
    return result;
}

namespace {
// The programs this test process runs, for the failure listener.
std::mutex runningMutex;
std::vector<const ProgramRunner*> runningPrograms;

// At a test's failure, each running program's screen is kept at once, before later steps (or the
// test's end) change or close the windows.
class ScreenAtFailure : public ::testing::EmptyTestEventListener {
    void OnTestPartResult(const ::testing::TestPartResult& result) override {
        if (!result.failed() || inFailureListener) return;
        inFailureListener = true;  // a failure while the screen is kept is not kept again
        {
            std::lock_guard<std::mutex> lock(runningMutex);
            for (const ProgramRunner* program : runningPrograms) program->keepScreen();
        }
        inFailureListener = false;
    }
};

void listenForFailures() {
    static const bool appended = [] {
        ::testing::UnitTest::GetInstance()->listeners().Append(new ScreenAtFailure);
        return true;
    }();
    (void)appended;
}
}  // namespace

ProgramRunner::ProgramRunner() {
    std::string pattern = (fs::temp_directory_path() / "vsynth-run-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    folder_ = pattern + "/";
    data_ = folder_ + "data/";
    fs::create_directories(data_);
    fs::copy_file(VSYNTH_PROGRAM, folder_ + "videosynth");
    // Named here: the failure listener runs where Google Test holds the lock that reading the
    // current test takes.
    if (const auto* test = ::testing::UnitTest::GetInstance()->current_test_info())
        testName_ = std::string(test->test_suite_name()) + "." + test->name();
    std::replace_if(
        testName_.begin(), testName_.end(),
        [](char c) { return !std::isalnum(static_cast<unsigned char>(c)) && c != '.'; }, '_');
}

ProgramRunner::~ProgramRunner() {
    {
        std::lock_guard<std::mutex> lock(runningMutex);
        runningPrograms.erase(std::remove(runningPrograms.begin(), runningPrograms.end(), this), runningPrograms.end());
    }
    if (::testing::Test::HasFailure()) keepFailureTraces();
    if (pid_ > 0 && !status_) {
        kill(pid_, SIGKILL);
        if (!waitForExit(std::chrono::seconds(10)))
            std::fprintf(stderr, "the program (pid %d) was killed but did not end within 10 s\n", int(pid_));
    }
    stopReader();
    std::error_code error;
    fs::remove_all(folder_, error);
}

void ProgramRunner::keepFailureTraces() const {
    const std::vector<std::string> printed = lines();
    constexpr std::size_t kTail = 40;
    std::printf("the program's last %zu lines of output (of %zu):\n", std::min(kTail, printed.size()), printed.size());
    for (std::size_t i = printed.size() > kTail ? printed.size() - kTail : 0; i < printed.size(); ++i)
        std::printf("  | %s\n", printed[i].c_str());
    keepScreen();
    if (keptFolder_.empty()) return;
    std::ofstream(keptFolder_ + "/output.txt", std::ios::binary) << output();
    std::printf("the program's windows (or the screen) and its whole output are kept in %s\n", keptFolder_.c_str());
    std::fflush(stdout);
}

void ProgramRunner::keepScreen() const {
    if (!keptFolder_.empty()) return;
    const char* keep = std::getenv("VSYNTH_KEEP_DIR");
    std::string pattern =
        ((keep && *keep ? fs::path(keep) : fs::temp_directory_path()) / ("vsynth-failed-" + testName_ + "-XXXXXX"))
            .string();
    if (!mkdtemp(pattern.data())) {
        std::printf("no folder to keep the screen in (%s)\n", pattern.c_str());
        return;
    }
    keptFolder_ = pattern;
    // Each of the program's windows on its own: on the test displays a shot of the whole screen
    // shows the program's windows black.
    const std::vector<std::string> windows = pid_ > 0 && !status_ ? visibleWindows() : std::vector<std::string>{};
    for (std::size_t i = 0; i < windows.size(); ++i)
        runCommand(
            "/usr/bin/import -window " + windows[i] + " " + pattern + "/window-" + std::to_string(i + 1) + ".png 2>&1",
            std::chrono::seconds(30));
    if (windows.empty())
        runCommand("/usr/bin/import -window root " + pattern + "/screen.png 2>&1", std::chrono::seconds(30));
}

void ProgramRunner::copySourceData(const std::string& folder) const {
    if (!fs::exists(fs::path(VSYNTH_SOURCE_DIR) / "data" / folder)) return;
    fs::copy(fs::path(VSYNTH_SOURCE_DIR) / "data" / folder, fs::path(data_) / folder,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

void ProgramRunner::writeData(const std::string& relativePath, const std::string& content) const {
    fs::path target = fs::path(data_) / relativePath;
    fs::create_directories(target.parent_path());
    std::ofstream(target, std::ios::binary) << content;
}

void ProgramRunner::start() {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    // Prepared before the fork: the child of a process with threads may only make plain system calls.
    const std::string program = folder_ + "videosynth";
    std::vector<std::pair<std::string, std::string>> overrides = env_;
    // No JACK client of the program starts a server of the default name by itself, which every
    // other test's program would then share (a test that wants one starts its own and says so).
    if (!std::getenv("JACK_NO_START_SERVER")) overrides.insert(overrides.begin(), {"JACK_NO_START_SERVER", "1"});
    // The program's whole environment: this process's, with the overrides in place (the last
    // setting of a name wins).
    std::vector<std::string> entries;
    for (char** entry = environ; *entry; ++entry) entries.emplace_back(*entry);
    for (const auto& [name, value] : overrides) {
        const std::string prefix = name + "=";
        entries.erase(std::remove_if(entries.begin(), entries.end(),
                                     [&](const std::string& e) { return e.compare(0, prefix.size(), prefix) == 0; }),
                      entries.end());
        entries.push_back(prefix + value);
    }
    std::vector<char*> envp;
    for (std::string& entry : entries) envp.push_back(entry.data());
    envp.push_back(nullptr);
    char* const argv[] = {const_cast<char*>(program.c_str()), nullptr};
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ == 0) {
        // The program goes with the test, even when the test is killed or crashes.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) _exit(127);
        dup2(fds[1], STDOUT_FILENO);
        if (chdir(folder_.c_str()) != 0) _exit(127);
        const std::pair<decltype(RLIMIT_AS), unsigned long long> limits[] = {{RLIMIT_AS, addressSpaceLimit_},
                                                                             {RLIMIT_FSIZE, fileSizeLimit_}};
        for (const auto& [resource, bytes] : limits) {
            const rlimit limit{rlim_t(bytes), rlim_t(bytes)};
            if (bytes != 0 && setrlimit(resource, &limit) != 0) _exit(127);
        }
        useShellSignals();
        execve(program.c_str(), argv, envp.data());
        _exit(127);
    }
    close(fds[1]);
    outFd_ = fds[0];
    listenForFailures();
    {
        std::lock_guard<std::mutex> lock(runningMutex);
        runningPrograms.push_back(this);
    }
    // Reads until the end of the output, or, once the program has ended, until the pipe stays
    // quiet: a process the program started may still hold the pipe open.
    reader_ = std::thread([this] {
        char buffer[4096];
        for (;;) {
            pollfd readable{outFd_, POLLIN, 0};
            const int ready = poll(&readable, 1, 100);
            if (ready == 0) {
                if (programGone_) break;
                continue;
            }
            if (ready < 0) continue;
            const ssize_t n = read(outFd_, buffer, sizeof buffer);
            if (n <= 0) break;
            std::lock_guard<std::mutex> lock(mutex_);
            output_.append(buffer, std::size_t(n));
        }
        close(outFd_);
    });
}

void ProgramRunner::stopReader() {
    programGone_ = true;
    if (reader_.joinable()) reader_.join();
}

std::string ProgramRunner::output() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return output_;
}

std::vector<std::string> ProgramRunner::lines() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> result;
    std::istringstream in(output_);
    for (std::string line; std::getline(in, line);) result.push_back(line);
    return result;
}

bool ProgramRunner::waitForLine(const std::string& contains, std::chrono::milliseconds timeout) const {
    auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
        for (const auto& line : lines())
            if (line.find(contains) != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

std::vector<std::string> ProgramRunner::visibleWindows() const {
    std::vector<std::string> ids;
    std::istringstream in(runCommand("xdotool search --onlyvisible --pid " + std::to_string(pid_) + " 2>/dev/null"));
    for (std::string id; std::getline(in, id);)
        if (!id.empty()) ids.push_back(id);
    return ids;
}

std::vector<std::string> ProgramRunner::waitForWindows(std::size_t n, std::chrono::milliseconds timeout) const {
    const auto end = Clock::now() + timeout;
    std::vector<std::string> ids = visibleWindows();
    while (ids.size() < n && Clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ids = visibleWindows();
    }
    return ids;
}

ProgramWindows ProgramRunner::startWithWindows(std::chrono::milliseconds timeout) {
    start();
    const std::vector<std::string> ids = waitForWindows(2, timeout);
    if (ids.size() != 2) return {};
    return {ids[0], ids[1]};
}

void ProgramRunner::sendKey(const std::string& window, const std::string& key) const {
    runCommand("xdotool key --window " + window + " " + key + " 2>&1");
}

bool ProgramRunner::closeWindow(const std::string& window) const {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        ADD_FAILURE() << "could not open the display to ask window " << window << " to close";
        return false;
    }
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = Window(std::stoul(window));
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    const bool sent =
        withoutFatalErrors(display, [&] { XSendEvent(display, event.xclient.window, False, NoEventMask, &event); });
    XCloseDisplay(display);
    if (!sent) ADD_FAILURE() << "could not ask window " << window << " to close (is it gone?)";
    return sent;
}

std::optional<int> ProgramRunner::waitForExit(std::chrono::milliseconds timeout) {
    if (status_) return status_;
    // Looked at once at least, so that a timeout of 0 (running()) sees a program that has ended.
    const auto end = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        int status = 0;
        pid_t done = waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            stopReader();
            return status_;
        }
        if (std::chrono::steady_clock::now() >= end) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

bool ProgramRunner::running() { return pid_ > 0 && !waitForExit(std::chrono::milliseconds(0)); }

double ProgramRunner::cpuSeconds() const {
    std::ifstream in("/proc/" + std::to_string(pid_) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Fields after the command name (which may hold blanks) start after its closing parenthesis.
    std::size_t close = text.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    double ticks = 0;
    for (int i = 3; fields >> field; ++i) {
        if (i == 14 || i == 15) ticks += std::stod(field);
        if (i == 15) break;
    }
    return ticks / double(sysconf(_SC_CLK_TCK));
}

// ---- frames of a window ----------------------------------------------------------------------
// libXdamage's development files are not part of this system, so its requests are written out here
// with Xlib's own request macros.

namespace {
// Xlib keeps only the events it can convert: a DamageNotify becomes an XAnyEvent of its window.
Bool damageWireToEvent(Display* display, XEvent* event, xEvent* wire) {
    const auto* notify = reinterpret_cast<const xDamageNotifyEvent*>(wire);
    event->xany.type = notify->type & 0x7F;
    event->xany.serial = _XSetLastRequestRead(display, reinterpret_cast<xGenericReply*>(wire));
    event->xany.send_event = (notify->type & 0x80) != 0;
    event->xany.display = display;
    event->xany.window = notify->drawable;
    return True;
}

// Sends one DAMAGE request, filled in by fill(request), and waits for the server to take it; false
// on an error (the window is gone, say).
template <typename Request, typename Fill>
bool damageRequest(Display* display, int majorOpcode, int minorOpcode, std::size_t size, Fill fill) {
    return withoutFatalErrors(display, [&] {
        LockDisplay(display);
        auto* request = static_cast<Request*>(_XGetRequest(display, CARD8(majorOpcode), size));
        request->damageReqType = CARD8(minorOpcode);
        fill(*request);
        UnlockDisplay(display);
        if (display->synchandler) display->synchandler(display);
    });
}
}  // namespace

WindowFrames::WindowFrames(const std::string& window) {
    display_ = XOpenDisplay(nullptr);
    int firstError = 0;
    if (!display_ || !XQueryExtension(display_, "DAMAGE", &majorOpcode_, &eventBase_, &firstError)) {
        ADD_FAILURE() << "the X display offers no DAMAGE extension to count the frames of window " << window;
        return;
    }
    XESetWireToEvent(display_, eventBase_ + XDamageNotify, damageWireToEvent);
    // The version is asked first, as the protocol wants; its reply is not needed.
    damageRequest<xDamageQueryVersionReq>(display_, majorOpcode_, X_DamageQueryVersion, sz_xDamageQueryVersionReq,
                                          [](xDamageQueryVersionReq& r) {
                                              r.majorVersion = 1;
                                              r.minorVersion = 1;
                                          });
    const unsigned long damage = XAllocID(display_);
    const unsigned long drawable = std::stoul(window);
    if (damageRequest<xDamageCreateReq>(display_, majorOpcode_, X_DamageCreate, sz_xDamageCreateReq,
                                        [&](xDamageCreateReq& r) {
                                            r.damage = CARD32(damage);
                                            r.drawable = CARD32(drawable);
                                            r.level = XDamageReportNonEmpty;
                                        }))
        damage_ = damage;
    else
        ADD_FAILURE() << "could not watch the frames of window " << window;
}

// Closing the connection frees its damage object (a request for it could fail once the window is gone).
WindowFrames::~WindowFrames() {
    if (display_) XCloseDisplay(display_);
}

// Empties the window's damage, so that its next drawing is reported again; false once the window is gone.
bool WindowFrames::discardPending() {
    while (XPending(display_)) {
        XEvent event;
        XNextEvent(display_, &event);
    }
    return damageRequest<xDamageSubtractReq>(display_, majorOpcode_, X_DamageSubtract, sz_xDamageSubtractReq,
                                             [&](xDamageSubtractReq& r) {
                                                 r.damage = CARD32(damage_);
                                                 r.repair = None;
                                                 r.parts = None;
                                             });
}

int WindowFrames::takeFrames() {
    int seen = 0;
    while (XPending(display_)) {
        XEvent event;
        XNextEvent(display_, &event);
        if (event.type == eventBase_ + XDamageNotify) ++seen;
    }
    if (seen > 0 && !discardPending()) return -1;
    return seen;
}

bool WindowFrames::waitForFrames(int frames, std::chrono::milliseconds timeout) {
    return secondsToDraw({this}, frames, timeout).front().has_value();
}

std::vector<std::optional<double>> WindowFrames::secondsToDraw(const std::vector<WindowFrames*>& windows, int frames,
                                                               std::chrono::milliseconds timeout) {
    return watch(windows, frames, timeout, false).seconds;
}

std::optional<std::vector<int>> WindowFrames::framesWhile(const std::vector<WindowFrames*>& windows, int frames,
                                                          std::chrono::milliseconds timeout) {
    const Watched watched = watch(windows, frames, timeout, true);
    if (!watched.seconds.front()) return std::nullopt;
    return watched.seen;
}

WindowFrames::Watched WindowFrames::watch(const std::vector<WindowFrames*>& windows, int frames,
                                          std::chrono::milliseconds timeout, bool untilFirst) {
    const auto start = Clock::now();
    const auto deadline = start + timeout;
    std::vector<std::optional<double>> seconds(windows.size());
    std::vector<int> seen(windows.size(), 0);
    std::vector<bool> watching(windows.size());
    for (std::size_t i = 0; i < windows.size(); ++i) {
        const WindowFrames& w = *windows[i];
        watching[i] = w.display_ && w.damage_ && windows[i]->discardPending();
    }
    for (;;) {
        std::vector<pollfd> readable;
        for (std::size_t i = 0; i < windows.size(); ++i) {
            if (!watching[i]) continue;
            WindowFrames& w = *windows[i];
            if (XPending(w.display_)) {
                const int taken = w.takeFrames();
                if (taken < 0) {
                    watching[i] = false;
                    continue;
                }
                seen[i] += taken;
            }
            if (seen[i] >= frames && (!untilFirst || i == 0)) {
                seconds[i] = std::chrono::duration<double>(Clock::now() - start).count();
                watching[i] = false;
                continue;
            }
            readable.push_back({ConnectionNumber(w.display_), POLLIN, 0});
        }
        if (readable.empty() || Clock::now() >= deadline || (untilFirst && seconds.front())) break;
        poll(readable.data(), readable.size(), millisecondsUntil(deadline));
    }
    return {seconds, seen};
}
