// The control window of the running program under Xvfb: its first frame's geometry, a screenshot
// with the BLOCK_1 background colour, and one real click on the header's full-screen toggle that
// changes the output window.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <sstream>

#include "E2eTools.h"
#include "ProgramRunner.h"

using namespace std::chrono_literals;

namespace {

// The colour of one pixel of a window's screenshot, as "r,g,b" in 0..255.
std::string pixelOf(const std::string& window, const std::string& file, int x, int y) {
    const std::array<int, 3> rgb = screenPixel(window, file, x, y);
    return std::to_string(rgb[0]) + "," + std::to_string(rgb[1]) + "," + std::to_string(rgb[2]);
}

}  // namespace

TEST(ControlWindow, ShowsBlock1ColoursAndItsFullScreenToggleChangesTheOutputWindow) {
    ASSERT_TRUE(hasScreenTools()) << "needs xdotool and ImageMagick (import, convert)";
    ProgramRunner program;
    program.copySourceData("shadersGL3");
    const ProgramWindows windows = program.startWithWindows(60s);
    ASSERT_FALSE(windows.control.empty()) << "the program did not open its two windows";
    const std::string output = windows.output, control = windows.control;

    // After their first frames both windows take the default 640 x 480 at (0, 40).
    ASSERT_TRUE(waitForWindowSize(control, 640, 480, 90s))
        << "the control window's first frame should give it 640 x 480";
    ASSERT_TRUE(waitForWindowSize(output, 640, 480, 90s));
    WindowGeometry g = windowGeometry(control);
    EXPECT_EQ(g.x, 0);
    EXPECT_EQ(g.y, 40);

    // The window background left of the items: hue 0.8, saturation 1, value 0.15.
    const std::string shot = program.data() + "../control.png";
    runCommand("xdotool windowraise " + control);
    std::string colour;
    ASSERT_TRUE(waitFor(
        [&] {
            colour = pixelOf(control, shot, 4, 300);
            return colour == "31,0,38";
        },
        60s))
        << "BLOCK_1 background, got " << colour;

    // One click on "full screen output toggle" (right of the 230-pixel combo on the header row).
    WindowFrames controlFrames(control);
    runCommand("xdotool windowfocus --sync " + control + " mousemove --window " + control + " 420 56 click 1 2>&1");
    ASSERT_TRUE(waitForWindowSize(output, 1920, 1080, 60s)) << "the output window should go full screen";
    // Once only: it stays full screen over the control window's next frames.
    ASSERT_TRUE(controlFrames.waitForFrames(5, 60s)) << "the control window drew no 5 frames within 60 s";
    WindowGeometry o = windowGeometry(output);
    EXPECT_EQ(o.width, 1920);

    program.sendKey(control, "Escape");
    auto status = program.waitForExit(60s);
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status, 0);
}
