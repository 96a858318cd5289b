// The program under Xvfb: its first line, its two windows, the frame pacing, and Escape ending it.
#include <gtest/gtest.h>

#include <chrono>

#include "E2eTools.h"
#include "ProgramRunner.h"

using namespace std::chrono_literals;

namespace {
void expectEndsOnEscapeIn(int windowIndex) {
    ProgramRunner program;
    program.copySourceData("shadersGL3");
    program.start();
    auto windows = program.waitForWindows(2, 60s);
    ASSERT_EQ(windows.size(), 2u) << "the program should open an output window and a control window";
    ASSERT_FALSE(program.lines().empty());
    EXPECT_EQ(program.lines().front(), "using gl version 3.2");
    // Start-up allocates every delay frame at the default size first: allow for a loaded machine.
    ASSERT_TRUE(program.waitForLine("F I N I S H E D changing processing resolution", 60s));
    program.sendKey(windows[windowIndex], "Escape");
    auto status = program.waitForExit(60s);
    ASSERT_TRUE(status.has_value()) << "Escape should end the program";
    EXPECT_EQ(*status, 0);
}
}  // namespace

TEST(ProgramStart, EscapeInTheFirstWindowEndsTheProgramWithStatusZero) { expectEndsOnEscapeIn(0); }

TEST(ProgramStart, EscapeInTheSecondWindowEndsTheProgramWithStatusZero) { expectEndsOnEscapeIn(1); }

// Closing one window through the window manager leaves the program running with the other; closing
// the last one ends it.
TEST(ProgramStart, ClosingOneWindowKeepsTheOtherAndClosingTheLastEndsTheProgram) {
    for (int first : {0, 1}) {
        SCOPED_TRACE(first == 0 ? "output window closed first" : "control window closed first");
        ProgramRunner program;
        program.copySourceData("shadersGL3");
        program.start();
        const std::vector<std::string> windows = program.waitForWindows(2, 60s);
        ASSERT_EQ(windows.size(), 2u);
        ASSERT_TRUE(program.waitForLine("F I N I S H E D changing processing resolution", 60s));
        const std::string closed = windows[first], other = windows[1 - first];
        WindowFrames otherFrames(other);
        ASSERT_TRUE(program.closeWindow(closed));
        std::vector<std::string> open = windows;
        ASSERT_TRUE(waitFor(
            [&] {
                open = program.visibleWindows();
                return open.size() < 2 || !program.running();
            },
            60s))
            << "the closed window was still shown 60 s after it was asked to close";
        ASSERT_TRUE(program.running()) << "closing one window ended the program";
        ASSERT_EQ(open, std::vector<std::string>{other}) << "the closed window should be gone and the other open";
        // The program runs on: the other window goes on drawing frames.
        EXPECT_TRUE(otherFrames.waitForFrames(10, 60s)) << "the other window drew no 10 frames within 60 s";
        EXPECT_TRUE(program.running()) << "closing one window ended the program";
        ASSERT_TRUE(program.closeWindow(other));
        const auto status = program.waitForExit(60s);
        ASSERT_TRUE(status.has_value()) << "closing the last window should end the program";
        EXPECT_EQ(*status, 0);
    }
}

// A default start-up settings file with small windows and a small processing size, so that the
// frame's own rendering is cheap and what remains is the main loop's pacing.
const char* kSmallSetup =
    R"({"app height":240,"app width":320,"app x position":0,"app y position":300,)"
    R"("currentPresetDirectoryIndex":0,"currentPresetIndex":0,"gui height":240,"gui width":320,)"
    R"("gui x position":400,"gui y position":300,"guiScale":1,"input1 custom x res":640,)"
    R"("input1 custom y res":480,"input1 device id":0,"input1 res select":0,"input2 custom x res":640,)"
    R"("input2 custom y res":480,"input2 device id":0,"input2 res select":0,"load on default":true,)"
    R"("preset queue":[{"first":0,"second":0},{"first":0,"second":0},{"first":0,"second":0},)"
    R"({"first":0,"second":0},{"first":0,"second":0},{"first":0,"second":0},{"first":0,"second":0},)"
    R"({"first":0,"second":0}],"processing x res":160,"processing y res":90,)"
    R"("selectedMidiDeviceName":"none"})";

TEST(ProgramStart, AnIdleProgramDoesNotSpin) {
    ProgramRunner program;
    program.copySourceData("shadersGL3");
    program.writeData("initFiles/small.json", kSmallSetup);
    // One renderer thread, so the figure measures the program's own loop rather than how busily
    // the software renderer's worker threads hand work to each other.
    program.setEnv("LP_NUM_THREADS", "1");
    program.start();
    const std::vector<std::string> windows = program.waitForWindows(2, 60s);
    ASSERT_EQ(windows.size(), 2u);
    // Past start-up: the framebuffers are first allocated at the default size, then at the small one,
    // and the output window draws frame after frame.
    ASSERT_TRUE(program.waitForLine("F I N I S H E D changing processing resolution", 60s));
    WindowFrames outputFrames(windows[0]);
    ASSERT_TRUE(outputFrames.waitForFrames(10, 60s)) << "the output window drew no 10 frames within 60 s";
    // Measured over frames the program draws (three seconds of them at 30 a second), not over a
    // span of time in which it might be drawing nothing.
    const double before = program.cpuSeconds();
    const auto t0 = std::chrono::steady_clock::now();
    ASSERT_TRUE(outputFrames.waitForFrames(90, 120s)) << "the output window drew no 90 frames within 120 s";
    const double used = program.cpuSeconds() - before;
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    // Two windows paced at 30 frames per second; a loop without its limiter would use a whole core.
    EXPECT_LT(used / elapsed, 0.6) << "CPU use of an idle program, in cores, over " << elapsed << " s";
}
