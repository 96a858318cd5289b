// JSON writing: serialise first, then write to a temporary file beside the target and rename it.
#include "platform/ofJson.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <unistd.h>

#include "platform/ofFileUtils.h"
#include "platform/ofLog.h"

namespace fs = std::filesystem;

namespace {
bool reportFailure(const std::string& path, const std::string& reason) {
    ofLogError("ofSaveJson") << "Error saving json to \"" << path << "\": " << reason;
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

    std::string temporary = target.string() + ".tmp" + std::to_string(::getpid());
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) return reportFailure(path, std::strerror(errno));
    bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    int writeErrno = errno;
    written = (std::fflush(file) == 0) && written;
    written = (std::fclose(file) == 0) && written;
    if (!written) {
        std::remove(temporary.c_str());
        return reportFailure(path, std::strerror(writeErrno ? writeErrno : EIO));
    }
    if (std::rename(temporary.c_str(), target.c_str()) != 0) {
        int renameErrno = errno;
        std::remove(temporary.c_str());
        return reportFailure(path, std::strerror(renameErrno));
    }
    return true;
}
