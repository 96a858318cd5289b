// A JACK server with the dummy back end (no sound hardware), started by a test and stopped by its
// pid. Each server gets a name of its own and becomes this process's default server
// (JACK_DEFAULT_SERVER), with JACK_NO_START_SERVER=1 so that no client starts one by itself.
// Test programs running at the same time take turns through a file lock, one server at a time.
#pragma once
#include <sys/types.h>

#include <string>

class JackDummyServer {
public:
    // Whether jackd can be found on PATH. The test command installs it: a test that needs it fails
    // without it, with kMissing.
    static bool installed();
    static constexpr const char* kMissing =
        "jackd is missing: the Debian package jackd2 (scripts/install-deps.sh installs it)";

    // Starts `jackd -n <name> -r -d dummy -r 48000 -p <periodFrames>` and waits (bounded) until it
    // takes clients. A short period makes a late process cycle (a busy machine) far more common.
    explicit JackDummyServer(int periodFrames = 256);
    // Stops the server by its pid: SIGTERM, a bounded wait, then SIGKILL.
    ~JackDummyServer();
    JackDummyServer(const JackDummyServer&) = delete;
    JackDummyServer& operator=(const JackDummyServer&) = delete;

    bool running() const { return running_; }
    // Why the server is not running, with the end of its log.
    const std::string& error() const { return error_; }
    const std::string& name() const { return name_; }

private:
    bool acceptsClients() const;
    std::string logTail() const;

    std::string name_;
    std::string logPath_;
    int lockFd_ = -1;  // the lock that lets one test server run at a time on this machine
    pid_t pid_ = -1;
    bool running_ = false;
    std::string error_;
};
