// Preset loading: a file is applied whole or not at all. Faulty files leave the model bit-identical
// and are named in one line; the typed reads convert as the file format allows; addresses outside
// the tables and names that are not one file-name component read nothing.
#include <gtest/gtest.h>

#include <functional>

#include "ModelSnapshot.h"
#include "TempDataFolder.h"
#include "store_test_helpers.h"

using storetest::makeApp;

namespace {
// Follows the pattern presets/<directory>/slot_<slot>_<name>.json. The pieces "a", 3 and "x" must
// agree with the index entries appWithSlot3 sets, or the load would look for another file.
const char* const kPath = "presets/a/slot_3_x.json";

// An app whose index holds preset "x" at directory 0 ("a"), slot 3, with a random model.
std::unique_ptr<GuiApp> appWithSlot3() {
    // The index is filled by hand rather than by scanning folders, so the tests decide which name
    // a slot holds whatever files exist. The random content makes the model differ from the
    // default document, so that even a partly applied file shows up in a snapshot comparison.
    auto app = makeApp();
    storetest::randomisePresetContent(*app, 42);
    app->presetDirectoryNames = {"a", "dummy name", "dummy name"};
    app->presetNames[0][3] = "x";
    // Nonzero on purpose: a successful load sets both of these to 0, which could not be told from
    // leaving them alone if they started at 0. In the faulty-file test they also reveal a reset
    // that happens before the file has been accepted.
    app->fb1DelayTimeMacro = 0.5f;
    app->fb2DelayTimeMacro = 0.25f;
    return app;
}

// Compared as a whole line. It comes out before the file's content is judged, so it is expected
// ahead of the fault line as well as alone on success.
const std::string kLoadingLine = "loading from presets/a/slot_3_x.json, directory no: 0, slot no : 3";
}  // namespace

// Runs each fault through the same steps: write the file, snapshot the model, load, then require
// an unchanged model and exactly two output lines, the second starting with the path and naming
// the fault.
TEST(PresetLoad, FaultyFilesChangeNothingAndAreNamedInOneLine) {
    using Edit = std::function<void(ofJson&)>;
    // Exactly one of edit and raw is set in a case. The choice is made on the raw pointer and not
    // on its length, so the empty-file case, whose raw is "", still writes an empty file instead
    // of calling an empty std::function, which would throw.
    struct Case {
        const char* name;
        Edit edit;          // applied to a valid document, unless raw is set
        const char* raw;    // the whole file text
        const char* fault;  // part of the line that must name the fault
    };
    // The numeric cases sit just past different limits. 3000000000 and -3e9 lie outside a 32-bit
    // int, which ends at 2147483647, and 18446744073709551615 does not fit a signed 64-bit integer
    // either, so a check made after a signed conversion could miss it. 1e300 is a valid double but
    // exceeds the largest float, about 3.4e38, so it parses and must fail at the typed read; 1e999
    // overflows a double and already fails in the parser.
    const std::vector<Case> cases = {
        {"missing macro object", [](ofJson& d) { d.erase("MACRO7"); }, nullptr, "\"MACRO7\" is missing"},
        {"missing group array", [](ofJson& d) { d["BLOCK_2"].erase("fb2Geo1"); }, nullptr,
         "\"BLOCK_2\"/\"fb2Geo1\" is missing"},
        {"group array of 15", [](ofJson& d) { d["BLOCK_3"]["finalMixAndKeyLfo"].erase(15); }, nullptr,
         "\"BLOCK_3\"/\"finalMixAndKeyLfo\" holds 15 elements, 16 are needed"},
        {"short discrete array", [](ofJson& d) { d["BLOCK_1"]["ch1AdjustDiscrete"].erase(9); }, nullptr,
         "\"ch1AdjustDiscrete\" holds 9 elements"},
        {"macro values short", [](ofJson& d) { d["MACROS"]["macroData"].erase(0); }, nullptr, "\"macroData\""},
        {"switch written as 1", [](ofJson& d) { d["BLOCK_1"]["ch1AdjustDiscrete"][1] = 1; }, nullptr,
         "\"ch1AdjustDiscrete\"[1] is not true or false"},
        {"string for a number", [](ofJson& d) { d["BLOCK_1"]["ch1Adjust"][4] = "0.5"; }, nullptr,
         "\"ch1Adjust\"[4] is not a number"},
        {"null entry", [](ofJson& d) { d["BLOCK_3"]["matrixMix"][15] = nullptr; }, nullptr, "[15] is not a number"},
        {"number for a switch", [](ofJson& d) { d["BLOCK_2"]["b2GeometricalAnimations"][3] = 0.0; }, nullptr,
         "[3] is not true or false"},
        {"group is an object", [](ofJson& d) { d["BLOCK_1"]["fb1Geo1"] = ofJson::object(); }, nullptr,
         "\"fb1Geo1\" is not an array"},
        {"block is an array", [](ofJson& d) { d["BLOCK_3"] = ofJson::array(); }, nullptr,
         "\"BLOCK_3\" is not an object"},
        {"selection is a string", [](ofJson& d) { d["MACRO2"]["BLOCK_3"]["selectMacro2Block1Geo"] = "1"; }, nullptr,
         "\"selectMacro2Block1Geo\" is not a number"},
        {"float beyond float range", [](ofJson& d) { d["BLOCK_1"]["ch2Adjust"][0] = 1e300; }, nullptr,
         "does not fit a float"},
        {"integer beyond int range", [](ofJson& d) { d["BLOCK_1"]["b1_extraWhatever"][0] = 3000000000LL; }, nullptr,
         "too large for an integer"},
        {"negative integer beyond int range", [](ofJson& d) { d["BLOCK_3"]["matrixMixDiscrete"][0] = -3e9; }, nullptr,
         "too large for an integer"},
        {"huge unsigned selection",
         [](ofJson& d) { d["MACRO15"]["BLOCK_1"]["selectMacro15Ch1Adjust"] = 18446744073709551615ULL; }, nullptr,
         "too large for an integer"},
        {"document is null", nullptr, "null", "not an object"},
        {"document is an array", nullptr, "[1,2,3]", "not an object"},
        {"document is a number", nullptr, "7", "not an object"},
        {"not valid JSON", nullptr, "{\"BLOCK_1\":", "could not be read as JSON"},
        {"empty file", nullptr, "", "could not be read as JSON"},
        {"number overflow in the text", nullptr, "{\"slot\":1e999}", "could not be read as JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDataFolder data;
        if (c.raw) {
            data.write(kPath, c.raw);
        } else {
            // Starting from a complete, valid document leaves the edit as the one thing wrong, so
            // the load cannot be rejected for some other reason.
            ofJson document = storetest::defaultPresetDocument("x", 3);
            c.edit(document);
            data.write(kPath, document.dump());
        }
        auto app = appWithSlot3();
        // Taken after all setup and directly before the load, so that a difference can come from
        // loadPreset alone. The capture likewise starts after the app is built and does not count
        // any output from that.
        std::vector<std::string> before = modelSnapshot(*app);
        StdoutCapture output;
        EXPECT_FALSE(app->loadPreset(0, 3)) << "a load that applies nothing reports it";
        // Comparing a list of differences with an empty list makes a failure print the model lines
        // that changed.
        EXPECT_EQ(snapshotDifferences(before, modelSnapshot(*app)), std::vector<std::string>{});
        std::vector<std::string> lines = output.lines();
        // An ASSERT rather than an EXPECT, because the lines below index lines[0] and lines[1],
        // which would be out of bounds with fewer lines.
        ASSERT_EQ(lines.size(), 2u) << output.text();
        EXPECT_EQ(lines[0], kLoadingLine);
        // rfind with position 0 can match only at the start, so this is a prefix test: the fault
        // line must begin with the file's path.
        EXPECT_EQ(lines[1].rfind(kPath, 0), 0u) << lines[1];
        EXPECT_NE(lines[1].find(c.fault), std::string::npos) << lines[1];
    }
}

// Each case changes a valid document and checks the one or two fields it affects. These loads must
// return true and print nothing beyond the loading line, so a converted value is not reported as a
// fault.
TEST(PresetLoad, ValuesConvertAsTheFormatAllows) {
    struct Case {
        const char* name;
        std::function<void(ofJson&)> edit;
        std::function<void(const GuiApp&)> check;
    };
    // The fractions are picked to tell truncation from other conversions: 2.7 gives 2 and 1.9
    // gives 1 where rounding would give 3 and 2, and -2.7 gives -2 where rounding down would give
    // -3. Expected floats such as 7.5 and 0.75 have exact binary forms, so EXPECT_EQ needs no
    // tolerance.
    const std::vector<Case> cases = {
        {"integer field written as 2.7 loads as 2", [](ofJson& d) { d["BLOCK_1"]["ch2MixAndKeyDiscrete"][1] = 2.7; },
         [](const GuiApp& a) { EXPECT_EQ(a.ch2MixType, 2); }},
        {"negative fraction cut toward zero", [](ofJson& d) { d["BLOCK_1"]["b1_extraWhatever"][0] = -2.7; },
         [](const GuiApp& a) { EXPECT_EQ(a.fb1DelayTime, -2); }},
        {"integer field written as true loads as 1", [](ofJson& d) { d["BLOCK_3"]["matrixMixDiscrete"][1] = true; },
         [](const GuiApp& a) { EXPECT_EQ(a.matrixMixOverflow, 1); }},
        {"float entry written as true loads as 1.0", [](ofJson& d) { d["BLOCK_2"]["fb2Filters"][8] = true; },
         [](const GuiApp& a) { EXPECT_EQ(a.fb2Filters.values[8], 1.0f); }},
        {"float entry written as an integer", [](ofJson& d) { d["MACROS"]["macroData"][9] = -3; },
         [](const GuiApp& a) { EXPECT_EQ(a.macros[9].value, -3.0f); }},
        {"selection written as a fraction", [](ofJson& d) { d["MACRO4"]["BLOCK_2"]["selectMacro4Fb2DelayTime"] = 1.9; },
         [](const GuiApp& a) { EXPECT_EQ(a.macros[4].selections[kFb2DelayTimeSlot], 1); }},
        {"values out of their controls' ranges are stored as they are",
         [](ofJson& d) {
             // Loading does no clamping. Only a value that does not fit the field's type is a
             // fault, as the float and int range cases of the test above show.
             d["BLOCK_1"]["ch1Adjust"][0] = 7.5;
             d["BLOCK_1"]["b1_extraWhatever"][0] = 500;
         },
         [](const GuiApp& a) {
             EXPECT_EQ(a.ch1Adjust.values[0], 7.5f);
             EXPECT_EQ(a.fb1DelayTime, 500);
         }},
        {"unknown keys and longer arrays are ignored",
         [](ofJson& d) {
             d["extra"] = "x";
             // The string lands at index 16, after the sixteen entries a group needs. Were it
             // read, the load would fail as "not a number"; the value set at index 15 proves the
             // last needed entry still is read.
             d["BLOCK_1"]["ch1Adjust"].push_back("not read");
             d["BLOCK_1"]["ch1Adjust"][15] = 0.75;
         },
         [](const GuiApp& a) { EXPECT_EQ(a.ch1Adjust.values[15], 0.75f); }},
        {"NAME and slot are not read",
         [](ofJson& d) {
             // A missing NAME and a slot of the wrong type must not count as faults. The 0.0
             // expected below is the default document's value, which shows that the load really
             // replaced the random model.
             d.erase("NAME");
             d["slot"] = "three";
         },
         [](const GuiApp& a) { EXPECT_EQ(a.ch1Adjust.values[0], 0.0f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDataFolder data;
        ofJson document = storetest::defaultPresetDocument("x", 3);
        c.edit(document);
        data.write(kPath, document.dump());
        auto app = appWithSlot3();
        StdoutCapture output;
        EXPECT_TRUE(app->loadPreset(0, 3));
        EXPECT_EQ(output.lines(), std::vector<std::string>{kLoadingLine});
        c.check(*app);
    }
}

// Saves one app's content, loads it into another with different content, and sorts every snapshot
// line into one of three groups: stored values must equal the source's, the two delay time macros
// must be 0, and the rest must be as before the load.
TEST(PresetLoad, SuccessfulLoadWritesOnlyWhatPresetsStore) {
    TempDataFolder data;
    auto source = makeApp();
    // Seed 7 here against 42 in appWithSlot3 gives the two models different content, so a stored
    // value that was not loaded is noticed.
    storetest::randomisePresetContent(*source, 7);
    source->presetDirectoryNames = {"a", "dummy name", "dummy name"};
    {
        StdoutCapture quiet;
        source->savePreset(0, 3, "x");
    }
    auto app = appWithSlot3();
    // State that a preset does not store, set to values chosen to stand out, so that a load that
    // resets or overwrites it differs from the snapshot taken below. Setting it after that
    // snapshot would make the comparison fail.
    app->ch1Adjust.midiGui = true;
    app->fb1Geo1.caught[4] = true;
    app->macros[2].caught = true;
    app->macros[2].targetLabel = "label";
    app->macrosOn = true;
    app->outputSelect = 1;
    app->currentPresetDirectoryIndex = 2;
    app->currentPresetIndex = 99;
    std::vector<std::string> before = modelSnapshot(*app);

    StdoutCapture output;
    app->loadPreset(0, 3);
    app->loadPreset(0, 3);  // a second load gives the same state
    EXPECT_EQ(output.lines(), (std::vector<std::string>{kLoadingLine, kLoadingLine}));

    // Every difference is a stored value, and the stored values are the source's.
    std::vector<std::string> expected = modelSnapshot(*source), after = modelSnapshot(*app);
    // Lines are compared by index across three snapshots, which relies on modelSnapshot giving the
    // same lines in the same order for any app.
    for (std::size_t i = 0; i < after.size(); ++i) {
        const std::string& line = after[i];
        // For the macros only the value and the selections count as stored. Other macro lines,
        // such as the caught flag and the label set above, fall through to the comparison with the
        // earlier state.
        bool stored = line.find(".values[") != std::string::npos || line.find(".selections[") != std::string::npos ||
                      (line.rfind("macros[", 0) == 0 && line.find(".value=") != std::string::npos);
        // The "=" after the name forces a whole-name match. Without it a field called fb1DelayTime
        // would also claim the fb1DelayTimeMacro line.
        for (const DiscreteArray& array : discreteArrays())
            for (const DiscreteField& field : array.fields)
                if (line.rfind(std::string(field.name) + "=", 0) == 0) stored = true;
        // Tested first because these two follow neither rule: they start at 0.5 and 0.25, are not
        // taken from the source, and end at 0.
        if (line.rfind("fb1DelayTimeMacro=", 0) == 0 || line.rfind("fb2DelayTimeMacro=", 0) == 0) {
            EXPECT_EQ(line.substr(line.find('=')), "=0") << line;
        } else if (stored) {
            EXPECT_EQ(line, expected[i]);
        } else {
            EXPECT_EQ(line, before[i]);
        }
    }
}

// With no presets folder, indexing fills the tables with the placeholders "dummy name" and "no
// preset found". Loading such a slot builds a path from them as from real names and ends in the
// missing-file line, with the model unchanged.
TEST(PresetLoad, EmptySlotReportsTheMissingFile) {
    TempDataFolder data;
    auto app = makeApp();
    {
        StdoutCapture quiet;
        app->indexPresetDirectories();
        app->indexPresets();
    }
    std::vector<std::string> before = modelSnapshot(*app);
    StdoutCapture output;
    app->loadPreset(0, 5);
    EXPECT_EQ(output.lines(),
              (std::vector<std::string>{
                  "loading from presets/dummy name/slot_5_no preset found.json, directory no: 0, slot no : 5",
                  "presets/dummy name/slot_5_no preset found.jsondoesn't seem to exist"}));
    EXPECT_EQ(snapshotDifferences(before, modelSnapshot(*app)), std::vector<std::string>{});
}

TEST(PresetLoad, AddressOutsideTheTablesReadsNothing) {
    // The tables have 3 directories and 128 slots, so valid indices are 0 to 2 and 0 to 127; the
    // first four pairs are one step outside. The last pair holds the largest and smallest int, for
    // range checks that do arithmetic. The smallest is written as -2147483647 - 1 because
    // 2147483648 alone is not an int literal.
    const std::pair<int, int> addresses[] = {{-1, 0}, {3, 0}, {0, -1}, {0, 128}, {2147483647, -2147483647 - 1}};
    for (const auto& [directory, slot] : addresses) {
        SCOPED_TRACE(std::to_string(directory) + "," + std::to_string(slot));
        TempDataFolder data;
        auto app = appWithSlot3();
        std::vector<std::string> before = modelSnapshot(*app);
        StdoutCapture output;
        EXPECT_FALSE(app->loadPreset(directory, slot));
        EXPECT_TRUE(app->loadPresetJson(directory, slot).is_null());
        // One line in total for both calls above, and it must give the refused address.
        ASSERT_EQ(output.lines().size(), 1u) << output.text();
        EXPECT_NE(
            output.text().find("directory no: " + std::to_string(directory) + ", slot no : " + std::to_string(slot)),
            std::string::npos);
        EXPECT_EQ(snapshotDifferences(before, modelSnapshot(*app)), std::vector<std::string>{});
    }
}

// loadPresetJson only parses: a document that loadPreset would reject for its missing blocks comes
// back unchanged and without output. Null stands for a file that could not be read, here slot 4,
// whose name appWithSlot3 never sets.
TEST(PresetLoad, PresetJsonIsTheDocumentAsParsed) {
    TempDataFolder data;
    auto app = appWithSlot3();
    data.write(kPath, "{\"only\":[1,2]}");
    StdoutCapture output;
    EXPECT_EQ(app->loadPresetJson(0, 3), ofJson::parse("{\"only\":[1,2]}"));
    EXPECT_EQ(output.text(), "");
    EXPECT_TRUE(app->loadPresetJson(0, 4).is_null());
    EXPECT_EQ(output.lines(), std::vector<std::string>{"presets/a/slot_4_.jsondoesn't seem to exist"});
}

TEST(PresetLoad, NameWithASlashNeverLeavesTheDirectory) {
    TempDataFolder data;
    // A valid preset reachable only through a name that holds a path separator.
    data.write("presets/a/slot_3_sub/x.json", storetest::defaultPresetDocument("x", 3).dump());
    auto app = appWithSlot3();
    // Joined into the usual pattern, this name gives exactly the path of the file written above.
    // The load would therefore succeed if the name were not checked before the path is used.
    app->presetNames[0][3] = "sub/x";
    std::vector<std::string> before = modelSnapshot(*app);
    StdoutCapture output;
    EXPECT_TRUE(app->loadPresetJson(0, 3).is_null());
    app->loadPreset(0, 3);
    EXPECT_EQ(snapshotDifferences(before, modelSnapshot(*app)), std::vector<std::string>{});
    // Two lines over both calls, with the slash named in the second; the ASSERT protects the index
    // used next.
    ASSERT_EQ(output.lines().size(), 2u) << output.text();
    EXPECT_NE(output.lines()[1].find("slash"), std::string::npos);
}
