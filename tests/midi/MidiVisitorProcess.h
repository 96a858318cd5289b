// Test helper: the MIDI visitor program (tests/midi/visitor) run as a process of its own, so that
// its JACK client closes apart from the test's (clients of one process closing together can
// deadlock inside libjack).
#pragma once
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "ShellSignals.h"

// A visitor (tests/midi/visitor): a sender that comes and goes on a reader's port, or one that
// stays until told (--stay), run as a process of its own. It stops when its standard input closes; it writes one byte
// per visit.
class VisitorProcess {
public:
    // Runs the visitor program with these arguments (see its usage).
    VisitorProcess(const std::string& name, const std::vector<std::string>& arguments) : name_(name) {
        int in[2], out[2];
        if (pipe2(in, O_CLOEXEC) != 0) return;
        if (pipe2(out, O_CLOEXEC | O_NONBLOCK) != 0) {
            close(in[0]);
            close(in[1]);
            return;
        }
        std::vector<std::string> args = {VSYNTH_MIDI_VISITOR};
        args.insert(args.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        // Only async-signal-safe calls after fork; the pipes' other ends close at exec.
        pid_ = fork();
        if (pid_ == 0) {
            dup2(in[0], STDIN_FILENO);
            dup2(out[1], STDOUT_FILENO);
            useShellSignals();
            execv(argv[0], argv.data());
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        toVisitor_ = in[1];
        fromVisitor_ = out[0];
        if (pid_ < 0) pid_ = -1;
    }
    ~VisitorProcess() {
        closeFd(toVisitor_);
        closeFd(fromVisitor_);
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    VisitorProcess(const VisitorProcess&) = delete;
    VisitorProcess& operator=(const VisitorProcess&) = delete;

    bool started() const { return pid_ > 0; }
    // Visits finished so far; never waits.
    int visits() {
        char bytes[256];
        ssize_t n = 0;
        while (fromVisitor_ >= 0 && (n = read(fromVisitor_, bytes, sizeof bytes)) > 0) visits_ += int(n);
        return visits_;
    }
    // Closes the visitor's input and waits, bounded, until it has ended. One still inside libjack
    // then (a busy server can keep a client waiting) is killed, which the reader must bear as well:
    // `killed` tells, also for one ended by a signal. Empty unless it exited with a status other
    // than 0 (a ThreadSanitizer report, a failed start), and then that status.
    std::string finish(std::chrono::seconds bound, bool& killed) {
        killed = false;
        if (pid_ <= 0) return name_ + " did not start";
        closeFd(toVisitor_);
        const auto deadline = std::chrono::steady_clock::now() + bound;
        int status = 0;
        while (waitpid(pid_, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                kill(pid_, SIGKILL);
                waitpid(pid_, nullptr, 0);
                pid_ = -1;
                killed = true;
                return "";
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        pid_ = -1;
        visits();
        // A visitor that libjack aborted vanished like a killed one.
        if (WIFSIGNALED(status)) killed = true;
        if (!WIFEXITED(status) || WEXITSTATUS(status) == 0) return "";
        return name_ + " ended with status " + std::to_string(WEXITSTATUS(status));
    }

private:
    static void closeFd(int& fd) {
        if (fd >= 0) close(fd);
        fd = -1;
    }

    std::string name_;
    pid_t pid_ = -1;
    int toVisitor_ = -1, fromVisitor_ = -1;
    int visits_ = 0;
};
