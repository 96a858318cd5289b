// The "midi macro" section: two rows of eight macros. While the section is open, every frame
// first settles the two reset switches, then lets MIDI take the macros over and applies all 16 to
// their targets, and only then draws the sliders, so a dragged value reaches its target one frame
// later while a value taken over from MIDI reaches it in the same frame. While it is closed the
// macros neither follow MIDI nor drive anything. The work before the sliders also runs in the
// frames in which the control window is not drawn (everyFrame).
#include "gui/MacroPanel.h"

#include <cstdio>

#include "gui/ControlFrameState.h"
#include "gui/MacroMenus.h"
#include "gui/Widgets.h"
#include "model/GuiApp.h"

namespace gui {

std::string macroValueText(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return std::string(text).substr(0, value >= 0 ? 5 : 6);
}

namespace {

// The macros' two reset switches act in the frame in which they are ticked.
void settleResets(GuiApp& app) {
    if (app.resetMacros) {
        for (Macro& macro : app.macros) {
            macro.value = 0.0f;
            macro.caught = false;
        }
        app.fb1DelayTimeMacro = 0.0f;
        app.fb2DelayTimeMacro = 0.0f;
        app.resetMacros = false;
    }
    if (app.resetMacroAssignments) {
        for (Macro& macro : app.macros) {
            macro.value = 0.0f;
            macro.caught = false;
            macro.targetLabel.clear();
        }
        app.clearMacroAssignments();
        app.resetMacroAssignments = false;
    }
}

// The button "select ##macro" + k and its popup, which holds macro k's assignment menu.
void drawSelectButton(GuiApp& app, int k) {
    const std::string id = "select ##macro" + std::to_string(k);
    if (smallButton(id)) openPopup(id);
    if (beginPopup(id)) {
        drawMacroAssignmentMenu(app, k);
        endPopup();
    }
}

// Macro k's slider, its target label beside it and its value below.
void drawMacroSlider(GuiApp& app, int k) {
    Macro& macro = app.macros[k];
    vSliderFloat("##" + std::to_string(k), 10, 80, &macro.value, -1.0f, 1.0f, "");
    sameLine();
    textWrapped(macro.targetLabel);
    text(macroValueText(macro.value));
}

}  // namespace

void drawMidiMacroPanel(GuiApp& app) {
    if (!collapsingHeader("midi macro")) return;
    checkbox("macros on ##midimacro", &app.macrosOn);
    sameLine();
    checkbox("reset ##midimacro", &app.resetMacros);
    sameLine();
    checkbox("reset assignments ##midimacro", &app.resetMacroAssignments);

    everyFrame([&app] {
        settleResets(app);
        app.catchMidiValues(app.macros, app.macrosOn);
        for (int k = 0; k < int(app.macros.size()); ++k) app.applyMacro(k);
    });

    // First row: sliders above their buttons.
    columns(8, "macroColumns1", true);
    for (int k = 0; k < 8; ++k) {
        drawMacroSlider(app, k);
        drawSelectButton(app, k);
        if (k < 7) nextColumn();
    }
    columns(1, nullptr, true);
    separator();
    // Second row: buttons above their sliders.
    columns(8, "macroColumns2", true);
    for (int k = 8; k < 16; ++k) {
        drawSelectButton(app, k);
        drawMacroSlider(app, k);
        if (k < 15) nextColumn();
    }
    columns(1, nullptr, true);
}

}  // namespace gui
