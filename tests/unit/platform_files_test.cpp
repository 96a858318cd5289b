// The data folder, directory listings with their natural sort, and the JSON writer.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "TempDataFolder.h"
#include "platform/ofMain.h"

namespace {
// The filter has to be set before listDir(), and sort() works on what listDir() found. An empty
// extension sets no filter at all. The paths returned keep the folder in front, which is why the
// expected lists read "m/1.mp4" and not "1.mp4".
std::vector<std::string> listSorted(const std::string& folder, const std::string& extension) {
    ofDirectory dir(folder);
    if (!extension.empty()) dir.allowExt(extension);
    dir.listDir();
    dir.sort();
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < dir.size(); ++i) paths.push_back(dir.getPath(i));
    return paths;
}
}  // namespace

TEST(DataPath, RelativePathsResolveAgainstTheDataFolder) {
    TempDataFolder data;
    EXPECT_EQ(ofToDataPath("presets/a.json"), data.path() + "presets/a.json");
    // An absolute path comes back unchanged, without the data folder in front.
    EXPECT_EQ(ofToDataPath("/abs/file"), "/abs/file");
}

TEST(DirectoryListing, NaturalOrderTable) {
    struct Case {
        const char* name;
        std::vector<std::string> files;
        std::string extension;
        std::vector<std::string> expected;
    };
    // A number counts by value just when it is written plainly. 9 comes before 10, but 010 goes
    // before 9 because the character 0 sorts before 9, and -1 goes before 2 because the minus sign
    // sorts before digits. Capitals come first for the same reason, by their byte values.
    const std::vector<Case> cases = {
        {"numbers by value", {"10.mp4", "2.mp4", "1.mp4"}, "mp4", {"m/1.mp4", "m/2.mp4", "m/10.mp4"}},
        {"capitals first", {"a.png", "B.png"}, "png", {"m/B.png", "m/a.png"}},
        {"extension case ignored", {"a.jpg", "c.JPG", "b.png"}, "jpg", {"m/a.jpg", "m/c.JPG"}},
        {"leading zeros compare as text", {"010.mp4", "9.mp4", "10.mp4"}, "mp4", {"m/010.mp4", "m/9.mp4", "m/10.mp4"}},
        {"signs compare as text", {"-1.mp4", "2.mp4"}, "mp4", {"m/-1.mp4", "m/2.mp4"}},
        {"hidden files left out", {".hidden.mp4", "x.mp4"}, "mp4", {"m/x.mp4"}},
        {"no filter lists everything", {"b.txt", "a"}, "", {"m/a", "m/b.txt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own data folder, so files written for one case cannot turn up in the
        // listing of the next.
        TempDataFolder data;
        for (const auto& f : c.files) data.write("m/" + f, "x");
        EXPECT_EQ(listSorted("m/", c.extension), c.expected);
    }
}

// The comparison is not transitive, so it breaks what std::sort demands of its comparator, and
// handing it over directly would be undefined behaviour. Keep that in mind when changing how
// sort() orders its entries.
TEST(DirectoryListing, CyclicOrderStillGivesEveryEntryOnceInARepeatableOrder) {
    // 2 < 10 by value, 10 < 1a and 1a < 2 by bytes: no order satisfies all three pairs.
    EXPECT_TRUE(ofNaturalPathLess("m/2.mp4", "m/10.mp4"));
    EXPECT_TRUE(ofNaturalPathLess("m/10.mp4", "m/1a.mp4"));
    EXPECT_TRUE(ofNaturalPathLess("m/1a.mp4", "m/2.mp4"));

    TempDataFolder data;
    std::vector<std::string> names = {"2.mp4", "10.mp4", "1a.mp4", "3.mp4", "1b.mp4", "20.mp4", "b.mp4", "A.mp4"};
    for (const auto& n : names) data.write("m/" + n, "x");
    std::vector<std::string> first = listSorted("m/", "mp4");
    // The size is asserted first; the plain byte sort of both lists then shows that no entry was
    // lost or doubled, whatever order the listing chose.
    ASSERT_EQ(first.size(), names.size());
    std::vector<std::string> sortedFirst = first, expectedAll;
    for (const auto& n : names) expectedAll.push_back("m/" + n);
    std::sort(sortedFirst.begin(), sortedFirst.end());
    std::sort(expectedAll.begin(), expectedAll.end());
    EXPECT_EQ(sortedFirst, expectedAll);
    // Neighbours that compare consistently stay in order, and the result does not depend on luck.
    EXPECT_EQ(listSorted("m/", "mp4"), first);
    // Just neighbours are compared. A check of every pair could not pass, because the cycle above
    // always leaves some pair out of order.
    for (std::size_t i = 1; i < first.size(); ++i) EXPECT_FALSE(ofNaturalPathLess(first[i], first[i - 1])) << i;
}

TEST(DirectoryListing, MissingFolderListsNothing) {
    TempDataFolder data;
    ofDirectory dir("nothing-here/");
    dir.allowExt("mp4");
    // A folder that does not exist is no error for the caller: the listing reports a count of
    // zero.
    EXPECT_EQ(dir.listDir(), 0u);
    EXPECT_FALSE(dir.exists());
}

TEST(SaveJson, CompactSortedNoTrailingNewlineAndFoldersCreated) {
    TempDataFolder data;
    ofJson doc;
    doc["b"] = 1;
    // 0.1f widened to double is no longer 0.1, so the writer must put out 0.10000000149011612 for
    // the value to read back the same. Whole floating-point numbers keep their decimal point, as
    // in 0.0. Keys are sorted by bytes at each level: B, _, a, b.
    doc["B"] = {0.0, -1.0, 0.5, double(0.1f)};
    doc["_"] = true;
    doc["a"]["z"] = "x y";
    doc["a"]["Z"] = nullptr;
    ASSERT_TRUE(ofSaveJson("new/deep/file.json", doc));
    EXPECT_EQ(data.read("new/deep/file.json"),
              R"({"B":[0.0,-1.0,0.5,0.10000000149011612],"_":true,"a":{"Z":null,"z":"x y"},"b":1})");
}

TEST(SaveJson, ReplacesAnExistingFileWhole) {
    TempDataFolder data;
    // The old content is much longer than the new, so any part of it left behind would show after
    // the closing brace.
    data.write("f.json", std::string(1000, ' '));
    ASSERT_TRUE(ofSaveJson("f.json", ofJson{{"k", 1}}));
    EXPECT_EQ(data.read("f.json"), R"({"k":1})");
}

TEST(SaveJson, UnwritablePathGivesOneErrorLineAndLeavesNoHalfFile) {
    TempDataFolder data;
    // A plain file where a folder should be: no user, not even root, can create the folder.
    data.write("blocked", "old");
    // The capture has to exist before the save, or the error line would not be recorded.
    StdoutCapture out;
    EXPECT_FALSE(ofSaveJson("blocked/file.json", ofJson{{"k", 1}}));
    auto lines = out.lines();
    ASSERT_EQ(lines.size(), 1u);
    // rfind with position 0 tests for a prefix. The cause that follows is left out of the
    // comparison and is printed if the check fails.
    EXPECT_EQ(lines[0].rfind("[ error ] ofSaveJson: Error saving json to \"blocked/file.json\"", 0), 0u) << lines[0];
    EXPECT_EQ(data.read("blocked"), "old");
}

TEST(SaveJson, InvalidTextFailsWithTheWritersReasonAndKeepsTheOldFile) {
    TempDataFolder data;
    data.write("p.json", "previous");
    StdoutCapture out;
    // These two bytes are not valid UTF-8, so turning the document into text fails although the
    // path can be written.
    EXPECT_FALSE(ofSaveJson("p.json", ofJson{{"NAME", std::string("\xff\xfe")}}));
    ASSERT_EQ(out.lines().size(), 1u);
    EXPECT_NE(out.lines()[0].find("Error saving json to \"p.json\": "), std::string::npos);
    EXPECT_EQ(data.read("p.json"), "previous");
    // Nothing but the old file is left in the folder.
    std::size_t entries = 0;
    // Each regular file adds 1, so a leftover temporary file would raise the count to 2.
    for (auto& entry : std::filesystem::directory_iterator(data.path())) entries += entry.is_regular_file();
    EXPECT_EQ(entries, 1u);
}

TEST(RandomNumbers, UniformInClosedUnitRangeAndRepeatableWhenSeeded) {
    ofSeedRandom(42);
    std::vector<float> first;
    // Each starts at the opposite end of the range, so the first number drawn replaces both unless
    // it lies on that end.
    float lowest = 1, highest = -1;
    for (int i = 0; i < 10000; ++i) {
        float r = ofRandomf();
        ASSERT_GE(r, -1.0f);
        ASSERT_LE(r, 1.0f);
        lowest = std::min(lowest, r);
        highest = std::max(highest, r);
        if (i < 5) first.push_back(r);
    }
    // The outer 0.01 is half a percent of the range at either end. Among 10000 even draws, missing
    // it is practically impossible, so a failure points to a narrower range.
    EXPECT_LT(lowest, -0.99f);
    EXPECT_GT(highest, 0.99f);
    // The same seed must restart the sequence, so the first five numbers are compared exactly.
    ofSeedRandom(42);
    for (float expected : first) EXPECT_EQ(ofRandomf(), expected);
}

TEST(PrintableText, OutsideStringsAreEscapedAndCut) {
    struct Case {
        std::string in;
        std::size_t max;
        std::string out;
    };
    // Control bytes and 0x7f become \x and two hex digits, while UTF-8 letters and a backslash
    // pass unchanged. The text with a NUL needs its length of 8 given, or it would end at the NUL.
    // Five characters with a limit of 5 stay whole; the dots are added beyond the limit.
    const Case cases[] = {
        {"slot_3_tunnel.json", 512, "slot_3_tunnel.json"},
        {"caf\xc3\xa9 \\ back", 512, "caf\xc3\xa9 \\ back"},
        {"a\x1b[2Jb", 512, "a\\x1b[2Jb"},
        {std::string("nul\0here", 8), 512, "nul\\x00here"},
        {"line\nbreak\ttab\x7f", 512, "line\\x0abreak\\x09tab\\x7f"},
        {"abcdefgh", 5, "abcde..."},
        {"abcde", 5, "abcde"},
    };
    for (const Case& c : cases) EXPECT_EQ(ofPrintable(c.in, c.max), c.out) << c.in;
    // Called without a limit, the text is cut at 512 characters and three dots follow.
    EXPECT_EQ(ofPrintable(std::string(1 << 20, 'x')).size(), 512u + 3u);
}
