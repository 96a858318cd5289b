// A valid preset whose "NAME" is a megabyte long, beside the demo preset: the index refuses it with
// one line, no line prints the name, and both windows go on drawing frames at a rate near that of
// the same program without the long name running beside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "E2eTools.h"
#include "ProgramRunner.h"
#include "platform/ofJson.h"

using namespace std::chrono_literals;

namespace {
std::string sourceData(const std::string& relativePath) {
    std::ifstream in(std::string(VSYNTH_SOURCE_DIR) + "/data/" + relativePath);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
}  // namespace

TEST(LongPresetName, AMegabyteNameIsRefusedWithOneLineAndTheWindowsDrawOn) {
    // The program with the long name, and beside it, on the same display at the same time, the same
    // program without it: what the machine's load does to one it does to the other.
    ProgramRunner program, plain;
    for (ProgramRunner* run : {&program, &plain})
        for (const char* folder : {"shadersGL3", "presets", "initFiles"}) run->copySourceData(folder);
    ofJson preset = ofJson::parse(sourceData("presets/demo/slot_0_tunnel.json"));
    preset["NAME"] = std::string(1u << 20, 'n');
    preset["slot"] = 1;
    program.writeData("presets/demo/slot_1_long.json", preset.dump());
    // Windows small enough that the two programs' four lie apart on the display: a window under
    // another shows no drawing, and so no frames.
    for (ProgramRunner* run : {&program, &plain}) {
        const int top = run == &program ? 40 : 560;
        run->writeData("initFiles/demo.json", shippedInitFile({{"gui width", 640},
                                                               {"gui height", 480},
                                                               {"gui x position", 0},
                                                               {"gui y position", top},
                                                               {"app width", 640},
                                                               {"app height", 360},
                                                               {"app x position", 660},
                                                               {"app y position", top}}));
    }
    // Two programs start side by side: each is given twice the time a test gives one.
    const ProgramWindows windows = program.startWithWindows(120s);
    ASSERT_FALSE(windows.control.empty()) << "waited for the program's two windows";
    const ProgramWindows plainWindows = plain.startWithWindows(120s);
    ASSERT_FALSE(plainWindows.control.empty()) << "waited for the two windows of the program without the long name";
    for (ProgramRunner* run : {&program, &plain})
        ASSERT_TRUE(run->waitForLine("F I N I S H E D changing processing resolution", 120s));

    // Each window's time for these frames, all four watched over the same span; the long name may
    // cost no more than half the frame rate of the same window without it.
    constexpr int kFrames = 60;
    WindowFrames outputFrames(windows.output), controlFrames(windows.control);
    WindowFrames plainOutputFrames(plainWindows.output), plainControlFrames(plainWindows.control);
    const std::vector<std::optional<double>> seconds = WindowFrames::secondsToDraw(
        {&outputFrames, &controlFrames, &plainOutputFrames, &plainControlFrames}, kFrames, 300s);
    const char* const names[] = {"output", "control"};
    for (int w = 0; w < 2; ++w) {
        const std::optional<double> mine = seconds[std::size_t(w)], without = seconds[std::size_t(w + 2)];
        ASSERT_TRUE(mine && without) << "the " << names[w] << " windows drew no " << kFrames
                                     << " frames within 300 s (with the long name: " << (mine ? "yes" : "no")
                                     << ", without: " << (without ? "yes" : "no") << ")";
        std::printf("the %s window drew %d frames in %.2f s with the long name, in %.2f s without\n", names[w], kFrames,
                    *mine, *without);
        EXPECT_LT(*mine, 2 * *without) << "the " << names[w] << " window draws at less than half the rate it "
                                       << "draws at without the long name";
    }
    for (ProgramRunner* run : {&program, &plain}) {
        ASSERT_TRUE(run->running());
        run->sendKey(run == &program ? windows.control : plainWindows.control, "Escape");
        EXPECT_EQ(run->waitForExit(60s), std::optional<int>(0));
    }

    const std::vector<std::string> lines = program.lines();
    const std::string refusal =
        "presets/demo/slot_1_long.json takes no slot: its \"NAME\" is longer than 232 bytes, the most a file name "
        "leaves for it";
    EXPECT_EQ(std::count(lines.begin(), lines.end(), refusal), 1) << "waited for the line: " << refusal;
    for (const std::string& line : lines) EXPECT_LT(line.size(), 1000u) << line.substr(0, 100) << "...";
    // The demo preset beside it is loaded as before.
    EXPECT_EQ(std::count(lines.begin(), lines.end(),
                         "loading from presets/demo/slot_0_tunnel.json, directory no: 0, slot no : 0"),
              1);
}
