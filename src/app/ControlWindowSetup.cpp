// The control window's start-up sequence: the ImGui context, the model's start values, the removal
// of temporary files an earlier run left behind, the lists of start-up settings files, MIDI ports, preset folders and
// presets, the default start-up settings file (and with it the current preset), the MIDI port, then the video devices,
// the resolution table and the media files. It calls into every subsystem, so it lives at the top.
#include "model/DeviceLists.h"
#include "model/GuiApp.h"
#include "model/ResolutionTable.h"
#include "store/StrayTemporaries.h"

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
    removeStrayTemporaries();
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
