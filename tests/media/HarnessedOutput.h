// The control frames of the UI harness and the output engine's frames taking turns on one GL
// context, the harness's hidden control window: channel 1 shows media player 1, no camera is
// opened, and the output window's geometry requests act on the harness's own window, which they
// leave as it is.
#pragma once
#include "UiHarness.h"
#include "output/ofApp.h"

class HarnessedOutput {
public:
    // A processing frame of the given size, asked for by the first control frame.
    HarnessedOutput(int processingWidth, int processingHeight);

    // One pass of the main loop: the control frame, then the output frame.
    void pass();

    UiHarness ui{1280, 2400};
    GuiApp& gui;
    ofApp output;
};
