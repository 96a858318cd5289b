// Still images through the platform's image class and a media input: size and orientation of png
// and jpg pictures (in memory and in the texture), undecodable files, the printed lines of a load.
#include <gtest/gtest.h>

#include <algorithm>

#include "GlContextFixture.h"
#include "MediaFixtures.h"
#include "TempDataFolder.h"
#include "output/MediaInput.h"
#include "platform/ofImage.h"

using namespace media_fixtures;

namespace {

class StillImages : public GlContextFixture {
protected:
    TempDataFolder data;
    void SetUp() override {
        GlContextFixture::SetUp();
        data.write("images/.keep", "");
    }
    std::string picture(const std::string& name, int w, int h, const std::string& format) {
        EXPECT_TRUE(writeFourColourPicture(data.path() + "images/" + name, w, h, format));
        return "images/" + name;
    }
};

// png is lossless, jpg close enough; both must come out top row first, left to right.
TEST_F(StillImages, PngAndJpgDecodeWithTheirSizeAndOrientationIntoPixelsAndTexture) {
    struct Case {
        const char* name;
        const char* format;
        int tolerance;
    };
    for (const Case& c : {Case{"four.png", "png", 0}, Case{"four.jpg", "jpg", 24}}) {
        SCOPED_TRACE(c.name);
        ofImage image;
        ASSERT_TRUE(image.load(picture(c.name, 64, 48, c.format)));
        EXPECT_EQ(image.getWidth(), 64.0f);
        EXPECT_EQ(image.getHeight(), 48.0f);
        EXPECT_TRUE(showsFourColours(image.getPixels(), 64, 48, c.tolerance));

        ofTexture& texture = image.getTexture();
        ASSERT_TRUE(texture.isAllocated());
        EXPECT_EQ(texture.getWidth(), 64.0f);
        EXPECT_EQ(texture.getHeight(), 48.0f);
        std::vector<uint8_t> uploaded;
        texture.readPixels(uploaded);
        EXPECT_EQ(uploaded, image.getPixels());
    }
}

// The decoder goes by content: a png under a jpg name still loads; what is no picture at all gives
// one line and an empty image, and so does a file that is missing.
TEST_F(StillImages, ContentDecidesTheFormatAndUndecodableFilesLeaveTheImageEmpty) {
    std::string misnamed = picture("png-inside.jpg", 32, 32, "png");
    ofImage image;
    EXPECT_TRUE(image.load(misnamed));
    EXPECT_TRUE(showsFourColours(image.getPixels(), 32, 32, 0));

    data.write("images/notes.png", "these are not pixels");
    for (const char* path : {"images/notes.png", "images/missing.png"}) {
        SCOPED_TRACE(path);
        StdoutCapture out;
        EXPECT_FALSE(image.load(path));
        EXPECT_EQ(out.lines(),
                  std::vector<std::string>{std::string("[ error ] ofImage: load(): couldn't load image from \"") +
                                           path + "\""});
        EXPECT_FALSE(image.isAllocated());
        EXPECT_EQ(image.getWidth(), 0.0f);
        EXPECT_TRUE(image.getPixels().empty());
    }
}

TEST_F(StillImages, MediaInputLoadsAnImageByItsExtensionAndPrintsEachStep) {
    picture("a.png", 40, 20, "png");
    MediaInput media;
    media.scanFolders();
    ASSERT_EQ(media.files, std::vector<std::string>{"images/a.png"});
    StdoutCapture out;
    media.loadSelected();
    EXPECT_EQ(out.lines(), (std::vector<std::string>{"images/a.png has extenstion png", "its a jpg or a png",
                                                     "we set up the image images/a.png"}));
    EXPECT_EQ(media.mediaType, 0);
    EXPECT_EQ(media.getWidth(), 40);
    EXPECT_EQ(media.getHeight(), 20);
    EXPECT_EQ(media.getTexture().getWidth(), 40.0f);
}

// A broken image leaves an image input with an empty picture, between the load's own lines.
TEST_F(StillImages, MediaInputWithAnUndecodableImageIsAnEmptyImageInput) {
    data.write("images/broken.jpg", "\xff\xd8 not really a jpeg");
    MediaInput media;
    media.mediaType = 1;
    media.files = {"images/broken.jpg"};
    StdoutCapture out;
    media.loadSelected();
    EXPECT_EQ(out.lines(),
              (std::vector<std::string>{"images/broken.jpg has extenstion jpg", "its a jpg or a png",
                                        "[ error ] ofImage: load(): couldn't load image from \"images/broken.jpg\"",
                                        "we set up the image images/broken.jpg"}));
    EXPECT_EQ(media.mediaType, 0);
    EXPECT_EQ(media.getWidth(), 0);
    EXPECT_EQ(media.getHeight(), 0);
}

}  // namespace
