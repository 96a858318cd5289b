// Macro application: each frame while the "midi macro" section is open, macro k writes its value
// into every target it selects and shows the label of the last one it wrote.
//
// Targets are visited in the macro target order with the two delay times last: the 45 group slots
// (0..13, 15..24, 26..46, i.e. groups 0..44), then the fb1 delay time (slot 14), then the fb2 delay
// time (slot 25). So a delay time's label wins over any group's, and fb2's over fb1's.
#include "model/GuiApp.h"

namespace {
// A delay-time target: its slot, the float it drives and the position of its label.
struct DelayTarget {
    int slot;
    float GuiApp::*macroValue;
    int labelPosition;
};
const DelayTarget kDelayTargets[] = {
    {kFb1DelayTimeSlot, &GuiApp::fb1DelayTimeMacro, kFb1DelayTimeLabelPosition},
    {kFb2DelayTimeSlot, &GuiApp::fb2DelayTimeMacro, kFb2DelayTimeLabelPosition},
};
}  // namespace

void GuiApp::applyMacro(int macroIndex) {
    if (macroIndex < 0 || macroIndex >= static_cast<int>(macros.size())) return;
    Macro& macro = macros[macroIndex];
    const float v = macro.value;
    for (int g = 0; g < kGroupCount; ++g) {
        const int selection = macro.selections[slotOfGroup(g)];
        // 1..16 names entry selection of the group; 0 and below select nothing, and a number
        // above 16 (only a hand-edited preset holds one) names no entry and is skipped.
        if (selection <= 0 || selection > 16) continue;
        group(g).values[selection - 1] = v;
        macro.targetLabel = parameterLabels[labelStart(g) - 1 + selection - 1];
    }
    for (const DelayTarget& target : kDelayTargets) {
        if (macro.selections[target.slot] <= 0) continue;
        this->*target.macroValue = static_cast<float>((static_cast<double>(v) + 1.0) * 0.5);
        macro.targetLabel = parameterLabels[target.labelPosition - 1];
    }
}
