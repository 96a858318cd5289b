// LFO phases and parameter scales: the phase table's layout, the advance, the modulated value and
// the size-dependent scales.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "model/GroupTable.h"
#include "model/GuiApp.h"
#include "output/Lfo.h"

namespace {

// The position of a name in keys is its group number, so the test ties the grp constants to both
// the length and the order of groupTable(). Adding, removing or moving a group means editing this
// list at the same position.
TEST(OutputGroupIndex, FollowsTheModelOrderOfTheGroupTable) {
    // clang-format off
    static const char* const keys[grp::count] = {
        "ch1Adjust", "ch2MixAndKey", "ch2Adjust", "ch1AdjustLfo", "ch2MixAndKeyLfo", "ch2AdjustLfo",
        "fb1MixAndKey", "fb1Geo1", "fb1Color1", "fb1Filters", "fb1MixAndKeyLfo", "fb1Geo1Lfo1", "fb1Geo1Lfo2",
        "fb1Color1Lfo1", "block2InputAdjust", "block2InputAdjustLfo", "fb2MixAndKey", "fb2Geo1", "fb2Color1",
        "fb2Filters", "fb2MixAndKeyLfo", "fb2Geo1Lfo1", "fb2Geo1Lfo2", "fb2Color1Lfo1", "block1Geo",
        "block1Colorize", "block1Filters", "block1Geo1Lfo1", "block1Geo1Lfo2", "block1ColorizeLfo1",
        "block1ColorizeLfo2", "block1ColorizeLfo3", "block2Geo", "block2Colorize", "block2Filters",
        "block2Geo1Lfo1", "block2Geo1Lfo2", "block2ColorizeLfo1", "block2ColorizeLfo2", "block2ColorizeLfo3",
        "matrixMix", "finalMixAndKey", "matrixMixLfo1", "matrixMixLfo2", "finalMixAndKeyLfo"};
    // clang-format on
    ASSERT_EQ(int(grp::count), kGroupCount);
    // The two counts are asserted equal first, because this loop runs to kGroupCount while keys
    // has grp::count elements, and a larger kGroupCount would read past its end.
    for (int g = 0; g < kGroupCount; ++g) EXPECT_STREQ(groupTable()[g].key, keys[g]) << g;
}

// Each set collects pairs of group and entry. insert().second is false for a pair already present,
// so a target, an amplitude or a rate claimed by two phases fails at the second one and names its
// phase.
TEST(OutputLfoTable, EveryPhaseHasOneEntryAndReadsOnlyItsLfoGroupsMeaningfulEntries) {
    const auto& table = lfoPhaseTable();
    std::set<std::pair<int, int>> modulated, amplitudes, rates;
    for (int p = 0; p < kLfoPhaseCount; ++p) {
        const LfoPhaseInfo& info = table[p];
        EXPECT_TRUE(modulated.insert({info.group, info.entry}).second) << "phase " << p;
        EXPECT_TRUE(amplitudes.insert({info.lfoGroup, info.amplitudeEntry}).second) << "phase " << p;
        EXPECT_TRUE(rates.insert({info.lfoGroup, info.rateEntry}).second) << "phase " << p;
        // count is the number of entries in use in the LFO group, so an amplitude or rate index
        // equal to it is already one too far.
        EXPECT_LT(info.amplitudeEntry, groupTable()[info.lfoGroup].count) << "phase " << p;
        EXPECT_LT(info.rateEntry, groupTable()[info.lfoGroup].count) << "phase " << p;
        // The lookup must be the exact inverse of the table: going from phase to target and back
        // has to land on the same phase. Targets without a phase give -1.
        EXPECT_EQ(lfoPhaseOf(info.group, info.entry), p);
    }
    EXPECT_EQ(lfoPhaseOf(grp::ch1Adjust, 7), -1);  // posterize has no LFO
    EXPECT_EQ(lfoPhaseOf(grp::fb1Filters, 0), -1);
}

// The phase number is not simply the entry number: phases 26 to 29 take the geometry entries 4, 6,
// 7, 5, with both shears between the two stretches. The rows pin such irregular places.
TEST(OutputLfoTable, PhasesLieInTheirOrderWithPairsAndTriples) {
    struct Expect {
        int phase, group, entry, lfoGroup, amplitude, rate;
    };
    // Two layouts occur. In pairs the rate follows its amplitude, as in 14, 15. In triples three
    // amplitudes precede their three rates, so the rate lies three further on. Colorize entry 4 is
    // the second value of the second triple: amplitude 6 + 1 = 7, rate 10. Each LFO group there
    // serves six entries, so entry 6 starts again at 0, 3 in the next group.
    const Expect cases[] = {
        {0, grp::ch1Adjust, 0, grp::ch1AdjustLfo, 0, 1},
        {7, grp::ch1Adjust, 9, grp::ch1AdjustLfo, 14, 15},
        {8, grp::ch2MixAndKey, 0, grp::ch2MixAndKeyLfo, 0, 1},
        {10, grp::ch2MixAndKey, 5, grp::ch2MixAndKeyLfo, 4, 5},
        {22, grp::fb1Geo1, 0, grp::fb1Geo1Lfo1, 0, 1},
        {26, grp::fb1Geo1, 4, grp::fb1Geo1Lfo2, 0, 1},  // x stretch
        {27, grp::fb1Geo1, 6, grp::fb1Geo1Lfo2, 4, 5},  // x shear
        {28, grp::fb1Geo1, 7, grp::fb1Geo1Lfo2, 6, 7},  // y shear
        {29, grp::fb1Geo1, 5, grp::fb1Geo1Lfo2, 2, 3},  // y stretch
        {30, grp::fb1Geo1, 9, grp::fb1Geo1Lfo2, 8, 9},  // kaleidoscope slices
        {31, grp::fb1Color1, 3, grp::fb1Color1Lfo1, 0, 1},
        {66 + 4, grp::block1Colorize, 4, grp::block1ColorizeLfo1, 7, 10},
        {66 + 6, grp::block1Colorize, 6, grp::block1ColorizeLfo2, 0, 3},
        {66 + 14, grp::block1Colorize, 14, grp::block1ColorizeLfo3, 2, 5},
        {105 + 4, grp::matrixMix, 4, grp::matrixMixLfo1, 7, 10},
        {105 + 8, grp::matrixMix, 8, grp::matrixMixLfo2, 2, 5},
        {116, grp::finalMixAndKey, 5, grp::finalMixAndKeyLfo, 4, 5},
    };
    for (const Expect& e : cases) {
        const LfoPhaseInfo& info = lfoPhaseTable()[e.phase];
        EXPECT_EQ(info.group, e.group) << "phase " << e.phase;
        EXPECT_EQ(info.entry, e.entry) << "phase " << e.phase;
        EXPECT_EQ(info.lfoGroup, e.lfoGroup) << "phase " << e.phase;
        EXPECT_EQ(info.amplitudeEntry, e.amplitude) << "phase " << e.phase;
        EXPECT_EQ(info.rateEntry, e.rate) << "phase " << e.phase;
    }
}

// The sine of a phase, and whether the phase lies within one turn.
::testing::AssertionResult isPhaseOf(float phase, double unwrapped, double tolerance) {
    // The condition is written as a negated range so that NaN, for which both comparisons are
    // false, is refused as well. Zero is allowed, a full turn is not.
    if (!(phase >= 0.0f && phase < 6.2831855f))
        return ::testing::AssertionFailure() << "phase " << phase << " is not within one turn";
    // Sine and cosine are compared together because the sine alone cannot tell an angle x from pi
    // - x. Working on both also spares wrapping the expected angle: 15 rad and 15 - 4 pi, about
    // 2.43, give the same pair.
    const double difference = std::abs(std::sin(double(phase)) - std::sin(unwrapped)) +
                              std::abs(std::cos(double(phase)) - std::cos(unwrapped));
    if (difference > tolerance)
        return ::testing::AssertionFailure() << "phase " << phase << " is not the angle " << unwrapped;
    return ::testing::AssertionSuccess();
}

TEST(OutputLfoAdvance, RatesMoveThePhasesWithinOneTurnAndZeroHoldsThem) {
    GuiApp gui;
    LfoPhases phases{};
    const int xShear = lfoPhaseOf(grp::fb1Geo1, 6), xDisplace = lfoPhaseOf(grp::ch1Adjust, 0);
    gui.fb1Geo1Lfo2.values[5] = 1.0f;    // rate of x shear
    gui.ch1AdjustLfo.values[1] = -1.0f;  // rate of x displace
    // 100 frames of 0.15 at rate 1 add up to 15 rad, more than two turns, so the phase has to wrap
    // on the way, and at rate -1 it has to wrap below zero.
    for (int f = 0; f < 100; ++f) advanceLfoPhases(gui, 0.15f, phases);
    EXPECT_TRUE(isPhaseOf(phases[xShear], 15.0, 1e-4));
    EXPECT_TRUE(isPhaseOf(phases[xDisplace], -15.0, 1e-4)) << "a negative rate turns the other way";
    gui.fb1Geo1Lfo2.values[5] = -1.0f;
    for (int f = 0; f < 100; ++f) advanceLfoPhases(gui, 0.15f, phases);
    // After turning back the phase may end slightly above zero or slightly below a full turn. Both
    // pass, since the helper compares the angle and not the number.
    EXPECT_TRUE(isPhaseOf(phases[xShear], 0.0, 1e-4));
    int others = 0;
    // The comparison with zero is exact: a phase whose rate is zero must not pick up even a
    // rounding error.
    for (int p = 0; p < kLfoPhaseCount; ++p)
        if (p != xShear && p != xDisplace) others += phases[p] != 0.0f;
    EXPECT_EQ(others, 0) << "only phases with a rate move";
    EXPECT_TRUE(isPhaseOf(phases[xDisplace], -30.0, 1e-4));
}

// Guards the wrapping against loss of precision. 270000 frames of 0.15 make 40500 rad, where
// neighbouring floats are 1/256 apart. A rate of 0.01 adds 0.0015 per frame, less than half that
// gap, so an unwrapped phase would stand still.
TEST(OutputLfoAdvance, SlowRatesKeepMovingAfterHoursOfAFastRate) {
    GuiApp gui;
    LfoPhases phases{};
    const int p = lfoPhaseOf(grp::fb1Geo1, 6);
    gui.fb1Geo1Lfo2.values[5] = 1.0f;
    const int twoHoursAndAHalf = 30 * 60 * 150;  // frames at 30 per second, past 32768 rad
    for (int f = 0; f < twoHoursAndAHalf; ++f) advanceLfoPhases(gui, 0.15f, phases);
    EXPECT_TRUE(isPhaseOf(phases[p], 0.15 * twoHoursAndAHalf, 0.05)) << "after " << twoHoursAndAHalf << " frames";
    for (float rate : {0.01f, 0.02f, -0.01f}) {
        gui.fb1Geo1Lfo2.values[5] = rate;
        // The start is taken anew for each rate, so the rounding gathered in the long run, allowed
        // 0.05 above, does not count against the tighter 1e-4 here.
        const float before = phases[p];
        for (int f = 0; f < 100; ++f) advanceLfoPhases(gui, 0.15f, phases);
        EXPECT_TRUE(isPhaseOf(phases[p], double(before) + 100 * 0.15 * rate, 1e-4)) << "rate " << rate;
    }
}

TEST(OutputLfoValue, IsOffsetPlusScaledValuePlusScaledAmplitudeTimesSine) {
    GuiApp gui;
    ParameterScales scales;
    LfoPhases phases{};
    LfoSines sines{};
    gui.fb1Geo1.values[6] = 0.5f;      // x shear, scale -0.25
    gui.fb1Geo1Lfo2.values[4] = 0.4f;  // its amplitude
    gui.fb1Geo1Lfo2.values[5] = 0.3f;  // its rate
    // The order matters: modulatedValue reads the sines and not the phases, so they are computed
    // after each advance. The first frame already has a phase of 0.045, hence the count from 1.
    for (int frame = 1; frame <= 5; ++frame) {
        advanceLfoPhases(gui, 0.15f, phases);
        computeLfoSines(phases, sines);
        float phase = 0.15f * 0.3f * float(frame);
        float expected = -0.25f * 0.5f + -0.25f * 0.4f * std::sin(phase);
        EXPECT_NEAR(modulatedValue(gui, scales, sines, grp::fb1Geo1, 6), expected, 1e-6f) << "frame " << frame;
    }
    gui.fb1Geo1Lfo2.values[4] = 0.0f;  // no amplitude: no modulation whatever the phase
    EXPECT_FLOAT_EQ(modulatedValue(gui, scales, sines, grp::fb1Geo1, 6), -0.125f);
    // An entry with K = 1 and no LFO of its own.
    gui.fb1Geo1.values[4] = 1.0f;
    // The last argument is the offset added to the scaled value: 1 + 0.25 * 1 = 1.25. A stretch
    // therefore rests at 1 and not at 0.
    EXPECT_FLOAT_EQ(modulatedValue(gui, scales, sines, grp::fb1Geo1, 4, 1.0f), 1.25f);
}

TEST(OutputScales, DisplacementsFollowTheProcessingSizeAndBlockGeometryKeeps720) {
    ParameterScales s;
    EXPECT_FLOAT_EQ(s.of(grp::fb1Geo1, 0), -80.0f);  // constructed for 1280 x 720
    EXPECT_FLOAT_EQ(s.of(grp::fb2Geo1, 1), 80.0f);
    // Both sides grow by 1.5, so the feedback scales go from 80 to 120 with their signs kept,
    // while the block geometry takes the new width but stays at 720 in height.
    s.setSizeDependent(1920.0f, 1080.0f);
    for (int g : {grp::ch1Adjust, grp::ch2Adjust, grp::block2InputAdjust}) {
        EXPECT_FLOAT_EQ(s.of(g, 0), 1920.0f);
        EXPECT_FLOAT_EQ(s.of(g, 1), 1080.0f);
    }
    for (int g : {grp::fb1Geo1, grp::fb2Geo1}) {
        EXPECT_FLOAT_EQ(s.of(g, 0), -120.0f);
        EXPECT_FLOAT_EQ(s.of(g, 1), 120.0f);
    }
    for (int g : {grp::block1Geo, grp::block2Geo}) {
        EXPECT_FLOAT_EQ(s.of(g, 0), 1920.0f);
        EXPECT_FLOAT_EQ(s.of(g, 1), 720.0f);
    }
    // Read after the size change, so these also show that setSizeDependent leaves the scales of
    // mixing and keying entries in place.
    EXPECT_FLOAT_EQ(s.of(grp::ch2MixAndKey, 4), 1.7330508f);
    EXPECT_FLOAT_EQ(s.of(grp::matrixMix, 8), 6.0f);
}

}  // namespace
