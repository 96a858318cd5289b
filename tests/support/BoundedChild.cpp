// Work run in a forked child process within a bound, and the peak memory of a process.
#include "BoundedChild.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>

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
}  // namespace

std::optional<std::string> runInBoundedChild(const std::function<std::string()>& work, int boundSeconds) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return std::nullopt;
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        return std::nullopt;
    }
    if (pid == 0) {
        ::close(pipeEnds[0]);
        const std::string text = work();
        for (size_t done = 0; done < text.size();) {
            const ssize_t wrote = ::write(pipeEnds[1], text.data() + done, text.size() - done);
            if (wrote <= 0) ::_exit(2);
            done += size_t(wrote);
        }
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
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
    if (!ended || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return text;
}

bool resetPeakMemory() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5" << std::flush;
    residentAtReset = statusKb("VmRSS:");
    return bool(clear) && residentAtReset >= 0;
}

long peakMemoryGrowthKb() { return statusKb("VmHWM:") - residentAtReset; }
