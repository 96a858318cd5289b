// The macro label table: its shape from construction, and every group's labels after
// fillMacroLabels, checked against the layout the menus and target labels read it by.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "model/GuiApp.h"

namespace {
// Rows are matched to groups by index alone, so they must stand in the same order as groupTable().
struct GroupRow {
    const char* key;
    int first;  // position of entry 1 in the run of 722, from 1
    int count;
    const char* firstLabel;
    const char* lastLabel;  // label of entry `count`
};

// Each group takes 16 positions however few entries it uses, so starts normally lie 16 apart. The
// two delay times take one position each and shift what follows: ch2AdjustLfo covers 81 to 96,
// position 97 is fb1's delay time, and fb1MixAndKey starts at 98. The same happens at 322. The
// last group ends at 707 + 15 = 722, which is 45 * 16 + 2.
const GroupRow kRows[kGroupCount] = {
    {"ch1Adjust", 1, 15, "ch1 x <->", "ch1 filters boost"},
    {"ch2MixAndKey", 17, 6, "ch2 mix", "ch2 key soft"},
    {"ch2Adjust", 33, 15, "ch2 x <->", "ch2 filters boost"},
    {"ch1AdjustLfo", 49, 16, "ch1 x <-> a", "ch1 kaleid sli r"},
    {"ch2MixAndKeyLfo", 65, 6, "ch2 mix a", "ch2 key soft r"},
    {"ch2AdjustLfo", 81, 16, "ch2 x <-> a", "ch2 kaleid sli r"},
    {"fb1MixAndKey", 98, 6, "fb1 mix", "fb1 key soft"},
    {"fb1Geo1", 114, 10, "fb1 x <->", "fb1 kaleid slice"},
    {"fb1Color1", 130, 11, "fb1 hue ++", "fb1 posterize"},
    {"fb1Filters", 146, 9, "fb1 blur amt", "fb1 filters boost"},
    {"fb1MixAndKeyLfo", 162, 6, "fb1 mix a", "fb1 ky soft r"},
    {"fb1Geo1Lfo1", 178, 8, "fb1 x <-> a", "fb1 rotate <-> r"},
    {"fb1Geo1Lfo2", 194, 10, "fb1 x stretch a", "fb1 kaleid sl r"},
    {"fb1Color1Lfo1", 210, 6, "fb1 hue ** a", "fb1 bri ** r"},
    {"block2InputAdjust", 226, 15, "b2 input x <->", "b2 input filters boost"},
    {"block2InputAdjustLfo", 242, 16, "b2 input x <-> a", "b2 input kaleid sli r"},
    {"fb2MixAndKey", 258, 6, "fb2 mix", "fb2 key soft"},
    {"fb2Geo1", 274, 10, "fb2 x <->", "fb2 kaleid slice"},
    {"fb2Color1", 290, 11, "fb2 hue ++", "fb2 posterize"},
    {"fb2Filters", 306, 9, "fb2 blur amt", "fb2 filters boost"},
    {"fb2MixAndKeyLfo", 323, 6, "fb2 mix a", "fb2 ky soft r"},
    {"fb2Geo1Lfo1", 339, 8, "fb2 x <-> a", "fb2 rotate <-> r"},
    {"fb2Geo1Lfo2", 355, 10, "fb2 x stretch a", "fb2 kaleid sl r"},
    {"fb2Color1Lfo1", 371, 6, "fb2 hue ** a", "fb2 bri ** r"},
    {"block1Geo", 387, 10, "b1 x <->", "b1 kaleid sli"},
    {"block1Colorize", 403, 15, "b1 band 1 hue/red", "b1 band 5 bri/blue"},
    {"block1Filters", 419, 5, "b1 blur amt", "b1 filt boost"},
    {"block1Geo1Lfo1", 435, 8, "b1 x <-> a", "b1 rotate <-> r"},
    {"block1Geo1Lfo2", 451, 10, "b1 x stretch a", "b1 kaleid sl r"},
    {"block1ColorizeLfo1", 467, 12, "b1 band 1 hue/red a", "b1 band 2 bri/blue r"},
    {"block1ColorizeLfo2", 483, 12, "b1 band 3 hue/red a", "b1 band 4 bri/blue r"},
    {"block1ColorizeLfo3", 499, 6, "b1 band 5 hue/red a", "b1 band 5 bri/blue r"},
    {"block2Geo", 515, 10, "b2 x <->", "b2 kaleid sli"},
    {"block2Colorize", 531, 15, "b2 band 1 hue/red", "b2 band 5 bri/blue"},
    {"block2Filters", 547, 5, "b2 blur amt", "b2 filt boost"},
    {"block2Geo1Lfo1", 563, 8, "b2 x <-> a", "b2 rotate <-> r"},
    {"block2Geo1Lfo2", 579, 10, "b2 x stretch a", "b2 kaleid sl r"},
    {"block2ColorizeLfo1", 595, 12, "b2 band 1 hue/red a", "b2 band 2 bri/blue r"},
    {"block2ColorizeLfo2", 611, 12, "b2 band 3 hue/red a", "b2 band 4 bri/blue r"},
    {"block2ColorizeLfo3", 627, 6, "b2 band 5 hue/red a", "b2 band 5 bri/blue r"},
    {"matrixMix", 643, 9, "matrix b1 r -> b2 r", "matrix b1 b -> b2 b"},
    {"finalMixAndKey", 659, 6, "final mix", "final key soft"},
    {"matrixMixLfo1", 675, 12, "matrix b1 r -> b2 r a", "matrix b1 g -> b2 b r"},
    {"matrixMixLfo2", 691, 6, "matrix b1 b -> b2 r a", "matrix b1 b -> b2 b r"},
    {"finalMixAndKeyLfo", 707, 6, "final mix a", "final ky soft r"},
};

// Positions count from 1 as in the table above, so position 1 reads index 0. There is no bounds
// check, and the reference is into the app, which must outlive it.
const std::string& at(const GuiApp& app, int position) { return app.parameterLabels[position - 1]; }

// Group labels stay empty until fillMacroLabels() runs, so code that reads them earlier gets empty
// strings. The delay time labels do not depend on that call.
TEST(MacroLabels, ConstructionHoldsOnlyTheDelayTimeLabels) {
    GuiApp app;
    for (int p = 1; p <= kLabelCount; ++p) {
        if (p == 97) {
            EXPECT_EQ(at(app, p), "fb1 delay time");
        } else if (p == 322) {
            EXPECT_EQ(at(app, p), "fb2 delay time");
        } else {
            EXPECT_EQ(at(app, p), "") << p;
        }
    }
}

TEST(MacroLabels, EveryGroupHasItsLabelsAtItsRows) {
    GuiApp app;
    app.fillMacroLabels();
    // Filling the groups must leave the two single labels between them as the constructor set
    // them.
    EXPECT_EQ(at(app, 97), "fb1 delay time");
    EXPECT_EQ(at(app, 322), "fb2 delay time");
    for (int g = 0; g < kGroupCount; ++g) {
        const GroupRow& row = kRows[g];
        SCOPED_TRACE(row.key);
        // The keys are C strings, so their characters are compared; EXPECT_EQ would compare the
        // pointers.
        EXPECT_STREQ(groupTable()[g].key, row.key);
        EXPECT_EQ(app.groupEntryCounts[g], row.count);
        EXPECT_EQ(labelStart(g), row.first);
        EXPECT_EQ(at(app, row.first), row.firstLabel);
        // The last label sits at first + count - 1, for fb1Color1 at 130 + 11 - 1 = 140.
        EXPECT_EQ(at(app, row.first + row.count - 1), row.lastLabel);
        for (int e = 1; e <= row.count; ++e) EXPECT_FALSE(at(app, row.first + e - 1).empty()) << "entry " << e;
        for (int e = row.count + 1; e <= 16; ++e) {
            // Three of the groups with 15 entries hold the literal text "null" in their sixteenth
            // row: ch1Adjust, ch2Adjust and block2InputAdjust. The colorize groups also have 15
            // entries but leave that row empty, so the rule cannot be derived from the count.
            const bool holdsNull = e == 16 && (g == 0 || g == 2 || g == 14);
            EXPECT_EQ(at(app, row.first + e - 1), holdsNull ? "null" : "") << "entry " << e;
        }
    }
}

// The totals account for all group rows: 432 labels, 3 nulls and 285 empty rows make 720, or 45
// groups of 16. Adding or removing an entry moves a row from one total to another, so the numbers
// must change together.
TEST(MacroLabels, FillsExactlyTheEntryLabelsAllDistinct) {
    GuiApp app;
    app.fillMacroLabels();
    std::set<std::string> distinct;
    int labels = 0, nulls = 0, empty = 0;
    for (int p = 1; p <= kLabelCount; ++p) {
        const std::string& label = at(app, p);
        // The delay time labels belong to no group and would upset the totals.
        if (p == 97 || p == 322) continue;
        if (label.empty()) {
            ++empty;
        } else if (label == "null") {
            ++nulls;
        } else {
            ++labels;
            distinct.insert(label);
            // Both bounds are reached: "fb1 mix" has 7 characters and "b2 input filters boost" has
            // 22.
            EXPECT_GE(label.size(), 7u) << label;
            EXPECT_LE(label.size(), 22u) << label;
            // Only printable ASCII passes. A byte of 0x80 or more fails whether char is signed or
            // not: it is either negative and below 0x20, or above 0x7F.
            for (char c : label) EXPECT_TRUE(c >= 0x20 && c < 0x7F) << label;
        }
    }
    EXPECT_EQ(labels, 432);
    // As many distinct labels as labels means that no two entries share one, so a label alone
    // identifies its target.
    EXPECT_EQ(distinct.size(), 432u);
    EXPECT_EQ(nulls, 3);
    EXPECT_EQ(empty, 285);
    // These are the sixteenth rows of the groups starting at 1, 33 and 226, for example 226 + 15 =
    // 241.
    EXPECT_EQ(at(app, 16), "null");
    EXPECT_EQ(at(app, 48), "null");
    EXPECT_EQ(at(app, 241), "null");
}

// The same control is shortened differently from group to group, as in "kaleido slice", "kaleid
// slice" and "kaleid sli". The text is compared exactly, so making the spelling uniform would fail
// here.
TEST(MacroLabels, UnevenAbbreviationsAreKept) {
    GuiApp app;
    app.fillMacroLabels();
    // A position is the group's start plus the entry number minus 1: 396 is entry 10 of block1Geo,
    // 387 + 9, and 306 + 5 is entry 6 of fb2Filters.
    const std::pair<int, const char*> samples[] = {
        {10, "ch1 kaleido slice"}, {123, "fb1 kaleid slice"},  {396, "b1 kaleid sli"},   {63, "ch1 kaleid sli a"},
        {202, "fb1 kaleid sl a"},  {67, "ch2 key thresh a"},   {164, "fb1 ky thresh a"}, {709, "final ky thresh a"},
        {423, "b1 filt boost"},    {154, "fb1 filters boost"}, {712, "final ky soft r"}, {648, "matrix b1 g -> b2 b"},
        {306 + 5, "fb2 temp 1 q"}, {237, "b2 input blur rad"}, {1, "ch1 x <->"},
    };
    for (const auto& [position, label] : samples) EXPECT_EQ(at(app, position), label) << position;
}
}  // namespace
