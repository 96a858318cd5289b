// End-to-end fixture: the mirrored program (MirroredProgramTest) started from a default start-up
// settings file of a given processing size at text scale 1, with a small output window beside the
// control window, for tests run at the program's own frame rate and at a slow renderer's.
#pragma once
#include "MirroredProgram.h"

class PacedProgramTest : public MirroredProgramTest {
protected:
    // Starts the program and its mirror on a preset "start" in directory "0live" and a start-up
    // settings file of this processing size; waits for the processing size to be set.
    void start(int processingWidth, int processingHeight);
    // The program's frames a second, printed: the output window is drawn in every turn of the main
    // loop, which also takes the control window's events.
    void printFrameRate(const char* when);
};
