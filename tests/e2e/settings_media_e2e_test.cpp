// The settings tab of the running program under Xvfb: the demo movie picked for media player 1 by
// real clicks (xdotool) and loaded, after which the output window, which showed a still movie,
// moves.
//
// Where to click is found by a mirror (MirroredClicks): the same control frame drawn by the UI
// harness on a copy of the program's data folder at the same window size, given the same clicks
// first.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "E2eTools.h"
#include "MirroredClicks.h"
#include "ProgramRunner.h"
#include "TempDataFolder.h"
#include "UiHarness.h"
#include "model/DeviceLists.h"

using gui::ItemKind;
using namespace std::chrono_literals;

namespace {

// The output window's screenshot shrunk to 8 x 8 averages, as text: equal for a still picture.
std::string coarseShot(const std::string& window, const std::string& file) {
    runCommand(kImport + " -window " + window + " " + file + " 2>/dev/null");
    return runCommand(kConvert + " " + file + " -resize '8x8!' -depth 8 txt:- 2>/dev/null");
}

}  // namespace

TEST(SettingsMediaE2e, PickingTheDemoMovieForMedia1ByClicksMakesTheOutputMove) {
    ASSERT_TRUE(hasScreenTools()) << "needs xdotool and ImageMagick (import, convert)";
    TempDataFolder mirrorData;
    ProgramRunner program;

    // A still movie sorts first, so media player 1 starts with it; the demo movie is entry 1.
    const std::string still = mirrorData.path() + "movies/0-still.mp4";
    std::filesystem::create_directories(mirrorData.path() + "movies");
    ASSERT_EQ(runCommand("ffmpeg -loglevel error -y -f lavfi -i color=c=0x3366cc:s=160x90:d=2:r=30 -c:v libx264 "
                         "-pix_fmt yuv420p " +
                         still + " && echo made"),
              "made\n");
    mirrorData.write("movies/demo-pattern.mp4", "listed only");
    makePresetFolders(program, {"presets/0live"});
    {
        GuiApp maker;
        StdoutCapture quiet;
        maker.indexPresetDirectories();
        maker.indexPresets();
        maker.ch1InputSelect = 3;  // channel 1 shows media player 1
        maker.savePreset(0, 0, "media");
        maker.guiWidth = 1280;
        maker.guiHeight = 1000;
        maker.guiScale = 1;
        maker.appWidth = 600;
        maker.appHeight = 340;
        maker.appXPosition = 1300;
        maker.appYPosition = 40;
        maker.processingXRes = 320;
        maker.processingYRes = 180;
        maker.saveInitFile("e2e", true);
    }
    copyToProgram(mirrorData, program, {"presets/0live/slot_0_media.json", "initFiles/e2e.json", "movies/0-still.mp4"});
    program.copySourceData("shadersGL3");
    program.copySourceData("movies");
    const ProgramWindows windows = program.startWithWindows(60s);
    ASSERT_FALSE(windows.control.empty()) << "the program did not open its two windows";
    const std::string output = windows.output, control = windows.control;
    ASSERT_TRUE(program.waitForLine("loading from presets/0live/slot_0_media.json", 60s));

    UiHarness mirror(1280, 1000);
    {
        // The media files and cameras, listed as the program lists them at start (loading the
        // start-up settings reads neither list).
        StdoutCapture quiet;
        mirror.app().mediaFileNames = listMediaFiles();
        mirror.app().videoDeviceNames = listVideoDevices();
    }
    loadAtStart(mirror);
    ASSERT_EQ(mirror.app().mediaFileNames, (std::vector<std::string>{"movies/0-still.mp4", "movies/demo-pattern.mp4"}));
    ASSERT_TRUE(waitForWindowSize(control, 1280, 1000, 60s));
    ASSERT_TRUE(waitForWindowSize(output, 600, 340, 60s));

    // Media player 1 plays the still movie: once its first pictures are up, the output does not
    // change from one moment to the next.
    const std::string shot = program.data() + "../output.png";
    WindowFrames outputFrames(output);
    std::string stillBefore;
    ASSERT_TRUE(waitFor(
        [&] {
            stillBefore = coarseShot(output, shot);
            EXPECT_TRUE(outputFrames.waitForFrames(5, 60s)) << "the output window drew no 5 frames within 60 s";
            return coarseShot(output, shot) == stillBefore;
        },
        90s))
        << "the output window never showed the same picture twice";
    ASSERT_TRUE(outputFrames.waitForFrames(10, 60s)) << "the output window drew no 10 frames within 60 s";
    EXPECT_EQ(coarseShot(output, shot), stillBefore) << "the still movie should show a still picture";

    MirroredClicks clicks(mirror, control);
    clicks.click(ItemKind::TabItem, "settings");
    clicks.click(ItemKind::Button, "select media1");
    clicks.click(ItemKind::Selectable, "1:--movies/demo-pattern.mp4", "select media1#popup");
    EXPECT_EQ(mirror.app().media1Index, 1);
    clicks.click(ItemKind::Button, "load media1");
    ASSERT_TRUE(program.waitForLine("we set up the video movies/demo-pattern.mp4", 60s))
        << "the program did not load the demo movie for media player 1";

    // The demo movie moves: the output changes from one moment to the next.
    std::string first;
    EXPECT_TRUE(waitFor(
        [&] {
            first = coarseShot(output, shot);
            return first != stillBefore;
        },
        60s))
        << "the output should show another movie";
    EXPECT_TRUE(waitFor([&] { return coarseShot(output, shot) != first; }, 60s)) << "the output does not move";

    program.sendKey(control, "Escape");
    auto status = program.waitForExit(60s);
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status, 0);
}
