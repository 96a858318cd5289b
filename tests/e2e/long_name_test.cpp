// A valid preset whose "NAME" is a megabyte long, beside the demo preset: the index refuses it with
// one line, no line prints the name, and both windows go on drawing frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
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
    ProgramRunner program;
    for (const char* folder : {"shadersGL3", "presets", "initFiles"}) program.copySourceData(folder);
    ofJson preset = ofJson::parse(sourceData("presets/demo/slot_0_tunnel.json"));
    preset["NAME"] = std::string(1u << 20, 'n');
    preset["slot"] = 1;
    program.writeData("presets/demo/slot_1_long.json", preset.dump());
    const ProgramWindows windows = program.startWithWindows(60s);
    ASSERT_FALSE(windows.control.empty()) << "waited for the program's two windows";
    ASSERT_TRUE(program.waitForLine("F I N I S H E D changing processing resolution", 60s));
    WindowFrames outputFrames(windows.output), controlFrames(windows.control);
    EXPECT_TRUE(outputFrames.waitForFrames(30, 60s)) << "the output window drew no 30 frames within 60 s";
    EXPECT_TRUE(controlFrames.waitForFrames(30, 60s)) << "the control window drew no 30 frames within 60 s";
    ASSERT_TRUE(program.running());
    program.sendKey(windows.control, "Escape");
    EXPECT_EQ(program.waitForExit(60s), std::optional<int>(0));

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
