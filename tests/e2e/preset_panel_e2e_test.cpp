// The preset panel of the running program under Xvfb, driven by real clicks and keys (xdotool):
// a preset saved through the save dialog appears as a file, and a preset loaded through the load
// dialog shows its values on a parameter panel.
//
// Where to click is found by a mirror (MirroredClicks): the same control frame drawn by the UI
// harness on a copy of the program's data folder, at the same window size, given the same clicks.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "E2eTools.h"
#include "MirroredClicks.h"
#include "MirroredProgram.h"
#include "ProgramRunner.h"
#include "TempDataFolder.h"
#include "UiHarness.h"
#include "imgui.h"

using gui::ItemKind;
using namespace std::chrono_literals;

namespace {

bool near(const std::array<int, 3>& a, const std::array<int, 3>& b) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(a[i] - b[i]) > 4) return false;
    return true;
}

std::string describe(const std::array<int, 3>& rgb) {
    return std::to_string(rgb[0]) + "," + std::to_string(rgb[1]) + "," + std::to_string(rgb[2]);
}

// The program with a data folder of three preset directories ("0live" with start at slot 0 and
// sunrise at slot 4, "mine" and "studio" empty), and its mirror on a copy of that folder.
class PresetPanelE2e : public MirroredProgramTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(hasScreenTools()) << "needs xdotool and ImageMagick (import, convert)";
        makePresetFolders(program, {"presets/0live", "presets/mine", "presets/studio"});
        {
            GuiApp maker;
            StdoutCapture quiet;
            maker.indexPresetDirectories();
            maker.indexPresets();
            maker.savePreset(0, 0, "start");
            maker.ch1Adjust.values[0] = 1.0f;  // the first slider of "ch1 adjust" at its right end
            maker.savePreset(0, 4, "sunrise");
            // A default start-up settings file: a control window large enough for the whole
            // preset panel and the first panel of BLOCK_1 at text scale 1.
            maker.guiWidth = kControlWidth;
            maker.guiHeight = kControlHeight;
            maker.guiScale = 1;
            maker.saveInitFile("e2e", true);
        }
        copyToProgram(mirrorData, program,
                      {"presets/0live/slot_0_start.json", "presets/0live/slot_4_sunrise.json", "initFiles/e2e.json"});
        program.copySourceData("shadersGL3");
        startMirrored("presets/0live/slot_0_start.json");
    }
};

}  // namespace

TEST_F(PresetPanelE2e, SaveByClicksWritesTheFileAndLoadByClicksShowsThePresetsValues) {
    // Save the start preset as "dawn" in slot 2 of "mine" (the save dialog's directory at start).
    clicks->click(ItemKind::Button, "save preset ##newPresets");
    clicks->click(ItemKind::InputText, "rename ##newPresets", "save preset ##newPresets");
    clicks->type("dawn");
    clicks->click(ItemKind::Button, "choose preset slot ##button", "save preset ##newPresets");
    clicks->click(ItemKind::Selectable, "slot 2:-- no preset found", "choose preset slot ##newPresets");
    clicks->click(ItemKind::Button, "ok ##newPresets", "save preset ##newPresets");
    clicks->click(ItemKind::Button, "ok! ##confirmSave", "confirm save ##newPresets");
    const std::string saved = program.data() + "presets/mine/slot_2_dawn.json";
    ASSERT_TRUE(waitFor([&] { return std::filesystem::exists(saved); }, 60s)) << "no " << saved;
    EXPECT_TRUE(program.waitForLine("saving to presets/mine/slot_2_dawn.json, directory no: 1, slot no : 2", 30s));
    EXPECT_TRUE(program.waitForLine("added dawn to (directory , slot )  = 1 , 2", 30s));
    clicks->click(ItemKind::Button, "exit ##newPresets", "save preset ##newPresets");

    // The first slider of "ch1 adjust" (BLOCK_1's first panel) stands at 0: no grab at its right end.
    mirror->frame();
    const gui::DrawnItem* sliderFound = nullptr;
    for (const auto& item : mirror->drawn().items)
        if (item.kind == ItemKind::SliderFloat && item.label.rfind("x <-> ", 0) == 0) {
            sliderFound = &item;
            break;
        }
    ASSERT_NE(sliderFound, nullptr) << "the mirror draws no \"x <-> \" slider";
    const gui::DrawnItem slider = *sliderFound;
    ASSERT_LT(slider.max.y, 1000.0f) << "the slider lies below the control window";
    const ImVec4 grab = slider.colours[ImGuiCol_SliderGrab];
    const std::array<int, 3> grabColour = {int(grab.x * 255 + 0.5f), int(grab.y * 255 + 0.5f),
                                           int(grab.z * 255 + 0.5f)};
    // The item's rectangle holds the frame and the label after it; the grab of the maximum value
    // stands at the frame's right end.
    const std::string visibleLabel = slider.label.substr(0, slider.label.find("##"));
    const float frameRight =
        slider.max.x - ImGui::CalcTextSize(visibleLabel.c_str()).x - ImGui::GetStyle().ItemInnerSpacing.x;
    const int probeX = int(frameRight) - 7;
    const int probeY = int((slider.min.y + slider.max.y) / 2);
    const std::string shot = program.data() + "../control.png";
    const std::array<int, 3> before = screenPixel(control, shot, probeX, probeY);
    EXPECT_FALSE(near(before, grabColour)) << "before the load: " << describe(before);

    // Load sunrise (slot 4 of "0live", the load dialog's directory at start).
    clicks->click(ItemKind::Button, "load preset ##newPresets");
    clicks->click(ItemKind::Button, "choose preset to load ##button", "load preset ##newPresets");
    clicks->click(ItemKind::Selectable, "slot 4:-- sunrise", "choose preset to load ##newPresets");
    clicks->click(ItemKind::Button, "ok ##newPresetsload", "load preset ##newPresets");
    clicks->click(ItemKind::Button, "ok ##newPresetsload", "confirm load ##newPresets");
    EXPECT_TRUE(
        program.waitForLine("loading from presets/0live/slot_4_sunrise.json, directory no: 0, slot no : 4", 30s));
    clicks->click(ItemKind::Button, "exit ##newPresetsload", "load preset ##newPresets");
    ASSERT_FLOAT_EQ(mirror->app().ch1Adjust.values[0], 1.0f) << "the mirror loaded it too";

    std::array<int, 3> after{};
    EXPECT_TRUE(waitFor(
        [&] {
            after = screenPixel(control, shot, probeX, probeY);
            return near(after, grabColour);
        },
        60s))
        << "after the load the slider's grab stands at its right end: expected " << describe(grabColour) << ", got "
        << describe(after);
    std::filesystem::remove(shot);
}
