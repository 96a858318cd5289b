// Parameter mutation with a seeded random source: the order in which entries take their draws,
// the number of draws, and the rule for one entry.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "GroupKeys.h"
#include "model/GuiApp.h"

namespace {
constexpr uint32_t kSeed = 20240611;

// The groups in mutation order: block 3's, block 2's, then block 1's, the channel-2 adjust pair
// before the channel-2 mix-and-key pair.
constexpr std::array<const char*, 6> kChannelGroupKeys = {"ch1Adjust",    "ch1AdjustLfo", "ch2Adjust",
                                                          "ch2AdjustLfo", "ch2MixAndKey", "ch2MixAndKeyLfo"};
constexpr auto kMutationOrder = joined(kBlock3GroupKeys, kBlock2GroupKeys, kChannelGroupKeys, kFb1GroupKeys);
static_assert(kMutationOrder.size() == kGroupCount);

ParameterGroup& groupByKey(GuiApp& app, const char* key) {
    for (int g = 0; g < kGroupCount; ++g) {
        if (std::strcmp(groupTable()[g].key, key) == 0) return app.group(g);
    }
    throw std::runtime_error(std::string("no group ") + key);
}

// The draws the seeded source gives from the start.
std::vector<float> draws(std::size_t count) {
    ofSeedRandom(kSeed);
    std::vector<float> values(count);
    for (float& v : values) v = ofRandomf();
    return values;
}

// How many draws a call took: the next draw after it is found in the seeded sequence.
std::size_t drawsTaken(const std::vector<float>& sequence) {
    const float next = ofRandomf();
    for (std::size_t i = 0; i < sequence.size(); ++i) {
        if (sequence[i] == next) return i;
    }
    return sequence.size();
}

class Mutation : public ::testing::Test {
protected:
    void mutate(float probability, float amount) {
        ofSeedRandom(kSeed);
        app.mutateParameters(probability, amount);
    }
    GuiApp app;
    const std::vector<float> sequence = draws(1600);
};

TEST_F(Mutation, CertainMutationTakesTwoDrawsPerEntryInTheGroupOrder) {
    for (float probability : {1.5f, 2.0f}) {
        for (int g = 0; g < kGroupCount; ++g) app.group(g).clear();
        mutate(probability, 0.25f);
        EXPECT_EQ(drawsTaken(sequence), 1440u);
        // The n-th application takes entry n / 45 of the group at position n % 45, its test draw
        // at 2n and its change draw at 2n + 1.
        for (int n = 0; n < 720; ++n) {
            const float expected = sequence[2 * n + 1] * 0.25f;
            ASSERT_EQ(groupByKey(app, kMutationOrder[n % 45]).values[n / 45], expected)
                << "application " << n << ": " << kMutationOrder[n % 45] << " entry " << n / 45;
        }
    }
}

TEST_F(Mutation, ProbabilityZeroOrBelowChangesNothingAndTakesOneDrawPerEntry) {
    for (int g = 0; g < kGroupCount; ++g) app.group(g).values.fill(0.3f);
    for (float probability : {0.0f, -1.0f}) {
        mutate(probability, 1.0f);
        EXPECT_EQ(drawsTaken(sequence), 720u);
        for (int g = 0; g < kGroupCount; ++g) {
            for (float v : app.group(g).values) EXPECT_EQ(v, 0.3f);
        }
    }
}

TEST_F(Mutation, AmountZeroStillTakesTheChangeDraws) {
    mutate(2.0f, 0.0f);
    EXPECT_EQ(drawsTaken(sequence), 1440u);
    for (int g = 0; g < kGroupCount; ++g) {
        for (float v : app.group(g).values) EXPECT_EQ(v, 0.0f);
    }
}

TEST_F(Mutation, PartialProbabilityTakesASecondDrawExactlyForEachChangedEntry) {
    mutate(0.5f, 1.0f);
    std::size_t changed = 0;
    for (int g = 0; g < kGroupCount; ++g) {
        for (float v : app.group(g).values) changed += v != 0.0f;
    }
    EXPECT_GT(changed, 200u);
    EXPECT_LT(changed, 520u);
    EXPECT_EQ(drawsTaken(sequence), 720u + changed);
    // The first entry: its test draw decides, and the change is the next draw times the amount.
    const float first = app.block1Geo.values[0];
    if (std::fabs(sequence[0]) < 0.5f) {
        EXPECT_EQ(first, sequence[1]);
    } else {
        EXPECT_EQ(first, 0.0f);
    }
}

TEST_F(Mutation, TheTestIsStrict) {
    const float threshold = std::fabs(sequence[0]);
    mutate(threshold, 1.0f);
    EXPECT_EQ(app.block1Geo.values[0], 0.0f) << "a probability equal to the test draw leaves the entry";

    app.block1Geo.clear();
    mutate(std::nextafter(threshold, 2.0f), 1.0f);
    EXPECT_EQ(app.block1Geo.values[0], sequence[1]);
}

TEST_F(Mutation, NothingIsClamped) {
    for (int g = 0; g < kGroupCount; ++g) app.group(g).values.fill(0.95f);
    mutate(2.0f, 0.25f);
    bool beyond = false;
    for (int n = 0; n < 720; ++n) {
        const float v = groupByKey(app, kMutationOrder[n % 45]).values[n / 45];
        ASSERT_EQ(v, 0.95f + sequence[2 * n + 1] * 0.25f) << n;
        beyond = beyond || v > 1.0f;
    }
    EXPECT_TRUE(beyond);
}

TEST_F(Mutation, OnlyGroupEntriesChange) {
    app.ch1Adjust.midiGui = true;
    app.fb2Geo1.caught[3] = true;
    app.macros[7].value = 0.4f;
    app.macros[7].selections[2] = 5;
    app.fb1DelayTime = 17;
    app.ch2MixType = 3;
    app.fb1DelayTimeMacro = 0.25f;
    midiCC[6] = 0.5f;
    mutate(2.0f, 0.5f);
    EXPECT_TRUE(app.ch1Adjust.midiGui);
    EXPECT_TRUE(app.fb2Geo1.caught[3]);
    EXPECT_FALSE(app.fb2Geo1.caught[2]);
    EXPECT_EQ(app.macros[7].value, 0.4f);
    EXPECT_EQ(app.macros[7].selections[2], 5);
    EXPECT_EQ(app.fb1DelayTime, 17);
    EXPECT_EQ(app.ch2MixType, 3);
    EXPECT_EQ(app.fb1DelayTimeMacro, 0.25f);
    EXPECT_EQ(midiCC[6], 0.5f);
    midiCC[6] = 0.0f;
}
}  // namespace
