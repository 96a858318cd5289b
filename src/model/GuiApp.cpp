// GuiApp's construction and the control window's start-up sequence.
#include "model/GuiApp.h"

#include "model/ResolutionTable.h"

GuiApp::GuiApp() {
    for (int g = 0; g < kGroupCount; ++g) groupEntryCounts[g] = groupTable()[g].count;
    parameterLabels[kFb1DelayTimeLabelPosition - 1] = "fb1 delay time";
    parameterLabels[kFb2DelayTimeLabelPosition - 1] = "fb2 delay time";
    for (int i = 0; i < 8; ++i) initFileNameItems[i] = initFileNames[i].c_str();
}

GuiApp::~GuiApp() = default;

// The control window's start-up: runs once, before the output window's setup. Every line it
// prints comes from the operations it calls.
void GuiApp::setup() {
    ofBackground(0, 255);
    ofSetFrameRate(30);
    // the control window's ImGui context is set up here (src/gui/)
    clearParameterGroups();
    for (Macro& macro : macros) macro.value = 0.0f;
    // then, in this order: the macro labels (src/midi/), the start-up settings index (src/store/),
    // the MIDI port list and port (src/midi/), the preset directories and names and the default
    // start-up settings file with the current preset (src/store/), the video device list
    // (src/output/)
    buildResolutionTable();
    // and last the media list (src/output/)
}
