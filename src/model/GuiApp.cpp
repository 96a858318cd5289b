// GuiApp's construction and the control window's start-up sequence.
#include "model/GuiApp.h"

#include "model/DeviceLists.h"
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
    // The control window's ImGui context: dark theme, automatic drawing, no extra configuration
    // flags, no saved interface state, no ImGui-drawn mouse cursor (src/platform/ofxImGui).
    imGui.setup(true, ImGuiConfigFlags_None, false, false);
    clearParameterGroups();
    for (Macro& macro : macros) macro.value = 0.0f;
    fillMacroLabels();
    indexInitFiles();
    listMidiPorts();
    indexPresetDirectories();
    indexPresets();
    loadDefaultInitFile();  // and then the current preset
    // The MIDI port is opened once the default start-up settings file has set the stored device
    // name, so the port shown as the current controller is the one opened (or reported missing).
    openMidiPort(selectedMidiDeviceName);
    videoDeviceNames = listVideoDevices();
    buildResolutionTable();
    mediaFileNames = listMediaFiles();
    media2Index = firstMedia2Index(mediaFileNames.size());
}
