// The preset panel and the preset queue on a temporary data folder: loading through the dialog,
// saving a new preset and saving over the current one (files, printed lines, the current preset),
// the empty name, the directories offered for saving, a failed save, the queue's places, and rows
// of equal text that can each be chosen.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "ReadOnlyFolder.h"
#include "TempDataFolder.h"
#include "UiHarness.h"
#include "platform/ofJson.h"

using gui::ItemKind;

namespace {
namespace fs = std::filesystem;

// These strings serve as labels and as scopes. The load and save names belong both to the button
// that opens a popup and to the popup itself; the other two are used here just as scopes. In ImGui
// the part after ## belongs to the id and is not shown.
const std::string kLoadPopup = "load preset ##newPresets";
const std::string kConfirmLoad = "confirm load ##newPresets";
const std::string kSavePopup = "save preset ##newPresets";
const std::string kQueueDialog = "add to queue ##newPresets";

// A data folder with three preset directories, "0live" (start at slot 0, sunrise at slot 4,
// broken at slot 6), "mine" and "studio", and a control window indexed on it.
struct PresetUi {
    // Declared before the harness, so the folder is there before the interface is made and is
    // destroyed after it.
    TempDataFolder data;
    // Held by pointer so that the constructor can write the preset files before the control window
    // and its app exist.
    std::unique_ptr<UiHarness> harness;

    explicit PresetUi(bool withDirectories = true) {
        if (withDirectories) {
            for (const char* folder : {"presets/0live", "presets/mine", "presets/studio"}) ofDirectory(folder).create();
            // A separate app writes the files. The values it sets reach the tested app solely by a
            // load, which is what makes a load visible in the tests.
            GuiApp maker;
            StdoutCapture quiet;
            // Directories are indexed before presets, and both before the first save, because
            // savePreset takes a directory by its index: 0 is "0live", 1 "mine", 2 "studio".
            maker.indexPresetDirectories();
            maker.indexPresets();
            // Saved before any value is changed, so "start" holds the defaults, while "sunrise"
            // below holds 0.5 and 17.
            maker.savePreset(0, 0, "start");
            maker.ch1Adjust.values[0] = 0.5f;
            maker.fb1DelayTime = 17;
            maker.savePreset(0, 4, "sunrise");
            // Has a name and a slot but no parameter blocks: the index lists it as "broken", yet
            // loading it is refused.
            data.write("presets/0live/slot_6_broken.json", R"({"NAME":"broken","slot":6})");
        }
        harness = std::make_unique<UiHarness>(1280, 2400);
        // The tested app prints its index lines here, before a test starts its own capture.
        StdoutCapture quiet;
        app().indexPresetDirectories();
        app().indexPresets();
        ui().frame();
    }
    UiHarness& ui() { return *harness; }
    GuiApp& app() { return harness->app(); }

    // The scope tells apart equal labels in different popups; "queue 1", for example, is a button
    // both in the queue dialog and in the queue section.
    void click(ItemKind kind, const std::string& label, const std::string& scope = "") {
        ui().click(kind, label, scope);
    }
    // Draws a frame before looking, so the answer reflects what the last click changed. A plain
    // find looks at the frame already drawn.
    bool drawn(ItemKind kind, const std::string& label, const std::string& scope = "") {
        ui().frame();
        return ui().find(kind, label, scope) != nullptr;
    }

    // In the open load dialog: choose a directory row and a slot row.
    void chooseToLoad(const std::string& directoryRow, const std::string& slotRow) {
        // The directory comes first because the slot rows carry the preset names of the chosen
        // directory: "slot 4:-- sunrise" is a row of "0live" alone. Each button opens a list with
        // a scope of its own.
        click(ItemKind::Button, "choose directory ##buttonLoad", kLoadPopup);
        click(ItemKind::Selectable, directoryRow, "choose load directory ##newPresetsLoad");
        click(ItemKind::Button, "choose preset to load ##button", kLoadPopup);
        click(ItemKind::Selectable, slotRow, "choose preset to load ##newPresets");
    }
    void loadThroughDialog(const std::string& directoryRow, const std::string& slotRow) {
        click(ItemKind::Button, kLoadPopup);
        chooseToLoad(directoryRow, slotRow);
        // Both popups have an ok button with the same label, so the scope picks it: the first ok
        // opens the confirmation, the second one loads.
        click(ItemKind::Button, "ok ##newPresetsload", kLoadPopup);
        click(ItemKind::Button, "ok ##newPresetsload", kConfirmLoad);
    }
    // Opens the save dialog (unless it is open), types the name into the rename field and chooses the slot row.
    void prepareSave(const std::string& typed, const std::string& slotRow) {
        // The exit button stands for the dialog being open. A caller may have opened the dialog
        // already, to choose another directory for instance.
        if (!drawn(ItemKind::Button, "exit ##newPresets", kSavePopup)) click(ItemKind::Button, kSavePopup);
        // The click gives the field the keyboard. Typing appends to what the field holds, so an
        // empty name works only while the field is still empty.
        click(ItemKind::InputText, "rename ##newPresets", kSavePopup);
        ui().type(typed);
        click(ItemKind::Button, "choose preset slot ##button", kSavePopup);
        click(ItemKind::Selectable, slotRow, "choose preset slot ##newPresets");
        // This brings up the confirmation; the save itself happens in confirmSave, which lets a
        // test look at the confirmation text in between.
        click(ItemKind::Button, "ok ##newPresets", kSavePopup);
    }
    std::vector<std::string> confirmSave() {
        // The capture starts right before the click and ends with the method, so the returned
        // lines are those of this one save.
        StdoutCapture output;
        click(ItemKind::Button, "ok! ##confirmSave", "confirm save ##newPresets");
        return output.lines();
    }
    // The lines of a save with the 128 "added" lines of the re-index left out (checked apart).
    static std::vector<std::string> withoutAddedLines(const std::vector<std::string>& lines) {
        std::vector<std::string> result;
        for (const std::string& line : lines)
            if (line.rfind("added ", 0) != 0) result.push_back(line);
        return result;
    }
    std::string currentPresetText() {
        // The frame is drawn first so that the name, and any find the caller makes next, reflect
        // the latest state. The text is built from the app's field, not read from the screen, so
        // tests check the drawn text separately.
        ui().frame();
        return "current preset is " + app().currentPresetName;
    }
};

}  // namespace

TEST(PresetPanel, LoadingThroughTheDialogAppliesThePresetAndMakesItCurrent) {
    PresetUi p;
    GuiApp& app = p.app();
    // The current preset's name continues the header row, right of the full-screen toggle.
    p.ui().frame();
    const gui::DrawnItem* toggle = p.ui().find(ItemKind::Button, "full screen output toggle");
    // The app starts at directory 0, slot 0, so the name "start" shows although nothing has been
    // loaded yet.
    const gui::DrawnItem* current = p.ui().find(ItemKind::Text, "current preset is start");
    ASSERT_NE(toggle, nullptr);
    ASSERT_NE(current, nullptr);
    EXPECT_GT(current->min.x, toggle->max.x);
    // The text begins above the button's lower edge; together with the check on x this puts it in
    // the same row rather than below.
    EXPECT_LT(current->min.y, toggle->max.y);
    StdoutCapture output;
    p.loadThroughDialog("0live", "slot 4:-- sunrise");
    // 0.5 and 17 were set in the app that wrote the file, never in this one, so they can come from
    // the file alone.
    EXPECT_FLOAT_EQ(app.ch1Adjust.values[0], 0.5f);
    EXPECT_EQ(app.fb1DelayTime, 17);
    EXPECT_EQ(app.currentPresetDirectoryIndex, 0);
    EXPECT_EQ(app.currentPresetIndex, 4);
    EXPECT_EQ(output.lines(),
              std::vector<std::string>{"loading from presets/0live/slot_4_sunrise.json, directory no: 0, slot no : 4"});
    // The cancel button belongs to the confirmation, so its absence shows that the confirmation is
    // gone. The frame drawn here also serves the find below.
    EXPECT_FALSE(p.drawn(ItemKind::Button, "cancel ##newPresetsload", kConfirmLoad)) << "the modal closed";
    EXPECT_NE(p.ui().find(ItemKind::Text, "current preset is sunrise"), nullptr);
}

TEST(PresetPanel, AMissingOrFaultyFileLoadsNothingAndStaysOffTheCurrentPreset) {
    struct Case {
        const char* name;
        const char* slotRow;
        std::string lastLine;
        // A missing file is noticed while the confirmation is up, and it stays for another
        // decision; a file that exists but is refused by the load closes it.
        bool modalStaysOpen;
    };
    const Case cases[] = {
        {"missing file", "slot 7:-- no preset found", "i don't think this file exists", true},
        {"faulty file", "slot 6:-- broken", "presets/0live/slot_6_broken.json was not loaded: ", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PresetUi p;
        GuiApp& app = p.app();
        // A marker that is in neither file: if it is still there afterwards, the attempt wrote
        // nothing to the group.
        app.ch1Adjust.values[0] = -0.25f;
        StdoutCapture output;
        p.loadThroughDialog("0live", c.slotRow);
        ASSERT_FALSE(output.lines().empty());
        // Compared as a prefix, because the faulty file's line goes on with the reason after the
        // colon.
        EXPECT_EQ(output.lines().back().substr(0, c.lastLine.size()), c.lastLine);
        EXPECT_FLOAT_EQ(app.ch1Adjust.values[0], -0.25f);
        EXPECT_EQ(app.currentPresetIndex, 0);
        EXPECT_EQ(p.drawn(ItemKind::Button, "cancel ##newPresetsload", kConfirmLoad), c.modalStaysOpen);
        if (c.modalStaysOpen) {
            EXPECT_EQ(output.lines(), std::vector<std::string>{c.lastLine}) << "only the panel's own line";
            p.click(ItemKind::Button, "cancel ##newPresetsload", kConfirmLoad);
            EXPECT_FALSE(p.drawn(ItemKind::Button, "cancel ##newPresetsload", kConfirmLoad));
        }
    }
}

// The confirmation keeps no size from an earlier opening: a longer preset name shows whole.
TEST(PresetPanel, TheLoadConfirmationShowsItsWholeTextAtEveryOpening) {
    PresetUi p;
    const std::string longName = "a-preset-with-a-longer-name";
    // The pieces join to {"NAME":"a-preset-with-a-longer-name","slot":2}. Name and slot are
    // enough, as this test cancels and never loads the file. It is written after the harness made
    // its index, hence the new indexing below.
    p.data.write("presets/mine/slot_2_" + longName + ".json", R"({"NAME":")" + longName + R"(","slot":2})");
    {
        StdoutCapture quiet;
        p.app().indexPresets();
    }
    p.click(ItemKind::Button, kLoadPopup);
    // The short name comes first on purpose: a size kept from "start" would cut off the longer
    // text in the second round.
    for (const auto& [directory, slotRow] :
         {std::pair<std::string, std::string>{"0live", "slot 0:-- start"}, {"mine", "slot 2:-- " + longName}}) {
        SCOPED_TRACE(slotRow);
        p.chooseToLoad(directory, slotRow);
        p.click(ItemKind::Button, "ok ##newPresetsload", kLoadPopup);
        p.ui().frame();
        // substr(10) drops the ten characters of "slot 0:-- " and leaves the name. This holds for
        // slots of one digit only.
        ASSERT_NE(
            p.ui().find(ItemKind::Text, "we are loading preset " + slotRow.substr(10) + " in directory " + directory),
            nullptr);
        EXPECT_EQ(p.ui().cutOffIn(kConfirmLoad), "");
        // Cancelling leads back to the load dialog, which is still open, so the next round can
        // choose again without reopening it.
        p.click(ItemKind::Button, "cancel ##newPresetsload", kConfirmLoad);
    }
}

TEST(PresetPanel, SavingANewPresetWritesItReindexesAndMakesItCurrent) {
    PresetUi p;
    GuiApp& app = p.app();
    // Gives the saved file a value that can be recognised when it is read back below.
    app.ch1Adjust.values[3] = 0.75f;
    p.prepareSave("da wn", "slot 2:-- no preset found");  // a blank cannot be typed
    p.ui().frame();
    EXPECT_NE(p.ui().find(ItemKind::Text, "you are saving dawn in slot # 2 in directory mine"), nullptr);
    // An unused slot is described by its placeholder name, as if that were a preset.
    EXPECT_NE(p.ui().find(ItemKind::Text, ", overwriting no preset found"), nullptr);
    std::vector<std::string> lines = p.confirmSave();
    EXPECT_EQ(PresetUi::withoutAddedLines(lines),
              (std::vector<std::string>{
                  "hey we shouldn't delete the original",
                  "saving to presets/mine/slot_2_dawn.json, directory no: 1, slot no : 2",
                  "saving overpresets/mine/slot_2_no preset found.json",
                  " RE INDEXING THE PRESETS AFTER SAVING",
                  "[notice ] presets/mine/slot_2_dawn.json: ",
                  "loooking in directory mine",
              }));
    // Six lines of the save itself, then one "added" line for each of the 128 slots.
    ASSERT_EQ(lines.size(), 6u + 128u);
    // The line for slot n is lines[6 + n]: slot 0 is lines[6], slot 2 is lines[8], and slot 127 is
    // lines[133], the last of 134.
    EXPECT_EQ(lines[6], "added no preset found to (directory , slot )  = 1 , 0");
    EXPECT_EQ(lines[8], "added dawn to (directory , slot )  = 1 , 2");
    EXPECT_EQ(lines.back(), "added no preset found to (directory , slot )  = 1 , 127");

    // The placeholder path named in the "saving over" line has left no file behind.
    EXPECT_EQ(p.data.filesIn("presets/mine"), std::set<std::string>{"slot_2_dawn.json"});
    ofJson saved = ofJson::parse(p.data.read("presets/mine/slot_2_dawn.json"));
    EXPECT_DOUBLE_EQ(saved["BLOCK_1"]["ch1Adjust"][3].get<double>(), 0.75);
    EXPECT_EQ(app.presetNames[1][2], "dawn");
    EXPECT_EQ(app.presetNames[0][4], "sunrise") << "other directories keep their names";
    EXPECT_EQ(app.currentPresetDirectoryIndex, 1);
    EXPECT_EQ(app.currentPresetIndex, 2);
    EXPECT_EQ(p.currentPresetText(), "current preset is dawn");
    EXPECT_NE(p.ui().find(ItemKind::Text, "current preset is dawn"), nullptr);
}

TEST(PresetPanel, SavingOverTheCurrentPresetReplacesItsFile) {
    PresetUi p;
    GuiApp& app = p.app();
    p.prepareSave("dawn", "slot 2:-- no preset found");
    p.confirmSave();
    // The rest of the test depends on slot 2 being the current preset, so it stops here if the
    // first save did not make it so.
    ASSERT_EQ(app.currentPresetIndex, 2);
    // The save dialog keeps its choices; a new name for the same slot.
    p.click(ItemKind::Button, "exit ##newPresets", kSavePopup);
    p.click(ItemKind::Button, kSavePopup);
    p.click(ItemKind::InputText, "rename ##newPresets", kSavePopup);
    p.ui().type("dusk");  // appended to the field's "dawn"
    // No slot is chosen again: the dialog still holds slot 2 from the first save.
    p.click(ItemKind::Button, "ok ##newPresets", kSavePopup);
    std::vector<std::string> lines = PresetUi::withoutAddedLines(p.confirmSave());
    // The old file is deleted after the new one is written, and the index is rebuilt after both,
    // so it finds just the new name.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "we are deleting the save file...",
                         "saving to presets/mine/slot_2_dawndusk.json, directory no: 1, slot no : 2",
                         "saving overpresets/mine/slot_2_dawn.json",
                         "deleted presets/mine/slot_2_dawn.json",
                         " RE INDEXING THE PRESETS AFTER SAVING",
                         "[notice ] presets/mine/slot_2_dawndusk.json: ",
                         "loooking in directory mine",
                     }));
    EXPECT_EQ(p.data.filesIn("presets/mine"), std::set<std::string>{"slot_2_dawndusk.json"});
    EXPECT_EQ(p.currentPresetText(), "current preset is dawndusk");
}

TEST(PresetPanel, AnEmptyNameIsSavedUnderTheSlotNumberAlone) {
    PresetUi p;
    p.prepareSave("", "slot 3:-- no preset found");
    p.confirmSave();
    // An assertion that ends the test, since the next line parses this file.
    ASSERT_TRUE(p.data.exists("presets/mine/slot_3_.json"));
    EXPECT_EQ(ofJson::parse(p.data.read("presets/mine/slot_3_.json"))["NAME"], "");
    // An empty name is kept as such and differs from "no preset found", the text of a slot without
    // a file.
    EXPECT_EQ(p.app().presetNames[1][3], "");
    EXPECT_EQ(p.app().currentPresetIndex, 3);
}

TEST(PresetPanel, OnlyTheSecondAndThirdDirectoriesAreOfferedForSaving) {
    PresetUi p;
    p.click(ItemKind::Button, kSavePopup);
    p.click(ItemKind::Button, "choose directory ##button", kSavePopup);
    p.ui().frame();
    std::vector<std::string> rows;
    for (const auto& item : p.ui().drawn().items)
        if (item.kind == ItemKind::Selectable) rows.push_back(item.label + (item.value ? " (chosen)" : ""));
    // "0live", directory 0, is missing from the list, and "mine" is chosen before anything is
    // clicked.
    EXPECT_EQ(rows, (std::vector<std::string>{"mine (chosen)", "studio"}));
    p.click(ItemKind::Selectable, "studio", "choose directory ##newPresets");
    // The save dialog is still open here, so prepareSave does not press its opening button.
    p.prepareSave("late", "slot 1:-- no preset found");
    p.confirmSave();
    EXPECT_TRUE(p.data.exists("presets/studio/slot_1_late.json"));
}

TEST(PresetPanel, AFailedSaveKeepsTheOldFileAndTheOldCurrentPreset) {
    PresetUi p;
    GuiApp& app = p.app();
    // Starts from a complete saved preset; the name and slot inside are then changed to agree with
    // the file name.
    p.data.write("presets/mine/slot_5_old.json", p.data.read("presets/0live/slot_0_start.json"));
    {
        ofJson old = ofJson::parse(p.data.read("presets/mine/slot_5_old.json"));
        old["NAME"] = "old";
        old["slot"] = 5;
        p.data.write("presets/mine/slot_5_old.json", old.dump());
    }
    {
        StdoutCapture quiet;
        // Without a new index the row would still read "slot 5:-- no preset found" and prepareSave
        // could not find "old".
        app.indexPresets();
    }
    const std::string oldText = p.data.read("presets/mine/slot_5_old.json");
    p.prepareSave("new", "slot 5:-- old");
    std::vector<std::string> lines;
    {
        // The block confines the read-only guard to the save, so the checks below run after it has
        // ended.
        ReadOnlyFolder readOnly(p.data, "presets/mine");
        // Some systems or users can write regardless of folder permissions; the failure cannot be
        // provoked there, so the test is skipped.
        if (!readOnly.active()) GTEST_SKIP() << "cannot make a folder read-only here";
        lines = PresetUi::withoutAddedLines(p.confirmSave());
    }
    // Guards the access to lines[3], where the write error is expected, after the three lines that
    // announce the save.
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[3].rfind("[ error ] ofSaveJson: Error saving json to \"presets/mine/slot_5_new.json\"", 0), 0u)
        << lines[3];
    for (const std::string& line : lines) EXPECT_EQ(line.find("deleted"), std::string::npos) << line;
    EXPECT_EQ(p.data.filesIn("presets/mine"), std::set<std::string>{"slot_5_old.json"});
    EXPECT_EQ(p.data.read("presets/mine/slot_5_old.json"), oldText);
    EXPECT_EQ(app.currentPresetDirectoryIndex, 0);
    EXPECT_EQ(app.currentPresetIndex, 0);
    EXPECT_EQ(p.currentPresetText(), "current preset is start");
}

TEST(PresetQueue, TheDialogStoresPlacesAndTheSectionRecallsThem) {
    PresetUi p;
    GuiApp& app = p.app();
    // Captures for the whole test, because the message of the missing place is looked for at the
    // very end.
    StdoutCapture loadLines;
    p.click(ItemKind::Button, kLoadPopup);
    p.chooseToLoad("0live", "slot 4:-- sunrise");
    p.click(ItemKind::Button, "add to queue ##newPresetsload", kLoadPopup);
    // The dialog counts places from 0, so "queue 0" stores the chosen address in presetQueue[0].
    // The section's buttons count from 1: there "queue 1" recalls presetQueue[0] and "queue 8"
    // recalls presetQueue[7].
    p.click(ItemKind::Button, "queue 0", kQueueDialog);
    p.click(ItemKind::Button, "exit ##newPresetsqueue", kQueueDialog);
    p.chooseToLoad("0live", "slot 6:-- broken");
    p.click(ItemKind::Button, "add to queue ##newPresetsload", kLoadPopup);
    p.click(ItemKind::Button, "queue 7", kQueueDialog);
    EXPECT_TRUE(p.drawn(ItemKind::Text, "broken", kQueueDialog)) << "the place shows its new name at once";
    p.click(ItemKind::Button, "exit ##newPresetsqueue", kQueueDialog);
    p.chooseToLoad("0live", "slot 7:-- no preset found");  // a later choice changes no place
    p.click(ItemKind::Button, "exit ##newPresetsload", kLoadPopup);
    EXPECT_EQ(app.presetQueue[0], std::make_pair(0, 4));
    EXPECT_EQ(app.presetQueue[7], std::make_pair(0, 6));
    // A place never stored holds directory 0, slot 0, which is why the other places show "start"
    // below.
    EXPECT_EQ(app.presetQueue[1], std::make_pair(0, 0));
    EXPECT_EQ(app.currentPresetIndex, 0) << "queueing loads nothing";

    EXPECT_FALSE(p.drawn(ItemKind::Button, "queue 1")) << "the section starts closed";
    p.ui().open({{ItemKind::CollapsingHeader, "preset queue"}});
    std::vector<std::string> placeTexts;
    // The column count of 4 picks the texts of the queue section out of everything else drawn.
    for (const auto& item : p.ui().drawn().items)
        if (item.kind == ItemKind::Text && item.columnsCount == 4) placeTexts.push_back(item.label);
    EXPECT_EQ(placeTexts,
              (std::vector<std::string>{"sunrise", "start", "start", "start", "start", "start", "start", "broken"}));

    // Recalls presetQueue[0], the address (0, 4) of "sunrise".
    p.click(ItemKind::Button, "queue 1");
    EXPECT_FLOAT_EQ(app.ch1Adjust.values[0], 0.5f);
    EXPECT_EQ(app.currentPresetIndex, 4);
    p.click(ItemKind::Button, "queue 2");
    // "start" was saved with the defaults, so the 0.5 from "sunrise" goes back to 0.
    EXPECT_FLOAT_EQ(app.ch1Adjust.values[0], 0.0f);
    EXPECT_EQ(app.currentPresetIndex, 0);
    // A faulty place and a missing one load nothing and do not become the current preset.
    app.presetQueue[2] = {2, 9};
    p.click(ItemKind::Button, "queue 8");
    // Recalls presetQueue[2], just set to slot 9 of "studio", which holds no file.
    p.click(ItemKind::Button, "queue 3");
    EXPECT_EQ(app.currentPresetIndex, 0);
    EXPECT_EQ(app.currentPresetDirectoryIndex, 0);
    EXPECT_NE(loadLines.text().find("presets/studio/slot_9_no preset found.jsondoesn't seem to exist"),
              std::string::npos)
        << loadLines.text();
}

// A start-up settings file may hold addresses outside the name tables. The panel then shows the
// empty slot's placeholder for them, and a recall of such a place is refused by the load and
// leaves the current preset as it was.
TEST(PresetQueue, AddressesOutsideTheTablesShowNoPresetAndLoadNothing) {
    PresetUi p;
    GuiApp& app = p.app();
    {
        GuiApp maker;
        // Both numbers lie outside the tables: there are directories 0 to 2 and slots 0 to 127.
        // The current preset below has a valid directory and only its slot, 200, out of range.
        maker.presetQueue[6] = {7, 300};
        maker.currentPresetDirectoryIndex = 0;
        maker.currentPresetIndex = 200;
        StdoutCapture quiet;
        ASSERT_TRUE(maker.saveInitFile("hand", true));
        app.indexInitFiles();
        app.loadDefaultInitFile();
    }
    // The addresses arrive unchanged: loading the settings neither clamps nor drops them, so the
    // panel has to cope with them when it draws.
    ASSERT_EQ(app.presetQueue[6], std::make_pair(7, 300));
    ASSERT_EQ(app.currentPresetIndex, 200);
    EXPECT_EQ(p.currentPresetText(), "current preset is no preset found");
    EXPECT_NE(p.ui().find(ItemKind::Text, "current preset is no preset found"), nullptr);

    p.click(ItemKind::Button, kLoadPopup);
    // Nothing is chosen first; the button is pressed just to bring up the dialog that lists the
    // places.
    p.click(ItemKind::Button, "add to queue ##newPresetsload", kLoadPopup);
    std::vector<std::string> dialogTexts;
    p.ui().frame();
    for (const auto& item : p.ui().drawn().items)
        if (item.kind == ItemKind::Text && item.scope.find(kQueueDialog) != std::string::npos)
            dialogTexts.push_back(item.label);
    // at() makes the test fail with an exception if fewer texts were drawn, instead of reading
    // past the end.
    EXPECT_EQ(dialogTexts.at(6), "no preset found");
    p.click(ItemKind::Button, "exit ##newPresetsqueue", kQueueDialog);
    p.click(ItemKind::Button, "exit ##newPresetsload", kLoadPopup);

    p.ui().open({{ItemKind::CollapsingHeader, "preset queue"}});
    std::vector<std::string> placeTexts;
    for (const auto& item : p.ui().drawn().items)
        if (item.kind == ItemKind::Text && item.columnsCount == 4) placeTexts.push_back(item.label);
    EXPECT_EQ(placeTexts, (std::vector<std::string>{"start", "start", "start", "start", "start", "start",
                                                    "no preset found", "start"}));
    StdoutCapture recall;
    // The section counts from 1, so this recalls presetQueue[6], the address (7, 300).
    p.click(ItemKind::Button, "queue 7");
    EXPECT_EQ(recall.lines(),
              std::vector<std::string>{"there is no preset at directory no: 7, slot no : 300; nothing was loaded"});
    EXPECT_EQ(app.currentPresetDirectoryIndex, 0);
    EXPECT_EQ(app.currentPresetIndex, 200);
}

TEST(PresetPanel, RowsOfEqualTextCanEachBeChosen) {
    PresetUi p(false);  // no preset folder: three "dummy name" directories, every slot "no preset found"
    p.click(ItemKind::Button, kLoadPopup);
    p.click(ItemKind::Button, "choose directory ##buttonLoad", kLoadPopup);
    p.ui().frame();
    // The rows are copied into a vector. Since their text is the same, they are told apart by
    // position and clicked as items rather than by label.
    std::vector<gui::DrawnItem> rows =
        p.ui().findAll(ItemKind::Selectable, "dummy name", "choose load directory ##newPresetsLoad");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_TRUE(rows[0].value);
    p.ui().clickItem(rows[2]);
    p.click(ItemKind::Button, "add to queue ##newPresetsload", kLoadPopup);
    p.click(ItemKind::Button, "queue 0", kQueueDialog);
    // The stored directory index shows which of the equal rows the click really reached.
    EXPECT_EQ(p.app().presetQueue[0].first, 2);
    p.click(ItemKind::Button, "exit ##newPresetsqueue", kQueueDialog);
    p.click(ItemKind::Button, "choose directory ##buttonLoad", kLoadPopup);
    p.ui().frame();
    // Fetched again because the copies made earlier still carry the old chosen marks.
    rows = p.ui().findAll(ItemKind::Selectable, "dummy name", "choose load directory ##newPresetsLoad");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_TRUE(rows[2].value) << "the third row is the chosen one";
    p.ui().clickItem(rows[1]);
    p.click(ItemKind::Button, "add to queue ##newPresetsload", kLoadPopup);
    p.click(ItemKind::Button, "queue 1", kQueueDialog);
    EXPECT_EQ(p.app().presetQueue[1].first, 1);
}
