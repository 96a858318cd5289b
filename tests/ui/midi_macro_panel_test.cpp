// The "midi macro" section: the macros act only while it is open (reset switches, MIDI takeover,
// application to their targets), the sliders drive their targets a frame later, and each macro
// shows its target label and its value as text.
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include "MidiValues.h"
#include "UiHarness.h"
#include "gui/MacroPanel.h"

using gui::ItemKind;

namespace {

// A harness whose GuiApp has its entry labels, with macro 0 driving entry 1 of ch1Adjust ("ch1 x <->")
// and macro 5 driving entry 3 of fb1Geo1 and the fb2 delay time.
struct MacroUi {
    UiHarness ui{1280, 2400};
    GuiApp& app = ui.app();
    MacroUi() {
        app.fillMacroLabels();
        app.macros[0].selections[slotOfGroup(0)] = 1;
        app.macros[5].selections[7] = 3;  // slot 7: fb1Geo1
        app.macros[5].selections[kFb2DelayTimeSlot] = 1;
        ui.frame();
    }
    void openSection() { ui.open({{ItemKind::CollapsingHeader, "midi macro"}}); }
    // The text drawn right after macro k's slider and target label: its value.
    std::string valueTextOf(int k) {
        const auto& items = ui.drawn().items;
        for (std::size_t i = 0; i + 2 < items.size(); ++i)
            if (items[i].kind == ItemKind::VSliderFloat && items[i].label == "##" + std::to_string(k))
                return items[i + 2].label;
        return "(no slider ##" + std::to_string(k) + ")";
    }
};

}  // namespace

TEST(MidiMacroPanel, MacrosActOnlyWhileTheSectionIsOpen) {
    MidiValues restore;
    MacroUi m;
    GuiApp& app = m.app;
    app.macrosOn = true;
    app.macros[0].value = 0.5f;
    midiCC[0] = 0.5f;  // within the catch threshold: would take the macro over at once
    m.ui.frames(3);
    EXPECT_FLOAT_EQ(app.ch1Adjust.values[0], 0.0f) << "closed: the macro drives nothing";
    EXPECT_FALSE(app.macros[0].caught) << "closed: MIDI takes nothing over";
    EXPECT_EQ(app.macros[0].targetLabel, "");

    midiCC[0] = 0.52f;
    m.openSection();
    EXPECT_TRUE(app.macros[0].caught);
    EXPECT_FLOAT_EQ(app.macros[0].value, 0.52f);
    EXPECT_FLOAT_EQ(app.ch1Adjust.values[0], 0.52f) << "taken over and applied in the same frame";
    EXPECT_EQ(app.macros[0].targetLabel, "ch1 x <->");
    // Two targets: both written, the label names the one applied last (the delay time).
    EXPECT_FLOAT_EQ(app.fb1Geo1.values[2], 0.0f);
    EXPECT_FLOAT_EQ(app.fb2DelayTimeMacro, 0.5f);
    EXPECT_EQ(app.macros[5].targetLabel, "fb2 delay time");

    // Closing again: the targets keep what the macros wrote last, and MIDI moves nothing.
    m.ui.click(ItemKind::CollapsingHeader, "midi macro");
    midiCC[0] = 0.6f;
    m.ui.frames(2);
    EXPECT_FLOAT_EQ(app.macros[0].value, 0.52f);
    EXPECT_FLOAT_EQ(app.ch1Adjust.values[0], 0.52f);
}

TEST(MidiMacroPanel, TakeoverNeedsTheSwitchAndTheControllerComingClose) {
    MidiValues restore;
    MacroUi m;
    GuiApp& app = m.app;
    m.openSection();
    app.macros[0].value = 0.2f;
    midiCC[0] = 0.21f;
    m.ui.frame();
    EXPECT_FALSE(app.macros[0].caught) << "\"macros on\" is off";
    EXPECT_FLOAT_EQ(app.macros[0].value, 0.2f);

    midiCC[0] = 0.9f;  // far from the macro's value: no takeover
    m.ui.click(ItemKind::Checkbox, "macros on ##midimacro");
    ASSERT_TRUE(app.macrosOn);
    EXPECT_FALSE(app.macros[0].caught);
    EXPECT_FLOAT_EQ(app.macros[0].value, 0.2f);
    midiCC[0] = 0.24f;  // within 0.05
    m.ui.frame();
    EXPECT_TRUE(app.macros[0].caught);
    midiCC[0] = -0.9f;  // once caught it follows anywhere
    m.ui.frame();
    EXPECT_FLOAT_EQ(app.macros[0].value, -0.9f);
    EXPECT_FLOAT_EQ(app.ch1Adjust.values[0], -0.9f);

    m.ui.click(ItemKind::Checkbox, "macros on ##midimacro");
    midiCC[0] = 0.3f;
    m.ui.frame();
    EXPECT_FALSE(app.macros[0].caught) << "switching it off releases every macro";
    EXPECT_FLOAT_EQ(app.macros[0].value, -0.9f);
}

TEST(MidiMacroPanel, ResetKeepsAssignmentsAndResetAssignmentsKeepsTargets) {
    MacroUi m;
    GuiApp& app = m.app;
    m.openSection();
    app.macros[0].value = 0.7f;
    app.macros[5].value = 0.4f;
    app.macros[3].caught = true;
    m.ui.frame();
    ASSERT_FLOAT_EQ(app.ch1Adjust.values[0], 0.7f);
    ASSERT_FLOAT_EQ(app.fb1Geo1.values[2], 0.4f);
    app.fb1DelayTimeMacro = 0.3f;

    m.ui.click(ItemKind::Checkbox, "reset ##midimacro");
    EXPECT_FALSE(app.resetMacros) << "unticked in the frame of the click";
    for (const Macro& macro : app.macros) {
        EXPECT_FLOAT_EQ(macro.value, 0.0f);
        EXPECT_FALSE(macro.caught);
    }
    EXPECT_FLOAT_EQ(app.fb1DelayTimeMacro, 0.0f);
    EXPECT_FLOAT_EQ(app.fb2DelayTimeMacro, 0.5f) << "the macro still drives the delay time, now from 0";
    EXPECT_EQ(app.macros[0].selections[slotOfGroup(0)], 1) << "assignments stay";
    EXPECT_EQ(app.macros[0].targetLabel, "ch1 x <->");
    EXPECT_FLOAT_EQ(app.ch1Adjust.values[0], 0.0f) << "the target follows the zeroed macro at once";

    app.macros[0].value = 0.6f;
    m.ui.frame();
    ASSERT_FLOAT_EQ(app.ch1Adjust.values[0], 0.6f);
    m.ui.click(ItemKind::Checkbox, "reset assignments ##midimacro");
    EXPECT_FALSE(app.resetMacroAssignments);
    for (const Macro& macro : app.macros) {
        EXPECT_FLOAT_EQ(macro.value, 0.0f);
        EXPECT_EQ(macro.targetLabel, "");
        for (int selection : macro.selections) EXPECT_EQ(selection, 0);
    }
    EXPECT_FLOAT_EQ(app.ch1Adjust.values[0], 0.6f) << "targets keep what the macros wrote last";
    EXPECT_FLOAT_EQ(app.fb2DelayTimeMacro, 0.5f);
}

TEST(MidiMacroPanel, ADraggedSliderReachesItsTargetInTheNextFrame) {
    MacroUi m;
    GuiApp& app = m.app;
    m.openSection();
    m.ui.frame();
    const gui::DrawnItem* slider = m.ui.find(ItemKind::VSliderFloat, "##0");
    ASSERT_NE(slider, nullptr);
    // Press at the top end of the slider: the value goes to 1.
    m.ui.moveMouse((slider->min.x + slider->max.x) / 2, slider->min.y + 1);
    m.ui.frame();
    m.ui.setMouseDown(true);
    m.ui.frame();
    EXPECT_NEAR(app.macros[0].value, 1.0f, 0.05f);
    EXPECT_FLOAT_EQ(app.ch1Adjust.values[0], 0.0f) << "the macro was applied before the slider moved";
    m.ui.setMouseDown(false);
    m.ui.frame();
    EXPECT_FLOAT_EQ(app.ch1Adjust.values[0], app.macros[0].value);
}

TEST(MidiMacroPanel, SixteenSlidersInTwoRowsWithLabelsValuesAndSelectButtons) {
    MacroUi m;
    GuiApp& app = m.app;
    app.macros[0].value = 0.25f;
    app.macros[9].value = -0.333333f;
    m.openSection();
    for (int k = 0; k < 16; ++k) {
        SCOPED_TRACE("macro " + std::to_string(k));
        const gui::DrawnItem* slider = m.ui.find(ItemKind::VSliderFloat, "##" + std::to_string(k));
        const gui::DrawnItem* select = m.ui.find(ItemKind::Button, "select ##macro" + std::to_string(k));
        ASSERT_NE(slider, nullptr);
        ASSERT_NE(select, nullptr);
        EXPECT_FLOAT_EQ(slider->max.x - slider->min.x, 10.0f);
        EXPECT_FLOAT_EQ(slider->max.y - slider->min.y, 80.0f);
        EXPECT_EQ(slider->format, "");
        EXPECT_FLOAT_EQ(slider->rangeMin, -1.0f);
        EXPECT_FLOAT_EQ(slider->rangeMax, 1.0f);
        EXPECT_EQ(slider->columnsId, k < 8 ? "macroColumns1" : "macroColumns2");
        EXPECT_EQ(slider->column, k % 8);
        EXPECT_EQ(select->column, k % 8);
        if (k < 8)
            EXPECT_GT(select->min.y, slider->max.y) << "first row: the button below the slider";
        else
            EXPECT_LT(select->max.y, slider->min.y) << "second row: the button above the slider";
    }
    EXPECT_EQ(m.valueTextOf(0), "0.25");
    EXPECT_EQ(m.valueTextOf(9), "-0.333");
    EXPECT_EQ(m.valueTextOf(1), "0");
    EXPECT_NE(m.ui.find(ItemKind::Text, "ch1 x <->"), nullptr) << "macro 0's target label";

    // "select" opens the macro's popup.
    m.ui.click(ItemKind::Button, "select ##macro3");
    m.ui.frame();
    EXPECT_TRUE(ImGui::IsPopupOpen("select ##macro3", ImGuiPopupFlags_AnyPopupId));
}

TEST(MidiMacroPanel, ValueTextIsTheShortestFormCutToFiveOrSixCharacters) {
    const std::pair<float, const char*> cases[] = {
        {1.0f, "1"},          {-1.0f, "-1"},          {0.0f, "0"},       {0.5f, "0.5"},       {-0.25f, "-0.25"},
        {0.333333f, "0.333"}, {-0.333333f, "-0.333"}, {1e-05f, "1e-05"}, {-1e-05f, "-1e-05"}, {0.987654f, "0.987"},
    };
    for (const auto& [value, expected] : cases) EXPECT_EQ(gui::macroValueText(value), expected) << value;
}
