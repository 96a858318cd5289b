// Small picture files that claim gigabytes: a 1-bit and a 16-bit png of 16384 x 16384 black pixels
// (a few hundred kilobytes and ten megabytes on disk) are refused from their headers, with one
// line giving the file, its size and the limit, before anything is decoded, while a small 16-bit
// png of the same kind loads.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "BoundedChild.h"
#include "TempDataFolder.h"
#include "platform/ofImage.h"

namespace {
uint32_t crc32Of(const std::string& bytes) {
    static const std::vector<uint32_t> table = [] {
        std::vector<uint32_t> t(256);
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int bit = 0; bit < 8; ++bit) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
            t[n] = c;
        }
        return t;
    }();
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : bytes) crc = table[(crc ^ byte) & 0xFFu] ^ (crc >> 8);
    return ~crc;
}

std::string bigEndian(uint32_t value) { return {char(value >> 24), char(value >> 16), char(value >> 8), char(value)}; }

std::string pngChunk(const std::string& type, const std::string& data) {
    return bigEndian(uint32_t(data.size())) + type + data + bigEndian(crc32Of(type + data));
}

// A zlib stream of `count` zero bytes: one block of fixed codes, a literal zero and then copies of
// 258 bytes from one byte back, which is how a run of zeros compresses.
std::string zlibZeros(uint64_t count) {
    std::string out("\x78\x01", 2);
    uint32_t bits = 0;
    int held = 0;
    auto put = [&](uint32_t code, int length) {  // a code, its highest bit first
        for (int i = length - 1; i >= 0; --i) {
            bits |= ((code >> i) & 1u) << held;
            if (++held == 8) {
                out += char(bits);
                bits = 0;
                held = 0;
            }
        }
    };
    put(0b110, 3);  // last block, fixed codes: the bits 1, 1, 0 in the order they are read
    put(0x30, 8);   // literal 0
    for (uint64_t left = count - 1; left >= 258; left -= 258) {
        put(0xC5, 8);  // length 258
        put(0, 5);     // distance 1
    }
    for (uint64_t i = 0; i < (count - 1) % 258; ++i) put(0x30, 8);
    put(0, 7);  // end of block
    if (held > 0) out += char(bits);
    const uint32_t adler = uint32_t(count % 65521) << 16 | 1u;
    return out + bigEndian(adler);
}

// A png of width x height black pixels of `bitDepth` bits per channel, grey (colour type 0) or RGB (2).
std::string blackPng(uint32_t width, uint32_t height, int bitDepth, int colourType) {
    const int channels = colourType == 2 ? 3 : 1;
    const uint64_t rowBytes = (uint64_t(width) * channels * bitDepth + 7) / 8;
    const std::string header =
        bigEndian(width) + bigEndian(height) + std::string{char(bitDepth), char(colourType), 0, 0, 0};
    const std::string stream = zlibZeros(uint64_t(height) * (rowBytes + 1));
    std::string png = "\x89PNG\r\n\x1a\n" + pngChunk("IHDR", header);
    for (size_t at = 0; at < stream.size(); at += 1 << 20) png += pngChunk("IDAT", stream.substr(at, 1 << 20));
    return png + pngChunk("IEND", "");
}

// Loads each case's images/<name> in a child process, where gigabytes taken by a decode do no harm
// to the tests, and expects each refused with its one line and the peak memory grown by at most 64 MB.
template <typename Case, std::size_t N>
void expectRefusedWithinTheBudget(const Case (&cases)[N]) {
    const auto loaded = runInBoundedChild([&] {
        std::ostringstream report;
        for (const Case& c : cases) {
            if (!resetPeakMemory()) return std::string("the peak memory could not be reset");
            StdoutCapture out;
            ofImage image;
            const bool ok = image.load(std::string("images/") + c.name);
            const long grew = peakMemoryGrowthKb();
            std::cout.flush();
            report << c.name << ": " << (ok ? "loaded" : "refused") << ", peak grew by "
                   << (grew > 64 * 1024 ? "more than" : "at most") << " 64 MB";
            for (const std::string& line : out.lines()) report << "\n  " << line;
            report << "\n";
        }
        return report.str();
    });
    ASSERT_TRUE(loaded) << "the loads did not end within 60 s";
    std::string expected;
    for (const Case& c : cases)
        expected += std::string(c.name) +
                    ": refused, peak grew by at most 64 MB\n  [ error ] ofImage: load(): " + c.says + "\n";
    EXPECT_EQ(*loaded, expected);
}

TEST(ImageBudget, PicturesOfMoreThan64MegapixelsAreRefusedFromTheirHeadersWithTheirReason) {
    ASSERT_GE(ofImage::maxSide(), 16384) << "the largest texture must take the pictures' sides";
    TempDataFolder data;
    struct Case {
        const char* name;
        uint32_t side;
        int bitDepth, colourType;
        const char* says;
    };
    const Case cases[] = {
        {"one-bit.png", 16384, 1, 0,
         "\"images/one-bit.png\" is 16384 x 16384 pixels, more than the 64 megapixels (67108864 pixels) a "
         "picture may have"},
        {"sixteen-bit.png", 16384, 16, 2,
         "\"images/sixteen-bit.png\" is 16384 x 16384 pixels, more than the 64 megapixels (67108864 pixels) a "
         "picture may have"},
    };
    for (const Case& c : cases)
        data.write(std::string("images/") + c.name, blackPng(c.side, c.side, c.bitDepth, c.colourType));

    expectRefusedWithinTheBudget(cases);

    // The bound is on the size: a small picture of the same kind loads, its pixels black.
    data.write("images/small-sixteen-bit.png", blackPng(64, 64, 16, 2));
    StdoutCapture out;
    ofImage image;
    ASSERT_TRUE(image.load("images/small-sixteen-bit.png")) << out.text();
    std::vector<uint8_t> opaqueBlack(std::size_t(64) * 64 * 4, 0);
    for (std::size_t i = 3; i < opaqueBlack.size(); i += 4) opaqueBlack[i] = 255;
    EXPECT_EQ(image.getPixels(), opaqueBlack);
}

std::string littleEndian16(unsigned value) { return {char(value & 0xFF), char(value >> 8)}; }

// A GIF of one black image: a logical screen of screenWidth x screenHeight and an image of
// imageWidth x imageHeight whose data is only a clear code and the end code (a decoder makes the
// whole bitmap before it reads them).
std::string blackGif(unsigned screenWidth, unsigned screenHeight, unsigned imageWidth, unsigned imageHeight) {
    std::string gif = "GIF89a" + littleEndian16(screenWidth) + littleEndian16(screenHeight);
    gif += std::string("\x80\0\0", 3) + std::string(6, '\0');  // a global table of two colours
    gif += std::string("\x21\xf9\x04\0\0\0\0\0", 8);           // a graphic control extension
    gif += std::string("\x2c\0\0\0\0", 5) + littleEndian16(imageWidth) + littleEndian16(imageHeight) + '\0';
    // LZW codes of 3 bits: clear (4), then end (5).
    return gif + std::string("\x02\x01\x2c\0\x3b", 5);
}

// Formats whose header FreeImage cannot read alone: a GIF's size comes from its own header bytes
// (a 60000 x 30000 one named .png is refused before a byte of its pixels is decoded, as is a small
// screen over a large image), and a format that tells no size before its pixels is refused.
TEST(ImageBudget, PicturesWhoseHeaderFreeImageCannotReadAloneAreRefusedBeforeTheyAreDecoded) {
    TempDataFolder data;
    struct Case {
        const char* name;
        std::string content;
        const char* says;
    };
    const Case cases[] = {
        {"huge-gif.png", blackGif(60000, 30000, 60000, 30000),
         "\"images/huge-gif.png\" is 60000 x 30000 pixels, larger than the largest texture (16384 x 16384)"},
        {"small-screen.gif", blackGif(1, 1, 9000, 8000),
         "\"images/small-screen.gif\" is 9000 x 8000 pixels, more than the 64 megapixels (67108864 pixels) a "
         "picture may have"},
        {"bitmap.xbm", "#define b_width 8\n#define b_height 1\nstatic char b_bits[] = { 0x00 };\n",
         "couldn't load image from \"images/bitmap.xbm\": its size cannot be read before its pixels are decoded "
         "(XBM pictures are not taken)"},
    };
    for (const Case& c : cases) data.write(std::string("images/") + c.name, c.content);
    expectRefusedWithinTheBudget(cases);

    // A GIF of a size taken still loads, its pixels black.
    data.write("images/small.gif", blackGif(4, 2, 4, 2));
    StdoutCapture out;
    ofImage image;
    ASSERT_TRUE(image.load("images/small.gif")) << out.text();
    EXPECT_EQ(image.getPixels().size(), 4u * 2u * 4u);
}
}  // namespace
