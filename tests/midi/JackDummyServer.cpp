// The JACK dummy server of the MIDI port tests (see JackDummyServer.h).
#include "JackDummyServer.h"

#include <fcntl.h>
#include <jack/jack.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "ShellSignals.h"

namespace {
using Clock = std::chrono::steady_clock;

const char* const kLockPath = "/tmp/vsynth-jack-tests.lock";
constexpr int kLockWaitSeconds = 180;

std::string findOnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        const std::string candidate = (folder.empty() ? "." : folder) + "/" + program;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return "";
}

bool exited(pid_t pid) {
    int status = 0;
    return waitpid(pid, &status, WNOHANG) == pid;
}
}  // namespace

bool JackDummyServer::installed() { return !findOnPath("jackd").empty(); }

JackDummyServer::JackDummyServer(int periodFrames) {
    // JACK servers of one user share a registry of shared memory, and one that starts or stops
    // while another runs can pull memory from under its clients. So test programs that run at the
    // same time (ctest -j) take turns: the lock is held for the server's whole life.
    lockFd_ = open(kLockPath, O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    // Shorter than the MIDI tests' timeout (240 s), so that this line shows rather than ctest's kill.
    const auto lockDeadline = Clock::now() + std::chrono::seconds(kLockWaitSeconds);
    while (lockFd_ >= 0 && flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
        if (Clock::now() > lockDeadline) {
            error_ = std::string("another test kept ") + kLockPath + " for " + std::to_string(kLockWaitSeconds) + " s";
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }

    static std::atomic<int> counter{0};
    const std::string tag = std::to_string(getpid()) + "-" + std::to_string(counter++);
    name_ = "vsynth-test-" + tag;
    // In the test's temporary directory, which its display script removes even when the test is killed.
    logPath_ = (std::filesystem::temp_directory_path() / ("vsynth-jackd-" + tag + ".log")).string();
    setenv("JACK_NO_START_SERVER", "1", 1);
    setenv("JACK_DEFAULT_SERVER", name_.c_str(), 1);

    const std::string jackd = findOnPath("jackd");
    std::vector<std::string> args = {jackd, "-n",    name_, "-r",    "-t", "10000",
                                     "-d",  "dummy", "-r",  "48000", "-p", std::to_string(periodFrames)};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    // The server goes with this process even when a test crashes: the child asks for SIGTERM on
    // its parent's death before it becomes jackd. Only async-signal-safe calls after fork.
    const int logFd = open(logPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent) _exit(127);
        const int devNull = open("/dev/null", O_RDONLY);
        if (devNull >= 0) dup2(devNull, 0);
        if (logFd >= 0) {
            dup2(logFd, 1);
            dup2(logFd, 2);
        }
        useShellSignals();
        execv(jackd.c_str(), argv.data());
        _exit(127);
    }
    if (logFd >= 0) close(logFd);
    if (pid_ < 0) {
        pid_ = -1;
        error_ = "could not start " + jackd;
        return;
    }

    const auto deadline = Clock::now() + std::chrono::seconds(15);
    while (Clock::now() < deadline) {
        if (exited(pid_)) {
            pid_ = -1;
            error_ = "jackd ended at start:\n" + logTail();
            return;
        }
        if (acceptsClients()) {
            running_ = true;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    error_ = "jackd took no client within 15 s:\n" + logTail();
}

JackDummyServer::~JackDummyServer() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        bool gone = false;
        while (!(gone = exited(pid_)) && Clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!gone) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    if (running_) unlink(logPath_.c_str());
    if (lockFd_ >= 0) close(lockFd_);  // releases the lock
}

void ignoreJackMessage(const char*) {}
void printJackMessage(const char* message) { std::fprintf(stderr, "%s\n", message); }

// Whether a client can connect to this process's default server. libjack prints several lines for
// every connection that fails, and the probe fails often while the server starts: its messages are
// silenced during the probe.
bool JackDummyServer::acceptsClients() const {
    jack_set_error_function(ignoreJackMessage);
    jack_set_info_function(ignoreJackMessage);
    jack_status_t status{};
    jack_client_t* probe = jack_client_open("vsynth server probe", JackNoStartServer, &status);
    if (probe) jack_client_close(probe);
    jack_set_error_function(printJackMessage);
    jack_set_info_function(printJackMessage);
    return probe != nullptr;
}

std::string JackDummyServer::logTail() const {
    std::ifstream in(logPath_);
    std::ostringstream text;
    text << in.rdbuf();
    const std::string all = text.str();
    return all.size() > 2000 ? all.substr(all.size() - 2000) : all;
}
