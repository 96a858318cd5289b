// Test helper: a FIFO under a file's name with a watchdog that releases a blocked reader.
#include "FifoFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>

FifoFile::FifoFile(const TempDataFolder& data, const std::string& relativePath, int boundSeconds)
    : path_(data.path() + relativePath) {
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), error);
    made_ = ::mkfifo(path_.c_str(), 0644) == 0;
    if (made_) watchdog_ = std::thread([this, boundSeconds] { watch(boundSeconds); });
}

FifoFile::~FifoFile() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    done_.notify_all();
    if (watchdog_.joinable()) watchdog_.join();
    if (made_) ::unlink(path_.c_str());
}

void FifoFile::watch(int boundSeconds) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (done_.wait_for(lock, std::chrono::seconds(boundSeconds), [this] { return stopping_; })) return;
    // Bound passed: release every reader that waits, until the test ends. A non-blocking open of
    // the write end succeeds only while a reader has the FIFO open.
    while (!stopping_) {
        const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            blocked_ = true;
            ::close(fd);
        }
        done_.wait_for(lock, std::chrono::milliseconds(20), [this] { return stopping_; });
    }
}
