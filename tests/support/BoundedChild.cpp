// Work run in a child process within a bound, and the peak memory of a process.
#include "BoundedChild.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

#include "ShellSignals.h"

namespace {
long statusKb(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word)
        if (word == key) {
            long kb = 0;
            status >> kb;
            return kb;
        }
    return -1;
}

long residentAtReset = -1;

// The child is told which bounded call of the test is its own, and the descriptor to write to,
// through the environment.
const char* const kCallVariable = "VSYNTH_BOUNDED_CALL";
const char* const kOutputVariable = "VSYNTH_BOUNDED_OUTPUT";
// The child's status once it has handed the text back (a test program's own is 0 or 1).
constexpr int kHandedBack = 42;

bool writeAll(int fd, const std::string& text) {
    for (size_t done = 0; done < text.size();) {
        const ssize_t wrote = ::write(fd, text.data() + done, text.size() - done);
        if (wrote <= 0) return false;
        done += size_t(wrote);
    }
    return true;
}
}  // namespace

std::optional<std::string> runInBoundedChild(const std::function<std::string()>& work, int boundSeconds) {
    // The bounded calls of the current test, counted from 0.
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    static const ::testing::TestInfo* countedTest = nullptr;
    static int calls = 0;
    if (test != countedTest) {
        countedTest = test;
        calls = 0;
    }
    const int call = calls++;
    if (const char* own = std::getenv(kCallVariable)) {
        // In the child: the earlier calls' work runs here, the child's own call hands its text back.
        const std::string text = work();
        if (std::atoi(own) != call) return text;
        const char* fd = std::getenv(kOutputVariable);
        ::_exit(fd && writeAll(std::atoi(fd), text) ? kHandedBack : 2);
    }
    if (!test) return std::nullopt;
    char exe[4096];
    const ssize_t exeLength = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (exeLength <= 0) return std::nullopt;
    exe[exeLength] = '\0';
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return std::nullopt;
    // Everything the child needs is made before the fork.
    std::string filter = std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
    std::vector<std::string> entries;
    for (char** entry = environ; *entry; ++entry)
        if (std::strncmp(*entry, "GTEST_", 6) != 0) entries.emplace_back(*entry);
    entries.push_back(std::string(kCallVariable) + "=" + std::to_string(call));
    entries.push_back(std::string(kOutputVariable) + "=" + std::to_string(pipeEnds[1]));
    std::vector<char*> envp;
    for (std::string& entry : entries) envp.push_back(entry.data());
    envp.push_back(nullptr);
    char* const argv[] = {exe, filter.data(), nullptr};
    const int devNull = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The child's own test report is not wanted; what the work returns comes through the pipe.
        ::close(pipeEnds[0]);
        if (devNull >= 0) ::dup2(devNull, STDOUT_FILENO);
        useShellSignals();
        ::execve(exe, argv, envp.data());
        ::_exit(127);
    }
    if (devNull >= 0) ::close(devNull);
    ::close(pipeEnds[1]);
    if (pid < 0) {
        ::close(pipeEnds[0]);
        return std::nullopt;
    }
    std::string text;
    bool ended = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(boundSeconds);
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd readable{pipeEnds[0], POLLIN, 0};
        if (::poll(&readable, 1, 100) <= 0) continue;
        char buffer[4096];
        const ssize_t got = ::read(pipeEnds[0], buffer, sizeof buffer);
        if (got <= 0) {
            ended = true;
            break;
        }
        text.append(buffer, size_t(got));
    }
    ::close(pipeEnds[0]);
    if (!ended) ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!ended || !WIFEXITED(status) || WEXITSTATUS(status) != kHandedBack) return std::nullopt;
    return text;
}

bool resetPeakMemory() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5" << std::flush;
    residentAtReset = statusKb("VmRSS:");
    return bool(clear) && residentAtReset >= 0;
}

long peakMemoryGrowthKb() { return statusKb("VmHWM:") - residentAtReset; }
