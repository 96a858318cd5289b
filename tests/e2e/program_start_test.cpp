// The program under Xvfb: its first line, its two windows, the frame pacing, and Escape ending it.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "ProgramRunner.h"

using namespace std::chrono_literals;

namespace {
void expectEndsOnEscapeIn(int windowIndex) {
    ProgramRunner program;
    program.copySourceData("shadersGL3");
    program.start();
    auto windows = program.waitForWindows(2, 20s);
    ASSERT_EQ(windows.size(), 2u) << "the program should open an output window and a control window";
    ASSERT_FALSE(program.lines().empty());
    EXPECT_EQ(program.lines().front(), "using gl version 3.2");
    program.sendKey(windows[windowIndex], "Escape");
    auto status = program.waitForExit(10s);
    ASSERT_TRUE(status.has_value()) << "Escape should end the program";
    EXPECT_EQ(*status, 0);
}
}  // namespace

TEST(ProgramStart, EscapeInTheFirstWindowEndsTheProgramWithStatusZero) { expectEndsOnEscapeIn(0); }

TEST(ProgramStart, EscapeInTheSecondWindowEndsTheProgramWithStatusZero) { expectEndsOnEscapeIn(1); }

TEST(ProgramStart, AnIdleProgramDoesNotSpin) {
    ProgramRunner program;
    program.copySourceData("shadersGL3");
    // One renderer thread, so the figure measures the program's own loop rather than how busily
    // the software renderer's worker threads hand work to each other.
    program.setEnv("LP_NUM_THREADS", "1");
    program.start();
    ASSERT_EQ(program.waitForWindows(2, 20s).size(), 2u);
    std::this_thread::sleep_for(1s);  // past start-up
    double before = program.cpuSeconds();
    auto t0 = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(3s);
    double used = program.cpuSeconds() - before;
    double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    // Two windows paced at 30 frames per second; a loop without its limiter would use a whole core.
    EXPECT_LT(used / elapsed, 0.6) << "CPU use of an idle program, in cores";
}
