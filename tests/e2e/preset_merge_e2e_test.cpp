// The preset merge of the running program under Xvfb, driven by real clicks and keys (xdotool) in
// the settings tab: two presets merged into a new slot under a new name, the merged file found on
// disk and loaded.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "E2eTools.h"
#include "MirroredClicks.h"
#include "ProgramRunner.h"
#include "TempDataFolder.h"
#include "UiHarness.h"

using gui::ItemKind;
using namespace std::chrono_literals;

TEST(PresetMergeE2e, TwoPresetsMergedByClicksInTheSettingsTabGiveAPresetThatLoads) {
    ASSERT_TRUE(hasScreenTools()) << "needs xdotool and ImageMagick (import, convert)";
    TempDataFolder mirrorData;
    ProgramRunner program;
    // "a" holds "one" at slot 1 and "two" at slot 2; "b" is empty.
    makePresetFolders(program, {"presets/a", "presets/b"});
    {
        GuiApp maker;
        StdoutCapture quiet;
        maker.indexPresetDirectories();
        maker.indexPresets();
        maker.ch1Adjust.values[0] = 0.25f;
        maker.fb1Geo1.values[2] = 0.75f;
        maker.macros[3].value = 0.5f;
        maker.savePreset(0, 1, "one");
        maker.ch1Adjust.values[0] = 0.5f;
        maker.fb1Geo1.values[2] = 0.5f;
        maker.macros[3].value = -0.25f;
        maker.savePreset(0, 2, "two");
        maker.guiWidth = 1280;
        maker.guiHeight = 1000;
        maker.guiScale = 1;
        maker.appWidth = 320;
        maker.appHeight = 180;
        maker.appXPosition = 1400;
        maker.appYPosition = 40;
        maker.processingXRes = 320;
        maker.processingYRes = 180;
        maker.saveInitFile("e2e", true);
    }
    copyToProgram(mirrorData, program,
                  {"presets/a/slot_1_one.json", "presets/a/slot_2_two.json", "initFiles/e2e.json"});
    program.copySourceData("shadersGL3");
    const ProgramWindows windows = program.startWithWindows(60s);
    ASSERT_FALSE(windows.control.empty()) << "the program did not open its two windows";
    const std::string control = windows.control;

    UiHarness mirror(1280, 1000);
    loadAtStart(mirror);
    MirroredClicks clicks(mirror, control);
    ASSERT_TRUE(waitForWindowSize(control, 1280, 1000, 60s));

    // The merge panel stands at the end of the settings tab: both scroll to the bottom.
    clicks.click(ItemKind::TabItem, "settings");
    clicks.scroll(-30, 640, 600);
    clicks.click(ItemKind::Button, "choose preset1");
    clicks.click(ItemKind::Selectable, "slot 1:-- one", "choose preset1 ##merge");
    clicks.click(ItemKind::Button, "choose preset2");
    clicks.click(ItemKind::Selectable, "slot 2:-- two", "choose preset2 ##merge");
    clicks.click(ItemKind::Button, "choose destination directory");
    clicks.click(ItemKind::Selectable, "b", "choose destination directory ##merge");
    clicks.click(ItemKind::Button, "choose destination");
    clicks.click(ItemKind::Selectable, "slot 5:-- no preset found", "choose destination ##merge");
    clicks.click(ItemKind::InputText, "##renameMerge");
    clicks.replaceText("mixed");
    clicks.click(ItemKind::Button, "confirm rename ##merge");
    clicks.click(ItemKind::RadioButton, "two");
    clicks.click(ItemKind::Button, "merge em ##merge");

    const std::string merged = program.data() + "presets/b/slot_5_mixed.json";
    ASSERT_TRUE(waitFor([&] { return std::filesystem::exists(merged); }, 60s)) << "no " << merged;
    EXPECT_TRUE(program.waitForLine("saved mixed", 30s));
    EXPECT_TRUE(program.waitForLine("added mixed to (i , j )  = 1 , 5", 30s));

    // The merged file loads like any preset: sums limited to 1, the second preset's macros.
    program.sendKey(control, "Escape");
    auto status = program.waitForExit(60s);
    ASSERT_TRUE(status.has_value());
    TempDataFolder loadData;
    std::ifstream mergedFile(merged, std::ios::binary);
    loadData.write("presets/a/slot_5_mixed.json", std::string(std::istreambuf_iterator<char>(mergedFile), {}));
    GuiApp loader;
    StdoutCapture quiet;
    loader.indexPresetDirectories();
    loader.indexPresets();
    ASSERT_TRUE(loader.loadPreset(0, 5));
    EXPECT_FLOAT_EQ(loader.ch1Adjust.values[0], 0.75f);
    EXPECT_FLOAT_EQ(loader.fb1Geo1.values[2], 1.0f);
    EXPECT_FLOAT_EQ(loader.macros[3].value, -0.25f);
}
