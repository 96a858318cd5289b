// The store's temporary files: those an earlier run left behind are removed at start-up (only names
// of the program's own form, only those no running process writes), and a backup that cannot be
// written is said in one line and leaves no half-written copy behind, whether the backup folder
// refuses the write or its disk is full (a tiny tmpfs of its own, in a mount namespace of a child's).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iostream>

#include "ReadOnlyFolder.h"
#include "store/StrayTemporaries.h"
#include "store_test_helpers.h"

namespace {

// The id of a process that has ended (reaped, so no process of that id runs until it is reused).
std::string endedPid() {
    const pid_t child = fork();
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    return std::to_string(child);
}

const char* const kDemo = "{\"load on default\":true}";

}  // namespace

TEST(StoreTemporaries, StartUpRemovesOnlyTheProgramsOwnStrayTemporaries) {
    TempDataFolder data;
    const std::string ended = endedPid(), running = std::to_string(getppid());
    const std::vector<std::string> stray = {
        "initFiles/demo.json.tmp" + ended,
        "initFiles/backup/demobackup.json.tmp",
        "initFiles/backup/demobackup.json.tmp" + ended,
        "presets/a/slot_5_x.json.tmp" + ended,
        "presets/b\x01/slot_0_.json.tmp" + ended,
    };
    const std::vector<std::string> kept = {
        "initFiles/demo.json",
        "presets/a/slot_5_x.json",
        "presets/a/slot_5_x.json.tmp" + running,  // another instance's save in progress
        "presets/a/slot_5_x.json.tmp12ab",
        "presets/a/slot_5_x.json.tmp",
        "presets/a/notes.tmp" + ended,
        "presets/a/.json.tmp" + ended,
        "presets/a/deeper/slot_1_y.json.tmp" + ended,  // below the preset folders: not the program's
        "initFiles/demobackup.json.tmp",               // the backup's old form outside the backup folder
        "media/clip.json.tmp" + ended,
    };
    for (const std::string& path : stray) data.write(path, "{\"half\":");
    for (const std::string& path : kept) data.write(path, "{}");

    std::vector<std::string> lines;
    {
        StdoutCapture out;
        removeStrayTemporaries();
        lines = out.lines();
    }
    const std::string expected =
        "removed 5 temporary files left by an earlier run: \"initFiles/backup/demobackup.json.tmp\", "
        "\"initFiles/backup/demobackup.json.tmp" +
        ended + "\", \"initFiles/demo.json.tmp" + ended + "\", \"presets/a/slot_5_x.json.tmp" + ended +
        "\", \"presets/b\\x01/slot_0_.json.tmp" + ended + "\"";
    EXPECT_EQ(lines, std::vector<std::string>{expected});
    for (const std::string& path : stray) EXPECT_FALSE(data.exists(path)) << path;
    for (const std::string& path : kept) EXPECT_TRUE(data.exists(path)) << path;

    // A second start finds nothing and says nothing.
    StdoutCapture again;
    removeStrayTemporaries();
    EXPECT_EQ(again.text(), "");
}

TEST(StoreTemporaries, ABackupThatCannotBeWrittenIsSaidInOneLineAndTheSaveGoesOn) {
    TempDataFolder data;
    data.write("initFiles/demo.json", kDemo);
    data.write("initFiles/backup/demobackup.json", "earlier backup");
    auto app = storetest::makeApp();
    std::vector<std::string> lines;
    {
        ReadOnlyFolder readOnly(data, "initFiles/backup");
        if (!readOnly.active()) GTEST_SKIP() << "the backup folder could not be made read-only";
        StdoutCapture out;
        app->saveInitFileWithBackup("demo", "demo", false, true);
        lines = out.lines();
    }
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(),
              "couldn't back up \"initFiles/demo.json\" as \"initFiles/backup/demobackup.json\": Permission denied; "
              "saving without a backup");
    EXPECT_EQ(data.filesIn("initFiles/backup"), std::set<std::string>{"demobackup.json"});
    EXPECT_EQ(data.read("initFiles/backup/demobackup.json"), "earlier backup");
    EXPECT_TRUE(data.exists("initFiles/demo.json"));
}

// The save in a child with a mount namespace of its own, its backup folder a full 8 KiB tmpfs: the
// copy fails part way with "No space left on device". The child's exit status carries the result:
// 0 passed, 77 no tmpfs could be mounted, otherwise a failure it printed on standard error.
TEST(StoreTemporaries, ABackupOnAFullDiskIsSaidInOneLineAndLeavesNoEmptyCopy) {
    TempDataFolder data;
    data.write("initFiles/demo.json", std::string(kDemo) + std::string(6000, ' '));
    data.write("initFiles/backup/.keep", "");
    std::fflush(stdout);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const std::string backup = data.path() + "initFiles/backup";
        if (unshare(CLONE_NEWNS) != 0 || mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", backup.c_str(), "tmpfs", 0, "size=8k") != 0)
            _exit(77);
        {
            // Fill it to the last block.
            std::ofstream filler(backup + "/filler", std::ios::binary);
            std::string block(1024, 'f');
            for (int i = 0; i < 64 && filler; ++i) filler << block << std::flush;
        }
        auto app = storetest::makeApp();
        std::vector<std::string> lines;
        {
            StdoutCapture out;
            app->saveInitFileWithBackup("demo", "demo", false, true);
            lines = out.lines();
        }
        const std::string expected =
            "couldn't back up \"initFiles/demo.json\" as \"initFiles/backup/demobackup.json\": No space left on "
            "device; saving without a backup";
        int failures = 0;
        if (lines.empty() || lines.front() != expected) {
            std::cerr << "first line: \"" << (lines.empty() ? "" : lines.front()) << "\"\n";
            ++failures;
        }
        if (data.filesIn("initFiles/backup") != std::set<std::string>{"filler"}) {
            std::cerr << "the backup folder holds more than the filler:";
            for (const std::string& name : data.filesIn("initFiles/backup")) std::cerr << " " << name;
            std::cerr << "\n";
            ++failures;
        }
        umount2(backup.c_str(), MNT_DETACH);
        _exit(failures == 0 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << WTERMSIG(status);
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no tmpfs could be mounted here (needs root)";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "see the child's lines above";
}
