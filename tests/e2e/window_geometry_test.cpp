// Window sizes and places from the default start-up settings file: sizes beyond the largest texture
// side are refused with one line (both windows keep their default size), and windows placed where
// no monitor is open on the first monitor instead, with one line each.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "E2eTools.h"
#include "ProgramRunner.h"

using namespace std::chrono_literals;

namespace {

// A default start-up settings file with both windows of this size at this place, and a small
// processing size so that start-up is quick.
std::string setup(int width, int height, int x, int y) {
    // Both windows share these four strings, so a test that passes one bad size or place gives it
    // to the output and the control window alike.
    const std::string w = std::to_string(width), h = std::to_string(height);
    const std::string px = std::to_string(x), py = std::to_string(y);
    // Adjacent raw literals join before any + is applied, so the pieces form one JSON text with
    // the numbers spliced in unquoted. A key added here needs its own comma inside the literals.
    return R"({"app height":)" + h + R"(,"app width":)" + w + R"(,"app x position":)" + px + R"(,"app y position":)" +
           py + R"(,"currentPresetDirectoryIndex":0,"currentPresetIndex":0,)" + R"("gui height":)" + h +
           R"(,"gui width":)" + w + R"(,"gui x position":)" + px + R"(,"gui y position":)" + py +
           R"(,"guiScale":1,"input1 custom x res":640,"input1 custom y res":480,"input1 device id":0,)"
           R"("input1 res select":0,"input2 custom x res":640,"input2 custom y res":480,"input2 device id":0,)"
           R"("input2 res select":0,"load on default":true,"preset queue":[)"
           R"({"first":0,"second":0},{"first":0,"second":0},{"first":0,"second":0},{"first":0,"second":0},)"
           R"({"first":0,"second":0},{"first":0,"second":0},{"first":0,"second":0},{"first":0,"second":0}],)"
           R"("processing x res":160,"processing y res":90,"selectedMidiDeviceName":"none"})";
}

// rfind with position 0 can match only at the start of the line, which makes it a prefix test;
// each match adds 1 to the count.
std::size_t countLinesStartingWith(const std::vector<std::string>& lines, const std::string& start) {
    std::size_t count = 0;
    for (const std::string& line : lines) count += line.rfind(start, 0) == 0;
    return count;
}

// Xvfb's one screen, as own-display.sh starts it.
constexpr int kScreenWidth = 1920, kScreenHeight = 1080;

}  // namespace

// Each size runs in a program of its own, so the refusal counted for 100000 cannot come from the
// run with 20000.
TEST(WindowGeometry, SizesBeyondTheLargestTextureAreRefusedWithOneLine) {
    ASSERT_TRUE(hasScreenTools()) << "needs xdotool";
    for (int side : {20000, 100000}) {
        SCOPED_TRACE("windows of " + std::to_string(side) + " x " + std::to_string(side));
        ProgramRunner program;
        program.copySourceData("shadersGL3");
        // Written before the start, because the settings are read while the program starts up.
        program.writeData("initFiles/huge.json", setup(side, side, 0, 40));
        const ProgramWindows windows = program.startWithWindows(60s);
        ASSERT_FALSE(windows.control.empty()) << "waited for the program's two windows";
        // The lines are counted once further down, without polling, so start-up has to be through
        // first.
        ASSERT_TRUE(program.waitForLine("F I N I S H E D changing processing resolution", 60s));
        // The prefix stops before the upper bound, which depends on the largest texture of the
        // machine running the test.
        const std::string refused =
            "initFiles/huge.json was not loaded: \"app height\" is " + std::to_string(side) + ", outside 1 .. ";
        // All four sizes in the file are out of range, yet just the app height is reported: one
        // line per file, not one per value.
        EXPECT_EQ(countLinesStartingWith(program.lines(), refused), 1u) << "waited for a line starting " << refused;
        // The defaults stand: both windows 640 x 480.
        EXPECT_TRUE(waitForWindowSize(windows.output, 640, 480, 30s)) << "output window of 640 x 480";
        EXPECT_TRUE(waitForWindowSize(windows.control, 640, 480, 30s)) << "control window of 640 x 480";
        program.sendKey(windows.control, "Escape");
        // Comparing with an optional that holds 0 makes an empty result fail just as another exit
        // code does.
        EXPECT_EQ(program.waitForExit(30s), std::optional<int>(0));
    }
}

TEST(WindowGeometry, WindowsPlacedOutsideEveryMonitorOpenOnTheFirstOne) {
    ASSERT_TRUE(hasScreenTools()) << "needs xdotool";
    ProgramRunner program;
    program.copySourceData("shadersGL3");
    // At x = -5000 a window 320 wide ends at -4680, well left of the screen's first column.
    program.writeData("initFiles/away.json", setup(320, 240, -5000, -5000));
    const ProgramWindows windows = program.startWithWindows(60s);
    ASSERT_FALSE(windows.control.empty()) << "waited for the program's two windows";
    ASSERT_TRUE(program.waitForLine("F I N I S H E D changing processing resolution", 60s));
    for (const std::string& window : {windows.output, windows.control}) {
        SCOPED_TRACE(window == windows.output ? "output window" : "control window");
        EXPECT_TRUE(waitForWindowSize(window, 320, 240, 30s)) << "window of 320 x 240";
        // Declared outside the lambda so that the failure message can print the last geometry
        // polled.
        WindowGeometry g;
        const bool onScreen = waitFor(
            [&] {
                // The width test keeps an empty geometry at (0, 0) from passing the bounds. For
                // 320 x 240, x may be 0 to 1600 and y 0 to 840.
                g = windowGeometry(window);
                return g.width > 0 && g.x >= 0 && g.y >= 0 && g.x + g.width <= kScreenWidth &&
                       g.y + g.height <= kScreenHeight;
            },
            30s);
        EXPECT_TRUE(onScreen) << "window at (" << g.x << ", " << g.y << "), " << g.width << " x " << g.height;
    }
    const std::string moved =
        "[warning] ofAppGLFWWindow: window position (-5000, -5000) lies outside every monitor; "
        "placed at (0, 0) on the first monitor";
    // Both windows ask for the same place, so their warnings have identical text and are told
    // apart only by the count of 2.
    EXPECT_EQ(countLinesStartingWith(program.lines(), moved), 2u) << "one line for each window";
    program.sendKey(windows.control, "Escape");
    EXPECT_EQ(program.waitForExit(30s), std::optional<int>(0));
}
