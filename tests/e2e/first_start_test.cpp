// A fresh start with the data folder as shipped: the default start-up settings file places the
// output window beside the control window, and the preset loaded at start shows the demo movie
// moving through its feedback tunnel in the output window (screenshots of the output window).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "E2eTools.h"
#include "ProgramRunner.h"

using namespace std::chrono_literals;

namespace {

// The mean brightness (0..1) of a screenshot.
double meanBrightness(const std::string& file) {
    return std::atof(
        runCommand(kConvert + " " + file + " -colorspace Gray -format '%[fx:mean]' info: 2>/dev/null").c_str());
}

// The share of pixels that differ by more than a few percent between two screenshots.
double changedShare(const std::string& a, const std::string& b, const WindowGeometry& g) {
    // compare prints the count of differing pixels on standard error.
    const std::string count = runCommand(kCompare + " -metric AE -fuzz 4% " + a + " " + b + " null: 2>&1");
    return std::atof(count.c_str()) / double(g.width * g.height);
}

bool overlap(const WindowGeometry& a, const WindowGeometry& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

}  // namespace

TEST(FirstStart, ShowsTheDemoPresetMovingInAnOutputWindowBesideTheControlWindow) {
    ASSERT_TRUE(hasScreenTools()) << "needs xdotool and ImageMagick (import, convert, compare)";
    ProgramRunner program;
    for (const char* folder : {"shadersGL3", "movies", "images", "presets", "initFiles"})
        program.copySourceData(folder);
    const ProgramWindows windows = program.startWithWindows(60s);
    ASSERT_FALSE(windows.control.empty()) << "the program did not open its two windows";
    const std::string output = windows.output, control = windows.control;
    ASSERT_TRUE(program.waitForLine(" is default", 60s)) << "a start-up settings file should be the default";

    // Both windows take the places the default file gives them, side by side.
    WindowGeometry o, c;
    ASSERT_TRUE(waitFor(
        [&] {
            o = windowGeometry(output);
            c = windowGeometry(control);
            return o.width > 0 && c.width > 0 && !overlap(o, c) && o.x != 0;
        },
        90s))
        << "output " << o.width << " x " << o.height << " at " << o.x << ", " << o.y << "; control " << c.width << " x "
        << c.height << " at " << c.x << ", " << c.y;
    EXPECT_GT(o.x, c.x) << "the output window lies right of the control window";

    // The output window shows a picture that moves.
    const std::string first = program.data() + "../output-1.png", second = program.data() + "../output-2.png";
    double brightness = 0.0, changed = 0.0;
    WindowFrames outputFrames(output);
    ASSERT_TRUE(waitFor(
        [&] {
            runCommand(kImport + " -window " + output + " " + first + " 2>/dev/null");
            EXPECT_TRUE(outputFrames.waitForFrames(5, 60s)) << "the output window drew no 5 frames within 60 s";
            runCommand(kImport + " -window " + output + " " + second + " 2>/dev/null");
            brightness = meanBrightness(second);
            changed = changedShare(first, second, o);
            return brightness > 0.05 && changed > 0.01;
        },
        60s))
        << "mean brightness " << brightness << ", share of pixels changed over 5 frames " << changed;

    program.sendKey(control, "Escape");
    auto status = program.waitForExit(60s);
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status, 0);
}
