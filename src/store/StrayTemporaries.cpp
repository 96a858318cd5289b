// The store's temporary files left by an earlier run: which names are ours, and their removal at
// start-up.
#include "store/StrayTemporaries.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <iostream>
#include <vector>

#include "platform/ofFileUtils.h"
#include "store/JsonRead.h"

namespace fs = std::filesystem;

namespace {
const std::string kJsonTemporary = ".json.tmp";
const std::string kOldBackupTemporary = "backup.json.tmp";
// Names listed in the line; the rest are counted.
constexpr std::size_t kNamesShown = 8;

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Whether a process of this id runs (or might: one of another user's answers EPERM).
bool processRuns(const std::string& digits) {
    if (digits.empty() || digits.size() > 9) return true;  // not a pid this program wrote: left alone
    const long pid = std::stol(digits);
    if (pid <= 0) return true;
    if (pid == long(::getpid())) return false;  // an earlier run that had this id
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

// "<name>.json.tmp<pid>" with a name of at least one byte and a pid that no longer runs.
bool strayJsonTemporary(const std::string& name) {
    const std::size_t at = name.rfind(kJsonTemporary);
    if (at == std::string::npos || at == 0) return false;
    const std::string digits = name.substr(at + kJsonTemporary.size());
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    return !processRuns(digits);
}

// The files of one folder (not its subfolders) whose names are stray temporaries, as data-folder paths.
void collect(const std::string& folder, bool backups, std::vector<std::string>& found) {
    std::error_code error;
    fs::directory_iterator it(ofToDataPath(folder), error), end;
    for (; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        const bool ours = strayJsonTemporary(name) ||
                          (backups && endsWith(name, kOldBackupTemporary) && name.size() > kOldBackupTemporary.size());
        std::error_code statError;
        if (ours && !fs::is_directory(it->symlink_status(statError))) found.push_back(folder + "/" + name);
    }
}
}  // namespace

void removeStrayTemporaries() {
    std::vector<std::string> found;
    collect("initFiles", false, found);
    collect("initFiles/backup", true, found);
    std::error_code error;
    fs::directory_iterator it(ofToDataPath("presets"), error), end;
    for (; !error && it != end; it.increment(error)) {
        std::error_code statError;
        if (it->is_directory(statError)) collect("presets/" + it->path().filename().string(), false, found);
    }
    std::sort(found.begin(), found.end());

    std::vector<std::string> removed;
    for (const std::string& path : found) {
        std::error_code removeError;
        if (fs::remove(ofToDataPath(path), removeError)) {
            removed.push_back(path);
        } else if (removeError) {
            std::cout << "couldn't remove the temporary file \"" << printable(path)
                      << "\" left by an earlier run: " << removeError.message() << std::endl;
        }
    }
    if (removed.empty()) return;
    std::cout << "removed " << removed.size() << (removed.size() == 1 ? " temporary file" : " temporary files")
              << " left by an earlier run:";
    for (std::size_t i = 0; i < removed.size() && i < kNamesShown; ++i)
        std::cout << (i == 0 ? " \"" : ", \"") << printable(removed[i]) << "\"";
    if (removed.size() > kNamesShown) std::cout << " and " << removed.size() - kNamesShown << " more";
    std::cout << std::endl;
}
