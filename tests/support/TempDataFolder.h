// Test helpers: a temporary data folder that the program's relative paths resolve against, and a
// capture of what the code prints on standard output.
#pragma once
#include <set>
#include <sstream>
#include <string>
#include <vector>

// Creates a fresh folder, makes it the data folder, and removes it (and restores the previous data
// folder) when it goes out of scope.
class TempDataFolder {
public:
    TempDataFolder();
    ~TempDataFolder();
    TempDataFolder(const TempDataFolder&) = delete;
    TempDataFolder& operator=(const TempDataFolder&) = delete;

    // The folder, with a trailing slash.
    const std::string& path() const { return path_; }
    // Writes a file (folders created) relative to the data folder.
    void write(const std::string& relativePath, const std::string& content) const;
    // Reads a file relative to the data folder; empty when missing.
    std::string read(const std::string& relativePath) const;
    bool exists(const std::string& relativePath) const;
    // The names of the entries of a folder relative to the data folder ("" for the data folder).
    std::set<std::string> filesIn(const std::string& relativeFolder) const;
    // Copies a folder of the source tree's data folder (e.g. "shadersGL3") into this one.
    void copySourceData(const std::string& folder) const;

private:
    std::string path_;
    std::string previousRoot_;
};

// Redirects std::cout while alive; lines() splits what was printed.
class StdoutCapture {
public:
    StdoutCapture();
    ~StdoutCapture();
    StdoutCapture(const StdoutCapture&) = delete;
    StdoutCapture& operator=(const StdoutCapture&) = delete;

    std::string text() const { return buffer_.str(); }
    std::vector<std::string> lines() const;

private:
    std::ostringstream buffer_;
    std::streambuf* previous_;
};
