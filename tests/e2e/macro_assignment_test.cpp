// A macro assigned by real clicks in the running program and driven from a real MIDI port: the
// program opens a JACK dummy server's port named by its start-up settings file, macro 0 gets entry
// 1 of ch1Adjust ("ch1 x <->") through its assignment menu, and control changes of controller 16
// then move the picture in the output window.
//
// Where each item lies is found by a mirror (MirroredClicks): the same control frame drawn in this
// process by the UI harness at the program's window size and text scale. Every click and pointer
// move is made there first and then sent to the program with xdotool at the same place.
#include <RtMidi.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "E2eTools.h"
#include "JackDummyServer.h"
#include "MirroredClicks.h"
#include "ProgramRunner.h"
#include "UiHarness.h"

using namespace std::chrono_literals;
using gui::ItemKind;

namespace {

const char* const kSenderClient = "vsynth e2e sender";
const char* const kSenderPort = "control out";
constexpr int kGuiWidth = 1200, kGuiHeight = 900;

nlohmann::json fixture(const std::string& name) {
    std::ifstream file(std::string(VSYNTH_SOURCE_DIR) + "/tests/fixtures/store/" + name);
    return nlohmann::json::parse(file);
}

// The default start-up settings file: the control window at (0, 40), a small output window
// beside it, a small processing size, text at 100 %, and the sender's port as MIDI device.
std::string startupSettings(const std::string& midiDevice) {
    nlohmann::json settings = fixture("default_init_settings.json");
    settings["load on default"] = true;
    settings["gui width"] = kGuiWidth;
    settings["gui height"] = kGuiHeight;
    settings["gui x position"] = 0;
    settings["gui y position"] = 40;
    settings["guiScale"] = 1;
    settings["app width"] = 320;
    settings["app height"] = 180;
    settings["app x position"] = 1300;
    settings["app y position"] = 40;
    settings["processing x res"] = 320;
    settings["processing y res"] = 180;
    settings["currentPresetDirectoryIndex"] = 0;
    settings["currentPresetIndex"] = 0;
    settings["selectedMidiDeviceName"] = midiDevice;
    return settings.dump();
}

// The current preset: the fixture preset with channel 1 showing media player 1 (a still image).
std::string presetWithMediaOnChannel1() {
    nlohmann::json preset = fixture("default_preset.json");
    preset["BLOCK_1"]["b1_extraWhatever"][1] = 3;
    return preset.dump();
}

// Whether xdotool and ImageMagick's import and compare are there.
bool hasTools() {
    return runCommand("test -x " + kImport + " && test -x " + kCompare +
                      " && command -v xdotool >/dev/null && echo yes") == "yes\n";
}

// Pixels (of 320 x 180) in which two screenshots differ by more than a few percent.
long differingPixels(const std::string& a, const std::string& b) {
    return std::atol(runCommand(kCompare + " -metric AE -fuzz 5% " + a + " " + b + " null: 2>&1").c_str());
}

}  // namespace

TEST(MacroAssignment, AMacroAssignedByClicksMovesItsTargetWithAControlChangeFromAMidiPort) {
    ASSERT_TRUE(hasTools()) << "needs xdotool and ImageMagick (import, compare)";
    ASSERT_TRUE(JackDummyServer::installed()) << JackDummyServer::kMissing;
    JackDummyServer server;
    ASSERT_TRUE(server.running()) << server.error();
    RtMidiOut sender(RtMidi::UNIX_JACK, kSenderClient);
    sender.openVirtualPort(kSenderPort);
    const std::string portName = std::string(kSenderClient) + ":" + kSenderPort;

    ProgramRunner program;
    program.copySourceData("shadersGL3");
    program.copySourceData("images");
    program.writeData("initFiles/e2e.json", startupSettings(portName));
    program.writeData("presets/e2e/slot_0_default.json", presetWithMediaOnChannel1());
    const ProgramWindows windows = program.startWithWindows(60s);
    ASSERT_FALSE(windows.control.empty()) << "the program did not open its two windows";
    const std::string output = windows.output, control = windows.control;
    ASSERT_TRUE(program.waitForLine("adding " + portName + " to midiDeviceNameString", 30s))
        << "the program did not see the sender's port";
    ASSERT_TRUE(program.waitForLine("F I N I S H E D changing processing resolution", 60s));
    // Both windows have drawn their first frames, which give them the start-up settings' sizes.
    ASSERT_TRUE(waitForWindowSize(control, kGuiWidth, kGuiHeight, 60s)) << "the control window's size";
    ASSERT_TRUE(waitForWindowSize(output, 320, 180, 60s)) << "the output window's size";
    WindowFrames outputFrames(output);
    auto controlChange = [&](int value) {
        const std::vector<unsigned char> message = {0xB0, 16, static_cast<unsigned char>(value)};
        // Sent a few times, a frame apart: the program keeps the newest message of each controller.
        for (int i = 0; i < 3; ++i) {
            sender.sendMessage(&message);
            EXPECT_TRUE(outputFrames.waitForFrames(1, 60s)) << "the output window drew no frame within 60 s";
        }
        // Frames enough for the change to reach the picture.
        EXPECT_TRUE(outputFrames.waitForFrames(4, 60s)) << "the output window drew no 4 frames within 60 s";
    };

    // Assign macro 0 to "ch1 x <->" and switch the macros on, by clicks.
    UiHarness mirror(kGuiWidth, kGuiHeight);
    mirror.app().guiScale = 1;
    mirror.app().fillMacroLabels();
    mirror.frames(3);
    MirroredClicks clicks(mirror, control);
    clicks.click(ItemKind::CollapsingHeader, "midi macro");
    clicks.click(ItemKind::Checkbox, "macros on ##midimacro");
    clicks.click(ItemKind::Button, "select ##macro0");
    clicks.pointAt("b1 ##macro0", "select ##macro0");
    clicks.pointAt("inputs ##macro0", "select ##macro0 / b1 ##macro0");
    clicks.pointAt("ch1 adjust ##macro0", "select ##macro0 / b1 ##macro0 / inputs ##macro0");
    clicks.click(ItemKind::RadioButton, "ch1 x <->",
                 "select ##macro0 / b1 ##macro0 / inputs ##macro0 / ch1 adjust ##macro0");
    // The first click on the popup closes the menus above it, the second presses "dunzo".
    clicks.click(ItemKind::Button, "dunzo", "select ##macro0");
    clicks.click(ItemKind::Button, "dunzo", "select ##macro0");
    ASSERT_FALSE(HasFailure()) << "the mirror's control frame lost its way";
    EXPECT_EQ(mirror.app().macros[0].selections[0], 1) << "the mirror took the same choice";

    // The knob comes to the middle (caught by the macro at 0), then turns fully right.
    const std::string folder = program.data() + "../";
    auto shoot = [&](const std::string& name) {
        runCommand(kImport + " -window " + output + " " + folder + name + " 2>/dev/null");
    };
    controlChange(64);
    shoot("centre.png");
    ASSERT_TRUE(outputFrames.waitForFrames(5, 60s)) << "the output window drew no 5 frames within 60 s";
    shoot("centre-again.png");
    EXPECT_LT(differingPixels(folder + "centre.png", folder + "centre-again.png"), 100) << "the picture stands still";
    controlChange(127);
    long moved = 0;
    EXPECT_TRUE(waitFor(
        [&] {
            shoot("right.png");
            moved = differingPixels(folder + "centre.png", folder + "right.png");
            return moved > 320 * 180 / 10;
        },
        60s))
        << "controller 16 at 127 should move the picture through macro 0 (pixels changed: " << moved << ")";
    controlChange(64);
    long left = 0;
    EXPECT_TRUE(waitFor(
        [&] {
            shoot("back.png");
            left = differingPixels(folder + "centre.png", folder + "back.png");
            return left < 100;
        },
        60s))
        << "the picture comes back (pixels still changed: " << left << ")";

    program.sendKey(control, "Escape");
    const auto status = program.waitForExit(60s);
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status, 0);
}
