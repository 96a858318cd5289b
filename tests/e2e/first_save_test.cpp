// The first preset save of a new user, with the data folder as shipped, by real clicks (xdotool)
// in the running program: the save dialog's directory is the second shipped preset folder, the save
// writes there under its name and nowhere else, both directory choosers list that folder, and the
// saved preset loads back from it; a save into the third folder, chosen in the save dialog, lands
// there.
//
// Where to click is found by a mirror (MirroredClicks): the same control frame drawn by the UI
// harness on a copy of the shipped data folder, at the same window size, given the same clicks.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "E2eTools.h"
#include "MirroredClicks.h"
#include "ProgramRunner.h"
#include "TempDataFolder.h"
#include "UiHarness.h"

using gui::ItemKind;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// The rows of a popup (the innermost scope named) in a fresh frame of the mirror.
std::vector<std::string> rowsOf(UiHarness& mirror, const std::string& popup) {
    mirror.frame();
    std::vector<std::string> rows;
    for (const gui::DrawnItem& item : mirror.drawn().items)
        if (item.kind == ItemKind::Selectable && item.scope.size() >= popup.size() &&
            item.scope.compare(item.scope.size() - popup.size(), popup.size(), popup) == 0)
            rows.push_back(item.label);
    return rows;
}

// The files of a folder of the program's data folder, by name.
std::set<std::string> filesIn(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

}  // namespace

TEST(FirstSave, ASaveByClicksWithTheShippedDataLandsInTheSecondShippedFolderAndLoadsFromIt) {
    ASSERT_TRUE(hasScreenTools()) << "needs xdotool and ImageMagick (import, convert)";
    TempDataFolder mirrorData;
    ProgramRunner program;
    for (const char* folder : {"presets", "initFiles"}) mirrorData.copySourceData(folder);
    for (const char* folder : {"shadersGL3", "movies", "images", "presets", "initFiles"})
        program.copySourceData(folder);
    const ProgramWindows windows = program.startWithWindows(60s);
    ASSERT_FALSE(windows.control.empty()) << "the program did not open its two windows";
    const std::string control = windows.control;
    ASSERT_TRUE(program.waitForLine("loading from presets/demo/slot_0_tunnel.json", 60s));

    UiHarness mirror(900, 1000);
    loadAtStart(mirror);
    ASSERT_EQ(mirror.app().guiWidth, 900) << "the shipped control window's size";
    ASSERT_EQ(mirror.app().guiHeight, 1000);
    MirroredClicks clicks(mirror, control);
    ASSERT_TRUE(waitForWindowSize(control, 900, 1000, 60s));

    // The first save: a name typed, everything else as the dialog offers it.
    clicks.click(ItemKind::Button, "save preset ##newPresets");
    clicks.click(ItemKind::Button, "choose directory ##button", "save preset ##newPresets");
    EXPECT_EQ(rowsOf(mirror, "choose directory ##newPresets"), (std::vector<std::string>{"live", "studio"}));
    clicks.click(ItemKind::Selectable, "live", "choose directory ##newPresets");
    clicks.click(ItemKind::InputText, "rename ##newPresets", "save preset ##newPresets");
    clicks.type("opener");
    clicks.click(ItemKind::Button, "ok ##newPresets", "save preset ##newPresets");
    clicks.click(ItemKind::Button, "ok! ##confirmSave", "confirm save ##newPresets");
    const std::string live = program.data() + "presets/live/";
    ASSERT_TRUE(waitFor([&] { return fs::exists(live + "slot_0_opener.json"); }, 60s)) << "no " << live;
    EXPECT_TRUE(program.waitForLine("saving to presets/live/slot_0_opener.json, directory no: 1, slot no : 0", 30s));
    EXPECT_EQ(filesIn(live), (std::set<std::string>{".gitkeep", "slot_0_opener.json"}));
    EXPECT_EQ(filesIn(program.data() + "presets"), (std::set<std::string>{".gitkeep", "demo", "live", "studio"}))
        << "the save made no folder of its own";

    // A second save, into the third folder, chosen in the save dialog.
    clicks.click(ItemKind::Button, "choose directory ##button", "save preset ##newPresets");
    clicks.click(ItemKind::Selectable, "studio", "choose directory ##newPresets");
    clicks.click(ItemKind::InputText, "rename ##newPresets", "save preset ##newPresets");
    clicks.replaceText("rehearse");
    clicks.click(ItemKind::Button, "choose preset slot ##button", "save preset ##newPresets");
    clicks.click(ItemKind::Selectable, "slot 3:-- no preset found", "choose preset slot ##newPresets");
    clicks.click(ItemKind::Button, "ok ##newPresets", "save preset ##newPresets");
    clicks.click(ItemKind::Button, "ok! ##confirmSave", "confirm save ##newPresets");
    const std::string studio = program.data() + "presets/studio/slot_3_rehearse.json";
    ASSERT_TRUE(waitFor([&] { return fs::exists(studio); }, 60s)) << "no " << studio;
    EXPECT_TRUE(program.waitForLine("added rehearse to (directory , slot )  = 2 , 3", 30s));
    clicks.click(ItemKind::Button, "exit ##newPresets", "save preset ##newPresets");

    // The load dialog lists all three folders; the first save loads from the second.
    clicks.click(ItemKind::Button, "load preset ##newPresets");
    clicks.click(ItemKind::Button, "choose directory ##buttonLoad", "load preset ##newPresets");
    EXPECT_EQ(rowsOf(mirror, "choose load directory ##newPresetsLoad"),
              (std::vector<std::string>{"demo", "live", "studio"}));
    clicks.click(ItemKind::Selectable, "live", "choose load directory ##newPresetsLoad");
    clicks.click(ItemKind::Button, "choose preset to load ##button", "load preset ##newPresets");
    clicks.click(ItemKind::Selectable, "slot 0:-- opener", "choose preset to load ##newPresets");
    clicks.click(ItemKind::Button, "ok ##newPresetsload", "load preset ##newPresets");
    clicks.click(ItemKind::Button, "ok ##newPresetsload", "confirm load ##newPresets");
    EXPECT_TRUE(program.waitForLine("loading from presets/live/slot_0_opener.json, directory no: 1, slot no : 0", 30s));
    clicks.click(ItemKind::Button, "exit ##newPresetsload", "load preset ##newPresets");

    program.sendKey(control, "Escape");
    auto status = program.waitForExit(60s);
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status, 0);
}
