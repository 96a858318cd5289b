// Still images through the platform's image class and a media input: size and orientation of png
// and jpg pictures (in memory and in the texture), undecodable files, the printed lines of a load;
// and images that must not stall or exhaust the program: a FIFO under a picture's name, a small
// file whose header claims a picture larger than any texture, the same file shown by both media
// inputs (decoded once), a texture the GL cannot allocate; extensions in mixed case, listed but not
// loaded; and 16-bit pictures made by ImageMagick, shown by "load media1" with their colours.
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "E2eTools.h"
#include "FifoFile.h"
#include "GlContextFixture.h"
#include "HarnessedOutput.h"
#include "MediaFixtures.h"
#include "TempDataFolder.h"
#include "output/MediaInput.h"
#include "platform/ofImage.h"

using gui::ItemKind;
using namespace media_fixtures;

namespace {
using Lines = std::vector<std::string>;

uint32_t crc32Of(const std::string& bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

std::string bigEndian(uint32_t value) { return {char(value >> 24), char(value >> 16), char(value >> 8), char(value)}; }

std::string pngChunk(const std::string& type, const std::string& data) {
    return bigEndian(uint32_t(data.size())) + type + data + bigEndian(crc32Of(type + data));
}

// A valid PNG header of a width x height RGBA picture followed by an empty image stream: a few
// dozen bytes that claim gigabytes of pixels.
std::string headerOnlyPng(uint32_t width, uint32_t height) {
    const std::string signature = "\x89PNG\r\n\x1a\n";
    const std::string header = bigEndian(width) + bigEndian(height) + std::string("\x08\x06\x00\x00\x00", 5);
    const std::string emptyZlibStream("\x78\x01\x01\x00\x00\xff\xff\x00\x00\x00\x01", 11);
    return signature + pngChunk("IHDR", header) + pngChunk("IDAT", emptyZlibStream) + pngChunk("IEND", "");
}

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
// one line with the reason and an empty image, and so does a file that is missing.
TEST_F(StillImages, ContentDecidesTheFormatAndUndecodableFilesLeaveTheImageEmpty) {
    std::string misnamed = picture("png-inside.jpg", 32, 32, "png");
    ofImage image;
    EXPECT_TRUE(image.load(misnamed));
    EXPECT_TRUE(showsFourColours(image.getPixels(), 32, 32, 0));

    data.write("images/notes.png", "these are not pixels");
    struct Case {
        const char* path;
        const char* reason;
    };
    for (const Case& c : {Case{"images/notes.png", "its header could not be read as a picture"},
                          Case{"images/missing.png", "it does not exist"}}) {
        SCOPED_TRACE(c.path);
        StdoutCapture out;
        EXPECT_FALSE(image.load(c.path));
        EXPECT_EQ(out.lines(),
                  std::vector<std::string>{std::string("[ error ] ofImage: load(): couldn't load image from \"") +
                                           c.path + "\": " + c.reason});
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
    EXPECT_EQ(out.lines(), (std::vector<std::string>{
                               "images/broken.jpg has extenstion jpg", "its a jpg or a png",
                               "[ error ] ofImage: load(): couldn't load image from \"images/broken.jpg\": its "
                               "header could not be read as a picture",
                               "we set up the image images/broken.jpg"}));
    EXPECT_EQ(media.mediaType, 0);
    EXPECT_EQ(media.getWidth(), 0);
    EXPECT_EQ(media.getHeight(), 0);
}

TEST_F(StillImages, AFifoUnderAPicturesNameIsRefusedWithoutWaiting) {
    FifoFile fifo(data, "images/a.png");
    ASSERT_TRUE(fifo.made());
    ofImage image;
    StdoutCapture out;
    EXPECT_FALSE(image.load("images/a.png"));
    EXPECT_FALSE(fifo.blocked()) << "the load opened the FIFO and waited for a writer";
    EXPECT_EQ(out.lines(),
              Lines{"[ error ] ofImage: load(): couldn't load image from \"images/a.png\": it is not a regular file"});
    EXPECT_FALSE(image.isAllocated());
}

TEST_F(StillImages, APictureLargerThanTheLargestTextureIsRefusedFromItsHeader) {
    const int side = ofImage::maxSide();
    ASSERT_GT(side, 0);
    struct Case {
        uint32_t width, height;
    };
    for (const Case c : {Case{20000, 20000}, Case{uint32_t(side) + 1, 16}, Case{16, uint32_t(side) + 1}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        data.write("images/huge.png", headerOnlyPng(c.width, c.height));
        ofImage image;
        StdoutCapture out;
        EXPECT_FALSE(image.load("images/huge.png"));
        EXPECT_EQ(out.lines(), Lines{"[ error ] ofImage: load(): \"images/huge.png\" is " + std::to_string(c.width) +
                                     " x " + std::to_string(c.height) + " pixels, larger than the largest texture (" +
                                     std::to_string(side) + " x " + std::to_string(side) + ")"});
        EXPECT_FALSE(image.isAllocated());
    }
}

// Both media inputs start on the first listed file: the second shares the first one's pixels
// instead of decoding the file again; a file changed since is decoded anew.
TEST_F(StillImages, BothMediaInputsOnOneFileDecodeItOnce) {
    picture("a.png", 40, 20, "png");
    MediaInput media1, media2;
    for (MediaInput* media : {&media1, &media2}) {
        media->scanFolders();
        media->loadSelected();
    }
    ASSERT_EQ(media1.getWidth(), 40);
    EXPECT_EQ(media1.image.getPixels().data(), media2.image.getPixels().data());
    EXPECT_TRUE(media2.getTexture().isAllocated());
    EXPECT_NE(media1.getTexture().getTextureId(), media2.getTexture().getTextureId());

    picture("a.png", 30, 10, "png");
    media2.loadSelected();
    EXPECT_EQ(media2.getWidth(), 30);
    EXPECT_EQ(media1.getWidth(), 40);
    EXPECT_TRUE(showsFourColours(media2.image.getPixels(), 30, 10, 0));
}

// Decoded without a GL context, then uploaded while the process may not take the memory the
// texture needs: the failed allocation is reported once, naming the file.
TEST_F(StillImages, AFailedTextureAllocationIsReportedWithTheFilesName) {
    const std::string path = picture("big.png", 4096, 4096, "png");
    GLFWwindow* context = glfwGetCurrentContext();
    ofImage image;
    glfwMakeContextCurrent(nullptr);
    const bool loaded = image.load(path);
    glfwMakeContextCurrent(context);
    ASSERT_TRUE(loaded);

    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_AS, &before), 0);
    long pages = 0;
    std::ifstream("/proc/self/statm") >> pages;
    rlimit tight = before;
    // The texture needs 64 MB; leave far less than that.
    tight.rlim_cur = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + (16u << 20);
    StdoutCapture out;
    ASSERT_EQ(setrlimit(RLIMIT_AS, &tight), 0);
    const bool allocated = image.getTexture().isAllocated();
    image.getTexture();  // a second look reports nothing more
    setrlimit(RLIMIT_AS, &before);
    if (allocated) GTEST_SKIP() << "the GL allocated the texture within the limit";
    EXPECT_EQ(out.lines(), Lines{"[ error ] ofImage: couldn't allocate a 4096 x 4096 texture for \"images/big.png\""});
}

// The listing takes extensions in any case, the load only the exact spellings jpg, JPG, jpeg, png,
// PNG, mp4 and MP4: a listed photo.Jpg or clip.Mp4 prints its extension line and leaves the medium
// loaded before it in place.
TEST_F(StillImages, MixedCaseExtensionsAreListedButNotLoaded) {
    data.write("movies/.keep", "");
    ASSERT_TRUE(makeFourColourMovie(data.path() + "movies/clip.Mp4", 48, 32, 1.0));
    ASSERT_TRUE(makeFourColourMovie(data.path() + "movies/take.MP4", 64, 48, 1.0));
    picture("photo.Jpg", 32, 16, "jpg");
    picture("shot.PNG", 16, 8, "png");
    MediaInput media;
    media.scanFolders();
    ASSERT_EQ(media.files, (Lines{"movies/clip.Mp4", "movies/take.MP4", "images/photo.Jpg", "images/shot.PNG"}));
    struct Case {
        int index;
        uint8_t mediaType;  // after the load
        int width;          // of the medium shown after the load
        Lines lines;
    };
    // In this order: each mixed-case file follows a load that it must leave as it was.
    const std::vector<Case> cases = {
        {3, 0, 16, {"images/shot.PNG has extenstion PNG", "its a jpg or a png", "we set up the image images/shot.PNG"}},
        {0, 0, 16, {"movies/clip.Mp4 has extenstion Mp4"}},
        {1, 1, 64, {"movies/take.MP4 has extenstion MP4", "its an mpfour", "we set up the video movies/take.MP4"}},
        {2, 1, 64, {"images/photo.Jpg has extenstion Jpg"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(media.files[std::size_t(c.index)]);
        media.index = c.index;
        StdoutCapture out;
        media.loadSelected();
        EXPECT_EQ(out.lines(), c.lines);
        EXPECT_EQ(media.mediaType, c.mediaType);
        EXPECT_EQ(media.getWidth(), c.width);
    }
    // The movie left open by the mixed-case image is still the one loaded.
    EXPECT_EQ(media.player.getHeight(), 48.0f);
}

// A picture of four quadrants (top left, top right, bottom left, bottom right), each channel given
// in percent of full scale, with values whose high and low bytes differ at 16 bits.
struct DeepPicture {
    const char* name;
    const char* output;  // ImageMagick's colour options and output format after the quadrants
    int colourType;      // the PNG's colour type: 0 grey, 2 RGB, 6 RGBA
    std::array<std::array<double, 4>, 4> quadrants;  // red, green, blue, alpha of each
};

// What a 16-bit channel of `percent` keeps at 8 bits: its high byte.
int eightBitsOf(double percent) { return int(std::lround(percent / 100.0 * 65535)) >> 8; }

std::string percentColour(const std::array<double, 4>& c) {
    auto p = [](double v) { return std::to_string(v) + "%"; };
    return "'rgba(" + p(c[0]) + "," + p(c[1]) + "," + p(c[2]) + "," + std::to_string(c[3] / 100.0) + ")'";
}

// Writes the picture with ImageMagick's convert; the PNG's header must say 16 bits of the colour type.
::testing::AssertionResult makeDeepPicture(const std::string& path, const DeepPicture& picture) {
    const std::string quadrant = " -size 32x24 xc:";
    const auto& q = picture.quadrants;
    const std::string command = kConvert + quadrant + percentColour(q[0]) + quadrant + percentColour(q[1]) +
                                " +append '('" + quadrant + percentColour(q[2]) + quadrant + percentColour(q[3]) +
                                " +append ')' -append " + picture.output + path + " 2>&1 && echo made";
    const std::string said = runCommand(command);
    if (said != "made\n") return ::testing::AssertionFailure() << command << ": " << said;
    std::ifstream in(path, std::ios::binary);
    char header[26] = {};
    in.read(header, sizeof header);
    if (header[24] != 16 || header[25] != picture.colourType)
        return ::testing::AssertionFailure()
               << path << " has " << int(header[24]) << " bits of colour type " << int(header[25]);
    return ::testing::AssertionSuccess();
}

// Pictures of 16 bits a channel, as ImageMagick, GIMP and Krita write them, picked and loaded in the
// settings tab for media player 1 on channel 1: each is converted to 8 bits a channel (each
// channel's high byte) and shown in the output with its colours, with no line but the load's own.
TEST(DeepPictures, SixteenBitPngsAreShownByLoadMedia1WithTheirColours) {
    const std::array<std::array<double, 4>, 4> colours = {{
        {90, 10, 30, 100},
        {10, 70, 40, 100},
        {20, 30, 85, 100},
        {60, 35, 5, 100},
    }};
    const std::array<std::array<double, 4>, 4> greys = {{
        {10, 10, 10, 100},
        {35, 35, 35, 100},
        {60, 60, 60, 100},
        {90, 90, 90, 100},
    }};
    auto translucent = colours;
    for (auto& quadrant : translucent) quadrant[3] = 70;
    const DeepPicture pictures[] = {
        {"rgba16.png", "-depth 16 PNG64:", 6, translucent},
        {"rgb16.png", "-alpha off -depth 16 PNG48:", 2, colours},
        {"grey16.png", "-alpha off -colorspace Gray -depth 16 ", 0, greys},
    };
    TempDataFolder data;
    std::filesystem::copy(std::string(VSYNTH_SOURCE_DIR) + "/data/shadersGL3", data.path() + "shadersGL3",
                          std::filesystem::copy_options::recursive);
    std::filesystem::create_directories(data.path() + "images");
    for (const DeepPicture& picture : pictures)
        ASSERT_TRUE(makeDeepPicture(data.path() + "images/" + picture.name, picture));

    // A 4:3 processing frame shows the whole 4:3 picture.
    HarnessedOutput program(160, 120);
    {
        StdoutCapture quiet;
        program.output.setup();
        program.gui.mediaFileNames = program.output.media1.files;
        program.pass();
        program.ui.open({{ItemKind::TabItem, "settings"}});
    }
    ASSERT_EQ(program.gui.mediaFileNames, (Lines{"images/grey16.png", "images/rgb16.png", "images/rgba16.png"}));

    for (const DeepPicture& picture : pictures) {
        SCOPED_TRACE(picture.name);
        const std::string path = std::string("images/") + picture.name;
        const auto entry = std::find(program.gui.mediaFileNames.begin(), program.gui.mediaFileNames.end(), path);
        const std::string item = std::to_string(entry - program.gui.mediaFileNames.begin()) + ":--" + path;
        StdoutCapture out;
        program.ui.click(ItemKind::Button, "select media1");
        program.ui.click(ItemKind::Selectable, item, "select media1#popup");
        program.ui.click(ItemKind::Button, "load media1");
        ASSERT_TRUE(program.gui.reloadMedia1);
        // The output frame of the press loads; the frames after it bring the picture to block 3.
        program.output.update();
        program.output.draw();
        EXPECT_EQ(out.lines(),
                  (Lines{"", "media1Setup running", path + " has extenstion png", "its a jpg or a png",
                         "we set up the image " + path, "processingAspectRatio = 1.33333, inputAspectRatio = 1.33333",
                         "aspect ratios the same", "input aspect ratios greater than 1", ""}));
        for (int i = 0; i < 3; ++i) program.pass();
        ASSERT_EQ(program.output.media1.getWidth(), 64);
        ASSERT_EQ(program.output.media1.getHeight(), 48);

        std::vector<uint8_t> shown;
        program.output.block3Fbo.readPixels(shown);
        const std::vector<uint8_t>& decoded = program.output.media1.image.getPixels();
        const char* names[] = {"top left", "top right", "bottom left", "bottom right"};
        for (int q = 0; q < 4; ++q) {
            SCOPED_TRACE(names[q]);
            const auto& c = picture.quadrants[q];
            const Rgba expected{uint8_t(eightBitsOf(c[0])), uint8_t(eightBitsOf(c[1])), uint8_t(eightBitsOf(c[2])),
                                uint8_t(eightBitsOf(c[3]))};
            EXPECT_EQ(quadrantCentre(decoded, 64, 48, Quadrant(q)), expected);
            const Rgba seen = quadrantCentre(shown, 160, 120, Quadrant(q));
            EXPECT_TRUE(near(seen, {expected.r, expected.g, expected.b}, 2))
                << "shown " << seen << ", expected " << expected;
        }
    }
}
}  // namespace
