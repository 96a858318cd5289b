// The preset index: which folders become the three directories, which name each slot shows, and
// the lines the index prints; and the JSON file reader every store operation uses.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdio>
#include <filesystem>

#include "TempDataFolder.h"
#include "store_test_helpers.h"

using storetest::makeApp;

namespace {
// The tests compare these two lines character for character, spacing and spelling included; they
// frame the output of a full indexing run.
const char* const kBegin = "B E G I N N I N G ** T H E ** B E T T E R ** PPRESSETT INDEXING";
const char* const kEnd = " F I N I SHE DDD  ** T H E ** B E T T E R ** PPRESSETT INDEXING";

// Starts from a complete default preset and replaces only its name and slot. Both are taken as
// JSON values, so a test can also store the wrong type, such as a number for the name or a text
// for the slot.
void writePreset(const TempDataFolder& data, const std::string& path, const ofJson& name, const ofJson& slot) {
    ofJson document = storetest::defaultPresetDocument("", 0);
    document["NAME"] = name;
    document["slot"] = slot;
    data.write(path, document.dump());
}

// The index prints this line for each preset file it lists, before any line that says why the file
// takes no slot.
std::string notice(const std::string& path) { return "[notice ] " + path + ": "; }
}  // namespace

TEST(PresetIndex, NoPresetsFolderLeavesEveryPlaceholder) {
    TempDataFolder data;
    auto app = makeApp();
    StdoutCapture output;
    app->indexPresetDirectories();
    app->indexPresets();
    // A missing folder is not reported: only the two framing lines appear, and the placeholders
    // get no lines of their own.
    EXPECT_EQ(output.lines(), (std::vector<std::string>{kBegin, kEnd}));
    for (int d = 0; d < 3; ++d) {
        EXPECT_EQ(app->presetDirectoryNames[d], "dummy name");
        for (int s = 0; s < 128; ++s) ASSERT_EQ(app->presetNames[d][s], "no preset found");
    }
}

TEST(PresetIndex, DirectoriesInListingOrder) {
    struct Case {
        const char* name;
        std::vector<std::string> folders;
        std::vector<std::string> files;
        std::array<std::string, 3> expected;
    };
    // Each case lists the folders in an order other than the expected one where there is more than
    // one, so the result has to come from sorting and not from creation order. Plain files are
    // passed over, and rows without a folder keep the placeholder.
    const std::vector<Case> cases = {
        {"two folders and a plain file", {"b", "a"}, {"presets/readme.json"}, {"a", "b", "dummy name"}},
        {"numbers by value before letters", {"x", "10", "9"}, {}, {"9", "10", "x"}},
        {"capitals first", {"b", "B", "a"}, {}, {"B", "a", "b"}},
        {"only the first three", {"e", "d", "c", "b", "a"}, {"presets/0.json"}, {"a", "b", "c"}},
        {"hidden folders are not listed", {".git", "z"}, {}, {"z", "dummy name", "dummy name"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDataFolder data;
        for (const std::string& folder : c.folders) ofDirectory("presets/" + folder).create();
        // The files under presets/ sort among or before the folders, so a file counted as a
        // directory would take one of the three places.
        for (const std::string& file : c.files) data.write(file, "{}");
        auto app = makeApp();
        StdoutCapture output;
        app->indexPresetDirectories();
        EXPECT_EQ(app->presetDirectoryNames, c.expected);
        EXPECT_EQ(output.text(), "");
    }
}

// One folder with a file for each way the stored name and slot can be good, odd or unusable. The
// slot in a file's name plays no part; only the content decides.
TEST(PresetIndex, SlotsComeFromWhatEachFileHolds) {
    TempDataFolder data;
    writePreset(data, "presets/a/slot_3_a.json", "first", 3);
    writePreset(data, "presets/a/slot_3_b.json", "second", 3);   // later in listing order: wins slot 3
    writePreset(data, "presets/a/slot_3_x.json", "moved", 5);    // shown at 5, not 3
    writePreset(data, "presets/a/slot_4_big.json", "big", 200);  // read, shown nowhere
    writePreset(data, "presets/a/slot_4_neg.json", "neg", -1);
    // The fraction is cut and not rounded, so 6.9 is shown at slot 6.
    writePreset(data, "presets/a/slot_6_frac.json", "fraction", 6.9);
    // A JSON true counts as the number 1, so this name is shown at slot 1.
    writePreset(data, "presets/a/slot_7_true.json", "switch", true);
    // 1e20 does not fit an integer, so it is refused before any range check and gets a message
    // without the number.
    writePreset(data, "presets/a/slot_8_huge.json", "huge", 1e20);
    writePreset(data, "presets/a/slot_8_slash.json", "a/b", 8);
    // A text is not converted, even when it spells a valid slot number.
    writePreset(data, "presets/a/slot_8_text.json", "text", "8");
    writePreset(data, "presets/a/slot_9_number.json", 9, 9);
    writePreset(data, "presets/a/slot_10_.json", "", 10);  // an empty name is a name
    data.write("presets/a/slot_11_array.json", "[1]");
    // The reader already reports a file that cannot be parsed, so the index adds no second line
    // for it.
    data.write("presets/a/slot_11_broken.json", "{\"NAME\":");
    data.write("presets/a/slot_12_noslot.json", "{\"NAME\":\"noslot\"}");
    data.write("presets/a/notes.txt", "not listed");

    auto app = makeApp();
    // The directories are not indexed in this test, so the row's name is set by hand; the call
    // below is given the folder's name directly.
    app->presetDirectoryNames[0] = "a";
    StdoutCapture output;
    app->indexPresetNames("a");

    // The whole array is compared, so a refused file that still reached some slot would fail the
    // test.
    std::array<std::string, 128> expected;
    expected.fill("no preset found");
    expected[3] = "second";
    expected[5] = "moved";
    expected[6] = "fraction";
    expected[1] = "switch";
    expected[10] = "";
    EXPECT_EQ(app->presetNamesBySlot, expected);
    EXPECT_EQ(app->presetNamesByFile[0], "");  // slot_10_.json sorts first
    // The folder holds 15 JSON files, which fill positions 0 to 14 whether or not they take a
    // slot. Position 15 is the first unused one and keeps its own placeholder; notes.txt is not
    // counted.
    EXPECT_EQ(app->presetNamesByFile[15], "blah blah");

    const std::string f = "presets/a/";
    std::vector<std::string> lines = output.lines();
    // Fifteen files give one notice each, and nine of them a second line with the reason they take
    // no slot.
    ASSERT_EQ(lines.size(), 24u) << output.text();
    // The parser's own description follows the file's name.
    const std::string unreadable = f + "slot_11_broken.json could not be read as JSON: ";
    EXPECT_EQ(lines[4].rfind(unreadable, 0), 0u) << lines[4];
    EXPECT_NE(lines[4].find("parse error"), std::string::npos) << lines[4];
    // The parser's wording is cut off after the check above, so the comparison of the full list
    // does not depend on it.
    lines[4] = unreadable;
    EXPECT_EQ(lines, (std::vector<std::string>{
                         notice(f + "slot_10_.json"),
                         notice(f + "slot_11_array.json"),
                         f + "slot_11_array.json takes no slot: it is not a JSON object",
                         notice(f + "slot_11_broken.json"),
                         unreadable,
                         notice(f + "slot_12_noslot.json"),
                         f + "slot_12_noslot.json takes no slot: it has no \"slot\"",
                         notice(f + "slot_3_a.json"),
                         notice(f + "slot_3_b.json"),
                         notice(f + "slot_3_x.json"),
                         notice(f + "slot_4_big.json"),
                         f + "slot_4_big.json takes no slot: its \"slot\" is 200, outside 0 to 127",
                         notice(f + "slot_4_neg.json"),
                         f + "slot_4_neg.json takes no slot: its \"slot\" is -1, outside 0 to 127",
                         notice(f + "slot_6_frac.json"),
                         notice(f + "slot_7_true.json"),
                         notice(f + "slot_8_huge.json"),
                         f + "slot_8_huge.json takes no slot: its \"slot\" is too large for an integer",
                         notice(f + "slot_8_slash.json"),
                         f + "slot_8_slash.json takes no slot: its \"NAME\" holds a slash or a backslash",
                         notice(f + "slot_8_text.json"),
                         f + "slot_8_text.json takes no slot: its \"slot\" is not a number",
                         notice(f + "slot_9_number.json"),
                         f + "slot_9_number.json takes no slot: it has no \"NAME\" string",
                     }));
}

// A "NAME" whose file names do not fit the file systems' 255 bytes could never be saved again
// under it: the file takes no slot, with one line, and the name is kept nowhere (the control window
// would draw it every frame). The bound counts what a save adds around the name, "slot_", the
// slot, "_", ".json" and the temporary's ".tmp" and process id of up to 7 digits, so it depends on
// the slot's digits; the longest name that fits is still a name.
TEST(PresetIndex, NamesWhoseFileNamesDoNotFitTakeNoSlot) {
    struct Case {
        int slot;
        std::size_t bytes;
        const char* refusal;  // the line after the file's notice; empty: the name is kept
    };
    const char* const slot2 =
        "presets/a/slot_2_long.json takes no slot: its \"NAME\" is longer than 232 bytes, "
        "the most a file name leaves for it";
    // For slot 2 a save adds 5 bytes for "slot_", 1 for the digit, 1 for "_", 5 for ".json", 4 for
    // ".tmp" and 7 for the process id: 23 in all, and 255 - 23 leaves 232. Each further digit
    // takes one byte, so slot 42 leaves 231 and slot 127 leaves 230. Every bound is tested at the
    // last size that fits and one byte above.
    const Case cases[] = {
        {2, 232, ""},
        {2, 233, slot2},
        {2, 255, slot2},
        {2, 1u << 20, slot2},
        {42, 231, ""},
        {42, 232,
         "presets/a/slot_42_long.json takes no slot: its \"NAME\" is longer than 231 bytes, the most a file "
         "name leaves for it"},
        {127, 230, ""},
        {127, 231,
         "presets/a/slot_127_long.json takes no slot: its \"NAME\" is longer than 230 bytes, the most a "
         "file name leaves for it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("slot " + std::to_string(c.slot) + ", " + std::to_string(c.bytes) + " bytes");
        TempDataFolder data;
        const std::string name(c.bytes, 'n');
        // The file itself has a short name, so it can exist on disk while the name stored in it is
        // far too long.
        const std::string path = "presets/a/slot_" + std::to_string(c.slot) + "_long.json";
        writePreset(data, path, name, c.slot);
        auto app = makeApp();
        StdoutCapture output;
        app->indexPresetDirectories();
        app->indexPresets();
        std::vector<std::string> expected = {kBegin, notice(path)};
        const bool kept = *c.refusal == '\0';
        if (!kept) expected.push_back(c.refusal);
        expected.push_back(kEnd);
        EXPECT_EQ(output.lines(), expected);
        // A refused name must not reach the table in a shortened form either; the slot shows the
        // plain placeholder.
        EXPECT_EQ(app->presetNames[0][c.slot], kept ? name : "no preset found");
    }
}

// Every "slot" outside 0 to 127 places the file nowhere and says so in one line, as a "slot" too
// large for an integer does; a fraction is cut toward zero first.
TEST(PresetIndex, EverySlotOutside0To127TakesNoSlotWithOneLine) {
    struct Case {
        const char* what;
        ofJson slot;
        int shownAt;               // -1: nowhere
        const char* saysAfterIts;  // the line's end, after "takes no slot: its \"slot\" "; empty: no line
    };
    // The cut toward zero comes before the range check: -0.9 becomes 0 and is accepted, while -1.5
    // becomes -1 and is refused with the cut value in the message. The lowest and highest integers
    // still fit and are printed; only values beyond them get the message without a number.
    const Case cases[] = {
        {"the first slot", 0, 0, ""},
        {"the last slot", 127, 127, ""},
        {"a fraction below zero cut to zero", -0.9, 0, ""},
        {"a fraction cut to the last slot", 127.9, 127, ""},
        {"one below", -1, -1, "is -1, outside 0 to 127"},
        {"a fraction cut to one below", -1.5, -1, "is -1, outside 0 to 127"},
        {"one above", 128, -1, "is 128, outside 0 to 127"},
        {"far below", -128, -1, "is -128, outside 0 to 127"},
        {"far above", 200, -1, "is 200, outside 0 to 127"},
        {"the lowest integer", INT_MIN, -1, "is -2147483648, outside 0 to 127"},
        {"the highest integer", INT_MAX, -1, "is 2147483647, outside 0 to 127"},
        {"below any integer", -1e300, -1, "is too large for an integer"},
        {"above any integer", 1e300, -1, "is too large for an integer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDataFolder data;
        // The file name says slot 9 in every case, and no case expects the preset there, so a slot
        // taken from the file name would be noticed.
        writePreset(data, "presets/a/slot_9_p.json", "p", c.slot);
        auto app = makeApp();
        StdoutCapture output;
        app->indexPresetNames("a");
        std::vector<std::string> expected = {notice("presets/a/slot_9_p.json")};
        if (*c.saysAfterIts)
            expected.push_back(std::string("presets/a/slot_9_p.json takes no slot: its \"slot\" ") + c.saysAfterIts);
        EXPECT_EQ(output.lines(), expected);
        std::array<std::string, 128> shown;
        shown.fill("no preset found");
        // With -1 no entry is set, and the array has to consist of placeholders alone.
        if (c.shownAt >= 0) shown[std::size_t(c.shownAt)] = "p";
        EXPECT_EQ(app->presetNamesBySlot, shown);
    }
}

TEST(PresetIndex, OnlyTheFirst128FilesAreRead) {
    TempDataFolder data;
    // p000 .. p129 in listing order; the last two claim slots that no other file claims.
    for (int i = 0; i < 130; ++i) {
        char name[32];
        // The zero padding makes the listing order the same as the number order; p129 would
        // otherwise sort before p2.
        std::snprintf(name, sizeof name, "p%03d.json", i);
        // Files 0 to 125 claim the slot of their own number, 126 and 127 both claim 125, and 128
        // and 129 claim 126 and 127. Slot 125 thus shows which file was read last, and slots 126
        // and 127 can only be filled by files that must not be read.
        int slot = i < 126 ? i : (i < 128 ? 125 : i - 2);
        writePreset(data, std::string("presets/a/") + name, "n" + std::to_string(i), slot);
    }
    auto app = makeApp();
    StdoutCapture output;
    app->indexPresetNames("a");
    std::vector<std::string> lines = output.lines();
    // 130 notices, plus one more line for each of the two files past the limit.
    ASSERT_EQ(lines.size(), 132u);
    EXPECT_EQ(lines[128], notice("presets/a/p128.json"));
    EXPECT_EQ(lines[129], " can't load p128.jsonat i = 128");
    EXPECT_EQ(lines[131], " can't load p129.jsonat i = 129");
    // Three files claim slot 125, and the last in listing order wins, which also proves that file
    // 127 was still read.
    EXPECT_EQ(app->presetNamesBySlot[125], "n127");
    EXPECT_EQ(app->presetNamesBySlot[126], "no preset found");
    EXPECT_EQ(app->presetNamesBySlot[127], "no preset found");
    EXPECT_EQ(app->presetNamesByFile[127], "n127");
}

TEST(PresetIndex, IndexPresetsFillsEveryDirectoryRow) {
    TempDataFolder data;
    writePreset(data, "presets/a/slot_0_zero.json", "zero", 0);
    writePreset(data, "presets/b/slot_127_last.json", "last", 127);
    auto app = makeApp();
    StdoutCapture output;
    app->indexPresetDirectories();
    app->indexPresets();
    // The third row is a placeholder and adds no line, so there are just two notices between the
    // framing lines.
    EXPECT_EQ(output.lines(), (std::vector<std::string>{kBegin, notice("presets/a/slot_0_zero.json"),
                                                        notice("presets/b/slot_127_last.json"), kEnd}));
    EXPECT_EQ(app->presetNames[0][0], "zero");
    EXPECT_EQ(app->presetNames[1][127], "last");
    // Slot 0 was filled while directory a was indexed; it has to be empty again here, so names do
    // not carry over from one row to the next.
    EXPECT_EQ(app->presetNames[1][0], "no preset found");
    EXPECT_EQ(app->presetNames[2][0], "no preset found");
    EXPECT_EQ(app->presetNamesBySlot[127], "no preset found");  // the last directory indexed is the placeholder
}

TEST(JsonFile, ReportsMissingAndUnreadableFilesInOneLine) {
    TempDataFolder data;
    data.write("ok.json", "{\"a\":[1,2.5,true]}");
    data.write("null.json", "null");
    data.write("cut.json", "{\"a\":[1,");
    data.write("text.json", "hello");
    std::filesystem::create_directories(data.path() + "folder.json");
    auto app = makeApp();
    StdoutCapture output;
    EXPECT_EQ(app->loadJsonFile("ok.json"), ofJson::parse("{\"a\":[1,2.5,true]}"));
    // A file holding a valid null gives the same result as a failure; only the printed line tells
    // the two apart, so nothing may be printed here.
    EXPECT_TRUE(app->loadJsonFile("null.json").is_null());
    EXPECT_EQ(output.text(), "");
    EXPECT_TRUE(app->loadJsonFile("nope/x.json").is_null());
    EXPECT_EQ(output.lines().back(), "nope/x.jsondoesn't seem to exist");
    // Three ways to be unreadable: text that ends too early, text that is not JSON, and a folder
    // with a file's name. All are reported in the same form and return null.
    for (const char* path : {"cut.json", "text.json", "folder.json"}) {
        std::size_t before = output.lines().size();
        EXPECT_TRUE(app->loadJsonFile(path).is_null());
        ASSERT_EQ(output.lines().size(), before + 1) << path;
        EXPECT_EQ(output.lines().back().rfind(std::string(path) + " could not be read as JSON: ", 0), 0u)
            << output.lines().back();
    }
}

TEST(JsonFile, RefusesDocumentsNestedBeyondAnyStoreFile) {
    TempDataFolder data;
    // Builds an object whose one member is the given number of arrays inside each other, so the
    // document is one level deeper than the argument: 11 levels for ten.json, well within the
    // limit of 64.
    auto nested = [](int depth) { return "{\"a\":" + std::string(depth, '[') + std::string(depth, ']') + "}"; };
    data.write("ten.json", nested(10));
    data.write("deep.json", nested(100000));
    auto app = makeApp();
    StdoutCapture output;
    EXPECT_TRUE(app->loadJsonFile("ten.json").is_object());
    EXPECT_TRUE(app->loadJsonFile("deep.json").is_null());
    // The exact list also shows that ten.json was accepted without a line, and that the deep file
    // gives one line however far it goes.
    EXPECT_EQ(output.lines(),
              std::vector<std::string>{"deep.json could not be read as JSON: it is nested deeper than 64 levels"});
}
