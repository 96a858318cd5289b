// The control frame: the one-shot request handshake at its start, then the control window's sections.
#include "model/GuiApp.h"

void GuiApp::draw() {
    // Requests live from the control frame that raises them to the start of the next one. The first
    // frame instead places the control window and raises the processing-size and output-window
    // requests once more, keeping the camera requests raised before it.
    if (firstFrame) {
        changeAppWindow = true;
        ofSetWindowShape(guiWidth, guiHeight);
        ofSetWindowPosition(guiXPosition, guiYPosition);
        changeProcessingResolution = true;
    } else {
        changeInput1 = 0;
        changeInput2 = 0;
        changeProcessingResolution = false;
        changeAppWindow = false;
    }

    firstFrame = false;
}
