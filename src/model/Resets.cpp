// The parameter resets: each block reset is a plan of groups to clear, switches to turn off,
// selectors to zero and the delay time to set back to 1. "reset all" runs the discrete part of
// every plan and then clears the macros.
#include <vector>

#include "model/GuiApp.h"

namespace {
struct ResetPlan {
    std::vector<ParameterGroup GuiApp::*> groups;
    std::vector<bool GuiApp::*> switchesOff;
    std::vector<int GuiApp::*> selectorsToZero;
    int GuiApp::*delayTime;  // set to 1 when not null
};

using G = GuiApp;

const ResetPlan& inputsPlan() {
    static const ResetPlan plan{
        {&G::ch1Adjust, &G::ch1AdjustLfo, &G::ch2MixAndKey, &G::ch2MixAndKeyLfo, &G::ch2Adjust, &G::ch2AdjustLfo},
        {&G::ch1HMirror, &G::ch1VMirror, &G::ch1HueInvert, &G::ch1SaturationInvert, &G::ch1BrightInvert, &G::ch1HFlip,
         &G::ch1VFlip, &G::ch1RGBInvert, &G::ch1Solarize, &G::ch2HMirror, &G::ch2VMirror, &G::ch2HueInvert,
         &G::ch2SaturationInvert, &G::ch2BrightInvert, &G::ch2HFlip, &G::ch2VFlip, &G::ch2RGBInvert, &G::ch2Solarize},
        {&G::ch2KeyOrder, &G::ch2MixType, &G::ch2KeyMode, &G::ch2MixOverflow},
        nullptr};
    return plan;
}

const ResetPlan& fb1Plan() {
    static const ResetPlan plan{
        {&G::fb1MixAndKey, &G::fb1Geo1, &G::fb1Color1, &G::fb1Filters, &G::fb1MixAndKeyLfo, &G::fb1Geo1Lfo1,
         &G::fb1Geo1Lfo2, &G::fb1Color1Lfo1},
        {&G::fb1HMirror, &G::fb1VMirror, &G::fb1HFlip, &G::fb1VFlip, &G::fb1RotateMode, &G::fb1HueInvert,
         &G::fb1SaturationInvert, &G::fb1BrightInvert},
        {&G::fb1KeyOrder, &G::fb1MixType, &G::fb1KeyMode, &G::fb1MixOverflow},
        &G::fb1DelayTime};
    return plan;
}

const ResetPlan& block2InputPlan() {
    static const ResetPlan plan{
        {&G::block2InputAdjust, &G::block2InputAdjustLfo},
        {&G::block2InputHMirror, &G::block2InputVMirror, &G::block2InputHueInvert, &G::block2InputSaturationInvert,
         &G::block2InputBrightInvert, &G::block2InputHFlip, &G::block2InputVFlip, &G::block2InputRGBInvert,
         &G::block2InputSolarize},
        {},
        nullptr};
    return plan;
}

const ResetPlan& fb2Plan() {
    static const ResetPlan plan{
        {&G::fb2MixAndKey, &G::fb2Geo1, &G::fb2Color1, &G::fb2Filters, &G::fb2MixAndKeyLfo, &G::fb2Geo1Lfo1,
         &G::fb2Geo1Lfo2, &G::fb2Color1Lfo1},
        {&G::fb2HMirror, &G::fb2VMirror, &G::fb2HFlip, &G::fb2VFlip, &G::fb2RotateMode, &G::fb2HueInvert,
         &G::fb2SaturationInvert, &G::fb2BrightInvert},
        {&G::fb2KeyOrder, &G::fb2MixType, &G::fb2KeyMode, &G::fb2MixOverflow},
        &G::fb2DelayTime};
    return plan;
}

const ResetPlan& block3Plan() {
    static const ResetPlan plan{
        {&G::block1Geo, &G::block1Colorize, &G::block1Filters, &G::block1Geo1Lfo1, &G::block1Geo1Lfo2,
         &G::block1ColorizeLfo1, &G::block1ColorizeLfo2, &G::block1ColorizeLfo3, &G::block2Geo, &G::block2Colorize,
         &G::block2Filters, &G::block2Geo1Lfo1, &G::block2Geo1Lfo2, &G::block2ColorizeLfo1, &G::block2ColorizeLfo2,
         &G::block2ColorizeLfo3, &G::matrixMix, &G::finalMixAndKey, &G::matrixMixLfo1, &G::matrixMixLfo2,
         &G::finalMixAndKeyLfo},
        {&G::block1HMirror, &G::block1VMirror, &G::block1HFlip, &G::block1VFlip, &G::block1RotateMode,
         &G::block1ColorizeSwitch, &G::block1ColorizeHSB_RGB, &G::block2HMirror, &G::block2VMirror, &G::block2HFlip,
         &G::block2VFlip, &G::block2RotateMode, &G::block2ColorizeSwitch, &G::block2ColorizeHSB_RGB},
        {&G::matrixMixType, &G::matrixMixOverflow, &G::finalKeyOrder, &G::finalMixType, &G::finalKeyMode,
         &G::finalMixOverflow},
        nullptr};
    return plan;
}

void applyDiscretePart(GuiApp& app, const ResetPlan& plan) {
    for (auto member : plan.switchesOff) app.*member = false;
    for (auto member : plan.selectorsToZero) app.*member = 0;
    if (plan.delayTime) app.*plan.delayTime = 1;
}

void apply(GuiApp& app, const ResetPlan& plan) {
    for (auto member : plan.groups) (app.*member).clear();
    applyDiscretePart(app, plan);
}
}  // namespace

void GuiApp::clearParameterGroups() {
    for (int g = 0; g < kGroupCount; ++g) group(g).clear();
}

void GuiApp::resetInputParameters() { apply(*this, inputsPlan()); }
void GuiApp::resetFb1() { apply(*this, fb1Plan()); }
void GuiApp::resetBlock2InputParameters() { apply(*this, block2InputPlan()); }
void GuiApp::resetFb2() { apply(*this, fb2Plan()); }
void GuiApp::resetBlock3Parameters() { apply(*this, block3Plan()); }

void GuiApp::clearMacroAssignments() {
    for (Macro& macro : macros) macro.selections.fill(0);
}

void GuiApp::resetAll() {
    clearParameterGroups();
    for (const ResetPlan* plan : {&inputsPlan(), &fb1Plan(), &block2InputPlan(), &fb2Plan(), &block3Plan()})
        applyDiscretePart(*this, *plan);
    for (bool GuiApp::*animation : {&G::fb1Hypercube, &G::fb1DancingLine, &G::fb1Septagram, &G::fb1LissajousBall,
                                    &G::fb2Hypercube, &G::fb2DancingLine, &G::fb2Septagram, &G::fb2LissajousBall})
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
