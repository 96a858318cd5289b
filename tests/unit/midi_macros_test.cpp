// Macro target order, application of a macro to its targets, and clearing the assignments.
#include <gtest/gtest.h>

#include <string>

#include "GroupKeys.h"
#include "model/GuiApp.h"

namespace {
// The 47 selection slots in target order; the two delay times sit at slots 14 and 25.
constexpr std::array<const char*, 6> kChannelGroupKeys = {"ch1Adjust",    "ch2MixAndKey",    "ch2Adjust",
                                                          "ch1AdjustLfo", "ch2MixAndKeyLfo", "ch2AdjustLfo"};
// Arrays of one element let joined() place the delay times among the group keys. These two are
// labels, not group keys, and are not looked up in groupTable().
constexpr std::array<const char*, 1> kFb1DelayTime = {"fb1 delay time"}, kFb2DelayTime = {"fb2 delay time"};
// The six channel groups and fb1's groups fill slots 0 to 13, with fb1's delay time at 14. Block
// 2's groups follow at 15 to 24, fb2's delay time at 25, and block 3's groups at 26 to 46.
constexpr auto kTargetOrder =
    joined(kChannelGroupKeys, kFb1GroupKeys, kFb1DelayTime, kBlock2GroupKeys, kFb2DelayTime, kBlock3GroupKeys);
// A key list that grows or shrinks without the slot count stops the build here, before a test
// could index past the end.
static_assert(kTargetOrder.size() == kMacroSlotCount);

class MacroApplication : public ::testing::Test {
protected:
    // Without this call the group labels are empty, and the checks of targetLabel would have
    // nothing to compare.
    void SetUp() override { app.fillMacroLabels(); }
    // Macros run in rising index order, which decides the winner when two of them drive the same
    // entry.
    void applyAll() {
        for (int k = 0; k < 16; ++k) app.applyMacro(k);
    }
    // Every entry of every group, to see that nothing else was written.
    std::array<std::array<float, 16>, kGroupCount> snapshot() const {
        // The values are copied, so a snapshot taken before a call stays unchanged and can be
        // compared with one taken after it.
        std::array<std::array<float, 16>, kGroupCount> all{};
        for (int g = 0; g < kGroupCount; ++g) all[g] = app.group(g).values;
        return all;
    }

    GuiApp app;
};

// A delay slot has no group and gives -1, which callers must test before using the result as an
// index. For the other slots slotOfGroup() is the exact inverse of groupOfSlot().
TEST(MacroTargetOrder, SlotsNameTheGroupsAndTheTwoDelayTimes) {
    for (int slot = 0; slot < kMacroSlotCount; ++slot) {
        const int g = groupOfSlot(slot);
        if (slot == kFb1DelayTimeSlot || slot == kFb2DelayTimeSlot) {
            EXPECT_EQ(g, -1) << slot;
            continue;
        }
        // The test has to stop on a negative group, since the next line indexes the table with it.
        ASSERT_GE(g, 0) << slot;
        EXPECT_STREQ(groupTable()[g].key, kTargetOrder[slot]) << slot;
        EXPECT_EQ(slotOfGroup(g), slot);
    }
}

TEST_F(MacroApplication, GroupSelectionWritesTheEntryAndItsLabelInEverySlot) {
    for (int slot = 0; slot < kMacroSlotCount; ++slot) {
        const int g = groupOfSlot(slot);
        if (g < 0) continue;
        SCOPED_TRACE(kTargetOrder[slot]);
        const int selection = app.groupEntryCounts[g];  // the group's last meaningful entry
        // The previous slot's selection has to go, or the macro would drive two targets at once.
        app.macros[0].selections.fill(0);
        app.macros[0].selections[slot] = selection;
        // Each slot gets its own value, from -0.25 at slot 0 to about -0.71 at slot 46, so a value
        // left over from an earlier pass cannot satisfy the check.
        app.macros[0].value = -0.25f - 0.01f * slot;
        auto expected = snapshot();
        // Selections count entries from 1, with 0 for none, so selection 6 writes index 5.
        // Comparing whole snapshots also shows that no other entry moved.
        expected[g][selection - 1] = app.macros[0].value;
        app.applyMacro(0);
        EXPECT_EQ(snapshot(), expected);
        // Label start and selection both count from 1, hence the two subtractions. For the last
        // group, 707 - 1 + 6 - 1 = 711 is the index of position 712.
        EXPECT_EQ(app.macros[0].targetLabel, app.parameterLabels[labelStart(g) - 1 + selection - 1]);
    }
    EXPECT_EQ(app.macros[0].targetLabel, "final ky soft r");
}

// The float is (value + 1) * 0.5, which takes -1..1 to 0..1. It is not clamped, so a macro value
// of 3 gives 2.
TEST_F(MacroApplication, DelayTimeSelectionsDriveTheirFloats) {
    const std::pair<float, float> cases[] = {{0.0f, 0.5f}, {-1.0f, 0.0f}, {1.0f, 1.0f}, {3.0f, 2.0f}};
    for (const auto& [value, delay] : cases) {
        app.macros[5].value = value;
        app.macros[5].selections[kFb1DelayTimeSlot] = 1;
        app.applyMacro(5);
        EXPECT_EQ(app.fb1DelayTimeMacro, delay) << value;
        EXPECT_EQ(app.macros[5].targetLabel, "fb1 delay time");
    }
    // Any positive number selects; fb2's label wins over fb1's.
    app.macros[5].selections[kFb2DelayTimeSlot] = 7;
    app.macros[5].value = 0.5f;
    app.applyMacro(5);
    EXPECT_EQ(app.fb1DelayTimeMacro, 0.75f);
    EXPECT_EQ(app.fb2DelayTimeMacro, 0.75f);
    EXPECT_EQ(app.macros[5].targetLabel, "fb2 delay time");
}

// One macro can drive several targets in a single call but has room for one label. A delay time's
// label replaces a group's, and fb2's replaces fb1's.
TEST_F(MacroApplication, DelayTimeLabelWinsOverAGroupEntryBothDriven) {
    Macro& macro = app.macros[0];
    macro.value = 0.6f;
    macro.selections[slotOfGroup(7)] = 3;  // fb1Geo1, "fb1 z <->"
    macro.selections[kFb1DelayTimeSlot] = 1;
    app.applyMacro(0);
    EXPECT_EQ(app.fb1Geo1.values[2], 0.6f);
    // The literal 1.0 makes this a double calculation, rounded to float once at the end. The exact
    // comparison depends on that, as float arithmetic could differ in the last bit.
    EXPECT_EQ(app.fb1DelayTimeMacro, static_cast<float>((0.6f + 1.0) * 0.5));
    EXPECT_EQ(macro.targetLabel, "fb1 delay time");
    macro.selections[kFb2DelayTimeSlot] = 1;
    app.applyMacro(0);
    EXPECT_EQ(macro.targetLabel, "fb2 delay time");
}

// Latest means the higher index in the order of application, not the macro that was moved last.
// Macro 2 still gets the label although its value is overwritten.
TEST_F(MacroApplication, LatestMacroWinsOnASharedEntry) {
    app.macros[2].value = 0.2f;
    app.macros[9].value = -0.9f;
    app.macros[2].selections[slotOfGroup(25)] = 15;  // block1Colorize entry 15
    app.macros[9].selections[slotOfGroup(25)] = 15;
    applyAll();
    EXPECT_EQ(app.block1Colorize.values[14], -0.9f);
    EXPECT_EQ(app.macros[2].targetLabel, "b1 band 5 bri/blue");
    EXPECT_EQ(app.macros[9].targetLabel, "b1 band 5 bri/blue");
}

// The limit for a selection is the 16 values a group stores, not its count of meaningful entries.
// The label row is copied as it stands, so an empty row also replaces an earlier label.
TEST_F(MacroApplication, EntriesBeyondTheCountUpToSixteenAreWritten) {
    app.macros[1].value = 0.4f;
    app.macros[1].selections[0] = 16;  // ch1Adjust entry 16: no slider, label "null"
    app.applyMacro(1);
    EXPECT_EQ(app.ch1Adjust.values[15], 0.4f);
    EXPECT_EQ(app.macros[1].targetLabel, "null");

    // Slot 0 is released so that the label can come only from ch2MixAndKey, whose sixteenth row is
    // position 17 + 15 = 32.
    app.macros[1].selections[0] = 0;
    app.macros[1].selections[slotOfGroup(1)] = 16;  // ch2MixAndKey entry 16: empty label row
    app.applyMacro(1);
    EXPECT_EQ(app.ch2MixAndKey.values[15], 0.4f);
    EXPECT_EQ(app.macros[1].targetLabel, "");
}

// 17 is the first selection past a group's 16 values. Group slots ignore it, while a delay slot
// asks only whether the number is positive, so 17 and 1000 still drive both delay times.
TEST_F(MacroApplication, ZeroNegativeAndOversizedSelectionsWriteNothing) {
    for (int selection : {0, -1, -1000, 17, 1000}) {
        SCOPED_TRACE(selection);
        Macro& macro = app.macros[4];
        macro.selections.fill(selection);
        macro.value = 0.7f;
        macro.targetLabel = "earlier label";
        // Neither float can reach 0.125 from this macro, which would write about 0.85, so a write
        // is always visible.
        app.fb1DelayTimeMacro = 0.125f;
        app.fb2DelayTimeMacro = 0.125f;
        const auto before = snapshot();
        app.applyMacro(4);
        EXPECT_EQ(snapshot(), before);
        if (selection > 0) {
            // A delay slot takes any positive number, so only those two are driven.
            EXPECT_EQ(app.fb1DelayTimeMacro, static_cast<float>((0.7f + 1.0) * 0.5));
            EXPECT_EQ(macro.targetLabel, "fb2 delay time");
        } else {
            EXPECT_EQ(app.fb1DelayTimeMacro, 0.125f);
            EXPECT_EQ(app.fb2DelayTimeMacro, 0.125f);
            EXPECT_EQ(macro.targetLabel, "earlier label");
        }
    }
}

// The macro keeps no memory of what it wrote last. While a selection stands, each call overwrites
// whatever a slider set in between.
TEST_F(MacroApplication, ValuesAreWrittenUnclampedAndAgainInEveryFrame) {
    app.macros[0].value = 1.5f;
    app.macros[0].selections[slotOfGroup(40)] = 1;  // matrixMix entry 1
    app.applyMacro(0);
    EXPECT_EQ(app.matrixMix.values[0], 1.5f);
    app.matrixMix.values[0] = -0.3f;  // a slider drag in between
    app.applyMacro(0);
    EXPECT_EQ(app.matrixMix.values[0], 1.5f);
}

TEST_F(MacroApplication, OutOfRangeMacroIndexIsIgnored) {
    const auto before = snapshot();
    app.applyMacro(-1);
    // 16 is the first index past the macros, which run from 0 to 15.
    app.applyMacro(16);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(MacroApplication, ClearingAssignmentsKeepsValuesLabelsAndDelayFloats) {
    for (int k = 0; k < 16; ++k) {
        app.macros[k].value = 0.05f * k;
        app.macros[k].caught = true;
        // Selections 1 to 16 are valid in every slot, so each macro writes its own entry in all
        // groups and both delay times. The delay floats are left with the result of macro 15.
        app.macros[k].selections.fill(k + 1);
        app.applyMacro(k);
    }
    const float fb1 = app.fb1DelayTimeMacro, fb2 = app.fb2DelayTimeMacro;
    const auto entries = snapshot();
    app.clearMacroAssignments();
    for (int k = 0; k < 16; ++k) {
        for (int s : app.macros[k].selections) EXPECT_EQ(s, 0);
        EXPECT_EQ(app.macros[k].value, 0.05f * k);
        EXPECT_TRUE(app.macros[k].caught);
        EXPECT_EQ(app.macros[k].targetLabel, "fb2 delay time");
    }
    // With all selections at 0, another pass must write nothing, so the values, delay floats and
    // labels from before the clearing remain.
    applyAll();
    EXPECT_EQ(snapshot(), entries);
    EXPECT_EQ(app.fb1DelayTimeMacro, fb1);
    EXPECT_EQ(app.fb2DelayTimeMacro, fb2);
    for (int k = 0; k < 16; ++k) EXPECT_EQ(app.macros[k].targetLabel, "fb2 delay time");
}
}  // namespace
