// Test helpers: temporary data folders and standard-output capture.
#include "TempDataFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>

#include "platform/ofFileUtils.h"

namespace fs = std::filesystem;

// Makes a uniquely named folder and points the process-wide data root at it, remembering the root
// that was set before. The destructor puts that root back before it deletes the folder, so nested
// instances must end in the reverse order of their creation.
TempDataFolder::TempDataFolder() {
    std::string pattern = (fs::temp_directory_path() / "vsynth-data-XXXXXX").string();
    // mkdtemp writes the chosen name over the six X's in place, so from here on pattern holds the
    // real folder name.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern + "/";
    previousRoot_ = ofGetDataPathRoot();
    ofSetDataPathRoot(path_);
}

TempDataFolder::~TempDataFolder() {
    ofSetDataPathRoot(previousRoot_);
    // The error_code overloads keep a failed cleanup from throwing out of the destructor.
    std::error_code error;
    // Tests may leave read-only folders behind; make everything writable before removing it.
    for (auto it = fs::recursive_directory_iterator(path_, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error)) {
        // A folder gets its permissions before the increment descends into it, so its entries can
        // then be listed.
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, error);
    }
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, error);
    fs::remove_all(path_, error);
}

void TempDataFolder::copySourceData(const std::string& folder) const {
    const std::filesystem::path source = std::filesystem::path(VSYNTH_SOURCE_DIR) / "data" / folder;
    std::filesystem::copy(source, std::filesystem::path(path_) / folder,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
}

void TempDataFolder::write(const std::string& relativePath, const std::string& content) const {
    fs::path target = fs::path(path_) / relativePath;
    fs::create_directories(target.parent_path());
    std::ofstream out(target, std::ios::binary);
    out << content;
}

std::string TempDataFolder::read(const std::string& relativePath) const {
    std::ifstream in(fs::path(path_) / relativePath, std::ios::binary);
    std::ostringstream content;
    // A missing file yields no characters here, so the result is empty, just as for an empty file.
    content << in.rdbuf();
    return content.str();
}

bool TempDataFolder::exists(const std::string& relativePath) const {
    return fs::exists(fs::path(path_) / relativePath);
}

std::set<std::string> TempDataFolder::filesIn(const std::string& relativeFolder) const {
    std::set<std::string> names;
    std::error_code error;
    // A folder that cannot be opened gives an empty set; subfolders are named but not entered.
    for (const auto& entry : fs::directory_iterator(fs::path(path_) / relativeFolder, error))
        names.insert(entry.path().filename().string());
    return names;
}

// Relies on buffer_ being declared before previous_, so that it exists when std::cout is
// redirected to it.
StdoutCapture::StdoutCapture() : previous_(std::cout.rdbuf(buffer_.rdbuf())) {}

StdoutCapture::~StdoutCapture() { std::cout.rdbuf(previous_); }

std::vector<std::string> StdoutCapture::lines() const {
    std::vector<std::string> result;
    std::istringstream in(buffer_.str());
    // A last line without a newline still counts, and blank lines are kept as empty strings.
    for (std::string line; std::getline(in, line);) result.push_back(line);
    return result;
}
