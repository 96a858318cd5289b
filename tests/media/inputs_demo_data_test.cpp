// The demo media shipped in the data folder: listed in the order the media inputs use, and every
// file loads with its real size and picture, so a new user's "media player 1" shows the moving
// demo movie and "media player 2" another file.
#include <gtest/gtest.h>

#include <chrono>

#include "GlContextFixture.h"
#include "MediaFixtures.h"
#include "TempDataFolder.h"
#include "output/ofApp.h"
#include "platform/ofFileUtils.h"

using namespace media_fixtures;

namespace {

class DemoData : public GlContextFixture {
protected:
    void SetUp() override {
        GlContextFixture::SetUp();
        previous = ofGetDataPathRoot();
        ofSetDataPathRoot(std::string(VSYNTH_SOURCE_DIR) + "/data");
    }
    void TearDown() override { ofSetDataPathRoot(previous); }
    std::string previous;
};

TEST_F(DemoData, EveryShippedMediaFileLoadsWithItsSizeAndPictureAndTheMovieComesFirst) {
    struct Expected {
        const char* path;
        int width, height;
        int x, y;       // one pixel of the (first) picture
        Colour colour;  // its colour, within the tolerance of a lossy codec
        int tolerance;
    };
    const Expected files[] = {
        {"movies/demo-pattern.mp4", 320, 180, 40, 90, {253, 0, 0}, 16},
        {"images/fractal.jpg", 640, 360, 320, 180, {147, 6, 12}, 10},
        {"images/gradient.png", 640, 360, 320, 180, {225, 136, 63}, 0},
    };
    MediaInput media;
    {
        StdoutCapture quiet;
        media.scanFolders();
    }
    ASSERT_EQ(media.files.size(), std::size(files));
    for (std::size_t i = 0; i < media.files.size(); ++i) {
        const Expected& e = files[i];
        SCOPED_TRACE(e.path);
        EXPECT_EQ(media.files[i], e.path);
        media.index = int(i);
        {
            StdoutCapture out;
            media.loadSelected();
            for (const std::string& line : out.lines()) EXPECT_EQ(line.find("error"), std::string::npos) << line;
        }
        EXPECT_EQ(media.getWidth(), e.width);
        EXPECT_EQ(media.getHeight(), e.height);
        // A movie's first frame reaches the texture with the player's updates.
        std::vector<uint8_t> picture;
        auto pictured = [&] {
            media.getTexture().readPixels(picture);
            return picture.size() == std::size_t(e.width) * e.height * 4 &&
                   !near(pixelAt(picture, e.width, e.x, e.y), {0, 0, 0}, 0);
        };
        ASSERT_TRUE(updateUntil([&] { media.update(0.0f, true); }, pictured, std::chrono::seconds(10)));
        Rgba p = pixelAt(picture, e.width, e.x, e.y);
        EXPECT_TRUE(near(p, e.colour, e.tolerance)) << "pixel " << e.x << ", " << e.y << " is " << p;
    }
}

TEST_F(DemoData, TheTwoMediaPlayersStartWithDifferentFiles) {
    ofApp app;
    app.gui = std::make_shared<GuiApp>();
    app.processingDim = {160.0f, 90.0f};
    {
        StdoutCapture quiet;
        app.setup();
    }
    EXPECT_EQ(app.media1.files.at(app.media1.index), "movies/demo-pattern.mp4");
    EXPECT_EQ(app.media1.mediaType, 1);
    EXPECT_EQ(app.media2.files.at(app.media2.index), "images/fractal.jpg");
    EXPECT_EQ(app.media2.getWidth(), 640);
}

}  // namespace
