// The preset merge on a temporary data folder: merged values, the macro section from either
// source, the printed lines, the merged file as the preset writer writes it, and the refusals that
// leave the folder as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "ModelSnapshot.h"
#include "ReadOnlyFolder.h"
#include "TempDataFolder.h"
#include "store_test_helpers.h"

using storetest::indexedApp;
using storetest::makeApp;

namespace {
namespace fs = std::filesystem;

// Every file under presets/ with its bytes.
std::map<std::string, std::string> presetFiles(const TempDataFolder& data) {
    // The keys are paths relative to the data folder, so two of these maps are equal only when the
    // same files exist and each holds the same bytes. A test takes one map before an operation and
    // one after it to show that nothing on disk moved.
    std::map<std::string, std::string> files;
    std::error_code error;
    // With the error code, a missing presets folder gives an empty range and so an empty map
    // instead of an exception.
    for (const auto& entry : fs::recursive_directory_iterator(data.path() + "presets", error)) {
        // Folders are left out, so a newly created empty folder does not show in the map; a test
        // that cares about one has to look for it separately.
        if (!entry.is_regular_file()) continue;
        std::string relative = fs::relative(entry.path(), data.path()).string();
        files[relative] = data.read(relative);
    }
    return files;
}

// Saves the app's model as a preset through the store and indexes again.
void savePresetOf(GuiApp& app, int directory, int slot, const std::string& name) {
    StdoutCapture quiet;
    app.savePreset(directory, slot, name);
    // The merge is told its sources only by directory and slot number, so the index has to know
    // the new preset before a merge can refer to it.
    app.indexPresets();
}

ofJson readJson(const TempDataFolder& data, const std::string& path) { return ofJson::parse(data.read(path)); }

// Two presets "one" (directory 0, slot 1) and "two" (directory 0, slot 2) with the given content,
// saved by the store, and an app indexed on them.
struct TwoPresets {
    // Members are built in this order and destroyed in reverse, so the temporary folder is there
    // before the app is created and outlives it.
    TempDataFolder data;
    std::unique_ptr<GuiApp> app;
    TwoPresets(const std::function<void(GuiApp&)>& first, const std::function<void(GuiApp&)>& second) {
        // Both folders have to exist before the app is indexed: "a" then becomes directory 0 and
        // "b" directory 1, while index 2 keeps its placeholder name.
        ofDirectory("presets/a").create();
        ofDirectory("presets/b").create();
        app = indexedApp();
        first(*app);
        savePresetOf(*app, 0, 1, "one");
        // The second preset starts from reset parameters, cleared macro assignments and zero macro
        // values, so nothing that the first function set leaks into "two".
        app->resetAll();
        app->clearMacroAssignments();
        for (Macro& macro : app->macros) macro.value = 0;
        second(*app);
        // From here on the live model still holds the second preset's content, which the first
        // merge test uses to show that merging does not touch it.
        savePresetOf(*app, 0, 2, "two");
    }
};

// Used where the presets' content does not matter or is edited in the files afterwards; both
// presets then hold the reset state, apart from name and slot.
void nothing(GuiApp&) {}
}  // namespace

// Covers the three merge rules for parameters: group entries are added and limited to -1 to 1,
// integers take the larger of the two, and switches are on if either source has them on.
TEST(PresetMerge, GroupEntriesIntegersAndSwitches) {
    struct Entry {
        const char* what;
        float first, second, merged;
    };
    // The expected sums are computed in float, as the model stores its values. For example 0.75 +
    // 0.5 gives 1.25 and is cut to 1, and 1.4 + 0 is cut to 1 although one source alone is already
    // out of range.
    const Entry entries[] = {
        {"0.1 + 0.2 in single precision", 0.1f, 0.2f, 0.1f + 0.2f}, {"0.75 + 0.5 limited to 1", 0.75f, 0.5f, 1.0f},
        {"-0.6 + -0.7 limited to -1", -0.6f, -0.7f, -1.0f},         {"0.1 + -0.1", 0.1f, -0.1f, 0.0f},
        {"1.4 + 0 from outside the range", 1.4f, 0.0f, 1.0f},
    };
    // Each case goes to its own entry of ch1Adjust; entry 15 (beyond the group's count) and an LFO
    // group follow the same rule.
    TwoPresets presets(
        [&](GuiApp& app) {
            for (int i = 0; i < 5; ++i) app.ch1Adjust.values[i] = entries[i].first;
            app.ch1Adjust.values[15] = 0.5f;
            app.finalMixAndKeyLfo.values[3] = -0.25f;
            // The larger value sits once in the first source (2 against 1) and once in the second
            // (0 against 3), so a merge that simply took one side would fail on one of them.
            app.ch2KeyOrder = 2;  // larger in the first
            app.ch2MixType = 0;   // larger in the second
            app.ch2MixOverflow = 1;
            app.fb1DelayTime = 1;
            app.ch1InputSelect = 0;
            app.ch2InputSelect = 2;
            app.ch1HMirror = true;   // on, off
            app.ch1VMirror = false;  // off, on
            app.ch1HFlip = false;    // off, off
        },
        [&](GuiApp& app) {
            for (int i = 0; i < 5; ++i) app.ch1Adjust.values[i] = entries[i].second;
            app.ch1Adjust.values[15] = 0.25f;
            app.finalMixAndKeyLfo.values[3] = -0.5f;
            app.ch2KeyOrder = 1;
            app.ch2MixType = 3;
            app.ch2MixOverflow = 1;
            app.fb1DelayTime = 30;
            app.ch1InputSelect = 4;
            app.ch2InputSelect = 1;
            app.ch1HMirror = false;
            app.ch1VMirror = true;
            app.ch1HFlip = false;
        });
    GuiApp& app = *presets.app;
    {
        // The arguments are the first source's directory and slot, the second's directory and
        // slot, the destination's directory and slot, the new name, and which source gives the
        // macros (0 for the first, 1 for the second).
        StdoutCapture quiet;
        app.mergePresets(0, 1, 0, 2, 1, 7, "mixed", 0);
    }
    ofJson merged = readJson(presets.data, "presets/b/slot_7_mixed.json");
    const ofJson& ch1Adjust = merged["BLOCK_1"]["ch1Adjust"];
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(ch1Adjust[i].get<double>(), static_cast<double>(entries[i].merged)) << entries[i].what;
    // Pins the precision: this is the float sum of 0.1 and 0.2 widened to double. Adding the two
    // widened floats in double would give about 0.3000000045 and fail here.
    EXPECT_EQ(ch1Adjust[0].get<double>(), 0.30000001192092896);
    EXPECT_EQ(ch1Adjust[15].get<double>(), 0.75);
    EXPECT_EQ(merged["BLOCK_3"]["finalMixAndKeyLfo"][3].get<double>(), -0.75);
    const ofJson& mixAndKey = merged["BLOCK_1"]["ch2MixAndKeyDiscrete"];
    EXPECT_EQ(mixAndKey[0], 2);
    EXPECT_EQ(mixAndKey[1], 3);
    EXPECT_EQ(mixAndKey[2], 1) << "equal integers";
    // The array holds the delay time and the two input selections, so the larger values are 30 of
    // 1 and 30, 4 of 0 and 4, and 2 of 2 and 1.
    EXPECT_EQ(merged["BLOCK_1"]["b1_extraWhatever"], (ofJson{30, 4, 2}));
    const ofJson& adjust = merged["BLOCK_1"]["ch1AdjustDiscrete"];
    // On with off and off with on both give true; only the pair that is off in both sources, at
    // index 6, stays false.
    EXPECT_EQ(adjust[1], true);
    EXPECT_EQ(adjust[2], true);
    EXPECT_EQ(adjust[6], false);
    EXPECT_EQ(merged["NAME"], "mixed");
    EXPECT_EQ(merged["slot"], 7);
    // The merge stores the preset; the live parameters stay as they were.
    EXPECT_EQ(app.ch1Adjust.values[1], entries[1].second);
}

TEST(PresetMerge, MacroSectionComesWholeFromTheChosenSource) {
    // No macro value or selection is the same in both presets. Seed 1 gives values from 0.16 to
    // 0.31 and seed 2 from 0.32 to 0.47; the selections of the two seeds are 7 apart modulo 17, so
    // they differ in every place. A mixture of the two sources would therefore show.
    auto macrosOf = [](int seed) {
        return [seed](GuiApp& app) {
            for (int k = 0; k < 16; ++k) {
                app.macros[k].value = 0.01f * static_cast<float>(seed * 16 + k);
                for (int j = 0; j < kMacroSlotCount; ++j) app.macros[k].selections[j] = (seed * 7 + k + j) % 17;
            }
        };
    };
    TwoPresets presets(macrosOf(1), macrosOf(2));
    ofJson one = readJson(presets.data, "presets/a/slot_1_one.json");
    ofJson two = readJson(presets.data, "presets/a/slot_2_two.json");
    // The loop variable is both the destination slot and the macro source, so the two merges write
    // separate files, slot_0_m.json and slot_1_m.json.
    for (int source = 0; source < 2; ++source) {
        {
            StdoutCapture quiet;
            presets.app->mergePresets(0, 1, 0, 2, 1, source, "m", source);
        }
        ofJson merged = readJson(presets.data, "presets/b/slot_" + std::to_string(source) + "_m.json");
        const ofJson& chosen = source == 0 ? one : two;
        // "MACROS" carries the macro values and "MACRO0" to "MACRO15" the selections; all
        // seventeen sections have to come from the same source, with no adding or limiting.
        EXPECT_EQ(merged["MACROS"], chosen["MACROS"]) << "source " << source;
        for (int k = 0; k < 16; ++k) {
            std::string key = "MACRO" + std::to_string(k);
            EXPECT_EQ(merged[key], chosen[key]) << key << " from source " << source;
        }
    }
}

// Macro values that no float holds exactly are written as the chosen source's file holds them,
// whichever source that is.
TEST(PresetMerge, MacroValuesKeepTheirDoubleValue) {
    TwoPresets presets(nothing, nothing);
    const double values[] = {0.1, -0.3, 1.0 / 3.0, 0.7};
    const char* const paths[] = {"presets/a/slot_1_one.json", "presets/a/slot_2_two.json"};
    for (int source = 0; source < 2; ++source) {
        // The values are put into the files directly, because the model's floats could not carry
        // these doubles through a save.
        ofJson document = readJson(presets.data, paths[source]);
        // Adding the source number keeps the two files apart: the first element is 0.1 in one and
        // 1.1 in the other. It also takes some values above 1, which the merge must not cut as it
        // cuts group entries.
        for (int k = 0; k < 4; ++k) document["MACROS"]["macroData"][k] = values[k] + source;
        presets.data.write(paths[source], document.dump());
    }
    for (int source = 0; source < 2; ++source) {
        {
            StdoutCapture quiet;
            presets.app->mergePresets(0, 1, 0, 2, 1, source, "m", source);
        }
        const std::string path = "presets/b/slot_" + std::to_string(source) + "_m.json";
        // The text is checked as well: a value that had passed through a float would be written as
        // 0.10000000149011612 instead of 0.1.
        if (source == 0) {
            EXPECT_NE(presets.data.read(path).find("\"macroData\":[0.1,"), std::string::npos);
        }
        const ofJson macroData = readJson(presets.data, path)["MACROS"]["macroData"];
        ASSERT_EQ(macroData.size(), 16u);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(macroData[k].get<double>(), values[k] + source) << "element " << k << " from source " << source;
        // Element 4 was not edited, so it still holds the zero that the saved preset had.
        EXPECT_EQ(macroData[4], 0.0) << "from source " << source;
    }
}

// Checks the merge's whole output in order when the destination slot is already taken by a preset
// of another name, then that the merged file has exactly the form the store's own save gives it.
TEST(PresetMerge, LinesInOrderAndTheFileAsTheWriterWritesIt) {
    TwoPresets presets(nothing, nothing);
    GuiApp& app = *presets.app;
    {
        StdoutCapture quiet;
        app.savePreset(1, 3, "old");
        // The merge has to know that slot 3 holds "old"; otherwise it could not name the file to
        // be removed.
        app.indexPresets();
    }
    StdoutCapture output;
    app.mergePresets(0, 1, 0, 2, 1, 3, "new", 1);
    std::vector<std::string> lines = output.lines();
    std::vector<std::string> expected = {
        "deleted presets/b/slot_3_old.json",
        "saved new",
        " RE INDEXING THE PRESETS AFTER SAVING",
        "[notice ] presets/b/slot_3_new.json: ",
        "loooking in directory b",
    };
    // Only directory b is listed again, with one line for each of its 128 slots; just slot 3 has a
    // name.
    for (int i = 0; i < 128; ++i)
        expected.push_back("added " + std::string(i == 3 ? "new" : "no preset found") + " to (i , j )  = 1 , " +
                           std::to_string(i));
    EXPECT_EQ(lines, expected);
    // The test does not index after the merge, so this shows that the merge itself brings the name
    // table up to date.
    EXPECT_EQ(app.presetNames[1][3], "new");
    EXPECT_FALSE(presets.data.exists("presets/b/slot_3_old.json"));

    // Loaded and saved again by the store, the merged file comes out byte for byte the same.
    std::string mergedText = presets.data.read("presets/b/slot_3_new.json");
    {
        StdoutCapture quiet;
        app.loadPreset(1, 3);
        // The load has to come before the removal, and the removal before the save: the text read
        // below can then only come from the new save, not from the file the merge left.
        fs::remove(presets.data.path() + "presets/b/slot_3_new.json");
        app.savePreset(1, 3, "new");
    }
    EXPECT_EQ(presets.data.read("presets/b/slot_3_new.json"), mergedText);
}

// The destination is the first source's own file. The sum 0.25 + 0.5 = 0.75 can only come out if
// both sources were read before that file was replaced.
TEST(PresetMerge, IntoTheFirstSourceUnderItsOwnName) {
    TwoPresets presets([](GuiApp& app) { app.fb1Geo1.values[0] = 0.25f; },
                       [](GuiApp& app) { app.fb1Geo1.values[0] = 0.5f; });
    {
        StdoutCapture quiet;
        presets.app->mergePresets(0, 1, 0, 2, 0, 1, "one", 0);
    }
    ofJson merged = readJson(presets.data, "presets/a/slot_1_one.json");
    EXPECT_EQ(merged["BLOCK_1"]["fb1Geo1"][0].get<double>(), 0.75);
    EXPECT_EQ(presets.app->presetNames[0][1], "one");
}

TEST(PresetMerge, RefusalsLeaveTheFolderAsItWas) {
    struct Case {
        const char* what;
        std::function<void(TempDataFolder&, GuiApp&)> prepare;
        int destinationDirectory;
        std::string name;
        int macroSource;
        std::string expectedStart;  // the last line begins with this
    };
    // Returns a preparation step that takes one key out of one block of a stored file. The inner
    // lambda captures by copy, because the strings made from the literals in the table are gone by
    // the time the step runs.
    const auto dropKey = [](const std::string& path, const std::string& block, const std::string& key) {
        return [=](TempDataFolder& data, GuiApp&) {
            ofJson document = ofJson::parse(data.read(path));
            document[block].erase(key);
            data.write(path, document.dump());
        };
    };
    const Case cases[] = {
        {"first source lacks a group", dropKey("presets/a/slot_1_one.json", "BLOCK_1", "fb1Color1Lfo1"), 1, "m", 0,
         "the presets were not merged: presets/a/slot_1_one.json \"BLOCK_1\"/\"fb1Color1Lfo1\" is missing"},
        {"second source lacks a discrete array", dropKey("presets/a/slot_2_two.json", "BLOCK_3", "matrixMixDiscrete"),
         1, "m", 0, "the presets were not merged: presets/a/slot_2_two.json"},
        {"a group with 15 numbers",
         [](TempDataFolder& data, GuiApp&) {
             // A group is stored as 16 numbers; erasing index 15 takes the last, so the array is
             // one too short while its key is still there.
             ofJson document = ofJson::parse(data.read("presets/a/slot_2_two.json"));
             document["BLOCK_1"]["fb1Color1Lfo1"].erase(15);
             data.write("presets/a/slot_2_two.json", document.dump());
         },
         1, "m", 0, "the presets were not merged: presets/a/slot_2_two.json"},
        {"the source giving the macros lacks one",
         [](TempDataFolder& data, GuiApp&) {
             // This case merges with macro source 1, so the missing section belongs to the source
             // that has to supply the macros.
             ofJson document = ofJson::parse(data.read("presets/a/slot_2_two.json"));
             document.erase("MACRO7");
             data.write("presets/a/slot_2_two.json", document.dump());
         },
         1, "m", 1, "the presets were not merged: presets/a/slot_2_two.json \"MACRO7\" is missing"},
        {"a source file that went away",
         [](TempDataFolder& data, GuiApp&) { fs::remove(data.path() + "presets/a/slot_1_one.json"); }, 1, "m", 0,
         "the presets were not merged: presets/a/slot_1_one.json"},
        {"a name with a slash", [](TempDataFolder&, GuiApp&) {}, 1, "../x", 0,
         "the presets were not merged: the name \"../x\" cannot be used as a file name"},
        {"a name longer than a file name", [](TempDataFolder&, GuiApp&) {}, 1, std::string(256, 'n'), 0,
         "the presets were not merged: the name \"nnnn"},
        {"a name one byte longer than slot 5's file names hold", [](TempDataFolder&, GuiApp&) {}, 1,
         std::string(233, 'n'), 0, "the presets were not merged: the name \"nnnn"},
        {"a placeholder directory", [](TempDataFolder&, GuiApp&) {}, 2, "m", 0,
         "the presets were not merged: there is no preset directory at index 2"},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh folder and app, so damage done by one preparation does not reach
        // the next.
        TwoPresets presets(nothing, nothing);
        // The last case depends on this: with only two folders, index 2 holds the placeholder and
        // not a real directory.
        ASSERT_EQ(presets.app->presetDirectoryNames[2], "dummy name");
        c.prepare(presets.data, *presets.app);
        // Taken after the preparation, so the deliberate damage counts as the starting state and
        // only changes made by the merge are found.
        auto before = presetFiles(presets.data);
        auto names = presets.app->presetNames;
        StdoutCapture output;
        // With the one-digit slot 5 a name may have at most 232 bytes, which is why the 233-byte
        // case is refused.
        presets.app->mergePresets(0, 1, 0, 2, c.destinationDirectory, 5, c.name, c.macroSource);
        std::vector<std::string> lines = output.lines();
        ASSERT_FALSE(lines.empty()) << c.what;
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test. It looks at the last line because another line may come before the refusal.
        EXPECT_EQ(lines.back().rfind(c.expectedStart, 0), 0u) << c.what << ": " << lines.back();
        EXPECT_LE(lines.size(), 2u) << c.what << ": " << output.text();
        EXPECT_EQ(presetFiles(presets.data), before) << c.what;
        EXPECT_EQ(presets.app->presetNames, names) << c.what;
        // An empty folder would not show in the file map, so the placeholder's name is looked for
        // on its own.
        EXPECT_FALSE(fs::exists(presets.data.path() + "presets/dummy name")) << c.what;
    }
}

TEST(PresetMerge, FailedWriteKeepsTheDestinationsFile) {
    TwoPresets presets(nothing, nothing);
    {
        StdoutCapture quiet;
        // Puts a preset under another name into the destination slot; it is the file that must
        // survive when the new one cannot be written.
        presets.app->savePreset(1, 3, "old");
        presets.app->indexPresets();
    }
    auto before = presetFiles(presets.data);
    StdoutCapture output;
    {
        ReadOnlyFolder readOnly(presets.data, "presets/b");
        // Where the folder stays writable the merge would succeed and the checks below would be
        // meaningless, so the test is skipped.
        if (!readOnly.active()) GTEST_SKIP() << "cannot make a folder read-only here";
        presets.app->mergePresets(0, 1, 0, 2, 1, 3, "new", 0);
    }
    std::vector<std::string> lines = output.lines();
    // The error is the only line: no deletion and no save is reported, so the old file is not
    // given up before the new one is written.
    ASSERT_EQ(lines.size(), 1u) << output.text();
    EXPECT_EQ(lines[0].rfind("[ error ] ofSaveJson: Error saving json to \"presets/b/slot_3_new.json\"", 0), 0u)
        << lines[0];
    EXPECT_EQ(presetFiles(presets.data), before);
    // The name table still shows the old preset too, in step with what is on disk.
    EXPECT_EQ(presets.app->presetNames[1][3], "old");
}
