// GuiApp's construction: every default of the control application and of the discrete settings.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "model/DiscreteSettings.h"
#include "model/GuiApp.h"

namespace {
// Checks what a GuiApp holds straight after construction, with no call made on it in between.
// Numbers, switches and requests go through one table whose rows turn both sides into double, so
// int, bool and float members share one exact comparison. Texts, lists, groups and macros are read
// directly. The discrete settings are reached through discreteArrays(), which describes them by
// name and pointer to member, so a setting added there is expected to start at zero or off unless
// a test names it as an exception. The last test needs no app: it fixes the order, keys and
// lengths of those arrays.
struct NumberDefault {
    const char* name;
    double actual;
    double expected;
};
// The member's name becomes the failure text, and the value is read from a variable that must be
// called app in the calling scope. Both sides are widened to double and compared exactly, so an
// expected fraction for a float member needs its f suffix: double(0.05f) is about 0.0500000007,
// which is not equal to 0.05.
#define DEFAULT(member, expected) \
    NumberDefault { #member, double(app.member), double(expected) }
}  // namespace

// The rows copy the members while the table is built, so changing app afterwards would not change
// what is compared. A failing row does not stop the loop, so one run reports every wrong default.
TEST(GuiAppDefaults, NumbersSwitchesAndRequests) {
    GuiApp app;
    // clang-format off
    const std::vector<NumberDefault> table = {
        // media inputs
        DEFAULT(rescanMediaFolders, false), DEFAULT(media1Index, 0), DEFAULT(reloadMedia1, false),
        DEFAULT(media1Volume, 0.0), DEFAULT(media1Mute, true), DEFAULT(media2Index, 0), DEFAULT(reloadMedia2, false),
        DEFAULT(media2Volume, 0.0), DEFAULT(media2Mute, true),
        // MIDI settings
        DEFAULT(midiCatchThreshold, 0.05f), DEFAULT(midiLatch, true), DEFAULT(selectedMidiPortIndex, 0),
        DEFAULT(midiPortCount, 0),
        // cameras
        DEFAULT(input1ResSelect, 0), DEFAULT(changeInput1, 1), DEFAULT(input1DeviceId, 0),
        DEFAULT(input1CustomXRes, 640), DEFAULT(input1CustomYRes, 480), DEFAULT(input2ResSelect, 0),
        DEFAULT(changeInput2, 1), DEFAULT(input2DeviceId, 0), DEFAULT(input2CustomXRes, 640),
        DEFAULT(input2CustomYRes, 480),
        // processing resolution and windows
        DEFAULT(processingXRes, 1280), DEFAULT(processingYRes, 720), DEFAULT(changeProcessingResolution, true),
        DEFAULT(guiScale, 3), DEFAULT(guiXPosition, 0), DEFAULT(guiYPosition, 40), DEFAULT(guiWidth, 640),
        DEFAULT(guiHeight, 480), DEFAULT(changeGuiWindow, true), DEFAULT(appXPosition, 0),
        DEFAULT(appYPosition, 40), DEFAULT(appWidth, 640), DEFAULT(appHeight, 480), DEFAULT(changeAppWindow, true),
        DEFAULT(settingsItemWidth, 80), DEFAULT(firstFrame, true),
        // start-up settings, full screen, presets
        DEFAULT(initFileRenameConfirmed, false), DEFAULT(initFileSetAsDefault, false),
        DEFAULT(fullScreenOutputToggle, false), DEFAULT(currentPresetDirectoryIndex, 0),
        DEFAULT(currentPresetIndex, 0), DEFAULT(mergeRenameConfirmed, false), DEFAULT(fb1KeyOutlineSwitch, false),
        // macros
        DEFAULT(macrosOn, false), DEFAULT(resetMacros, false), DEFAULT(resetMacroAssignments, false),
        DEFAULT(fb1DelayTimeMacro, 0.0), DEFAULT(fb2DelayTimeMacro, 0.0),
        // discrete settings that are not 0 or false
        DEFAULT(ch1InputSelect, 0), DEFAULT(ch2InputSelect, 1), DEFAULT(block2InputSelect, 2),
        DEFAULT(fb1DelayTime, 1), DEFAULT(fb2DelayTime, 1), DEFAULT(outputSelect, 3),
        // requests of the output window's draw
        DEFAULT(fb1FramebufferClear, false), DEFAULT(fb2FramebufferClear, false),
    };
    // clang-format on
    for (const NumberDefault& d : table) EXPECT_EQ(d.actual, d.expected) << d.name;
}

TEST(GuiAppDefaults, Texts) {
    GuiApp app;
    EXPECT_EQ(app.selectedMidiDeviceName, "default midi device name");
    EXPECT_EQ(app.presetSaveName, "defaultName00");
    EXPECT_EQ(app.currentPresetName, "defaultCurrentPresetName");
    EXPECT_EQ(app.newDirectorySaveName, "defaultnewDirectorySaveName");
    EXPECT_EQ(app.newDirectoryLoadName, "defaultNewDirectoryLoadName");
    // Null is stricter than empty: a JSON value that already holds an empty object would fail.
    EXPECT_TRUE(app.initSettingsJson.is_null());
    // The loop goes over pointers so that the lists are not copied. The braces deduce a single
    // element type, so a list of another type cannot simply be added to them.
    for (const auto* list : {&app.mediaFileNames, &app.midiDeviceNameString, &app.videoDeviceNames})
        EXPECT_TRUE(list->empty());
    EXPECT_TRUE(app.input1DeviceName.empty() && app.input2DeviceName.empty());
    EXPECT_TRUE(app.initFileNewName.empty() && app.currentDefaultInit.empty());
    for (int i = 0; i < 8; ++i) {
        // EXPECT_EQ compares two C-string pointers by address, not by text. Where the item is such
        // a pointer, it must point into the buffer of the name with the same index; equal text
        // stored elsewhere would not pass.
        EXPECT_EQ(app.initFileNameItems[i], app.initFileNames[i].c_str()) << i;
        EXPECT_EQ(app.presetQueue[i], std::make_pair(0, 0)) << i;
    }
}

TEST(GuiAppDefaults, EveryOtherDiscreteSettingIsZeroOrOff) {
    GuiApp app;
    // These start at 1 or 2, which the table in the first test checks. A name that matches no
    // field is ignored without a message, so after a rename the setting is checked against 0 under
    // its new name. outputSelect starts at 3 and has no entry, so moving it into a discrete array
    // would fail this test.
    const std::set<std::string> nonZero = {"ch2InputSelect", "block2InputSelect", "fb1DelayTime", "fb2DelayTime"};
    for (const DiscreteArray& array : discreteArrays()) {
        for (const DiscreteField& field : array.fields) {
            if (nonZero.count(field.name)) continue;
            // isInt() decides which of the two member pointers may be used. The field holds no
            // value itself: field.intMember is evaluated first, then applied to this app.
            if (field.isInt()) {
                EXPECT_EQ(app.*field.intMember, 0) << field.name;
            } else {
                EXPECT_FALSE(app.*field.boolMember) << field.name;
            }
        }
    }
}

TEST(GuiAppDefaults, GroupsAndMacrosStartEmpty) {
    GuiApp app;
    for (int g = 0; g < kGroupCount; ++g) {
        const ParameterGroup& group = app.group(g);
        EXPECT_FALSE(group.midiGui || group.reset) << g;
        // All 16 places of a group are checked, including those beyond its entry count, because
        // the arrays have the same size in every group.
        for (int e = 0; e < 16; ++e) EXPECT_TRUE(group.values[e] == 0.0f && !group.caught[e]) << g << " " << e;
    }
    for (const Macro& macro : app.macros) {
        EXPECT_EQ(macro.value, 0.0f);
        EXPECT_FALSE(macro.caught);
        EXPECT_TRUE(macro.targetLabel.empty());
        for (int s : macro.selections) EXPECT_EQ(s, 0);
    }
}

// The position of an array is part of what is checked: row i is compared with arrays[i], so moving
// an array fails even when its key and length are right.
TEST(DiscreteArrays, KeysAndLengthsOfThePresetFile) {
    struct Expected {
        const char* block;
        const char* key;
        std::size_t length;
    };
    const Expected expected[] = {
        {"BLOCK_1", "ch1AdjustDiscrete", 10},
        {"BLOCK_1", "ch2MixAndKeyDiscrete", 4},
        {"BLOCK_1", "ch2AdjustDiscrete", 10},
        {"BLOCK_1", "fb1MixAndKeyDiscrete", 4},
        {"BLOCK_1", "fb1Geo1Discrete", 6},
        {"BLOCK_1", "fb1Color1Discrete", 3},
        {"BLOCK_1", "b1GeometricalAnimations", 4},
        {"BLOCK_1", "b1_extraWhatever", 3},
        {"BLOCK_2", "block2InputAdjustDiscrete", 10},
        {"BLOCK_2", "fb2MixAndKeyDiscrete", 4},
        {"BLOCK_2", "fb2Geo1Discrete", 6},
        {"BLOCK_2", "fb2Color1Discrete", 3},
        {"BLOCK_2", "b2GeometricalAnimations", 4},
        {"BLOCK_2", "b2_extraWhatever", 2},
        {"BLOCK_3", "block1Geo1Discrete", 6},
        {"BLOCK_3", "block1ColorizeDiscrete", 2},
        {"BLOCK_3", "block2Geo1Discrete", 6},
        {"BLOCK_3", "block2ColorizeDiscrete", 2},
        {"BLOCK_3", "matrixMixDiscrete", 2},
        {"BLOCK_3", "finalMixAndKeyDiscrete", 4},
    };
    const auto& arrays = discreteArrays();
    // This has to stop the test, because the loop below indexes expected by the size of arrays and
    // would read past its end if an array had been added.
    ASSERT_EQ(arrays.size(), std::size(expected));
    // Collects the names across all arrays, not per array. The lengths above add up to 95, and
    // insert() reports false for a repeated name. Uniqueness matters because the default and reset
    // tests pick settings by name alone.
    std::set<std::string> names;
    for (std::size_t i = 0; i < arrays.size(); ++i) {
        EXPECT_STREQ(arrays[i].presetBlock, expected[i].block);
        EXPECT_STREQ(arrays[i].key, expected[i].key);
        EXPECT_EQ(arrays[i].fields.size(), expected[i].length) << arrays[i].key;
        for (const DiscreteField& f : arrays[i].fields) EXPECT_TRUE(names.insert(f.name).second) << f.name;
    }
    // The mix-and-key arrays keep the overflow before the key mode.
    EXPECT_STREQ(arrays[1].fields[2].name, "ch2MixOverflow");
    // arrays[1] is ch2MixAndKeyDiscrete and arrays[19] is finalMixAndKeyDiscrete. Swapping two
    // names inside an array changes neither its length nor the uniqueness, so the checks in the
    // loop would not notice it.
    EXPECT_STREQ(arrays[1].fields[3].name, "ch2KeyMode");
    EXPECT_STREQ(arrays[19].fields[2].name, "finalMixOverflow");
}
