// Runs the built program for end-to-end tests: in a folder of its own with a fixture data folder
// beside it, started with the signal dispositions a user's shell gives it (ShellSignals.h), its
// standard output collected line by line, its windows found and sent keys with xdotool on the
// test's X display, and the frames a window shows counted. Every wait here is
// bounded: a program or command that hangs fails the test instead of holding it. When the test has
// failed, the runner prints the tail of the program's output and keeps a screenshot of each of the
// program's windows (of the display when it shows none) and the whole output in a folder it names
// (under $VSYNTH_KEEP_DIR, else the temporary directory). The screenshots are taken at the test's
// first failure while the program runs, so that they show the step that missed, not the screen
// after the test has ended the program.
#pragma once
#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// The program's two windows by their X ids: the output window (opened first) and the control window.
struct ProgramWindows {
    std::string output, control;
};

class ProgramRunner {
public:
    // Copies the program into a fresh temporary folder; data() is the data folder beside it.
    ProgramRunner();
    ~ProgramRunner();  // keeps the traces of a failure, kills the program if it still runs, removes the folder
    ProgramRunner(const ProgramRunner&) = delete;
    ProgramRunner& operator=(const ProgramRunner&) = delete;

    // The data folder beside the copied program (with a trailing slash); fill it before start().
    const std::string& data() const { return data_; }
    // Copies a folder of the source tree's data folder (e.g. "shadersGL3") into data().
    void copySourceData(const std::string& folder) const;
    // Writes a file into data() (folders created).
    void writeData(const std::string& relativePath, const std::string& content) const;

    // Sets an environment variable for the program (before start()).
    void setEnv(const std::string& name, const std::string& value) { env_.emplace_back(name, value); }
    // Limits the program's address space to this many bytes (RLIMIT_AS, as prlimit --as does; before start()).
    void setAddressSpaceLimit(unsigned long long bytes) { addressSpaceLimit_ = bytes; }
    // Limits the size of the files the program writes to this many bytes (RLIMIT_FSIZE, as ulimit -f
    // does; before start()).
    void setFileSizeLimit(unsigned long long bytes) { fileSizeLimit_ = bytes; }
    void start();
    // Lines printed so far.
    std::vector<std::string> lines() const;
    // Everything printed so far.
    std::string output() const;
    // Waits until a printed line satisfies the predicate (true) or the timeout passes (false).
    bool waitForLine(const std::string& contains, std::chrono::milliseconds timeout) const;
    // The program's windows shown now, by their X ids in creation order.
    std::vector<std::string> visibleWindows() const;
    // Waits until the program has at least n windows; returns their X ids in creation order.
    std::vector<std::string> waitForWindows(std::size_t n, std::chrono::milliseconds timeout) const;
    // Starts the program and waits for its two windows; empty ids when it has not exactly two by the
    // timeout.
    ProgramWindows startWithWindows(std::chrono::milliseconds timeout);
    // Sends a key by its X key name (e.g. "Escape", "f") to a window.
    void sendKey(const std::string& window, const std::string& key) const;
    // Asks a window to close the way a window manager does when its close button is pressed: a
    // WM_DELETE_WINDOW message. False (and a test failure) when the display cannot be reached.
    bool closeWindow(const std::string& window) const;
    // Waits for the program to end; the exit status, or nothing on timeout.
    std::optional<int> waitForExit(std::chrono::milliseconds timeout);
    // Whether the program still runs (false once it has ended, however).
    bool running();
    // CPU seconds (user + system) the program has used so far.
    double cpuSeconds() const;
    pid_t pid() const { return pid_; }
    // The screenshot of a failure, once, in the folder kept for the failure's traces (made here);
    // taken by the failure listener while the program runs, else at the end.
    void keepScreen() const;

private:
    void stopReader();
    void keepFailureTraces() const;
    std::string testName_ = "test";   // the test that made the runner, for the kept folder's name
    mutable std::string keptFolder_;  // the folder of a failure's traces, once made
    std::string folder_;
    std::string data_;
    pid_t pid_ = -1;
    int outFd_ = -1;
    std::thread reader_;
    std::atomic<bool> programGone_{false};  // the reader stops once the pipe stays quiet after this
    mutable std::mutex mutex_;
    std::string output_;
    std::optional<int> status_;
    std::vector<std::pair<std::string, std::string>> env_;
    unsigned long long addressSpaceLimit_ = 0;  // 0: none
    unsigned long long fileSizeLimit_ = 0;      // 0: none
};

// Runs a shell command, returning what it printed on standard output. A command still running
// after the timeout is killed (with everything it started) and fails the test, naming it.
std::string runCommand(const std::string& command, std::chrono::milliseconds timeout = std::chrono::seconds(60));

struct _XDisplay;

// Counts the pictures a window is given: the X server's DAMAGE extension reports each time the
// window's contents are drawn over, which under Xvfb is each buffer swap of its program. A wait on
// frames is how a test lets the program see and act on an event at any load.
class WindowFrames {
public:
    explicit WindowFrames(const std::string& window);  // a test failure when DAMAGE cannot be used
    ~WindowFrames();
    WindowFrames(const WindowFrames&) = delete;
    WindowFrames& operator=(const WindowFrames&) = delete;

    // Waits until the window has been drawn `frames` times after this call (true) or the timeout
    // passes (false). Swaps that follow each other too closely may count once, so a wait is never
    // shorter than asked.
    bool waitForFrames(int frames, std::chrono::milliseconds timeout);
    // Waits, on all the windows at once, until each has been drawn `frames` times after this call
    // or the timeout passes: the seconds each took, nothing for one that did not get there. Windows
    // watched side by side over the same span meet the same load, so their rates compare.
    static std::vector<std::optional<double>> secondsToDraw(const std::vector<WindowFrames*>& windows, int frames,
                                                            std::chrono::milliseconds timeout);

    // Waits, on all the windows at once, until the first has been drawn `frames` times after this
    // call: how many times each was drawn meanwhile (the first's count included); nothing when the
    // first did not get there by the timeout. Counts the turns of a main loop that visits them all.
    static std::optional<std::vector<int>> framesWhile(const std::vector<WindowFrames*>& windows, int frames,
                                                       std::chrono::milliseconds timeout);

private:
    struct Watched {
        std::vector<std::optional<double>> seconds;
        std::vector<int> seen;
    };
    // The watch behind the two above: until every window, or only the first, has drawn `frames`.
    static Watched watch(const std::vector<WindowFrames*>& windows, int frames, std::chrono::milliseconds timeout,
                         bool untilFirst);
    bool discardPending();
    // The window's drawings among the events that have come (each empties its damage, so that the
    // next is reported again); -1 once the window is gone.
    int takeFrames();
    _XDisplay* display_ = nullptr;
    unsigned long damage_ = 0;
    int majorOpcode_ = 0, eventBase_ = 0;
};
