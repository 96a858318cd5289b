// The program started under a limit on the size of the files it writes (RLIMIT_FSIZE, as ulimit -f
// sets it), with the demo movie open (its sound library sizes a shared-memory file far over the
// limit): it runs on, and a save by clicks of a preset larger than the limit over an older one is
// refused in one line, the older preset whole and no temporary file left beside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>

#include "E2eTools.h"
#include "MirroredProgram.h"

using gui::ItemKind;
using namespace std::chrono_literals;

namespace {
std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

constexpr unsigned long long kLimit = 20 * 1024;  // ulimit -f 20
}  // namespace

class FileSizeLimit : public MirroredProgramTest {};

TEST_F(FileSizeLimit, TheProgramRunsOnAndASaveOverTheLimitIsRefusedInOneLineKeepingTheOldPreset) {
    ASSERT_TRUE(hasScreenTools()) << "needs xdotool and ImageMagick (import, convert)";
    makeSaveData(mirrorData, program, kControlWidth, kControlHeight);
    for (const char* folder : {"shadersGL3", "movies"}) program.copySourceData(folder);
    const std::string slot = program.data() + "presets/mine/slot_5_x.json";
    const std::string before = fileText(slot);
    ASSERT_GT(before.size(), kLimit) << "the preset saved must be larger than the limit";
    program.setFileSizeLimit(kLimit);
    startMirrored("presets/0live/slot_0_start.json");
    if (HasFatalFailure()) {
        const std::optional<int> status = program.waitForExit(0s);
        FAIL() << "the program did not start under the limit"
               << (status ? "; it ended with status " + std::to_string(*status) + " (128 + n for signal n)" : "");
    }
    ASSERT_TRUE(program.waitForLine("we set up the video movies/demo-pattern.mp4", 60s));

    // The start preset over "x" in slot 5 of "mine", by clicks.
    clicks->click(ItemKind::Button, "save preset ##newPresets");
    clicks->click(ItemKind::InputText, "rename ##newPresets", "save preset ##newPresets");
    clicks->type("x");
    clicks->click(ItemKind::Button, "choose preset slot ##button", "save preset ##newPresets");
    clicks->click(ItemKind::Selectable, "slot 5:-- x", "choose preset slot ##newPresets");
    clicks->click(ItemKind::Button, "ok ##newPresets", "save preset ##newPresets");
    // The confirmation clicked in the program alone: the mirror, under no limit, would save and show
    // what the program, refusing the save, does not.
    const gui::DrawnItem confirm = clicks->itemOf(ItemKind::Button, "ok! ##confirmSave", "confirm save ##newPresets");
    const std::string at = std::to_string(int((confirm.min.x + confirm.max.x) / 2)) + " " +
                           std::to_string(int((confirm.min.y + confirm.max.y) / 2));
    {
        WindowFrames frames(control);
        runCommand("xdotool windowraise " + control + " windowfocus " + control + " mousemove --window " + control +
                   " " + at);
        ASSERT_TRUE(frames.waitForFrames(5, 60s)) << "no frames after the pointer moved onto the confirmation";
    }
    runCommand("xdotool click 1");
    // The save's sequence ends with the folder indexed again, its last slot listed.
    ASSERT_TRUE(program.waitForLine("to (directory , slot )  = 1 , 127", 60s)) << "the save's sequence did not end";

    // The program runs on, drawing (the control window lies over the output window here).
    {
        WindowFrames frames(control);
        EXPECT_TRUE(frames.waitForFrames(10, 120s))
            << "the control window drew no 10 frames within 120 s after the save";
    }
    ASSERT_TRUE(program.running()) << "the program ended under the file-size limit";

    const std::vector<std::string> lines = program.lines();
    const auto saving =
        std::find(lines.begin(), lines.end(), "saving to presets/mine/slot_5_x.json, directory no: 1, slot no : 5");
    ASSERT_NE(saving, lines.end()) << "the save did not start";
    std::vector<std::string> faults;
    for (auto line = saving; line != lines.end(); ++line)
        if (line->rfind("[ error ]", 0) == 0 || line->rfind("[warning]", 0) == 0) faults.push_back(*line);
    EXPECT_EQ(faults, std::vector<std::string>{"[ error ] ofSaveJson: Error saving json to "
                                               "\"presets/mine/slot_5_x.json\": File too large"})
        << "the refusal in one line";
    EXPECT_EQ(fileText(slot), before) << "the older preset as it was";
    std::set<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(program.data() + "presets/mine"))
        left.insert(entry.path().filename().string());
    EXPECT_EQ(left, std::set<std::string>{"slot_5_x.json"}) << "a temporary file was left beside the preset";
}
