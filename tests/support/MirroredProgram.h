// End-to-end fixture: the built program at a control window of 1280 x 1000, driven by real actions
// aimed by a mirror (MirroredClicks). A test fills the mirror's data folder (current while the
// fixture lives) and the program's, then starts both with startMirrored(); after the test the
// program is ended by Escape and must end with the status the test expects (expectedExitStatus).
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "MirroredClicks.h"
#include "ProgramRunner.h"
#include "TempDataFolder.h"
#include "UiHarness.h"

class MirroredProgramTest : public ::testing::Test {
protected:
    static constexpr int kControlWidth = 1280, kControlHeight = 1000;

    // Starts the program and waits for its two windows and for the line it prints on loading the
    // preset file (a path in the data folder); then makes the mirror at the control window's size,
    // reads into it what the program reads at start, and waits for the program's control window to
    // take that size in its first frame. Fails the test when any of that does not come.
    void startMirrored(const std::string& presetFile);
    // Sends Escape to the control window and checks that the program ends with expectedExitStatus.
    void TearDown() override;

    // The exit status the program must end with after the test (0 unless the test sets another).
    int expectedExitStatus = 0;

    TempDataFolder mirrorData;
    ProgramRunner program;
    std::unique_ptr<UiHarness> mirror;
    std::unique_ptr<MirroredClicks> clicks;
    std::string control, output;  // the program's windows
};
