// Start-up settings files: the list of files, the start-up default (only a boolean true marks one),
// loading applied whole or not at all, saving with and without "set as default", and the longest
// name a save takes.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "ModelSnapshot.h"
#include "TempDataFolder.h"
#include "platform/ofLog.h"
#include "store_test_helpers.h"

using storetest::makeApp;

namespace {
// The list stands in byte order because iterating an ofJson object gives its keys sorted, and the
// save test compares that sequence with this one directly. A space sorts before a capital letter,
// so "gui y position" comes before "guiScale". A new setting must go in at its sorted place, and
// into settingsDocument as well.
const std::vector<std::string> kKeys = {"app height",
                                        "app width",
                                        "app x position",
                                        "app y position",
                                        "currentPresetDirectoryIndex",
                                        "currentPresetIndex",
                                        "gui height",
                                        "gui width",
                                        "gui x position",
                                        "gui y position",
                                        "guiScale",
                                        "input1 custom x res",
                                        "input1 custom y res",
                                        "input1 device id",
                                        "input1 res select",
                                        "input2 custom x res",
                                        "input2 custom y res",
                                        "input2 device id",
                                        "input2 res select",
                                        "load on default",
                                        "preset queue",
                                        "processing x res",
                                        "processing y res",
                                        "selectedMidiDeviceName"};

// A settings document as the system writes it, with distinct values everywhere.
ofJson settingsDocument(const ofJson& loadOnDefault) {
    // expectSettingsOfDocument repeats these values as literals, so the two must change together.
    // The mark is passed as ofJson rather than bool so that a test can put any JSON type under
    // "load on default".
    ofJson document = {{"app height", 700},
                       {"app width", 1200},
                       {"app x position", -30},
                       {"app y position", 20},
                       {"currentPresetDirectoryIndex", 1},
                       {"currentPresetIndex", 5},
                       {"gui height", 900},
                       {"gui width", 1000},
                       {"gui x position", 1300},
                       {"gui y position", 15},
                       {"guiScale", 2},
                       {"input1 custom x res", 1024},
                       {"input1 custom y res", 576},
                       {"input1 device id", 3},
                       {"input1 res select", 7},
                       {"input2 custom x res", 320},
                       {"input2 custom y res", 200},
                       {"input2 device id", 1},
                       {"input2 res select", 4},
                       {"load on default", loadOnDefault},
                       {"processing x res", 960},
                       {"processing y res", 540},
                       {"selectedMidiDeviceName", "pad:port 1"}};
    ofJson queue = ofJson::array();
    // The eight places run over all three directories and end at the top slot: place 0 is (0,
    // 120), place 5 is (2, 125) and place 7 is (1, 127).
    for (int i = 0; i < 8; ++i) queue.push_back({{"first", i % 3}, {"second", 120 + i}});
    document["preset queue"] = queue;
    return document;
}

// The name goes in without folder or extension, the same form saveInitFile and loadInitFile take.
// The text is the compact dump, which is also the form a save writes.
void writeSettings(const TempDataFolder& data, const std::string& name, const ofJson& document) {
    data.write("initFiles/" + name + ".json", document.dump());
}

// An app with the start-up settings list built from the data folder as it stands.
std::unique_ptr<GuiApp> indexedApp() {
    // The indexing reads the disk at this moment, so a test must write its files before calling
    // this; a file written later has no row until indexInitFiles runs again. The capture swallows
    // the lines of the three indexing calls and ends on return, so a capture the caller opens
    // afterwards holds only what the tested call prints.
    auto app = makeApp();
    StdoutCapture quiet;
    app->indexPresetDirectories();
    app->indexPresets();
    app->indexInitFiles();
    return app;
}

// Clears the requests a load raises. A flag still up from before would make a later check that the
// load raised it pass for nothing. The two input requests are numbers and are compared with 1, the
// other three are booleans.
void lowerRequests(GuiApp& app) {
    app.changeInput1 = app.changeInput2 = 0;
    app.changeProcessingResolution = app.changeGuiWindow = app.changeAppWindow = false;
}

// Checks each member a load fills against literals rather than against the document, so a key read
// into the wrong member shows up. The "load on default" mark is not among them, as loadInitFile
// leaves the current default alone.
void expectSettingsOfDocument(const GuiApp& app) {
    EXPECT_EQ(app.appHeight, 700);
    EXPECT_EQ(app.appWidth, 1200);
    EXPECT_EQ(app.appXPosition, -30);
    EXPECT_EQ(app.appYPosition, 20);
    EXPECT_EQ(app.currentPresetDirectoryIndex, 1);
    EXPECT_EQ(app.currentPresetIndex, 5);
    EXPECT_EQ(app.guiHeight, 900);
    EXPECT_EQ(app.guiWidth, 1000);
    EXPECT_EQ(app.guiXPosition, 1300);
    EXPECT_EQ(app.guiYPosition, 15);
    EXPECT_EQ(app.guiScale, 2);
    EXPECT_EQ(app.input1CustomXRes, 1024);
    EXPECT_EQ(app.input1CustomYRes, 576);
    EXPECT_EQ(app.input1DeviceId, 3);
    EXPECT_EQ(app.input1ResSelect, 7);
    EXPECT_EQ(app.input2CustomXRes, 320);
    EXPECT_EQ(app.input2CustomYRes, 200);
    EXPECT_EQ(app.input2DeviceId, 1);
    EXPECT_EQ(app.input2ResSelect, 4);
    EXPECT_EQ(app.processingXRes, 960);
    EXPECT_EQ(app.processingYRes, 540);
    EXPECT_EQ(app.selectedMidiDeviceName, "pad:port 1");
    // In each queue pair the first number is the directory and the second the slot, so place 4
    // must be (1, 124).
    for (int i = 0; i < 8; ++i) EXPECT_EQ(app.presetQueue[i], std::make_pair(i % 3, 120 + i)) << i;
}
}  // namespace

// Indexes twice with the same app: first with no settings files, where the eight rows hold the
// placeholder and nothing is printed, then with files, where the rows must be replaced and the
// unused ones keep the placeholder.
TEST(InitFileList, RowsInListingOrderWithTheirLines) {
    TempDataFolder data;
    auto app = makeApp();
    {
        // The inner block ends this capture before the second one starts, so each indexing is
        // judged on its own output.
        StdoutCapture output;
        app->indexInitFiles();
        EXPECT_EQ(output.text(), "");
    }
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(app->initFileNames[i], "blah blah");
        // The item has to follow its row. Giving a string a new name may move its buffer, so the
        // match with c_str() is checked after both indexings.
        EXPECT_EQ(app->initFileNameItems[i], app->initFileNames[i].c_str());
    }

    // The files are written out of order and with two that must not be listed: one in a subfolder
    // and one with another extension. The rows come in natural order, so 9 stands before 10, and
    // only the final .json is cut, which leaves "my.set" whole.
    for (const char* file : {"initFiles/b.json", "initFiles/10.json", "initFiles/9.json", "initFiles/my.set.json",
                             "initFiles/backup/old.json", "initFiles/notes.txt"})
        data.write(file, "{}");
    StdoutCapture output;
    app->indexInitFiles();
    const std::vector<std::string> rows = {"9",         "10",        "b",         "my.set",
                                           "blah blah", "blah blah", "blah blah", "blah blah"};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(app->initFileNames[i], rows[i]);
        EXPECT_EQ(app->initFileNameItems[i], app->initFileNames[i].c_str());
    }
    std::vector<std::string> expected;
    // Each listed file prints four lines, in row order. The third one names the file without its
    // last 5 characters, the length of ".json": the 11 characters of "my.set.json" become the 6 of
    // "my.set".
    for (const char* file : {"9.json", "10.json", "b.json", "my.set.json"}) {
        std::string name = file;
        expected.push_back("[notice ] initFiles/" + name + ": ");
        expected.push_back("successfully loaded init " + name + " into buffer");
        expected.push_back("successfully removed directory name and .json from " + name.substr(0, name.size() - 5));
        expected.push_back("successfully converted initFiles/" + name + " into c_string");
    }
    EXPECT_EQ(output.lines(), expected);
}

TEST(InitFileList, OnlyEightFilesAreListed) {
    TempDataFolder data;
    // Ten valid files, f0 to f9, of which only f8 carries the mark. It is the first one past the
    // eight rows, so the test also shows that the default is looked for in the rows and not in the
    // folder.
    for (int i = 0; i < 10; ++i) writeSettings(data, "f" + std::to_string(i), settingsDocument(i == 8));
    auto app = makeApp();
    StdoutCapture output;
    app->indexInitFiles();
    for (int i = 0; i < 8; ++i) EXPECT_EQ(app->initFileNames[i], "f" + std::to_string(i));
    std::vector<std::string> lines = output.lines();
    // Eight listed files give 4 lines each and the two left over give 3 each, 38 in all. The last
    // six therefore belong to f8 and f9.
    ASSERT_EQ(lines.size(), 8u * 4 + 2 * 3);
    EXPECT_EQ(std::vector<std::string>(lines.end() - 6, lines.end()),
              (std::vector<std::string>{
                  "[notice ] initFiles/f8.json: ", "CAN ONLY HAVE 8 init settings!", "f8.json was not loaded",
                  "[notice ] initFiles/f9.json: ", "CAN ONLY HAVE 8 init settings!", "f9.json was not loaded"}));

    // The ninth file is the only one marked, and it can be neither found as default nor applied.
    app->loadDefaultInitFile();
    EXPECT_EQ(app->currentDefaultInit, "");
    // 640 is the width of an app that has loaded nothing; the document in f8 would have made it
    // 1200.
    EXPECT_EQ(app->appWidth, 640);
}

// Each mark is written into an otherwise valid file, and the expected answer is checked in three
// places: the name of the current default, the applied width (1200, or 640 when untouched) and the
// line that announces the default.
TEST(InitFileDefault, OnlyABooleanTrueMarksTheDefault) {
    struct Case {
        const char* name;
        ofJson mark;
        bool marks;
    };
    // In each row the second value is the JSON mark and the third whether it counts. The near
    // misses matter most: integer 1 and the text "true" must not be converted to a boolean, and
    // integer 0 is what unmarking writes into a file.
    const std::vector<Case> cases = {
        {"true", true, true},    {"false", false, false}, {"integer 0", 0, false},
        {"integer 1", 1, false}, {"text", "true", false}, {"null", nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDataFolder data;
        writeSettings(data, "a", settingsDocument(c.mark));
        auto app = indexedApp();
        StdoutCapture output;
        app->loadDefaultInitFile();
        EXPECT_EQ(app->currentDefaultInit, c.marks ? "a" : "");
        EXPECT_EQ(app->appWidth, c.marks ? 1200 : 640);
        EXPECT_EQ(output.text().find("a is default") != std::string::npos, c.marks);
    }
    // A missing key marks nothing either.
    TempDataFolder data;
    // Starts from a marked document and removes just the key, so its absence is the sole reason
    // the file does not count.
    ofJson unmarked = settingsDocument(true);
    unmarked.erase("load on default");
    writeSettings(data, "a", unmarked);
    auto app = indexedApp();
    StdoutCapture output;
    app->loadDefaultInitFile();
    EXPECT_EQ(app->currentDefaultInit, "");
}

TEST(InitFileDefault, TheFirstListedDefaultIsAppliedThenItsPresetLoaded) {
    TempDataFolder data;
    // Both files are valid JSON but no objects. Their leading digits put them before the letters,
    // so the search has to report and pass over them before it reaches a real settings file.
    data.write("initFiles/0 list.json", "[\"not an object\"]");
    data.write("initFiles/1 null.json", "null");
    writeSettings(data, "a", settingsDocument(false));
    ofJson second = settingsDocument(true);
    // A width of its own tells b from c, which is marked too and holds 1200. Seeing 1111 later
    // proves that the search stopped at the first marked row.
    second["app width"] = 1111;
    writeSettings(data, "b", second);
    writeSettings(data, "c", settingsDocument(true));
    ofDirectory("presets/x").create();
    ofDirectory("presets/y").create();
    auto app = indexedApp();
    // The document names directory 1, slot 5, which is the folder y here. Naming that slot after
    // indexing gives the preset load a recognisable path, slot_5_p.json, without any such file on
    // disk.
    app->presetNames[1][5] = "p";
    lowerRequests(*app);

    StdoutCapture output;
    app->loadDefaultInitFile();
    EXPECT_EQ(app->currentDefaultInit, "b");
    EXPECT_EQ(app->appWidth, 1111);
    EXPECT_EQ(app->changeInput1, 1);
    EXPECT_TRUE(app->changeGuiWindow);
    // The order of the lines is part of the check. The preset path is built from the directory and
    // slot in b, so b must be applied before the preset is loaded. There is no line about c, since
    // the search has ended by then.
    EXPECT_EQ(output.lines(), (std::vector<std::string>{
                                  "initFiles/0 list.json is not a start-up settings object and was skipped",
                                  "initFiles/1 null.json is not a start-up settings object and was skipped",
                                  "b is default",
                                  "loading from presets/y/slot_5_p.json, directory no: 1, slot no : 5",
                                  "presets/y/slot_5_p.jsondoesn't seem to exist",
                              }));
}

TEST(InitFileDefault, WithoutFilesEveryPlaceholderIsReportedThenPresetZeroLoaded) {
    TempDataFolder data;
    auto app = indexedApp();
    StdoutCapture output;
    app->loadDefaultInitFile();
    // The placeholder rows are tried like real names, so each of the eight reports one missing
    // file. No default is found, yet the preset load still runs, with the untouched address of
    // directory 0, slot 0 and the placeholder names found there.
    std::vector<std::string> expected(8, "initFiles/blah blah.jsondoesn't seem to exist");
    expected.push_back("loading from presets/dummy name/slot_0_no preset found.json, directory no: 0, slot no : 0");
    expected.push_back("presets/dummy name/slot_0_no preset found.jsondoesn't seem to exist");
    EXPECT_EQ(output.lines(), expected);
    EXPECT_EQ(app->currentDefaultInit, "");
}

TEST(InitFileDefault, ADefaultThatCannotBeAppliedStillNamesTheDefault) {
    TempDataFolder data;
    ofJson broken = settingsDocument(true);
    // The file keeps its valid mark but can no longer be applied, which separates finding the
    // default from loading it.
    broken.erase("guiScale");
    writeSettings(data, "a", broken);
    auto app = indexedApp();
    lowerRequests(*app);
    std::vector<std::string> before = modelSnapshot(*app);
    StdoutCapture output;
    app->loadDefaultInitFile();
    EXPECT_EQ(app->currentDefaultInit, "a");
    std::vector<std::string> after = modelSnapshot(*app);
    // The name of the default is the one difference allowed in the whole model. It is set even
    // though the load is refused, and no value of the faulty file may leak in, not even those
    // whose keys are fine.
    EXPECT_EQ(snapshotDifferences(before, after),
              std::vector<std::string>{"currentDefaultInit= -> currentDefaultInit=a"});
    EXPECT_NE(output.text().find("initFiles/a.json was not loaded: \"guiScale\" is missing"), std::string::npos);
    // The preset load follows all the same, and its address is still 0, 0 instead of the file's 1,
    // 5: further proof that nothing was applied.
    EXPECT_NE(output.text().find("directory no: 0, slot no : 0"), std::string::npos);
}

// A hand-edited file may hold preset addresses outside 0..2, 0..127: they are taken as they stand,
// and the preset load at start refuses the current one in its own line.
TEST(InitFileDefault, PresetAddressesOutsideTheTablesAreTakenAndTheLoadRefusesThem) {
    TempDataFolder data;
    ofJson document = settingsDocument(true);
    document["currentPresetDirectoryIndex"] = 0;
    document["currentPresetIndex"] = 200;
    // One place lies above both ranges and the other below both, so a clamp or a check at either
    // end would show in the values compared further down.
    document["preset queue"][4] = {{"first", 7}, {"second", 300}};
    document["preset queue"][5] = {{"first", -1}, {"second", -2}};
    writeSettings(data, "hand", document);
    auto app = indexedApp();
    lowerRequests(*app);
    StdoutCapture output;
    app->loadDefaultInitFile();
    // Exactly two lines: the refusal takes the place of the usual "loading from" line, so no path
    // is built from slot 200.
    EXPECT_EQ(output.lines(), (std::vector<std::string>{
                                  "hand is default",
                                  "there is no preset at directory no: 0, slot no : 200; nothing was loaded",
                              }));
    EXPECT_EQ(app->currentPresetDirectoryIndex, 0);
    EXPECT_EQ(app->currentPresetIndex, 200);
    EXPECT_EQ(app->presetQueue[4], std::make_pair(7, 300));
    EXPECT_EQ(app->presetQueue[5], std::make_pair(-1, -2));
    EXPECT_EQ(app->changeInput1, 1) << "the file was applied";
    // The queue's recall of such a place is refused the same way.
    StdoutCapture recall;
    EXPECT_FALSE(app->loadPreset(app->presetQueue[4].first, app->presetQueue[4].second));
    EXPECT_EQ(recall.lines(),
              std::vector<std::string>{"there is no preset at directory no: 7, slot no : 300; nothing was loaded"});
    // Saved again, the addresses stand in the file as they were read.
    StdoutCapture quiet;
    // The save must not correct or reject the addresses either, or loading and saving a
    // hand-edited file would change it.
    ASSERT_TRUE(app->saveInitFile("again", false));
    ofJson saved = ofJson::parse(data.read("initFiles/again.json"));
    EXPECT_EQ(saved["currentPresetIndex"], 200);
    EXPECT_EQ(saved["preset queue"][4], (ofJson{{"first", 7}, {"second", 300}}));
}

TEST(InitFileLoad, FaultyFilesChangeNothing) {
    using Edit = std::function<void(ofJson&)>;
    // A case gives either an edit or raw text. The edit is applied to a complete, valid document,
    // so each such case has a single fault; raw text is written as it is, for documents that are
    // no object or do not parse. The fault is a part of the first line printed.
    struct Case {
        const char* name;
        Edit edit;
        const char* raw;
        const char* fault;
    };
    // Numbers are cut toward zero before the range is checked, so a width of 0.5 becomes 0 and is
    // refused as below 1. 3e9 is past the largest 32-bit int, 2147483647, and 18446744073709551615
    // is the largest unsigned 64-bit value; both must be refused rather than wrapped round.
    const std::vector<Case> cases = {
        {"missing scale", [](ofJson& d) { d.erase("guiScale"); }, nullptr, "\"guiScale\" is missing"},
        {"string for an integer", [](ofJson& d) { d["app width"] = "1200"; }, nullptr, "\"app width\" is not a number"},
        {"null for an integer", [](ofJson& d) { d["gui x position"] = nullptr; }, nullptr, "is not a number"},
        {"number for the device name", [](ofJson& d) { d["selectedMidiDeviceName"] = 3; }, nullptr,
         "\"selectedMidiDeviceName\" is not a string"},
        {"missing device name", [](ofJson& d) { d.erase("selectedMidiDeviceName"); }, nullptr, "is missing"},
        {"queue of 7", [](ofJson& d) { d["preset queue"].erase(7); }, nullptr, "\"preset queue\" is not an array of 8"},
        {"queue not an array", [](ofJson& d) { d["preset queue"] = ofJson::object(); }, nullptr, "not an array"},
        {"queue place without second", [](ofJson& d) { d["preset queue"][2].erase("second"); }, nullptr,
         "\"preset queue\"[2] lacks"},
        {"queue place not an object", [](ofJson& d) { d["preset queue"][0] = 1; }, nullptr, "[0] is not an object"},
        {"queue slot text", [](ofJson& d) { d["preset queue"][1]["second"] = "1"; }, nullptr, "is not a number"},
        {"resolution choice 8", [](ofJson& d) { d["input2 res select"] = 8; }, nullptr, "outside 0 .. 7"},
        {"resolution choice -1", [](ofJson& d) { d["input1 res select"] = -1; }, nullptr, "outside 0 .. 7"},
        {"zero processing width", [](ofJson& d) { d["processing x res"] = 0; }, nullptr, "must be at least 1"},
        {"negative window height", [](ofJson& d) { d["gui height"] = -5; }, nullptr, "must be at least 1"},
        {"zero output width", [](ofJson& d) { d["app width"] = 0.5; }, nullptr, "must be at least 1"},
        // Without a GL context to ask for its largest texture, a side is bounded by what X11 windows take.
        {"control window too wide", [](ofJson& d) { d["gui width"] = 100000; }, nullptr,
         "\"gui width\" is 100000, outside 1 .. 32767"},
        {"too large for an int", [](ofJson& d) { d["app x position"] = 3e9; }, nullptr, "too large for an integer"},
        {"huge unsigned", [](ofJson& d) { d["input1 device id"] = 18446744073709551615ULL; }, nullptr,
         "too large for an integer"},
        {"document is an array", nullptr, "[]", "not a JSON object"},
        {"document is null", nullptr, "null", "not a JSON object"},
        {"not valid JSON", nullptr, "{\"app width\":", "could not be read as JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDataFolder data;
        // The raw cases have to be told apart here, since two of the members are then empty and
        // calling an empty std::function throws.
        if (c.raw) {
            data.write("initFiles/x.json", c.raw);
        } else {
            ofJson document = settingsDocument(true);
            c.edit(document);
            writeSettings(data, "x", document);
        }
        auto app = indexedApp();
        lowerRequests(*app);
        // Taken after the requests are lowered and before the load, so the comparison below starts
        // from a settled model.
        std::vector<std::string> before = modelSnapshot(*app);
        StdoutCapture output;
        app->loadInitFile("x");
        // A file is applied whole or not at all: even a fault in a value read late must leave the
        // values before it unapplied. A new setting has to be checked before the first member is
        // written.
        EXPECT_EQ(snapshotDifferences(before, modelSnapshot(*app)), std::vector<std::string>{});
        std::vector<std::string> lines = output.lines();
        // Text that does not parse gives two lines, one from the reading and one from the load.
        // The other faults put file, refusal and reason into one line, so lines[0] and
        // lines.back() are then the same line.
        ASSERT_EQ(lines.size(), c.raw && std::string(c.fault) == "could not be read as JSON" ? 2u : 1u)
            << output.text();
        EXPECT_EQ(lines[0].rfind("initFiles/x.json", 0), 0u) << lines[0];
        EXPECT_NE(lines[0].find(c.fault), std::string::npos) << lines[0];
        EXPECT_EQ(lines.back().rfind("initFiles/x.json was not loaded", 0), 0u) << lines.back();
    }

    TempDataFolder data;
    auto app = indexedApp();
    StdoutCapture output;
    // A missing file ends like an unreadable one: the reason on the first line, the refusal on the
    // second.
    app->loadInitFile("absent");
    EXPECT_EQ(output.lines(), (std::vector<std::string>{"initFiles/absent.jsondoesn't seem to exist",
                                                        "initFiles/absent.json was not loaded"}));
}

TEST(InitFileLoad, AppliesEveryValueAndRaisesTheRequests) {
    TempDataFolder data;
    ofJson document = settingsDocument(true);
    // The queue needs at least eight places: a ninth is passed over even if it is no object, while
    // a queue of seven is refused. The two values changed below convert to 15 and 1, exactly what
    // the plain document holds, so expectSettingsOfDocument still fits.
    document["preset queue"].push_back("a ninth place is ignored");
    document["gui y position"] = 15.9;    // cut toward zero
    document["input2 device id"] = true;  // a boolean counts as 1
    writeSettings(data, "x", document);
    auto app = indexedApp();
    lowerRequests(*app);
    // The file is marked as default, so a load that took over the mark would replace this name.
    app->currentDefaultInit = "other";
    StdoutCapture output;
    app->loadInitFile("x");
    EXPECT_EQ(output.text(), "");
    expectSettingsOfDocument(*app);
    EXPECT_EQ(app->changeInput1, 1);
    EXPECT_EQ(app->changeInput2, 1);
    EXPECT_TRUE(app->changeProcessingResolution);
    EXPECT_TRUE(app->changeGuiWindow);
    EXPECT_TRUE(app->changeAppWindow);
    EXPECT_EQ(app->currentDefaultInit, "other");  // loading does not make a file the default
}

TEST(InitFileSave, DefaultModelIsSavedAsTheFixture) {
    TempDataFolder data;
    auto app = makeApp();
    StdoutCapture output;
    app->saveInitFile("default", false);
    // Compared byte for byte with the fixture, so a changed default, a new key or another number
    // format fails here. The app has indexed nothing, which shows that a plain save does not
    // depend on the lists.
    EXPECT_EQ(data.read("initFiles/default.json"), storetest::fixture("default_init_settings.json"));
}

TEST(InitFileSave, SavedFileLoadsBackIntoEveryMember) {
    TempDataFolder data;
    writeSettings(data, "source", settingsDocument(false));
    auto app = indexedApp();
    {
        StdoutCapture quiet;
        app->loadInitFile("source");
    }
    StdoutCapture output;
    // The dot in the name checks that the extension is added after it and, in the second app, that
    // listing cuts only the last .json.
    app->saveInitFile("my.set", false);
    EXPECT_EQ(output.text(), "");
    std::string text = data.read("initFiles/my.set.json");
    ofJson saved = ofJson::parse(text);
    EXPECT_EQ(text, saved.dump());  // compact, keys sorted
    std::vector<std::string> keys;
    for (const auto& item : saved.items()) keys.push_back(item.key());
    EXPECT_EQ(keys, kKeys);
    // The saved file must equal the document it was loaded from, which covers loading and saving
    // of every key in one comparison. The mark is checked for its type as well, because a save
    // writes a boolean while unmarking another file writes the integer 0.
    EXPECT_EQ(saved, settingsDocument(false));
    EXPECT_TRUE(saved["load on default"].is_boolean());

    // A second app indexes the folder afresh, so the values can only have come from the file and
    // not from the first app's memory.
    auto loaded = indexedApp();
    EXPECT_EQ(loaded->initFileNames[0], "my.set");
    StdoutCapture more;
    loaded->loadInitFile(loaded->initFileNames[0]);
    expectSettingsOfDocument(*loaded);
}

TEST(InitFileSave, SetAsDefaultUnmarksOnlyTheRowsBeforeItsOwn) {
    TempDataFolder data;
    // All the files start marked and are listed as a, b, c, d. The walk that unmarks stops at the
    // row being saved: a loses its mark, while c keeps its text byte for byte. Since
    // loadDefaultInitFile takes the first marked row, b is still the one found at the next start.
    for (const char* name : {"a", "b", "c"}) writeSettings(data, name, settingsDocument(true));
    data.write("initFiles/d.json", "{\"load on default\":true,\"x\":[1]}");
    std::string cText = data.read("initFiles/c.json");
    auto app = indexedApp();
    StdoutCapture output;
    app->saveInitFile("b", true);
    EXPECT_EQ(output.text(), "");
    EXPECT_EQ(app->currentDefaultInit, "b");
    ofJson a = ofJson::parse(data.read("initFiles/a.json"));
    // Unmarking writes the integer 0, not false. Both count as unmarked, but the type is fixed by
    // this check.
    EXPECT_TRUE(a["load on default"].is_number_integer());
    EXPECT_EQ(a["load on default"], 0);
    EXPECT_EQ(a["app width"], 1200);  // the rest of the file is kept
    ofJson b = ofJson::parse(data.read("initFiles/b.json"));
    EXPECT_EQ(b["load on default"], true);
    EXPECT_EQ(b["preset queue"].size(), 8u);
    EXPECT_EQ(data.read("initFiles/c.json"), cText);
}

TEST(InitFileSave, NewDefaultUnmarksEveryListedFile) {
    TempDataFolder data;
    // The new name z has no row yet, so the walk never meets its own row and goes through all
    // eight: six files and two placeholders.
    for (const char* name : {"a", "b"}) writeSettings(data, name, settingsDocument(true));
    data.write("initFiles/c.json", "{\"other\":1}");
    data.write("initFiles/d.json", "[1,2]");
    data.write("initFiles/e.json", "null");
    // The brackets nest 100000 deep, far past the limit of 64 levels, so the reader must stop with
    // a message instead of following them down.
    data.write("initFiles/f.json", "{\"load on default\":true,\"a\":" + std::string(100000, '[') + "]}");
    std::string dText = data.read("initFiles/d.json"), eText = data.read("initFiles/e.json");
    auto app = indexedApp();
    StdoutCapture output;
    app->saveInitFile("z", true);
    for (const char* name : {"a", "b"})
        EXPECT_EQ(ofJson::parse(data.read(std::string("initFiles/") + name + ".json"))["load on default"], 0);
    // An object without the key gains it, so unmarking sets the value whether or not a mark was
    // there. Files that are no object keep their exact text.
    EXPECT_EQ(data.read("initFiles/c.json"), "{\"load on default\":0,\"other\":1}");
    EXPECT_EQ(data.read("initFiles/d.json"), dText);
    EXPECT_EQ(data.read("initFiles/e.json"), eText);
    EXPECT_EQ(ofJson::parse(data.read("initFiles/z.json"))["load on default"], true);
    // The two unused rows are tried as files and reported as missing, and unmarking must not
    // create a file for them.
    EXPECT_FALSE(data.exists("initFiles/blah blah.json"));
    std::vector<std::string> lines = output.lines();
    // One line each for d, e and f, then one for each of the two placeholder rows. Unmarking a, b
    // and c prints nothing.
    ASSERT_EQ(lines.size(), 5u) << output.text();
    EXPECT_EQ(lines[0], "initFiles/d.json is not a start-up settings object and was left unchanged");
    EXPECT_EQ(lines[1], "initFiles/e.json is not a start-up settings object and was left unchanged");
    EXPECT_EQ(lines[2], "initFiles/f.json could not be read as JSON: it is nested deeper than 64 levels");
    EXPECT_EQ(lines[3], "initFiles/blah blah.jsondoesn't seem to exist");
    EXPECT_EQ(lines[4], "initFiles/blah blah.jsondoesn't seem to exist");
}

TEST(InitFileSave, WithoutDefaultTouchesNoOtherFile) {
    TempDataFolder data;
    writeSettings(data, "a", settingsDocument(true));
    std::string aText = data.read("initFiles/a.json");
    auto app = indexedApp();
    app->currentDefaultInit = "a";
    StdoutCapture output;
    app->saveInitFile("a", false);  // even the default itself loses its mark, but stays current
    app->saveInitFile("new", false);
    EXPECT_EQ(output.text(), "");
    // The mark in the file and the current default in memory are separate: the save rewrites the
    // first as false and leaves the second at "a".
    EXPECT_EQ(ofJson::parse(data.read("initFiles/a.json"))["load on default"], false);
    EXPECT_EQ(ofJson::parse(data.read("initFiles/new.json"))["load on default"], false);
    EXPECT_EQ(app->currentDefaultInit, "a");
    EXPECT_NE(data.read("initFiles/a.json"), aText);
}

TEST(InitFileSave, RefusedNamesWriteNothing) {
    // Both kinds of path separator, control characters, an embedded NUL and an overlong name. The
    // NUL needs the explicit length of 4; without it the string would end at "nul" and be a valid
    // name.
    for (const std::string& name : {std::string("a/b"), std::string("..\\x"), std::string("line\nbreak"),
                                    std::string("bell\a"), std::string("nul\0", 4), std::string(256, 'n')}) {
        SCOPED_TRACE(name.substr(0, 16));
        TempDataFolder data;
        writeSettings(data, "a", settingsDocument(true));
        std::string aText = data.read("initFiles/a.json");
        auto app = indexedApp();
        StdoutCapture output;
        // Saving as default makes the refusal stricter to pass: it must come before the other
        // files are unmarked, so a keeps its text and its mark.
        app->saveInitFile(name, true);
        ASSERT_EQ(output.lines().size(), 1u) << output.text();
        EXPECT_NE(output.text().find("cannot be used as a file name"), std::string::npos);
        EXPECT_EQ(data.read("initFiles/a.json"), aText);
        EXPECT_EQ(app->currentDefaultInit, "");
        StdoutCapture quiet;
        app->indexInitFiles();
        // After indexing again, a still fills row 0 and the next row is the placeholder, so no
        // file has appeared in the list under any name.
        EXPECT_EQ(app->initFileNames[1], "blah blah");
    }
}

// An empty name would write "initFiles/.json", a dot file the list never shows; and every file the
// program writes for a start-up settings name must have a name of at most 255 bytes, the longest
// being the temporary a later backup of it goes through, "<name>backup.json" and ".tmp" with a
// process id of up to 7 digits. The save and the save with a rename refuse an empty name and one a
// byte longer than that leaves, in one line, before the backup, the unmarking of the other
// defaults or the file is written: they write, copy and delete nothing. The longest name that fits
// is saved (by a rename from another file, then saved over with its own backup) without a line.
TEST(InitFileSave, AnEmptyOrTooLongNameIsRefusedBeforeAnyWriteAndTheLongestThatFitsIsSaved) {
    // 255 bytes less the 22 of "backup.json.tmp4194304".
    const std::size_t longest = 233;
    // One byte over the limit, 234, so the test fails if the bound moves by one. The case above of
    // 256 bytes would not notice that.
    const std::string tooLong(longest + 1, 'n');
    struct Case {
        std::string name;
        std::string fault;
    };
    const Case cases[] = {
        {"", "it is empty"},
        {tooLong, "it is longer than 233 bytes, the most a file name leaves for it"},
    };
    for (const Case& c : cases) {
        // Both ways of saving go through each bad name. The rename starts from the existing file
        // a, which must survive the refusal with its text and its mark, since a rename otherwise
        // backs up and removes the old file.
        for (bool renaming : {false, true}) {
            SCOPED_TRACE(std::to_string(c.name.size()) + " bytes, " + (renaming ? "renamed from a" : "saved"));
            TempDataFolder data;
            writeSettings(data, "a", settingsDocument(true));
            const std::string aText = data.read("initFiles/a.json");
            auto app = indexedApp();
            StdoutCapture output;
            const bool saved =
                renaming ? app->saveInitFileWithBackup("a", c.name, true, true) : app->saveInitFile(c.name, true);
            EXPECT_FALSE(saved);
            EXPECT_EQ(output.lines(), std::vector<std::string>{"the start-up settings name \"" + ofPrintable(c.name) +
                                                               "\" cannot be used as a file name (" + c.fault +
                                                               "); nothing was saved"});
            // The listing must hold a.json alone, which also rules out leftover temporary files
            // under names the checks below do not mention.
            EXPECT_EQ(data.filesIn("initFiles"), std::set<std::string>{"a.json"});
            EXPECT_EQ(data.read("initFiles/a.json"), aText);
            EXPECT_FALSE(data.exists("initFiles/.json"));
            EXPECT_FALSE(data.exists("initFiles/backup"));
            EXPECT_EQ(app->currentDefaultInit, "");
        }
    }

    TempDataFolder data;
    writeSettings(data, "a", settingsDocument(true));
    auto app = indexedApp();
    const std::string name(longest, 'n');
    StdoutCapture output;
    // The rename copies a.json to backup/abackup.json, writes the new file and removes a.json,
    // which is why a is gone from the listing below.
    EXPECT_TRUE(app->saveInitFileWithBackup("a", name, true, false));
    // Source and target are the same here, so the file is backed up under its own name. That is
    // the step the limit is made for: 233 bytes plus "backup.json" make 244, and a temporary
    // suffix of up to 11 more reaches 255.
    EXPECT_TRUE(app->saveInitFileWithBackup(name, name, false, false));
    EXPECT_EQ(output.text(), "");
    EXPECT_EQ(data.filesIn("initFiles"), (std::set<std::string>{"backup", name + ".json"}));
    EXPECT_EQ(data.filesIn("initFiles/backup"), (std::set<std::string>{"abackup.json", name + "backup.json"}));
    auto reindexed = indexedApp();
    // The longest name also survives listing, and the files in the backup folder take no row.
    EXPECT_EQ(reindexed->initFileNames[0], name);
}
