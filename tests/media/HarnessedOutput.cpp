/*
 * Joins a UI harness to an output engine through the harness's shared state and steps them in
 * turn, controls first, so the output runs after that pass's control changes.
 */
#include "HarnessedOutput.h"

HarnessedOutput::HarnessedOutput(int processingWidth, int processingHeight) : gui(ui.app()) {
    gui.guiScale = 1;
    gui.processingXRes = processingWidth;
    gui.processingYRes = processingHeight;
    gui.ch1InputSelect = 3;  // media player 1
    gui.changeInput1 = gui.changeInput2 = 0;
    gui.appWidth = gui.guiWidth;
    gui.appHeight = gui.guiHeight;
    gui.appXPosition = gui.guiXPosition;
    gui.appYPosition = gui.guiYPosition;
    output.gui = ui.shared();
}

void HarnessedOutput::pass() {
    ui.frame();
    output.update();
    output.draw();
}
