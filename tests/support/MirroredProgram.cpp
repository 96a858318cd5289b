// The program and its mirror, started together (see MirroredProgram.h).
#include "MirroredProgram.h"

#include <chrono>
#include <optional>

#include "E2eTools.h"

using namespace std::chrono_literals;

void MirroredProgramTest::startMirrored(const std::string& presetFile) {
    const ProgramWindows windows = program.startWithWindows(60s);
    // startWithWindows returns empty names unless it finds exactly two windows, so one window or
    // three stop here with control still empty, which TearDown takes as nothing to close.
    ASSERT_FALSE(windows.control.empty()) << "the program did not open its two windows";
    control = windows.control;
    output = windows.output;
    ASSERT_TRUE(program.waitForLine("loading from " + presetFile, 60s));

    mirror = std::make_unique<UiHarness>(kControlWidth, kControlHeight);
    loadAtStart(*mirror);
    clicks = std::make_unique<MirroredClicks>(*mirror, control);
    ASSERT_TRUE(waitForWindowSize(control, kControlWidth, kControlHeight, 60s));
}

void MirroredProgramTest::TearDown() {
    // control is set before the later waits, so a start that fails in one of them is still ended
    // by Escape; with no window known, the ProgramRunner destructor kills whatever still runs.
    if (control.empty()) return;
    program.sendKey(control, "Escape");
    const std::optional<int> status = program.waitForExit(60s);
    ASSERT_TRUE(status.has_value()) << "the program still ran 60 s after Escape";
    EXPECT_EQ(*status, expectedExitStatus) << "the program's exit status (128 + n for signal n)";
}
