// Files of the data folder that are not what their names say: pipes, devices and folders are
// refused without being opened for long, oversized files are not read, and a failed JSON save
// names the cause of the call that failed (a full folder, a read-only one).
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FifoFile.h"
#include "ReadOnlyFolder.h"
#include "TempDataFolder.h"
#include "platform/ofMain.h"
#include "store/JsonRead.h"

namespace {
namespace fs = std::filesystem;

// Files of every kind under one data folder, each named like something a loader opens.
struct OddFiles {
    TempDataFolder data;
    FifoFile fifo{data, "odd/pipe.json"};
    OddFiles() {
        data.write("odd/plain.json", R"({"k":1})");
        fs::create_directories(data.path() + "odd/folder.json");
        fs::create_symlink("/dev/null", data.path() + "odd/null.json");
        data.write("odd/big.json", std::string(2000, ' ') + "{}");
    }
};

TEST(RegularFileReads, OnlyRegularFilesWithinTheBoundAreRead) {
    OddFiles files;
    ASSERT_TRUE(files.fifo.made());
    struct Case {
        const char* path;
        bool read;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"odd/plain.json", true, ""},
        {"odd/pipe.json", false, "it is not a regular file"},
        {"odd/folder.json", false, "it is not a regular file"},
        {"odd/null.json", false, "it is not a regular file"},
        {"odd/missing.json", false, "it does not exist"},
        {"odd/big.json", false, "it is 2002 bytes, more than the 1000 bytes allowed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string text, reason;
        EXPECT_EQ(ofReadRegularFile(c.path, text, reason, 1000), c.read);
        EXPECT_EQ(reason, c.reason);
        if (c.read) {
            EXPECT_EQ(text, R"({"k":1})");
        }
    }
    EXPECT_FALSE(files.fifo.blocked());
}

// Presets and start-up settings files: a pipe is refused by the same check, a file of more than
// 4 MB is refused in one line before it is parsed.
TEST(RegularFileReads, StoreFilesRefusePipesAndFilesOverFourMegabytes) {
    OddFiles files;
    // Valid JSON of 5 MB: a string value padded out.
    const std::string huge = "{\"NAME\":\"" + std::string(5u << 20, 'x') + "\",\"slot\":1}";
    files.data.write("presets/huge.json", huge);
    files.data.write("presets/fits.json", "{\"NAME\":\"" + std::string((4u << 20) - 64, 'x') + "\",\"slot\":1}");
    struct Case {
        const char* path;
        bool parsed;
        std::string line;
    };
    const std::vector<Case> cases = {
        {"presets/huge.json", false,
         "presets/huge.json could not be read as JSON: it is " + std::to_string(huge.size()) +
             " bytes, more than the 4194304 bytes allowed"},
        {"odd/pipe.json", false, "odd/pipe.json could not be read as JSON: it is not a regular file"},
        {"presets/fits.json", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        StdoutCapture out;
        ofJson document;
        EXPECT_EQ(readJsonFileReporting(c.path, document), c.parsed);
        EXPECT_EQ(out.lines(), c.parsed ? std::vector<std::string>{} : std::vector<std::string>{c.line});
    }
    EXPECT_FALSE(files.fifo.blocked());
}

// A small tmpfs mounted over a folder of the data folder and filled up; needs the right to mount.
class FullFolder {
public:
    FullFolder(const TempDataFolder& data, const std::string& relativeFolder) : folder_(data.path() + relativeFolder) {
        fs::create_directories(folder_);
        if (::mount("tmpfs", folder_.c_str(), "tmpfs", 0, "size=64k") != 0) {
            why_ = std::string("cannot mount a tmpfs: ") + std::strerror(errno);
            return;
        }
        mounted_ = true;
        std::ofstream filler(folder_ + "/filler", std::ios::binary);
        const std::string block(4096, 'f');
        while (filler.write(block.data(), block.size())) {
        }
    }
    ~FullFolder() {
        if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
    }
    bool active() const { return mounted_; }
    const std::string& why() const { return why_; }

private:
    std::string folder_;
    std::string why_;
    bool mounted_ = false;
};

std::vector<std::string> entriesOf(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(SaveJsonFailures, AFullFolderIsReportedAsFullAndLeavesNothingBehind) {
    TempDataFolder data;
    FullFolder full(data, "presets");
    if (!full.active()) GTEST_SKIP() << full.why();
    StdoutCapture out;
    EXPECT_FALSE(ofSaveJson("presets/p.json", ofJson{{"NAME", std::string(8192, 'n')}}));
    EXPECT_EQ(out.lines(), std::vector<std::string>{"[ error ] ofSaveJson: Error saving json to \"presets/p.json\": " +
                                                    std::string(std::strerror(ENOSPC))});
    EXPECT_EQ(entriesOf(data.path() + "presets"), std::vector<std::string>{"filler"});
}

TEST(SaveJsonFailures, AReadOnlyFolderIsReportedAsSuchAndKeepsTheOldFile) {
    TempDataFolder data;
    data.write("presets/p.json", "old");
    ReadOnlyFolder readOnly(data, "presets");
    if (!readOnly.active()) GTEST_SKIP() << "writes to the folder do not fail here";
    StdoutCapture out;
    EXPECT_FALSE(ofSaveJson("presets/p.json", ofJson{{"k", 1}}));
    EXPECT_EQ(out.lines(), std::vector<std::string>{"[ error ] ofSaveJson: Error saving json to \"presets/p.json\": " +
                                                    std::string(std::strerror(EACCES))});
    EXPECT_EQ(data.read("presets/p.json"), "old");
}
}  // namespace
