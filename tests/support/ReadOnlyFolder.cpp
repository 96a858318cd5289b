// Test helper: a read-only folder that holds even for root.
#include "ReadOnlyFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr uid_t kUnprivilegedUser = 65534;  // "nobody"
}

ReadOnlyFolder::ReadOnlyFolder(const TempDataFolder& data, const std::string& relativeFolder)
    : root_(data.path()), folder_(data.path() + relativeFolder) {
    if (::chmod(folder_.c_str(), 0555) != 0) return;
    if (::geteuid() == 0) {
        // The unprivileged user must reach the folder: open the data folder (mkdtemp made it 0700).
        ::chmod(root_.c_str(), 0755);
        if (::seteuid(kUnprivilegedUser) != 0) return;
        switchedUser_ = true;
    }
    // Probe with a real write: permission checks by access() go by the real user, not the effective one.
    std::string probe = folder_ + "/.write-probe";
    int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd >= 0) {
        ::close(fd);
        ::unlink(probe.c_str());
        return;
    }
    active_ = true;
}

ReadOnlyFolder::~ReadOnlyFolder() {
    if (switchedUser_ && ::seteuid(0) != 0) return;
    ::chmod(folder_.c_str(), 0755);
    ::chmod(root_.c_str(), 0700);
}
