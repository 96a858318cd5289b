// The data folder, files and directory listings.
//
// Every relative path of the program resolves against the data folder, "data/" beside the
// program unless ofSetDataPathRoot names another (the tests use temporary ones).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Resolves a path against the data folder; absolute paths are returned unchanged.
std::string ofToDataPath(const std::string& path);
// Sets the data folder. A trailing slash is added when missing.
void ofSetDataPathRoot(const std::string& root);
std::string ofGetDataPathRoot();

// Opens a file (path against the data folder) for reading only when it is a regular file: the open
// never blocks (a FIFO under a picture's or a shader's name would wait for a writer forever), and
// the check is made on the open descriptor, so nothing can swap the file in between. Returns the
// descriptor, with the file's size in `size`, or -1 with a short reason ("it does not exist", "it
// is not a regular file", or the system's message). The caller closes the descriptor.
int ofOpenRegularFile(const std::string& path, std::uint64_t& size, std::string& reason);
// Reads a whole regular file into `text`. A file larger than maxBytes is not read; the reason then
// gives its size and the bound.
bool ofReadRegularFile(const std::string& path, std::string& text, std::string& reason,
                       std::uint64_t maxBytes = UINT64_MAX);

// The longest file name (one path component) the file systems take, in bytes (NAME_MAX).
constexpr std::size_t kMaxFileNameBytes = 255;
// The temporary file a write of `target` goes through before it is renamed into place: beside it,
// named after it and tagged with this process's id ("<target>.tmp<pid>").
std::string ofTemporaryPath(const std::string& target);
// The most bytes a temporary's name adds to its target's: ".tmp" and a process id of up to 7
// digits (the kernel's largest, 4194304).
constexpr std::size_t kTemporarySuffixMaxBytes = 11;

// Orders two file paths the way directory listings are sorted: when both names without their
// extensions are decimal integers in plain form (no sign, no leading zeros) they compare by value,
// otherwise the whole paths compare by character codes. Not a strict weak ordering.
bool ofNaturalPathLess(const std::string& a, const std::string& b);

// One file, addressed by a path relative to the data folder (or absolute).
class ofFile {
public:
    ofFile() = default;
    explicit ofFile(const std::string& path);

    bool exists() const;
    bool isFile() const;
    bool isDirectory() const;
    // Removes the file; false when it did not exist or could not be removed.
    bool remove();
    // The path as given.
    const std::string& path() const { return path_; }
    std::string getAbsolutePath() const;
    // Name with extension, without folders.
    std::string getFileName() const;
    // Name without folders and without the last extension.
    std::string getBaseName() const;
    // Text after the last dot of the file name, case kept; empty when there is none.
    std::string getExtension() const;

    static bool doesFileExist(const std::string& path);
    static bool removeFile(const std::string& path);

private:
    std::string path_;
};

// A listing of one folder: optional extension filter, hidden entries left out, natural sort.
class ofDirectory {
public:
    ofDirectory() = default;
    explicit ofDirectory(const std::string& path);

    void open(const std::string& path);
    bool exists() const;
    // Creates the folder (and its parents when recursive).
    bool create(bool recursive = true);

    // Keeps only entries whose extension, lower-cased, equals this one (lower-cased). Several may be allowed.
    void allowExt(const std::string& extension);
    void showHidden(bool show) { showHidden_ = show; }
    // Lists the folder; returns the number of entries. A missing folder lists nothing.
    std::size_t listDir();
    std::size_t listDir(const std::string& path);
    // Sorts the entries in natural order (ofNaturalPathLess) as a straight insertion sort from byte
    // order would, in n log n steps. Safe with its non-transitive cases.
    void sort();

    std::size_t size() const { return entries_.size(); }
    // The folder text as given, joined with the entry's name.
    std::string getPath(std::size_t i) const;
    std::string getName(std::size_t i) const;
    ofFile getFile(std::size_t i) const;
    bool isDirectory(std::size_t i) const;
    const std::string& path() const { return path_; }

private:
    struct Entry {
        std::string name;
        bool directory = false;
    };
    std::string path_;
    std::vector<std::string> extensions_;
    bool showHidden_ = false;
    std::vector<Entry> entries_;
};
