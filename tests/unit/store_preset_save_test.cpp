// Preset saving: the two progress lines, names and addresses that are refused, the longest name a
// slot's file names hold, the empty name, the one file the index holds for a slot replaced only once
// the new one is written, and a failed write that keeps the old preset.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "ModelSnapshot.h"
#include "ReadOnlyFolder.h"
#include "TempDataFolder.h"
#include "store_test_helpers.h"

using storetest::indexedApp;
using storetest::makeApp;

namespace {
namespace fs = std::filesystem;

// The path and the document's own NAME and slot are given separately, so a test can write a file
// whose name disagrees with what its content claims.
void writePreset(const TempDataFolder& data, const std::string& path, const std::string& name, int slot) {
    data.write(path, storetest::defaultPresetDocument(name, slot).dump());
}

}  // namespace

TEST(PresetSave, PrintsTheTwoLinesAndReplacesTheSlotsFile) {
    TempDataFolder data;
    // The empty folder "base" is listed before "mine" and takes row 0, which puts "mine" at row 1.
    // The save is thus checked with a directory number other than 0.
    ofDirectory("presets/base").create();
    writePreset(data, "presets/mine/slot_12_y.json", "y", 12);
    auto app = indexedApp();
    // Preconditions: if indexing did not find the old preset, the "saving over" and "deleted"
    // lines expected below would have another cause.
    ASSERT_EQ(app->presetDirectoryNames[1], "mine");
    ASSERT_EQ(app->presetNames[1][12], "y");

    StdoutCapture output;
    app->savePreset(1, 12, "x");
    EXPECT_EQ(output.lines(), (std::vector<std::string>{
                                  "saving to presets/mine/slot_12_x.json, directory no: 1, slot no : 12",
                                  "saving overpresets/mine/slot_12_y.json",
                                  "deleted presets/mine/slot_12_y.json",
                              }));
    EXPECT_EQ(data.filesIn("presets/mine"), std::set<std::string>{"slot_12_x.json"});
    // The index is the caller's business; re-indexed, the slot shows the new preset.
    EXPECT_EQ(app->presetNames[1][12], "y");
    auto reindexed = indexedApp();
    EXPECT_EQ(reindexed->presetNames[1][12], "x");
}

// Surrounds the slot's indexed file with others that resemble it by file name, by slot or by
// directory. After the save, the indexed file must be gone and all the others still there.
TEST(PresetSave, OnlyTheFileTheIndexHoldsForTheSlotIsReplaced) {
    TempDataFolder data;
    writePreset(data, "presets/a/slot_5_copy.json", "copy", 5);            // a copy: listed first, so not the index's
    writePreset(data, "presets/a/slot_5_old.json", "old", 5);              // the index holds this one
    writePreset(data, "presets/a/slot_5_elsewhere.json", "elsewhere", 6);  // named 5, claims 6
    writePreset(data, "presets/a/slot_5_bad.json", "a/b", 5);              // takes no slot at all
    data.write("presets/a/notes.json", "{\"slot\":5}");                    // not a preset, holds a "slot"
    data.write("presets/a/broken.json", "{");
    writePreset(data, "presets/b/slot_5_old.json", "old", 5);  // another directory
    auto app = indexedApp();
    // Two files claim slot 5 under valid names, and the one listed later, "old", wins the index
    // entry. The rest of the test depends on that outcome.
    ASSERT_EQ(app->presetNames[0][5], "old");

    StdoutCapture output;
    EXPECT_TRUE(app->savePreset(0, 5, "0new"));  // sorts before the files it replaces
    EXPECT_EQ(output.lines().back(), "deleted presets/a/slot_5_old.json");
    EXPECT_EQ(data.filesIn("presets/a"),
              (std::set<std::string>{"slot_5_0new.json", "slot_5_copy.json", "slot_5_elsewhere.json", "slot_5_bad.json",
                                     "notes.json", "broken.json"}));
    EXPECT_TRUE(data.exists("presets/b/slot_5_old.json"));
    // The slot in the document decides the index row, not the number in the file name:
    // slot_5_elsewhere.json still shows up under slot 6.
    auto reindexed = indexedApp();
    EXPECT_EQ(reindexed->presetNames[0][6], "elsewhere");
}

// The index can be out of date by the time of a save, so the old file is removed only if its
// content still has the indexed name and slot. If it does not, the save itself still succeeds and
// the old file stays.
TEST(PresetSave, AFileThatNoLongerClaimsTheSlotIsNotRemoved) {
    struct Case {
        const char* name;
        std::string contentAfterIndexing;  // what the index-held file holds by the time of the save
    };
    // The first two cases each break one half of the claim, slot 9 instead of 5 and "other"
    // instead of "old", so checking just one of the two would not pass. An empty content string
    // means the file is deleted rather than emptied.
    const std::vector<Case> cases = {
        {"claims another slot now", storetest::defaultPresetDocument("old", 9).dump()},
        {"holds another name now", storetest::defaultPresetDocument("other", 5).dump()},
        {"no longer parses", "{"},
        {"is gone", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDataFolder data;
        writePreset(data, "presets/a/slot_5_old.json", "old", 5);
        // Indexing has to come before the file is changed or removed; otherwise the index would
        // never hold "old" for slot 5.
        auto app = indexedApp();
        if (c.contentAfterIndexing.empty())
            fs::remove(data.path() + "presets/a/slot_5_old.json");
        else
            data.write("presets/a/slot_5_old.json", c.contentAfterIndexing);
        StdoutCapture output;
        EXPECT_TRUE(app->savePreset(0, 5, "new"));
        EXPECT_EQ(output.text().find("deleted"), std::string::npos) << output.text();
        EXPECT_TRUE(data.exists("presets/a/slot_5_new.json"));
        // The old file must exist afterwards exactly when the test left one there, which is in
        // every case but "is gone".
        EXPECT_EQ(data.exists("presets/a/slot_5_old.json"), !c.contentAfterIndexing.empty());
    }
}

TEST(PresetSave, SavingTwiceGivesTheSameBytes) {
    TempDataFolder data;
    // Gives directory "a" row 0 in the index, and is a neighbour in another slot that must survive
    // both saves.
    writePreset(data, "presets/a/slot_0_keep.json", "keep", 0);
    auto app = indexedApp();
    storetest::randomisePresetContent(*app, 5);
    StdoutCapture output;
    app->savePreset(0, 1, "same");
    std::string first = data.read("presets/a/slot_1_same.json");
    // savePreset does not update the index, so the test does it by hand. In the second save the
    // slot's old file and the new file then have the same path, and removing the old one after
    // writing would destroy the preset just saved.
    app->presetNames[0][1] = "same";
    app->savePreset(0, 1, "same");
    EXPECT_EQ(data.read("presets/a/slot_1_same.json"), first);
    EXPECT_EQ(data.filesIn("presets/a"), (std::set<std::string>{"slot_0_keep.json", "slot_1_same.json"}));
    EXPECT_EQ(output.text().find("deleted"), std::string::npos);
}

// A save into a placeholder row creates the missing folders under the placeholder's name. The
// "saving over" line is printed even though no old file exists, but no "deleted" line follows.
TEST(PresetSave, EmptySlotAndMissingFolder) {
    TempDataFolder data;
    auto app = indexedApp();  // no presets folder: every row is a placeholder
    StdoutCapture output;
    app->savePreset(2, 0, "first");
    EXPECT_EQ(output.lines(), (std::vector<std::string>{
                                  "saving to presets/dummy name/slot_0_first.json, directory no: 2, slot no : 0",
                                  "saving overpresets/dummy name/slot_0_no preset found.json",
                              }));
    EXPECT_TRUE(data.exists("presets/dummy name/slot_0_first.json"));
    EXPECT_EQ(app->presetNames[2][0], "no preset found");  // the model and the index are untouched
}

// An empty name is a real name, distinct from an empty slot, which the index shows as "no preset
// found". The preset must survive the whole round: saved as slot_3_.json, indexed as "" and loaded
// again.
TEST(PresetSave, AnEmptyNameIsSavedAsTheSlotNumberAlone) {
    TempDataFolder data;
    ofDirectory("presets/mine").create();
    auto app = indexedApp();
    StdoutCapture output;
    EXPECT_TRUE(app->savePreset(0, 3, ""));
    EXPECT_EQ(output.lines().front(), "saving to presets/mine/slot_3_.json, directory no: 0, slot no : 3");
    ASSERT_TRUE(data.exists("presets/mine/slot_3_.json"));
    ofJson saved = ofJson::parse(data.read("presets/mine/slot_3_.json"));
    EXPECT_EQ(saved["NAME"], "");
    EXPECT_EQ(saved["slot"], 3);
    auto reindexed = indexedApp();
    EXPECT_EQ(reindexed->presetNames[0][3], "");
    EXPECT_TRUE(reindexed->loadPreset(0, 3));
}

// Each case has one thing wrong, either the name or the address. A refusal prints a single "not
// saved" line in place of the usual progress lines, creates no file and leaves the model as it
// was.
TEST(PresetSave, RefusedNamesAndAddressesWriteNothing) {
    struct Case {
        const char* name;
        std::string presetName;
        int directory;
        int slot;
    };
    // The NUL case passes the length 3 explicitly, because building the string from the literal
    // alone would stop at the NUL and give the valid name "a". The 233-byte name is one more than
    // the 232 bytes a one-digit slot allows, while 256 bytes exceed a file name's limit even
    // without prefix and suffix.
    const std::vector<Case> cases = {
        {"slash", "a/b", 1, 3},
        {"parent folder", "../../outside", 1, 3},
        {"backslash", "a\\b", 1, 3},
        {"tab", "a\tb", 1, 3},
        {"line break", "first\nsecond", 1, 3},
        {"delete character", "a\x7f", 1, 3},
        {"NUL", std::string("a\0b", 3), 1, 3},
        {"longer than a file name", std::string(256, 'n'), 1, 3},
        {"one byte longer than slot 3's file names hold", std::string(233, 'n'), 1, 3},
        {"directory below", "ok", -1, 3},
        {"directory above", "ok", 3, 3},
        {"slot below", "ok", 1, -1},
        {"slot above", "ok", 1, 128},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDataFolder data;
        ofDirectory("presets/mine").create();
        auto app = indexedApp();
        std::vector<std::string> before = modelSnapshot(*app);
        StdoutCapture output;
        EXPECT_FALSE(app->savePreset(c.directory, c.slot, c.presetName));
        ASSERT_EQ(output.lines().size(), 1u) << output.text();
        EXPECT_NE(output.text().find("not saved"), std::string::npos) << output.text();
        EXPECT_EQ(data.filesIn("presets/mine"), std::set<std::string>{});
        // Listing the data folder's root as well catches a file that a name with ".." placed
        // outside the presets folder.
        EXPECT_EQ(data.filesIn(""), std::set<std::string>{"presets"});
        EXPECT_EQ(modelSnapshot(*app), before);
    }
}

// A save writes "slot_<slot>_<name>.json" through a temporary of ".tmp" and a process id of up to 7
// digits beside it: the longest name whose temporary's name still fits the file systems' 255 bytes
// is saved, indexed and loaded again; one byte more is refused with one line before anything is
// written. The bound moves with the slot's digits.
TEST(PresetSave, TheLongestNameThatFitsIsSavedAndOneByteMoreIsRefused) {
    struct Case {
        int slot;
        std::size_t longest;
    };
    // The limit is 255 less 11 for ".tmp" and seven digits, less 11 for "slot_", "_" and ".json",
    // less the slot's digits. That gives 232 for slot 9, 231 for slot 10 and 230 for slot 100. The
    // slots lie on both sides of each change in digit count and at both ends of the table.
    const Case cases[] = {{0, 232}, {9, 232}, {10, 231}, {99, 231}, {100, 230}, {127, 230}};
    for (const Case& c : cases) {
        SCOPED_TRACE("slot " + std::to_string(c.slot));
        TempDataFolder data;
        ofDirectory("presets/mine").create();
        auto app = indexedApp();
        const std::string tooLong(c.longest + 1, 'n');
        // canSavePresetAs and savePreset must agree on both sides of the limit, so that a caller
        // can ask beforehand and get the answer the save will give.
        EXPECT_FALSE(app->canSavePresetAs(c.slot, tooLong));
        {
            StdoutCapture output;
            EXPECT_FALSE(app->savePreset(0, c.slot, tooLong));
            ASSERT_EQ(output.lines().size(), 1u) << output.text();
            const std::string end = "(it is longer than " + std::to_string(c.longest) +
                                    " bytes, the most a file name leaves for it); the preset was not saved";
            const std::string line = output.lines()[0];
            EXPECT_EQ(line.rfind("the preset name \"nnn", 0), 0u) << line;
            // The min keeps the start position from wrapping around when the line is shorter than
            // the expected ending. substr would then throw; this way a short line is simply
            // unequal and gets printed.
            EXPECT_EQ(line.substr(line.size() - std::min(line.size(), end.size())), end) << line;
            EXPECT_EQ(data.filesIn("presets/mine"), std::set<std::string>{});
        }

        const std::string longest(c.longest, 'n');
        EXPECT_TRUE(app->canSavePresetAs(c.slot, longest));
        StdoutCapture output;
        ASSERT_TRUE(app->savePreset(0, c.slot, longest)) << output.text();
        const std::string file = "slot_" + std::to_string(c.slot) + "_" + longest + ".json";
        // Checks the table's own numbers with an id of the full seven digits. For slot 0 the file
        // name is 5 + 1 + 1 + 232 + 5 = 244 bytes, and the 11 of the suffix make 255.
        EXPECT_EQ(file.size() + std::string(".tmp4194304").size(), 255u);
        EXPECT_EQ(data.filesIn("presets/mine"), std::set<std::string>{file});
        auto reindexed = indexedApp();
        EXPECT_EQ(reindexed->presetNames[0][c.slot], longest);
        EXPECT_TRUE(reindexed->loadPreset(0, c.slot)) << output.text();
    }
}

// With the folder read-only the new file cannot be created. The save must return false, report the
// error once and leave the old preset's bytes alone, which requires that the old file is not
// touched before the new one is complete.
TEST(PresetSave, FailedWriteKeepsTheOldPresetAndPrintsOneErrorLine) {
    TempDataFolder data;
    writePreset(data, "presets/mine/slot_4_old.json", "old", 4);
    std::string oldText = data.read("presets/mine/slot_4_old.json");
    auto app = indexedApp();
    storetest::randomisePresetContent(*app, 9);
    StdoutCapture output;
    {
        // The inner scope limits the read-only state to the save itself, so it has ended before
        // the folder is examined below.
        ReadOnlyFolder readOnly(data, "presets/mine");
        // Permission bits do not stop a privileged user such as root, and the write would then
        // succeed; the test is skipped instead of failing for that reason.
        if (!readOnly.active()) GTEST_SKIP() << "cannot make a folder read-only here";
        EXPECT_FALSE(app->savePreset(0, 4, "new"));
    }
    std::vector<std::string> lines = output.lines();
    // Both progress lines come before the write is tried, so they appear even though it fails; a
    // fourth line, such as "deleted", would mean the old preset was removed.
    ASSERT_EQ(lines.size(), 3u) << output.text();
    EXPECT_EQ(lines[0], "saving to presets/mine/slot_4_new.json, directory no: 0, slot no : 4");
    EXPECT_EQ(lines[1], "saving overpresets/mine/slot_4_old.json");
    EXPECT_EQ(lines[2].rfind("[ error ] ofSaveJson: Error saving json to \"presets/mine/slot_4_new.json\"", 0), 0u)
        << lines[2];
    // The exact listing also rules out a temporary file left beside the old preset.
    EXPECT_EQ(data.filesIn("presets/mine"), std::set<std::string>{"slot_4_old.json"});
    EXPECT_EQ(data.read("presets/mine/slot_4_old.json"), oldText);
}
