// A processing-size change made in the settings tab, seen in pixels: the control frames of the UI
// harness and the output engine's frames take turns on one GL context, with the real shaders and a
// four-colour movie in media player 1 on channel 1; after the change the output block's picture
// shows the whole movie at the new size.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "HarnessedOutput.h"
#include "MediaFixtures.h"
#include "TempDataFolder.h"

using gui::ItemKind;
using namespace media_fixtures;
using namespace std::chrono_literals;

TEST(SettingsProcessing, AChangeMadeInTheTabShowsTheWholeMovieAtTheNewSize) {
    TempDataFolder data;
    std::filesystem::copy(std::string(VSYNTH_SOURCE_DIR) + "/data/shadersGL3", data.path() + "shadersGL3",
                          std::filesystem::copy_options::recursive);
    std::filesystem::create_directories(data.path() + "movies");
    ASSERT_TRUE(makeFourColourMovie(data.path() + "movies/four.mp4", 64, 48, 2.0));

    HarnessedOutput harnessed(320, 180);
    UiHarness& ui = harnessed.ui;
    GuiApp& gui = harnessed.gui;
    ofApp& output = harnessed.output;
    auto pass = [&] { harnessed.pass(); };
    {
        StdoutCapture quiet;
        output.setup();
        ui.frame();
        output.update();  // the first control frame's processing-size request: 320 x 180
        output.draw();
        ui.open({{ItemKind::TabItem, "settings"}});
        ui.typeInto("##x resolution processing", "160");
        ui.typeInto("##y resolution ##processing", "120");
        ui.click(ItemKind::Button, "change processing resolution");
        ASSERT_TRUE(gui.changeProcessingResolution);
        output.update();  // the output window's update sees the request of the press
        output.draw();
        ASSERT_EQ(output.block3Fbo.getWidth(), 160.0f);
        ASSERT_EQ(output.block3Fbo.getHeight(), 120.0f);
        ASSERT_TRUE(updateUntil(
            pass, [&] { return output.media1.player.isFrameNew(); }, 10s));
        pass();
    }
    std::vector<uint8_t> pixels;
    output.block3Fbo.readPixels(pixels);
    // A 4:3 movie in a 4:3 frame: each quadrant of the frame shows its quadrant of the movie.
    EXPECT_TRUE(showsFourColours(pixels, 160, 120, 40));
}
