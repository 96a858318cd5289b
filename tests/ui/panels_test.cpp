// The parameter panels: reset switches acting as buttons, the block reset buttons, the key-colour
// tie, the one-open-tree-node rule, and MIDI soft takeover acting only on drawn panels.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

#include "MidiValues.h"
#include "ModelSnapshot.h"
#include "UiHarness.h"
#include "gui/ControlFrameState.h"
#include "gui/PanelTable.h"
#include "model/DiscreteSettings.h"
#include "model/MidiCC.h"

using gui::ItemKind;

namespace {

void fill(ParameterGroup& group, float value) {
    group.values.fill(value);
    group.caught.fill(true);
}

}  // namespace

// A reset switch ticks, clears its group (and its listed discrete members) and unticks, all in
// the frame of the click; members not listed keep their values.
TEST(Panels, ResetSwitchesActAndUntickInTheFrameOfTheClick) {
    struct Case {
        const char* blockTab;
        const char* subTab;
        const char* treeNode;  // "" for a sub-tab panel
        const char* resetLabel;
        ParameterGroup GuiApp::*group;
        std::function<void(GuiApp&)> setDiscrete;
        std::function<void(GuiApp&)> expectAfter;
    };
    const Case cases[] = {
        {"BLOCK_1", "ch1 adjust", "", "reset ##ch1Adjust", &GuiApp::ch1Adjust,
         [](GuiApp& a) {
             a.ch1HMirror = a.ch1Solarize = true;
             a.ch1GeoOverflow = 2;
             a.ch1InputSelect = 3;
         },
         [](GuiApp& a) {
             EXPECT_FALSE(a.ch1HMirror);
             EXPECT_FALSE(a.ch1Solarize);
             EXPECT_EQ(a.ch1GeoOverflow, 2) << "the adjust reset keeps the geometry overflow";
             EXPECT_EQ(a.ch1InputSelect, 3);
         }},
        {"BLOCK_1", "fb1 parameters", "fb1 geo", "reset ##fb1", &GuiApp::fb1Geo1,
         [](GuiApp& a) {
             a.fb1GeoOverflow = 2;
             a.fb1RotateMode = true;
             a.fb1MixType = 3;
         },
         [](GuiApp& a) {
             EXPECT_EQ(a.fb1GeoOverflow, 0);
             EXPECT_FALSE(a.fb1RotateMode);
             EXPECT_EQ(a.fb1MixType, 3);
         }},
        {"BLOCK_2", "fb2 parameters", "fb2 color", "reset ##fb2color1", &GuiApp::fb2Color1,
         [](GuiApp& a) { a.fb2HueInvert = a.fb2BrightInvert = true; },
         [](GuiApp& a) {
             EXPECT_FALSE(a.fb2HueInvert);
             EXPECT_FALSE(a.fb2BrightInvert);
         }},
        {"BLOCK_3", "B_1 parameters", "B_1 color eq", "reset                ##block1Colorize", &GuiApp::block1Colorize,
         [](GuiApp& a) { a.block1ColorizeSwitch = a.block1ColorizeHSB_RGB = true; },
         [](GuiApp& a) {
             EXPECT_FALSE(a.block1ColorizeSwitch);
             EXPECT_FALSE(a.block1ColorizeHSB_RGB);
         }},
        {"BLOCK_3", "matrix mixer", "", "reset        ##matrixMix", &GuiApp::matrixMix,
         [](GuiApp& a) {
             a.matrixMixType = 4;
             a.matrixMixOverflow = 2;
         },
         [](GuiApp& a) {
             EXPECT_EQ(a.matrixMixType, 0);
             EXPECT_EQ(a.matrixMixOverflow, 0);
         }},
        {"BLOCK_3", "final mix and key", "", "reset ##final", &GuiApp::finalMixAndKey,
         [](GuiApp& a) {
             a.finalMixType = 2;
             a.finalMixOverflow = 1;
             a.finalKeyMode = 1;
         },
         [](GuiApp& a) {
             EXPECT_EQ(a.finalMixType, 2);
             EXPECT_EQ(a.finalMixOverflow, 1);
             EXPECT_EQ(a.finalKeyMode, 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.resetLabel);
        UiHarness ui;
        ui.frame();
        ui.openSubTab(c.blockTab, c.subTab);
        if (*c.treeNode) ui.openTreeNode(c.treeNode);
        GuiApp& app = ui.app();
        fill(app.*c.group, 0.5f);
        c.setDiscrete(app);
        const auto& released = ui.click(ItemKind::Checkbox, c.resetLabel);
        const gui::DrawnItem* box = nullptr;
        for (const auto& item : released.items)
            if (item.kind == ItemKind::Checkbox && item.label == c.resetLabel) box = &item;
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->value) << "ticked by the click";
        const ParameterGroup& group = app.*c.group;
        EXPECT_FALSE(group.reset) << "unticked in the same frame";
        for (int i = 0; i < 16; ++i) {
            EXPECT_EQ(group.values[i], 0.0f) << "entry " << i;
            EXPECT_FALSE(group.caught[i]) << "entry " << i;
        }
        c.expectAfter(app);
        ui.frame();
        const gui::DrawnItem* after = ui.find(ItemKind::Checkbox, c.resetLabel);
        ASSERT_NE(after, nullptr);
        EXPECT_FALSE(after->value);
    }
}

TEST(Panels, BlockResetButtonsCallTheResetsOfTheirHalves) {
    struct Case {
        const char* blockTab;
        const char* button;
        bool clearsFirst, clearsSecond;
        ParameterGroup GuiApp::*first;
        ParameterGroup GuiApp::*second;
    };
    for (const Case& c :
         {Case{"BLOCK_1", "reset BLOCK_1", true, true, &GuiApp::ch1Adjust, &GuiApp::fb1Geo1},
          Case{"BLOCK_1", "reset inputs", true, false, &GuiApp::ch2MixAndKey, &GuiApp::fb1Color1},
          Case{"BLOCK_1", "reset fb1", false, true, &GuiApp::ch1AdjustLfo, &GuiApp::fb1Filters},
          Case{"BLOCK_2", "reset BLOCK_2", true, true, &GuiApp::block2InputAdjust, &GuiApp::fb2Geo1},
          Case{"BLOCK_2", "reset input", true, false, &GuiApp::block2InputAdjustLfo, &GuiApp::fb2MixAndKey},
          Case{"BLOCK_2", "reset fb2", false, true, &GuiApp::block2InputAdjust, &GuiApp::fb2Color1Lfo1},
          Case{"BLOCK_3", "reset BLOCK_3", true, true, &GuiApp::block1Geo, &GuiApp::finalMixAndKeyLfo}}) {
        SCOPED_TRACE(c.button);
        UiHarness ui;
        ui.frame();
        ui.open({{ItemKind::TabItem, c.blockTab}});
        GuiApp& app = ui.app();
        fill(app.*c.first, 0.25f);
        fill(app.*c.second, 0.25f);
        app.finalKeyOrder = 1;
        ui.click(ItemKind::Button, c.button);
        EXPECT_EQ((app.*c.first).values[0], c.clearsFirst ? 0.0f : 0.25f);
        EXPECT_EQ((app.*c.second).values[0], c.clearsSecond ? 0.0f : 0.25f);
        if (std::string(c.blockTab) == "BLOCK_3") {
            EXPECT_EQ(app.finalKeyOrder, 0);
        }
    }
}

// With "lumakey" the key green and blue entries follow key red at the end of every drawn frame;
// with "chromakey", or while the panel is not drawn, they keep their values.
TEST(Panels, LumakeyTiesKeyGreenAndBlueToKeyRedWhileThePanelIsDrawn) {
    UiHarness ui;
    ui.frame();
    GuiApp& app = ui.app();
    auto set = [&app] {
        app.ch2MixAndKey.values[1] = 0.3f;
        app.ch2MixAndKey.values[2] = 0.9f;
        app.ch2MixAndKey.values[3] = -0.5f;
    };
    set();
    ui.frame();  // "ch1 adjust" is shown
    EXPECT_FLOAT_EQ(app.ch2MixAndKey.values[2], 0.9f);
    ui.openSubTab("BLOCK_1", "ch2 mix and key");
    EXPECT_FLOAT_EQ(app.ch2MixAndKey.values[2], 0.3f);
    EXPECT_FLOAT_EQ(app.ch2MixAndKey.values[3], 0.3f);
    app.ch2KeyMode = 1;
    set();
    ui.frame();
    EXPECT_FLOAT_EQ(app.ch2MixAndKey.values[2], 0.9f);
    EXPECT_FLOAT_EQ(app.ch2MixAndKey.values[3], -0.5f);

    // The final mix's tie, in its own sub-tab.
    app.finalMixAndKey.values[1] = -0.2f;
    app.finalMixAndKey.values[2] = 0.7f;
    ui.openSubTab("BLOCK_3", "final mix and key");
    EXPECT_FLOAT_EQ(app.finalMixAndKey.values[2], -0.2f);
    EXPECT_FLOAT_EQ(app.finalMixAndKey.values[3], -0.2f);
    // The swatch shows the raw key colour.
    const gui::DrawnItem* swatch = ui.find(ItemKind::ColorButton, "testingColorButton 1");
    ASSERT_NE(swatch, nullptr);
    EXPECT_NE(ui.find(ItemKind::Text, "key value color"), nullptr);
}

// Opening node B while node A is open: B shows no panel in that frame; A is drawn closed the next
// time it is drawn and B shows its panel from the next frame on.
TEST(Panels, OnlyOneTreeNodeIsOpenAtATime) {
    UiHarness ui;
    ui.frame();
    ui.openSubTab("BLOCK_1", "fb1 parameters");
    auto panelShown = [&ui](const char* midiLabel, const char* node) {
        return ui.find(ItemKind::Checkbox, midiLabel, node) != nullptr;
    };
    ui.openTreeNode("fb1 geo");
    EXPECT_TRUE(panelShown("midi/gui ##fb1", "fb1 geo"));
    EXPECT_EQ(gui::controlFrameState().openTreeNode, 4);

    const auto& opened = ui.click(ItemKind::TreeNode, "fb1 color");
    (void)opened;
    EXPECT_FALSE(panelShown("midi/gui ##fb1color1", "fb1 color")) << "no panel in the frame of opening";
    EXPECT_EQ(gui::controlFrameState().openTreeNode, 5);
    EXPECT_EQ(gui::controlFrameState().closeTreeNode, 4);
    ui.frame();
    EXPECT_TRUE(panelShown("midi/gui ##fb1color1", "fb1 color"));
    const gui::DrawnItem* geo = ui.find(ItemKind::TreeNode, "fb1 geo");
    ASSERT_NE(geo, nullptr);
    EXPECT_FALSE(geo->open);
    EXPECT_EQ(gui::controlFrameState().closeTreeNode, -1);

    // A node of another sub-tab: the pending close waits until that sub-tab is drawn again.
    ui.openSubTab("BLOCK_1", "fb1 lfo");
    ui.openTreeNode("fb1 geo lfo 1");
    EXPECT_EQ(gui::controlFrameState().openTreeNode, 9);
    ui.openSubTab("BLOCK_1", "fb1 parameters");
    ui.frame();
    geo = ui.find(ItemKind::TreeNode, "fb1 color");
    ASSERT_NE(geo, nullptr);
    EXPECT_FALSE(geo->open) << "closed when its sub-tab is next shown";
    EXPECT_FALSE(panelShown("midi/gui ##fb1color1", "fb1 color"));
}

// An entry is taken over once its control value comes within the threshold, then follows it; a
// panel that is not drawn is not driven and keeps its caught flags.
TEST(Panels, SoftTakeoverActsOnlyOnDrawnPanels) {
    MidiValues restore;
    UiHarness ui;
    ui.frame();
    GuiApp& app = ui.app();
    app.midiCatchThreshold = 0.05f;
    app.ch1Adjust.midiGui = true;
    app.ch2Adjust.midiGui = true;
    app.ch1Adjust.values[0] = 0.5f;
    app.ch2Adjust.values[0] = 0.5f;
    app.ch2Adjust.caught[1] = true;
    midiCC[0] = 0.52f;
    midiCC[1] = 0.9f;
    midiCC[2] = 0.004f;  // within the dead zone: a caught entry becomes exactly 0
    app.ch1Adjust.values[2] = 0.03f;
    ui.frame();  // "ch1 adjust" is drawn, "ch2 adjust" is not
    EXPECT_TRUE(app.ch1Adjust.caught[0]);
    EXPECT_FLOAT_EQ(app.ch1Adjust.values[0], 0.52f);
    EXPECT_FALSE(app.ch1Adjust.caught[1]) << "0.9 is not within the threshold of 0";
    EXPECT_EQ(app.ch1Adjust.values[2], 0.0f);
    EXPECT_FLOAT_EQ(app.ch2Adjust.values[0], 0.5f) << "not drawn, not driven";
    EXPECT_FALSE(app.ch2Adjust.caught[0]);
    EXPECT_TRUE(app.ch2Adjust.caught[1]) << "caught flags keep their state while not drawn";
    EXPECT_FLOAT_EQ(app.ch2Adjust.values[1], 0.0f);

    midiCC[0] = -0.4f;
    ui.frame();
    EXPECT_FLOAT_EQ(app.ch1Adjust.values[0], -0.4f) << "a caught entry follows its control value";

    ui.openSubTab("BLOCK_1", "ch2 adjust");
    EXPECT_FLOAT_EQ(app.ch2Adjust.values[1], 0.9f) << "a caught entry follows at once when drawn again";
    // MIDI switched off: the flags are released and the values stay.
    app.ch2Adjust.midiGui = false;
    ui.frame();
    EXPECT_FALSE(app.ch2Adjust.caught[1]);
    EXPECT_FLOAT_EQ(app.ch2Adjust.values[1], 0.9f);
}

// Every group's reset switch, reached through the block tabs: it clears its own group and exactly
// the discrete settings listed for it; every other group and setting keeps its value.
TEST(Panels, EveryResetSwitchClearsItsGroupAndOnlyItsListedSettings) {
    const std::map<std::string, std::set<std::string>> listed = {
        {"ch1Adjust",
         {"ch1HMirror", "ch1VMirror", "ch1HueInvert", "ch1SaturationInvert", "ch1BrightInvert", "ch1HFlip", "ch1VFlip",
          "ch1RGBInvert", "ch1Solarize"}},
        {"ch2Adjust",
         {"ch2HMirror", "ch2VMirror", "ch2HueInvert", "ch2SaturationInvert", "ch2BrightInvert", "ch2HFlip", "ch2VFlip",
          "ch2RGBInvert", "ch2Solarize"}},
        {"block2InputAdjust",
         {"block2InputHMirror", "block2InputVMirror", "block2InputHueInvert", "block2InputSaturationInvert",
          "block2InputBrightInvert", "block2InputHFlip", "block2InputVFlip", "block2InputRGBInvert",
          "block2InputSolarize"}},
        {"fb1Geo1", {"fb1GeoOverflow", "fb1HMirror", "fb1VMirror", "fb1HFlip", "fb1VFlip", "fb1RotateMode"}},
        {"fb2Geo1", {"fb2GeoOverflow", "fb2HMirror", "fb2VMirror", "fb2HFlip", "fb2VFlip", "fb2RotateMode"}},
        {"block1Geo",
         {"block1GeoOverflow", "block1HMirror", "block1VMirror", "block1HFlip", "block1VFlip", "block1RotateMode"}},
        {"block2Geo",
         {"block2GeoOverflow", "block2HMirror", "block2VMirror", "block2HFlip", "block2VFlip", "block2RotateMode"}},
        {"fb1Color1", {"fb1HueInvert", "fb1SaturationInvert", "fb1BrightInvert"}},
        {"fb2Color1", {"fb2HueInvert", "fb2SaturationInvert", "fb2BrightInvert"}},
        {"block1Colorize", {"block1ColorizeSwitch", "block1ColorizeHSB_RGB"}},
        {"block2Colorize", {"block2ColorizeSwitch", "block2ColorizeHSB_RGB"}},
        {"matrixMix", {"matrixMixType", "matrixMixOverflow"}},
    };
    // Every group entry at 0.5 and caught, every discrete setting at 1 / true.
    auto raiseEverything = [](GuiApp& app) {
        for (int g = 0; g < kGroupCount; ++g) fill(app.group(g), 0.5f);
        for (const DiscreteArray& array : discreteArrays())
            for (const DiscreteField& field : array.fields) {
                if (field.isInt())
                    app.*field.intMember = 1;
                else
                    app.*field.boolMember = true;
            }
    };
    // The member a snapshot line names: "fb1Geo1.values[3]=..." names fb1Geo1.
    auto memberOf = [](const std::string& line) { return line.substr(0, line.find_first_of(".=")); };

    std::set<std::string> reached;
    for (const gui::BlockTab& tab : gui::blockTabs())
        for (const gui::SubTab& sub : tab.subTabs) {
            std::vector<std::pair<std::string, std::string>> panels;  // (tree node or "", group key)
            if (sub.panel) panels.emplace_back("", sub.panel);
            for (const gui::TreeNodeEntry& node : sub.nodes) panels.emplace_back(node.label, node.panel);
            for (const auto& [node, key] : panels) {
                UiHarness ui;
                ui.frames(2);  // past the first frame's requests
                ui.openSubTab(tab.label, sub.label);
                if (!node.empty()) ui.openTreeNode(node);
                std::string resetLabel;
                for (const gui::DrawnItem& item : ui.drawn().items)
                    if (item.kind == ItemKind::Checkbox && item.label.rfind("reset ", 0) == 0) resetLabel = item.label;
                if (resetLabel.empty()) continue;  // the animation panels have no group
                SCOPED_TRACE(key + " / \"" + resetLabel + "\"");
                reached.insert(key);
                GuiApp& app = ui.app();
                raiseEverything(app);
                app.finalKeyOrder = 1;
                const std::vector<std::string> before = modelSnapshot(app);
                ui.click(ItemKind::Checkbox, resetLabel);

                std::set<std::string> expected = {key};
                if (auto at = listed.find(key); at != listed.end())
                    expected.insert(at->second.begin(), at->second.end());
                std::set<std::string> changed;
                for (const std::string& line : snapshotDifferences(before, modelSnapshot(app)))
                    changed.insert(memberOf(line));
                EXPECT_EQ(changed, expected);
                for (const GroupInfo& info : groupTable()) {
                    if (key != info.key) continue;
                    for (int i = 0; i < 16; ++i) EXPECT_EQ((app.*info.member).values[i], 0.0f) << "entry " << i;
                }
                EXPECT_EQ(app.finalKeyOrder, 1);
            }
        }
    std::set<std::string> everyGroup;
    for (const GroupInfo& info : groupTable()) everyGroup.insert(info.key);
    EXPECT_EQ(reached, everyGroup) << "every group's panel has a reset switch in the block tabs";
}
