// Data folder, files and directory listings on std::filesystem.
#include "platform/ofFileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {
std::string& dataRoot() {
    static std::string root = [] {
        std::error_code error;
        fs::path exe = fs::read_symlink("/proc/self/exe", error);
        fs::path folder = error ? fs::current_path() : exe.parent_path();
        return (folder / "data").string() + "/";
    }();
    return root;
}

std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::string stemOf(const std::string& path) { return fs::path(path).stem().string(); }

// A decimal integer in plain form: digits only, no leading zero unless it is "0" itself.
bool isPlainInteger(const std::string& text) {
    if (text.empty() || text.size() > 18) return false;
    if (!std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); })) return false;
    return text.size() == 1 || text[0] != '0';
}
}  // namespace

std::string ofToDataPath(const std::string& path) {
    if (!path.empty() && path[0] == '/') return path;
    return dataRoot() + path;
}

void ofSetDataPathRoot(const std::string& root) {
    dataRoot() = root;
    if (dataRoot().empty() || dataRoot().back() != '/') dataRoot() += '/';
}

std::string ofGetDataPathRoot() { return dataRoot(); }

int ofOpenRegularFile(const std::string& path, std::uint64_t& size, std::string& reason) {
    size = 0;
    const std::string full = ofToDataPath(path);
    int fd;
    do {
        fd = ::open(full.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        reason = errno == ENOENT ? "it does not exist" : std::strerror(errno);
        return -1;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        reason = std::strerror(errno);
        ::close(fd);
        return -1;
    }
    if (!S_ISREG(info.st_mode)) {
        reason = "it is not a regular file";
        ::close(fd);
        return -1;
    }
    // Reads of a regular file never block; the flag only mattered for the open.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    size = std::uint64_t(info.st_size);
    return fd;
}

bool ofReadRegularFile(const std::string& path, std::string& text, std::string& reason, std::uint64_t maxBytes) {
    text.clear();
    std::uint64_t size = 0;
    const int fd = ofOpenRegularFile(path, size, reason);
    if (fd < 0) return false;
    if (size > maxBytes) {
        reason =
            "it is " + std::to_string(size) + " bytes, more than the " + std::to_string(maxBytes) + " bytes allowed";
        ::close(fd);
        return false;
    }
    text.resize(std::size_t(size));
    std::size_t done = 0;
    // The file may shrink (or grow) while it is read: take what is there, never past the bound.
    while (true) {
        if (done == text.size()) {
            if (text.size() >= maxBytes) break;
            text.resize(std::min<std::uint64_t>(maxBytes, text.size() + 65536));
        }
        const ssize_t got = ::read(fd, &text[done], text.size() - done);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            reason = std::strerror(errno);
            ::close(fd);
            text.clear();
            return false;
        }
        if (got == 0) break;
        done += std::size_t(got);
    }
    ::close(fd);
    text.resize(done);
    return true;
}

bool ofNaturalPathLess(const std::string& a, const std::string& b) {
    std::string stemA = stemOf(a), stemB = stemOf(b);
    if (isPlainInteger(stemA) && isPlainInteger(stemB)) return std::stoll(stemA) < std::stoll(stemB);
    // Byte order: upper-case letters before lower-case ones.
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return (unsigned char)x < (unsigned char)y; });
}

// ---- ofFile -------------------------------------------------------------------------------

ofFile::ofFile(const std::string& path) : path_(path) {}

bool ofFile::exists() const {
    std::error_code error;
    return !path_.empty() && fs::exists(ofToDataPath(path_), error);
}

bool ofFile::isFile() const {
    std::error_code error;
    return fs::is_regular_file(ofToDataPath(path_), error);
}

bool ofFile::isDirectory() const {
    std::error_code error;
    return fs::is_directory(ofToDataPath(path_), error);
}

bool ofFile::remove() {
    std::error_code error;
    return fs::remove(ofToDataPath(path_), error) && !error;
}

std::string ofFile::getAbsolutePath() const { return ofToDataPath(path_); }
std::string ofFile::getFileName() const { return fs::path(path_).filename().string(); }
std::string ofFile::getBaseName() const { return fs::path(path_).stem().string(); }

std::string ofFile::getExtension() const {
    std::string name = getFileName();
    std::size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

bool ofFile::doesFileExist(const std::string& path) { return ofFile(path).exists(); }
bool ofFile::removeFile(const std::string& path) { return ofFile(path).remove(); }

// ---- ofDirectory --------------------------------------------------------------------------

ofDirectory::ofDirectory(const std::string& path) { open(path); }

void ofDirectory::open(const std::string& path) {
    path_ = path;
    entries_.clear();
}

bool ofDirectory::exists() const {
    std::error_code error;
    return fs::is_directory(ofToDataPath(path_), error);
}

bool ofDirectory::create(bool recursive) {
    std::error_code error;
    std::string full = ofToDataPath(path_);
    if (recursive)
        fs::create_directories(full, error);
    else
        fs::create_directory(full, error);
    return !error && fs::is_directory(full, error);
}

void ofDirectory::allowExt(const std::string& extension) { extensions_.push_back(lowerCase(extension)); }

std::size_t ofDirectory::listDir(const std::string& path) {
    std::vector<std::string> keep = extensions_;
    open(path);
    extensions_ = keep;
    return listDir();
}

std::size_t ofDirectory::listDir() {
    entries_.clear();
    std::error_code error;
    fs::directory_iterator it(ofToDataPath(path_), error), end;
    for (; !error && it != end; it.increment(error)) {
        std::string name = it->path().filename().string();
        if (!showHidden_ && !name.empty() && name[0] == '.') continue;
        std::error_code statError;
        bool directory = it->is_directory(statError);
        if (!extensions_.empty()) {
            std::size_t dot = name.find_last_of('.');
            std::string extension = dot == std::string::npos ? "" : lowerCase(name.substr(dot + 1));
            if (directory || std::find(extensions_.begin(), extensions_.end(), extension) == extensions_.end())
                continue;
        }
        entries_.push_back({name, directory});
    }
    // The system's listing order is arbitrary; start from byte order so every later sort is repeatable.
    std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
    return entries_.size();
}

void ofDirectory::sort() {
    // The natural order is not transitive (2 < 10 by value, 10 < 1a and 1a < 2 by bytes), so no
    // library sort may use it. What a straight insertion sort by it makes of the byte order is
    // this: a name that is no plain integer never moves (everything before it is less by bytes),
    // and a plain integer moves back past larger integers only, stopping at the first other name.
    // So each run of plain integers between other names is sorted by value, equal values keeping
    // their byte order; a stable sort by value does that within each run in n log n steps.
    std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
    std::vector<long long> values(entries_.size());
    std::vector<bool> integer(entries_.size());
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const std::string stem = stemOf(getPath(i));
        integer[i] = isPlainInteger(stem);
        if (integer[i]) values[i] = std::stoll(stem);
    }
    std::vector<std::size_t> order(entries_.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    for (std::size_t start = 0; start < order.size();) {
        std::size_t end = start;
        while (end < order.size() && integer[end]) ++end;
        std::stable_sort(order.begin() + std::ptrdiff_t(start), order.begin() + std::ptrdiff_t(end),
                         [&](std::size_t a, std::size_t b) { return values[a] < values[b]; });
        start = end == start ? end + 1 : end;
    }
    std::vector<Entry> sorted;
    sorted.reserve(entries_.size());
    for (std::size_t i : order) sorted.push_back(std::move(entries_[i]));
    entries_ = std::move(sorted);
}

std::string ofDirectory::getPath(std::size_t i) const {
    if (i >= entries_.size()) return std::string();
    if (path_.empty()) return entries_[i].name;
    if (path_.back() == '/') return path_ + entries_[i].name;
    return path_ + "/" + entries_[i].name;
}

std::string ofDirectory::getName(std::size_t i) const { return i < entries_.size() ? entries_[i].name : std::string(); }
ofFile ofDirectory::getFile(std::size_t i) const { return ofFile(getPath(i)); }
bool ofDirectory::isDirectory(std::size_t i) const { return i < entries_.size() && entries_[i].directory; }

std::string ofTemporaryPath(const std::string& target) { return target + ".tmp" + std::to_string(::getpid()); }
