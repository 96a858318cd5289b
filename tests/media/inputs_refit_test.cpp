// The media inputs' fit follows the processing size: a movie loaded at one size is refitted when
// the size changes, so the whole of its picture shows (cropped to the frame's aspect) through the
// program's own shaders, read back from block 1's delay slot.
#include <gtest/gtest.h>

#include <memory>

#include "GlContextFixture.h"
#include "MediaFixtures.h"
#include "TempDataFolder.h"
#include "output/DelayLines.h"
#include "output/ofApp.h"

using namespace media_fixtures;

namespace {

struct RefitCase {
    const char* name;
    int movieWidth, movieHeight;
    int loadWidth, loadHeight;  // the processing size when the movie is loaded
    int width, height;          // the processing size it changes to
};

void PrintTo(const RefitCase& c, std::ostream* out) { *out << c.name; }

class MediaRefit : public GlContextFixture, public ::testing::WithParamInterface<RefitCase> {
protected:
    void SetUp() override {
        GlContextFixture::SetUp();
        data.copySourceData("shadersGL3");
    }

    TempDataFolder data;
    std::shared_ptr<GuiApp> gui = std::make_shared<GuiApp>();
    std::unique_ptr<ofApp> app = std::make_unique<ofApp>();
};

TEST_P(MediaRefit, TheWholeMovieShowsAfterTheProcessingSizeChanges) {
    const RefitCase& c = GetParam();
    data.write("movies/.keep", "");
    ASSERT_TRUE(makeFourColourMovie(data.path() + "movies/four.mp4", c.movieWidth, c.movieHeight, 1.0));
    gui->ch1InputSelect = 3;  // media player 1
    gui->outputSelect = 0;
    gui->changeInput1 = gui->changeInput2 = 0;
    gui->changeAppWindow = false;
    gui->changeProcessingResolution = false;
    app->gui = gui;
    app->processingDim = {float(c.loadWidth), float(c.loadHeight)};
    app->parameterScales.setSizeDependent(app->processingDim[0], app->processingDim[1]);
    StdoutCapture quiet;
    app->setup();
    ASSERT_EQ(app->media1.mediaType, 1) << "the movie is loaded";

    // Block 1's picture of a frame is the delay slot the frame writes (block 1 itself is cleared
    // for the next frame). Frames until the player's first decoded frame has reached it.
    std::vector<uint8_t> picture;
    auto showsAPicture = [&] {
        const int slot = fb1DelayLine.writeSlot();
        runFrame(*app);
        fb1DelayLine[slot].readPixels(picture);
        for (std::size_t i = 0; i < picture.size(); i += 4)
            if (picture[i] || picture[i + 1] || picture[i + 2]) return true;
        return false;
    };
    ASSERT_TRUE(updateUntil([] {}, showsAPicture, std::chrono::seconds(30)));

    gui->processingXRes = c.width;
    gui->processingYRes = c.height;
    gui->changeProcessingResolution = true;
    runFrame(*app);
    gui->changeProcessingResolution = false;
    ASSERT_EQ(fb1DelayLine[0].getWidth(), float(c.width));
    ASSERT_TRUE(updateUntil([] {}, showsAPicture, std::chrono::seconds(30)));
    EXPECT_TRUE(showsFourColours(picture, c.width, c.height, 40));
}

INSTANTIATE_TEST_SUITE_P(Movies, MediaRefit,
                         ::testing::Values(RefitCase{"QuarterVgaMovieIntoASmallerWideFrame", 320, 240, 640, 360, 320,
                                                     180},
                                           RefitCase{"WideMovieIntoAQuarterOfItsFrame", 640, 360, 640, 360, 320, 180},
                                           RefitCase{"SquareMovieIntoAWideFrame", 240, 240, 640, 360, 320, 180}),
                         [](const ::testing::TestParamInfo<RefitCase>& info) { return std::string(info.param.name); });

}  // namespace
