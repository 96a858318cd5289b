// The parameter resets: every member is filled with a sentinel, the reset runs, and each member is
// compared with what the reset must set or keep.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "model/DiscreteSettings.h"
#include "model/GuiApp.h"

namespace {
// Proves for each parameter reset both what it changes and what it leaves alone. A fresh GuiApp is
// filled with sentinels, the reset runs once, and checkAgainst() then walks all groups, discrete
// settings and macros. A member named in the expectation must hold its reset value and any other
// must still hold its sentinel, so a forgotten member fails just like one cleared by mistake. The
// names must be spelled exactly as in groupTable() and discreteArrays(), since they are the only
// link between an expectation and a member.
struct ResetExpectation {
    const char* name;
    std::function<void(GuiApp&)> reset;
    std::set<std::string> clearedGroups;    // values 0 and caught false
    std::set<std::string> zeroedDiscretes;  // 0 or false; the delay times become 1 instead
    bool clearsMacros;                      // values, caught, labels, selections, delay-time macros
};

const std::set<std::string> kInputGroups = {"ch1Adjust",       "ch1AdjustLfo", "ch2MixAndKey",
                                            "ch2MixAndKeyLfo", "ch2Adjust",    "ch2AdjustLfo"};
// Nine switches for each of the two channels, then the four mix and key settings of ch2. A
// discrete setting that is not named here is expected to survive resetInputParameters().
const std::set<std::string> kInputDiscretes = {
    "ch1HMirror", "ch1VMirror",    "ch1HueInvert",        "ch1SaturationInvert", "ch1BrightInvert",
    "ch1HFlip",   "ch1VFlip",      "ch1RGBInvert",        "ch1Solarize",         "ch2HMirror",
    "ch2VMirror", "ch2HueInvert",  "ch2SaturationInvert", "ch2BrightInvert",     "ch2HFlip",
    "ch2VFlip",   "ch2RGBInvert",  "ch2Solarize",         "ch2KeyOrder",         "ch2MixType",
    "ch2KeyMode", "ch2MixOverflow"};

// The argument is the prefix "fb1" or "fb2", which is joined to the rest of the key: "fb1" gives
// "fb1Geo1Lfo2". Both feedback blocks must therefore keep the same set of group names.
std::set<std::string> fbGroups(const std::string& fb) {
    return {fb + "MixAndKey",    fb + "Geo1",     fb + "Color1",   fb + "Filters",
            fb + "MixAndKeyLfo", fb + "Geo1Lfo1", fb + "Geo1Lfo2", fb + "Color1Lfo1"};
}
// DelayTime is listed although its reset value is 1; checkAgainst() makes that exception by name.
// The animations are left out on purpose, because resetting one feedback block keeps them.
std::set<std::string> fbDiscretes(const std::string& fb) {
    return {fb + "KeyOrder",  fb + "MixType",          fb + "KeyMode",     fb + "MixOverflow", fb + "DelayTime",
            fb + "HMirror",   fb + "VMirror",          fb + "HFlip",       fb + "VFlip",       fb + "RotateMode",
            fb + "HueInvert", fb + "SaturationInvert", fb + "BrightInvert"};
}

const std::set<std::string> kBlock2InputGroups = {"block2InputAdjust", "block2InputAdjustLfo"};
const std::set<std::string> kBlock2InputDiscretes = {
    "block2InputHMirror",      "block2InputVMirror", "block2InputHueInvert", "block2InputSaturationInvert",
    "block2InputBrightInvert", "block2InputHFlip",   "block2InputVFlip",     "block2InputRGBInvert",
    "block2InputSolarize"};

// Five mixing groups plus eight for each of the two blocks make 21, the same number as the BLOCK_3
// rows of the group table.
std::set<std::string> block3Groups() {
    std::set<std::string> groups = {"matrixMix", "finalMixAndKey", "matrixMixLfo1", "matrixMixLfo2",
                                    "finalMixAndKeyLfo"};
    // Declaring the loop variable as std::string turns each literal into a string, which b + part
    // needs: two C-string pointers cannot be added.
    for (std::string b : {"block1", "block2"})
        for (std::string part :
             {"Geo", "Colorize", "Filters", "Geo1Lfo1", "Geo1Lfo2", "ColorizeLfo1", "ColorizeLfo2", "ColorizeLfo3"})
            groups.insert(b + part);
    return groups;
}
// Six mixing settings plus seven for each block, 20 names in all.
std::set<std::string> block3Discretes() {
    std::set<std::string> discretes = {"matrixMixType", "matrixMixOverflow", "finalKeyOrder",
                                       "finalMixType",  "finalKeyMode",      "finalMixOverflow"};
    for (std::string b : {"block1", "block2"})
        for (std::string part :
             {"HMirror", "VMirror", "HFlip", "VFlip", "RotateMode", "ColorizeSwitch", "ColorizeHSB_RGB"})
            discretes.insert(b + part);
    return discretes;
}

std::set<std::string> unite(std::initializer_list<std::set<std::string>> sets) {
    std::set<std::string> all;
    for (const auto& s : sets) all.insert(s.begin(), s.end());
    return all;
}

// Read from the table under test instead of being written out, so a new group is at once expected
// to be cleared by clearParameterGroups() and resetAll().
std::set<std::string> allGroups() {
    std::set<std::string> all;
    for (const GroupInfo& info : groupTable()) all.insert(info.key);
    return all;
}

// Named only in the expectation of resetAll(); the rows of resetFb1() and resetFb2() therefore
// require these switches to stay on.
const std::set<std::string> kAnimations = {"fb1Hypercube", "fb1DancingLine", "fb1Septagram", "fb1LissajousBall",
                                           "fb2Hypercube", "fb2DancingLine", "fb2Septagram", "fb2LissajousBall"};

// Not zero, and exactly representable as a float, so an untouched value can be compared with
// EXPECT_EQ.
constexpr float kValueSentinel = 0.5f;
// Must differ from both 0 and 1, the two values a reset gives to integer settings. With 1, a delay
// time that was reset could not be told from one that was kept.
constexpr int kIntSentinel = 2;

// Switches become true because a reset turns them off. Any member that checkAgainst() looks at has
// to be set here first, or its default could pass for a kept or cleared value.
void fillWithSentinels(GuiApp& app) {
    for (int g = 0; g < kGroupCount; ++g) {
        ParameterGroup& group = app.group(g);
        group.values.fill(kValueSentinel);
        group.caught.fill(true);
        group.midiGui = true;
        group.reset = true;
    }
    for (const DiscreteArray& array : discreteArrays())
        for (const DiscreteField& field : array.fields) {
            if (field.isInt())
                app.*field.intMember = kIntSentinel;
            else
                app.*field.boolMember = true;
        }
    // Written separately, as checkAgainst() also checks it outside the loop over the discrete
    // arrays: no reset may change the output selection.
    app.outputSelect = kIntSentinel;
    for (Macro& macro : app.macros) {
        macro.value = kValueSentinel;
        macro.caught = true;
        macro.targetLabel = "sentinel";
        macro.selections.fill(kIntSentinel);
    }
    app.fb1DelayTimeMacro = app.fb2DelayTimeMacro = kValueSentinel;
    app.macrosOn = app.resetMacros = app.resetMacroAssignments = true;
    // From here on the members stand for state outside the parameters, such as requests,
    // processing size, preset queue and device name, which has to survive even resetAll().
    app.fb1FramebufferClear = app.fb2FramebufferClear = true;
    app.processingXRes = 99;
    app.presetQueue[3] = {2, 7};
    app.selectedMidiDeviceName = "sentinel";
}

void checkAgainst(const GuiApp& app, const ResetExpectation& e) {
    for (int g = 0; g < kGroupCount; ++g) {
        const ParameterGroup& group = app.group(g);
        bool cleared = e.clearedGroups.count(groupTable()[g].key) > 0;
        for (int i = 0; i < 16; ++i) {
            EXPECT_EQ(group.values[i], cleared ? 0.0f : kValueSentinel) << groupTable()[g].key << "[" << i << "]";
            // The sentinel for caught is true, so a cleared group must show false and a kept one
            // true. All 16 places are compared, including those beyond the group's entry count.
            EXPECT_EQ(group.caught[i], !cleared) << groupTable()[g].key << " caught[" << i << "]";
        }
        EXPECT_TRUE(group.midiGui && group.reset) << groupTable()[g].key << ": switches are always kept";
    }
    for (const DiscreteArray& array : discreteArrays())
        for (const DiscreteField& field : array.fields) {
            std::string name = field.name;
            bool set = e.zeroedDiscretes.count(name) > 0;
            if (field.isInt()) {
                // The order of the tests matters: a setting that is not named keeps 2, a named
                // delay time becomes 1 and any other named integer becomes 0. After resetFb1(),
                // fb1DelayTime is 1, fb1MixType is 0 and fb2DelayTime is still 2.
                int expected = !set ? kIntSentinel : (name.find("DelayTime") != std::string::npos ? 1 : 0);
                EXPECT_EQ(app.*field.intMember, expected) << name;
            } else {
                EXPECT_EQ(app.*field.boolMember, !set) << name;
            }
        }
    EXPECT_EQ(app.outputSelect, kIntSentinel);
    for (const Macro& macro : app.macros) {
        EXPECT_EQ(macro.value, e.clearsMacros ? 0.0f : kValueSentinel);
        EXPECT_EQ(macro.caught, !e.clearsMacros);
        EXPECT_EQ(macro.targetLabel, e.clearsMacros ? "" : "sentinel");
        for (int s : macro.selections) EXPECT_EQ(s, e.clearsMacros ? 0 : kIntSentinel);
    }
    EXPECT_EQ(app.fb1DelayTimeMacro, e.clearsMacros ? 0.0f : kValueSentinel);
    EXPECT_EQ(app.fb2DelayTimeMacro, e.clearsMacros ? 0.0f : kValueSentinel);
    // Of the three macro switches only this one is turned off by the reset that clears the macros;
    // macrosOn and resetMacros must stay true in every row.
    EXPECT_EQ(app.resetMacroAssignments, !e.clearsMacros);
    EXPECT_TRUE(app.macrosOn && app.resetMacros);
    EXPECT_TRUE(app.fb1FramebufferClear && app.fb2FramebufferClear);
    EXPECT_EQ(app.processingXRes, 99);
    EXPECT_EQ(app.presetQueue[3], std::make_pair(2, 7));
    EXPECT_EQ(app.selectedMidiDeviceName, "sentinel");
}
}  // namespace

TEST(ParameterResets, EachResetSetsExactlyItsMembers) {
    const std::vector<ResetExpectation> table = {
        {"clearParameterGroups", [](GuiApp& a) { a.clearParameterGroups(); }, allGroups(), {}, false},
        {"resetInputParameters", [](GuiApp& a) { a.resetInputParameters(); }, kInputGroups, kInputDiscretes, false},
        {"resetFb1", [](GuiApp& a) { a.resetFb1(); }, fbGroups("fb1"), fbDiscretes("fb1"), false},
        {"resetBlock2InputParameters", [](GuiApp& a) { a.resetBlock2InputParameters(); }, kBlock2InputGroups,
         kBlock2InputDiscretes, false},
        {"resetFb2", [](GuiApp& a) { a.resetFb2(); }, fbGroups("fb2"), fbDiscretes("fb2"), false},
        {"resetBlock3Parameters", [](GuiApp& a) { a.resetBlock3Parameters(); }, block3Groups(), block3Discretes(),
         false},
        {"resetAll", [](GuiApp& a) { a.resetAll(); }, allGroups(),
         unite({kInputDiscretes, fbDiscretes("fb1"), kBlock2InputDiscretes, fbDiscretes("fb2"), block3Discretes(),
                kAnimations}),
         true},
    };
    for (const ResetExpectation& e : table) {
        SCOPED_TRACE(e.name);
        // Each row gets its own app, so nothing that an earlier reset cleared can be mistaken for
        // the work of this one.
        GuiApp app;
        fillWithSentinels(app);
        e.reset(app);
        checkAgainst(app, e);
    }
}

// Starts from the defaults and changes only the members it follows, so the survivors are stated
// directly instead of by their absence from a set.
TEST(ParameterResets, GeoOverflowsAndSourcesSurviveEveryReset) {
    GuiApp app;
    app.fb1GeoOverflow = 2;
    app.ch1InputSelect = 3;
    app.fb1Hypercube = true;
    app.resetInputParameters();
    app.resetFb1();
    EXPECT_EQ(app.fb1GeoOverflow, 2);
    EXPECT_EQ(app.ch1InputSelect, 3);
    EXPECT_TRUE(app.fb1Hypercube);  // "reset fb1" keeps the animations running
    // Has to come after the checks above, since it turns off the animation that they expect to be
    // still running.
    app.resetAll();
    EXPECT_EQ(app.fb1GeoOverflow, 2);
    EXPECT_EQ(app.ch1InputSelect, 3);
    EXPECT_FALSE(app.fb1Hypercube);
    // The delay time was already 1 before the resets, so this shows only that resetAll() does not
    // leave it at 0.
    EXPECT_EQ(app.fb1DelayTime, 1);
}
