// Test helper: a FIFO (named pipe) made in a temporary data folder under a file's name, to show that
// a loader refuses it instead of waiting for a writer.
//
// A loader that does open it would block for ever. So a watchdog thread, after a bound, opens the
// write end and closes it again: the blocked open then returns, its read sees the end of the file,
// and the test goes on to report blocked() instead of hanging.
#pragma once
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "TempDataFolder.h"

class FifoFile {
public:
    // Makes the FIFO at relativePath (folders created) in the data folder.
    FifoFile(const TempDataFolder& data, const std::string& relativePath, int boundSeconds = 10);
    ~FifoFile();
    FifoFile(const FifoFile&) = delete;
    FifoFile& operator=(const FifoFile&) = delete;

    bool made() const { return made_; }
    // Whether some reader blocked on the FIFO until the watchdog released it.
    bool blocked() const { return blocked_; }

private:
    void watch(int boundSeconds);

    std::string path_;
    bool made_ = false;
    std::atomic<bool> blocked_{false};
    std::mutex mutex_;
    std::condition_variable done_;
    bool stopping_ = false;
    std::thread watchdog_;
};
