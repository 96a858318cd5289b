// The X server going away under a running program: the program ends promptly with one line naming
// the display, the last it prints, and a non-zero status, never with a crash signal. The test
// starts an X server of its own for every run (Xvfb picking a free display number itself) and ends
// it at different points of the program's start-up and main loop.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "ProgramRunner.h"
#include "ShellSignals.h"

using namespace std::chrono_literals;

namespace {

// An Xvfb of the test's own, up once the constructor returns (display() empty when it did not come up).
class OwnXServer {
public:
    OwnXServer() {
        int fds[2];
        if (pipe(fds) != 0) return;
        const std::string fd = std::to_string(fds[1]);
        const pid_t parent = getpid();
        pid_ = fork();
        if (pid_ == 0) {
            // The server goes with the test, even when the test is killed.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (getppid() != parent) _exit(127);
            close(fds[0]);
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, STDOUT_FILENO);
            dup2(quiet, STDERR_FILENO);
            useShellSignals();
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "640x480x24", "-nolisten", "tcp",
                   "-noreset", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        // Xvfb writes its display number and a newline once it takes connections.
        std::string number;
        pollfd in{fds[0], POLLIN, 0};
        const auto end = std::chrono::steady_clock::now() + 60s;
        while (number.find('\n') == std::string::npos && std::chrono::steady_clock::now() < end) {
            if (poll(&in, 1, 100) <= 0) continue;
            char buffer[32];
            const ssize_t n = read(fds[0], buffer, sizeof buffer);
            if (n <= 0) break;
            number.append(buffer, std::size_t(n));
        }
        close(fds[0]);
        if (number.find('\n') != std::string::npos) display_ = ":" + number.substr(0, number.find('\n'));
    }
    ~OwnXServer() { stop(); }
    OwnXServer(const OwnXServer&) = delete;
    OwnXServer& operator=(const OwnXServer&) = delete;

    const std::string& display() const { return display_; }
    // Ends the server the way it ends when it is shut down: it closes every client's connection.
    void stop() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        // Within a bound: a server that does not end on TERM is killed.
        const auto end = std::chrono::steady_clock::now() + 10s;
        while (waitpid(pid_, nullptr, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() >= end) {
                kill(pid_, SIGKILL);
                waitpid(pid_, nullptr, 0);
                break;
            }
            std::this_thread::sleep_for(10ms);
        }
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    std::string display_;
};

// Lines printed at points ever further into the run: the control window's start-up, the output
// window's first update (where the start prints most, and the shader builder's thread, whose
// context also talks to the server, may meet the loss while the main thread prints on), and the
// main loop once the framebuffers are allocated (where the shader variants are still being built
// off the frame).
const char* const kStages[] = {
    "B E G I N indexing Midi devices",
    "B E G I N changing input 1",
    "B E G I N changing input 2",
    "B E G I N changing Processing Resolution",
    "F I N I S H E D changing processing resolution",
};
constexpr int kStageCount = int(sizeof kStages / sizeof kStages[0]);

// Waits until a whole line holding `text` has been printed, looking every millisecond, so that the
// server can be ended while the lines right after it are still being printed.
bool waitForLineClosely(const ProgramRunner& program, const std::string& text, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
        const std::string output = program.output();
        const std::size_t at = output.find(text);
        if (at != std::string::npos && output.find('\n', at) != std::string::npos) return true;
        std::this_thread::sleep_for(1ms);
    }
    return false;
}

}  // namespace

TEST(DisplayLoss, EndingTheXServerEndsTheProgramWithOneLineAndAnErrorStatus) {
    constexpr int kRuns = 20;
    for (int run = 0; run < kRuns; ++run) {
        const char* stage = kStages[run % kStageCount];
        // The last stage also waits a little longer on some runs, to end the server amid frames.
        const auto extra = std::chrono::milliseconds(run % kStageCount == kStageCount - 1 ? 150 * (run % 4) : 0);
        SCOPED_TRACE("run " + std::to_string(run) + ", X server ended after \"" + stage + "\" and " +
                     std::to_string(extra.count()) + " ms");
        OwnXServer server;
        ASSERT_FALSE(server.display().empty()) << "Xvfb did not come up within 60 s";
        ProgramRunner program;
        program.copySourceData("shadersGL3");
        program.setEnv("DISPLAY", server.display());
        program.start();
        ASSERT_TRUE(waitForLineClosely(program, stage, 60s)) << "waited for the line \"" << stage << "\"";
        std::this_thread::sleep_for(extra);
        server.stop();

        const auto status = program.waitForExit(30s);
        ASSERT_TRUE(status.has_value()) << "the program still ran 30 s after its X server ended";
        EXPECT_EQ(*status, 1) << "exit status (128 + n for signal n)";
        const std::string expected = "[ error ] ofAppGLFWWindow: lost the connection to the X display \"" +
                                     server.display() + "\"; the program ends";
        // The display's line is the last thing printed: no line, nor part of one, after it.
        const std::string output = program.output();
        const std::size_t at = output.find(expected + "\n");
        ASSERT_NE(at, std::string::npos) << "no display's line; the output ends: "
                                         << output.substr(output.size() > 2000 ? output.size() - 2000 : 0);
        EXPECT_EQ(output.substr(at + expected.size() + 1), "") << "printed after the display's line";
        EXPECT_EQ(output.find(expected, at + 1), std::string::npos) << "the display's line should be printed once";
        if (HasFailure()) break;
    }
}

// The X server ended while the program's windows and their contexts are being made, where Mesa's
// software GLX can fault on an answer that no longer comes: 0 to 285 ms after the line printed just
// before the first window is made (what 0.5 to 1.5 s after the start is on a busy machine). The
// program ends with status 1 and one line, the display's, or, ended before the display was opened,
// the line that no window system could be started.
TEST(DisplayLoss, EndingTheXServerWhileTheWindowsAreMadeEndsTheProgramWithoutACrash) {
    constexpr int kRuns = 20;
    for (int run = 0; run < kRuns; ++run) {
        const auto after = std::chrono::milliseconds(15 * run);
        SCOPED_TRACE("run " + std::to_string(run) + ", X server ended " + std::to_string(after.count()) +
                     " ms after \"using gl version 3.2\"");
        OwnXServer server;
        ASSERT_FALSE(server.display().empty()) << "Xvfb did not come up within 60 s";
        ProgramRunner program;
        program.copySourceData("shadersGL3");
        program.setEnv("DISPLAY", server.display());
        program.start();
        ASSERT_TRUE(program.waitForLine("using gl version 3.2", 60s));
        std::this_thread::sleep_for(after);
        server.stop();

        const auto status = program.waitForExit(30s);
        ASSERT_TRUE(status.has_value()) << "the program still ran 30 s after its X server ended";
        EXPECT_EQ(*status, 1) << "exit status (128 + n for signal n)";
        const std::vector<std::string> lines = program.lines();
        ASSERT_FALSE(lines.empty());
        const std::string lost = "[ error ] ofAppGLFWWindow: lost the connection to the X display \"" +
                                 server.display() + "\"; the program ends";
        const std::string none = "[ error ] ofAppGLFWWindow: couldn't start the window system (is there a display?)";
        EXPECT_TRUE(lines.back() == lost || lines.back() == none) << "last line: " << lines.back();
        if (HasFailure()) break;
    }
}
