// The group table: keys, preset blocks, entry counts, label positions and the macro slot map.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "model/GuiApp.h"

namespace {
// Checks the index arithmetic that ties a parameter group to its preset key, its label positions
// and its macro slot. The group index g is the common key: groupTable()[g], app.group(g),
// app.groupEntryCounts[g], labelStart(g) and slotOfGroup(g) must all mean the same group. Moving a
// group in the model therefore shifts its labels and slot too, and several tests here fail
// together.
struct ExpectedGroup {
    const char* key;
    const char* block;
    int count;
};

// Indices 0 to 13 are BLOCK_1, 14 to 23 BLOCK_2 and 24 to 44 BLOCK_3. A surplus row does not
// compile, while a missing one leaves a null key and a count of 0 at the end, which the comparison
// reports.
const ExpectedGroup kExpected[kGroupCount] = {
    {"ch1Adjust", "BLOCK_1", 15},          {"ch2MixAndKey", "BLOCK_1", 6},
    {"ch2Adjust", "BLOCK_1", 15},          {"ch1AdjustLfo", "BLOCK_1", 16},
    {"ch2MixAndKeyLfo", "BLOCK_1", 6},     {"ch2AdjustLfo", "BLOCK_1", 16},
    {"fb1MixAndKey", "BLOCK_1", 6},        {"fb1Geo1", "BLOCK_1", 10},
    {"fb1Color1", "BLOCK_1", 11},          {"fb1Filters", "BLOCK_1", 9},
    {"fb1MixAndKeyLfo", "BLOCK_1", 6},     {"fb1Geo1Lfo1", "BLOCK_1", 8},
    {"fb1Geo1Lfo2", "BLOCK_1", 10},        {"fb1Color1Lfo1", "BLOCK_1", 6},
    {"block2InputAdjust", "BLOCK_2", 15},  {"block2InputAdjustLfo", "BLOCK_2", 16},
    {"fb2MixAndKey", "BLOCK_2", 6},        {"fb2Geo1", "BLOCK_2", 10},
    {"fb2Color1", "BLOCK_2", 11},          {"fb2Filters", "BLOCK_2", 9},
    {"fb2MixAndKeyLfo", "BLOCK_2", 6},     {"fb2Geo1Lfo1", "BLOCK_2", 8},
    {"fb2Geo1Lfo2", "BLOCK_2", 10},        {"fb2Color1Lfo1", "BLOCK_2", 6},
    {"block1Geo", "BLOCK_3", 10},          {"block1Colorize", "BLOCK_3", 15},
    {"block1Filters", "BLOCK_3", 5},       {"block1Geo1Lfo1", "BLOCK_3", 8},
    {"block1Geo1Lfo2", "BLOCK_3", 10},     {"block1ColorizeLfo1", "BLOCK_3", 12},
    {"block1ColorizeLfo2", "BLOCK_3", 12}, {"block1ColorizeLfo3", "BLOCK_3", 6},
    {"block2Geo", "BLOCK_3", 10},          {"block2Colorize", "BLOCK_3", 15},
    {"block2Filters", "BLOCK_3", 5},       {"block2Geo1Lfo1", "BLOCK_3", 8},
    {"block2Geo1Lfo2", "BLOCK_3", 10},     {"block2ColorizeLfo1", "BLOCK_3", 12},
    {"block2ColorizeLfo2", "BLOCK_3", 12}, {"block2ColorizeLfo3", "BLOCK_3", 6},
    {"matrixMix", "BLOCK_3", 9},           {"finalMixAndKey", "BLOCK_3", 6},
    {"matrixMixLfo1", "BLOCK_3", 12},      {"matrixMixLfo2", "BLOCK_3", 6},
    {"finalMixAndKeyLfo", "BLOCK_3", 6},
};
}  // namespace

TEST(GroupTable, KeysBlocksAndCountsInModelOrder) {
    GuiApp app;
    int sum = 0;
    for (int g = 0; g < kGroupCount; ++g) {
        SCOPED_TRACE(g);
        EXPECT_STREQ(groupTable()[g].key, kExpected[g].key);
        EXPECT_STREQ(groupTable()[g].presetBlock, kExpected[g].block);
        EXPECT_EQ(groupTable()[g].count, kExpected[g].count);
        EXPECT_EQ(app.groupEntryCounts[g], kExpected[g].count);
        sum += app.groupEntryCounts[g];
    }
    // BLOCK_1 contributes 140 entries, BLOCK_2 97 and BLOCK_3 195.
    EXPECT_EQ(sum, 432);
}

TEST(GroupTable, EveryGroupIsADistinctMember) {
    GuiApp app;
    std::set<const ParameterGroup*> seen;
    // Addresses are collected, so two indices that lead to the same member leave the set smaller
    // than kGroupCount.
    for (int g = 0; g < kGroupCount; ++g) seen.insert(&app.group(g));
    EXPECT_EQ(seen.size(), std::size_t(kGroupCount));
    // Spot checks that the table points at the member of its own name.
    EXPECT_EQ(&app.group(0), &app.ch1Adjust);
    EXPECT_EQ(&app.group(14), &app.block2InputAdjust);
    EXPECT_EQ(&app.group(26), &app.block1Filters);
    EXPECT_EQ(&app.group(44), &app.finalMixAndKeyLfo);
}

TEST(GroupTable, LabelBlocksTileTheTableAroundTheTwoDelayTimeLabels) {
    // Every position 1..722 belongs to exactly one group entry or one of the two delay-time labels.
    std::set<int> positions = {kFb1DelayTimeLabelPosition, kFb2DelayTimeLabelPosition};
    // Each group takes 16 positions whatever its entry count, so 45 groups give 720 and the two
    // delay-time labels make 722. A failed insert means an overlap. With 722 distinct positions, a
    // smallest of 1 and a largest of 722, there can be no gap either.
    for (int g = 0; g < kGroupCount; ++g)
        for (int e = 0; e < 16; ++e) EXPECT_TRUE(positions.insert(labelStart(g) + e).second) << g << " " << e;
    EXPECT_EQ(positions.size(), std::size_t(kLabelCount));
    EXPECT_EQ(*positions.begin(), 1);
    EXPECT_EQ(*positions.rbegin(), kLabelCount);
    EXPECT_EQ(labelStart(0), 1);
    // Group 5 starts at 1 + 5 * 16 = 81 and ends at 96. Position 97 is the fb1 delay-time label,
    // so group 6 starts at 98 instead of 97. In the same way group 19 covers 306 to 321, 322 is
    // the fb2 label, and group 20 starts at 323.
    EXPECT_EQ(labelStart(5), 81);
    EXPECT_EQ(labelStart(6), 98);
    EXPECT_EQ(labelStart(19), 306);
    EXPECT_EQ(labelStart(20), 323);
    EXPECT_EQ(labelStart(44), 707);

    GuiApp app;
    // Positions count from 1 but parameterLabels from 0, hence the - 1.
    EXPECT_EQ(app.parameterLabels[97 - 1], "fb1 delay time");
    EXPECT_EQ(app.parameterLabels[322 - 1], "fb2 delay time");
    for (int p = 1; p <= kLabelCount; ++p)
        if (p != 97 && p != 322) {
            EXPECT_TRUE(app.parameterLabels[p - 1].empty()) << p;
        }
}

TEST(GroupTable, MacroSlotMap) {
    struct Case {
        int slot;
        int group;
    };
    // Slots 14 and 25 belong to no group and give -1. The slot therefore equals the group index up
    // to 13, is one higher for groups 14 to 23 and two higher from 24 on: group 44 has slot 46.
    const Case cases[] = {{0, 0}, {13, 13}, {14, -1}, {15, 14}, {24, 23}, {25, -1}, {26, 24}, {46, 44}};
    for (const Case& c : cases) {
        EXPECT_EQ(groupOfSlot(c.slot), c.group) << c.slot;
        // -1 is not a group index, so the way back is tried only for slots that have a group.
        if (c.group >= 0) {
            EXPECT_EQ(slotOfGroup(c.group), c.slot) << c.group;
        }
    }
    for (int g = 0; g < kGroupCount; ++g) EXPECT_EQ(groupOfSlot(slotOfGroup(g)), g);
}
