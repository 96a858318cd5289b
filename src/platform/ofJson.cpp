// JSON writing: serialise first, then write to a temporary file beside the target and rename it.
#include "platform/ofJson.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/ofFileUtils.h"
#include "platform/ofLog.h"

namespace fs = std::filesystem;

namespace {
bool reportFailure(const std::string& path, const std::string& reason) {
    ofLogError("ofSaveJson") << "Error saving json to \"" << ofPrintable(path) << "\": " << reason;
    return false;
}
}  // namespace

bool ofSaveJson(const std::string& path, const ofJson& json) {
    std::string text;
    try {
        // nlohmann::json keeps object keys in a std::map, so they come out in ascending byte order.
        text = json.dump();
    } catch (const std::exception& error) {
        return reportFailure(path, error.what());
    }

    fs::path target = ofToDataPath(path);
    std::error_code fsError;
    if (target.has_parent_path()) {
        fs::create_directories(target.parent_path(), fsError);
        if (fsError) return reportFailure(path, fsError.message());
    }

    // Each system call's own error is the one reported: errno is read right after the call that
    // failed, before anything else can change it.
    const std::string temporary = ofTemporaryPath(target.string());
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return reportFailure(path, std::strerror(errno));
    auto fail = [&](int error) {
        ::close(fd);
        ::unlink(temporary.c_str());
        return reportFailure(path, std::strerror(error));
    };
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t wrote = ::write(fd, text.data() + done, text.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote < 0) return fail(errno);
        done += std::size_t(wrote);
    }
    // On disk before the rename, so that a crash or power loss right after it never leaves an
    // empty or partial file under the target's name.
    if (::fsync(fd) != 0) return fail(errno);
    if (::close(fd) != 0) {
        const int closeErrno = errno;
        ::unlink(temporary.c_str());
        return reportFailure(path, std::strerror(closeErrno));
    }
    if (std::rename(temporary.c_str(), target.c_str()) != 0) {
        int renameErrno = errno;
        std::remove(temporary.c_str());
        return reportFailure(path, std::strerror(renameErrno));
    }
    return true;
}
