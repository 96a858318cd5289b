// Soft takeover of a set of 16 entries by the MIDI control values, for a parameter group and for
// the 16 macro values.
#include <gtest/gtest.h>

#include "model/GuiApp.h"

namespace {
// Control value of a controller value, as the intake maps it.
float controlValue(int v) { return (static_cast<float>(v) - 63.5f) / 63.5f; }

class SoftTakeover : public ::testing::Test {
protected:
    void SetUp() override { midiCC.fill(0.0f); }
    void TearDown() override { midiCC.fill(0.0f); }
    void frame(bool on) { app.catchMidiValues(group().caught, group().values, on); }
    ParameterGroup& group() { return app.ch1Adjust; }

    GuiApp app;
};

struct CatchCase {
    float control;
    float entry;
    bool latch;
    bool caught;
    float after;
};

TEST_F(SoftTakeover, CatchesOnlyStrictlyWithinTheThreshold) {
    const CatchCase cases[] = {
        {0.0f, 0.0499f, true, true, 0.0f},  // caught, and the centre snaps to 0
        {0.0f, 0.05f, true, false, 0.05f},  // a difference equal to the threshold does not catch
        {0.0f, -0.05f, true, false, -0.05f},
        {0.5f, 0.46f, true, true, 0.5f},
        {0.5f, 0.4f, true, false, 0.4f},
        {1.0f, 1.2f, true, false, 1.2f},   // beyond the range by more than the threshold
        {0.0f, 0.99f, false, true, 0.0f},  // latch off: everything strictly inside -1..1 of the control
        {0.0f, 1.0f, false, false, 1.0f},
        {0.0f, -1.0f, false, false, -1.0f},
        {0.5f, -0.6f, false, false, -0.6f},  // difference 1.1
        {0.3f, -0.6f, false, true, 0.3f},
    };
    for (const CatchCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "control " << c.control << " entry " << c.entry << " latch " << c.latch);
        group().clear();
        app.midiCatchThreshold = c.latch ? 0.05f : 1.0f;
        midiCC[4] = c.control;
        group().values[4] = c.entry;
        frame(true);
        EXPECT_EQ(group().caught[4], c.caught);
        EXPECT_EQ(group().values[4], c.after);
    }
}

TEST_F(SoftTakeover, NoInputCatchesOnlyEntriesNearZero) {
    for (int i = 0; i < 16; ++i) group().values[i] = (i % 2 == 0) ? 0.01f * i : 0.5f;
    frame(true);
    for (int i = 0; i < 16; ++i) {
        const bool near = (i % 2 == 0) && 0.01f * i < 0.05f;
        EXPECT_EQ(group().caught[i], near) << i;
        EXPECT_EQ(group().values[i], near ? 0.0f : (i % 2 == 0 ? 0.01f * i : 0.5f)) << i;
    }
}

TEST_F(SoftTakeover, CaughtEntryFollowsAtAnyDistanceAndSnapsNearTheCentre) {
    group().values[15] = 0.51f;  // entry 16 of ch1Adjust has no slider but is taken over all the same
    midiCC[15] = 0.5f;
    frame(true);
    ASSERT_TRUE(group().caught[15]);

    const std::pair<int, float> steps[] = {
        {127, 1.0f}, {0, -1.0f}, {63, 0.0f}, {64, 0.0f}, {62, -3.0f / 127.0f}, {65, 3.0f / 127.0f},
    };
    for (const auto& [controller, expected] : steps) {
        midiCC[15] = controlValue(controller);
        frame(true);
        EXPECT_EQ(group().values[15], expected) << "controller value " << controller;
        EXPECT_TRUE(group().caught[15]);
    }
}

TEST_F(SoftTakeover, ControlPassingTheEntryBetweenFramesDoesNotCatch) {
    group().values[0] = 0.5f;
    midiCC[0] = controlValue(91);
    frame(true);
    midiCC[0] = controlValue(100);
    frame(true);
    EXPECT_FALSE(group().caught[0]);
    EXPECT_EQ(group().values[0], 0.5f);
    midiCC[0] = controlValue(96);  // 0.5118
    frame(true);
    EXPECT_TRUE(group().caught[0]);
    EXPECT_EQ(group().values[0], controlValue(96));
}

TEST_F(SoftTakeover, ChangingTheLatchReleasesNothing) {
    midiCC[2] = 0.2f;
    group().values[2] = 0.21f;
    frame(true);
    ASSERT_TRUE(group().caught[2]);
    app.midiCatchThreshold = 1.0f;
    frame(true);
    app.midiCatchThreshold = 0.05f;
    midiCC[2] = -0.9f;
    frame(true);
    EXPECT_TRUE(group().caught[2]);
    EXPECT_EQ(group().values[2], -0.9f);
}

TEST_F(SoftTakeover, SwitchOffClearsEveryFlagAndKeepsTheValues) {
    app.midiCatchThreshold = 1.0f;
    midiCC.fill(0.3f);
    frame(true);
    for (bool c : group().caught) ASSERT_TRUE(c);
    midiCC.fill(-0.7f);
    frame(false);
    for (int i = 0; i < 16; ++i) {
        EXPECT_FALSE(group().caught[i]);
        EXPECT_EQ(group().values[i], 0.3f);
    }
    // On again: each entry has to be caught anew.
    app.midiCatchThreshold = 0.05f;
    frame(true);
    for (int i = 0; i < 16; ++i) {
        EXPECT_FALSE(group().caught[i]);
        EXPECT_EQ(group().values[i], 0.3f);
    }
}

TEST_F(SoftTakeover, MacroValuesAreOneSetOfSixteen) {
    for (int k = 0; k < 16; ++k) {
        app.macros[k].value = 0.1f * (k - 8);
        midiCC[k] = 0.1f * (k - 8) + 0.01f;
    }
    app.macros[3].value = 0.9f;  // too far to be caught
    app.catchMidiValues(app.macros, true);
    for (int k = 0; k < 16; ++k) {
        EXPECT_EQ(app.macros[k].caught, k != 3) << k;
        EXPECT_EQ(app.macros[k].value, k == 3 ? 0.9f : midiCC[k]) << k;
    }
    app.catchMidiValues(app.macros, false);
    for (const Macro& macro : app.macros) EXPECT_FALSE(macro.caught);
    // The groups' entries were never touched.
    for (float v : app.ch1Adjust.values) EXPECT_EQ(v, 0.0f);
}
}  // namespace
