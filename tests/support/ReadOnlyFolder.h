// Test helper: a folder of a temporary data folder that cannot be written while the scope lives.
//
// The folder loses its write permission. Permissions alone do not stop root, and the tests run as
// root in CI, so under root the scope also switches the process's effective user to an unprivileged
// one (and lets that user reach the data folder) until it ends. active() says whether writes to the
// folder really fail; a test skips itself when they would not.
#pragma once
#include <sys/types.h>

#include <string>

#include "TempDataFolder.h"

class ReadOnlyFolder {
public:
    ReadOnlyFolder(const TempDataFolder& data, const std::string& relativeFolder);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    bool active() const { return active_; }

private:
    std::string root_;
    std::string folder_;
    bool switchedUser_ = false;
    bool active_ = false;
};
