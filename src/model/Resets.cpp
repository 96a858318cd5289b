// The parameter resets. Each block reset clears a run of groups in model order, sets back the
// stage settings of those groups that a block reset clears (StageSettings.h) and, for a feedback
// loop, its delay time to 1. "reset all" clears every group, does the same for every stage, turns
// the animations off and then clears the macros. A panel's reset switch clears its group and the
// stage settings of that group that the panel resets.
#include "model/GuiApp.h"

namespace {
// The groups first .. last of model order; the delay time set back to 1 when not null.
struct ResetPlan {
    int first, last;
    int GuiApp::*delayTime;
};

constexpr ResetPlan kInputs{grp::ch1Adjust, grp::ch2AdjustLfo, nullptr};
constexpr ResetPlan kFb1{grp::fb1MixAndKey, grp::fb1Color1Lfo1, &GuiApp::fb1DelayTime};
constexpr ResetPlan kBlock2Input{grp::block2InputAdjust, grp::block2InputAdjustLfo, nullptr};
constexpr ResetPlan kFb2{grp::fb2MixAndKey, grp::fb2Color1Lfo1, &GuiApp::fb2DelayTime};
constexpr ResetPlan kBlock3{grp::block1Geo, grp::finalMixAndKeyLfo, nullptr};

void clearSettings(GuiApp& app, const Stage& stage, unsigned byReset) {
    for (const StageSetting& setting : stage.settings)
        if (setting.flags & byReset) setting.clear(app);
}

void applyDiscretePart(GuiApp& app, const ResetPlan& plan) {
    for (const Stage& stage : stageTable())
        if (stage.group >= plan.first && stage.group <= plan.last) clearSettings(app, stage, stage::kByBlockReset);
    if (plan.delayTime) app.*plan.delayTime = 1;
}

void apply(GuiApp& app, const ResetPlan& plan) {
    for (int g = plan.first; g <= plan.last; ++g) app.group(g).clear();
    applyDiscretePart(app, plan);
}
}  // namespace

void GuiApp::clearParameterGroups() {
    for (int g = 0; g < kGroupCount; ++g) group(g).clear();
}

void GuiApp::resetInputParameters() { apply(*this, kInputs); }
void GuiApp::resetFb1() { apply(*this, kFb1); }
void GuiApp::resetBlock2InputParameters() { apply(*this, kBlock2Input); }
void GuiApp::resetFb2() { apply(*this, kFb2); }
void GuiApp::resetBlock3Parameters() { apply(*this, kBlock3); }

void GuiApp::clearMacroAssignments() {
    for (Macro& macro : macros) macro.selections.fill(0);
}

void GuiApp::resetAll() {
    clearParameterGroups();
    for (const ResetPlan& plan : {kInputs, kFb1, kBlock2Input, kFb2, kBlock3}) applyDiscretePart(*this, plan);
    for (bool GuiApp::*animation :
         {&GuiApp::fb1Hypercube, &GuiApp::fb1DancingLine, &GuiApp::fb1Septagram, &GuiApp::fb1LissajousBall,
          &GuiApp::fb2Hypercube, &GuiApp::fb2DancingLine, &GuiApp::fb2Septagram, &GuiApp::fb2LissajousBall})
        this->*animation = false;
    fb1DelayTimeMacro = 0.0f;
    fb2DelayTimeMacro = 0.0f;
    for (Macro& macro : macros) {
        macro.value = 0.0f;
        macro.caught = false;
        macro.targetLabel.clear();
    }
    clearMacroAssignments();
    resetMacroAssignments = false;
}

void GuiApp::applyPanelReset(int g) {
    ParameterGroup& panelGroup = group(g);
    if (!panelGroup.reset) return;
    panelGroup.clear();
    panelGroup.reset = false;
    if (const Stage* stage = stageOfGroup(g)) clearSettings(*this, *stage, stage::kByPanelReset);
}
