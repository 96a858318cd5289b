// Writes the data folder's demo settings with the program's own store, so that they load as any
// saved file does:
//   initFiles/demo.json             the default start-up settings: the control window at the left
//                                   (900 x 1000, text at 100 %, wide enough that no label of any tab
//                                   or dialog is cut), the output window (960 x 540) beside it, both
//                                   inside a 1920 x 1080 screen with room for window frames, and a
//                                   640 x 360 processing frame
//   presets/demo/slot_0_tunnel.json the preset loaded at start: media player 1 (the demo movie)
//                                   through a gentle fb1 feedback tunnel with one slow LFO on its
//                                   rotation; block 2 shows media player 2
// Usage: demo_settings DATA_FOLDER (scripts/make-demo-data.sh runs it on data/).
#include <iostream>

#include "model/GuiApp.h"
#include "platform/ofFileUtils.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: demo_settings DATA_FOLDER" << std::endl;
        return 2;
    }
    ofSetDataPathRoot(argv[1]);
    GuiApp gui;
    gui.clearParameterGroups();

    // The start-up settings.
    // The positions are those of the windows' drawn areas: 8 pixels are left for a window frame's
    // borders and 40 above for its title bar.
    gui.guiXPosition = 8;
    gui.guiYPosition = 40;
    gui.guiWidth = 900;
    gui.guiHeight = 1000;
    gui.guiScale = 1;  // 100 %
    gui.appXPosition = 932;
    gui.appYPosition = 40;
    gui.appWidth = 960;
    gui.appHeight = 540;
    gui.processingXRes = 640;
    gui.processingYRes = 360;
    gui.currentPresetDirectoryIndex = 0;
    gui.currentPresetIndex = 0;

    // The preset.
    gui.ch1InputSelect = 3;             // media player 1
    gui.block2InputSelect = 4;          // media player 2
    gui.fb1MixAndKey.values[0] = 0.4f;  // feedback mix
    gui.fb1Geo1.values[2] = -0.05f;     // zoom out: the echoes recede into the middle
    gui.fb1Geo1.values[3] = 0.01f;      // rotate
    gui.fb1Geo1Lfo1.values[6] = 0.02f;  // rotate LFO amplitude
    gui.fb1Geo1Lfo1.values[7] = 0.1f;   // rotate LFO rate

    ofDirectory("presets/demo").create();
    gui.indexInitFiles();
    gui.indexPresetDirectories();
    gui.indexPresets();
    gui.savePreset(0, 0, "tunnel");
    gui.saveInitFile("demo", true);
    return 0;
}
