// Fixture pictures and movies for the media tests.
#include "MediaFixtures.h"

#include <FreeImage.h>

#include <cstdlib>
#include <sstream>
#include <thread>

namespace media_fixtures {

// The default branch serves BottomRight and also gives every path a return value.
Colour quadrantColour(Quadrant q) {
    switch (q) {
        case Quadrant::TopLeft:
            return {255, 0, 0};
        case Quadrant::TopRight:
            return {0, 255, 0};
        case Quadrant::BottomLeft:
            return {0, 0, 255};
        default:
            return {255, 255, 255};
    }
}

bool writeFourColourPicture(const std::string& path, int width, int height, const std::string& format) {
    // 24 bits means three bytes a pixel and no alpha, which is why the columns below advance by x
    // * 3.
    FIBITMAP* bitmap = FreeImage_Allocate(width, height, 24);
    if (!bitmap) return false;
    for (int y = 0; y < height; ++y) {
        // FreeImage's scan line 0 is the bottom row of the picture.
        BYTE* line = FreeImage_GetScanLine(bitmap, height - 1 - y);
        for (int x = 0; x < width; ++x) {
            // With an odd size the middle row and column fall to the bottom and right: at width 5
            // columns 0 and 1 are left, 2 to 4 right.
            const bool top = y < height / 2, left = x < width / 2;
            Colour c = quadrantColour(top ? (left ? Quadrant::TopLeft : Quadrant::TopRight)
                                          : (left ? Quadrant::BottomLeft : Quadrant::BottomRight));
            // FreeImage's byte order depends on the platform, so its index constants place the
            // components.
            line[x * 3 + FI_RGBA_RED] = BYTE(c.r);
            line[x * 3 + FI_RGBA_GREEN] = BYTE(c.g);
            line[x * 3 + FI_RGBA_BLUE] = BYTE(c.b);
        }
    }
    // Any format other than "jpg" is written as PNG.
    const bool jpg = format == "jpg";
    // The result is kept until the bitmap is unloaded, so a failed save frees it as well.
    const bool saved = FreeImage_Save(jpg ? FIF_JPEG : FIF_PNG, bitmap, path.c_str(), jpg ? JPEG_QUALITYSUPERB : 0);
    FreeImage_Unload(bitmap);
    return saved;
}

::testing::AssertionResult makeFourColourMovie(const std::string& path, int width, int height, double seconds) {
    if (std::system("command -v ffmpeg > /dev/null 2>&1") != 0)
        return ::testing::AssertionFailure() << "the movie fixtures need ffmpeg, which is not installed (Debian "
                                                "package ffmpeg)";
    // Each quadrant is half the size rounded down, so the movie is always even in both directions,
    // as yuv420p needs: a width of 321 gives 320.
    const int w = width / 2, h = height / 2;
    std::ostringstream command;
    command << "ffmpeg -hide_banner -loglevel error -y";
    // The order matches the xstack layout: top left, top right, bottom left, bottom right. The
    // full green is called "lime" because ffmpeg's "green" is only half as bright.
    for (const char* colour : {"red", "lime", "blue", "white"})
        command << " -f lavfi -i color=c=" << colour << ":s=" << w << "x" << h << ":r=30:d=" << seconds;
    // The tone is the fifth input, hence -map 4. Input comes from /dev/null so that ffmpeg does
    // not read the test's own standard input.
    command << " -f lavfi -i sine=frequency=440:sample_rate=48000:duration=" << seconds
            << " -filter_complex \"[0][1][2][3]xstack=inputs=4:layout=0_0|w0_0|0_h0|w0_h0[v]\""
            << " -map \"[v]\" -map 4 -c:v libx264 -preset ultrafast -pix_fmt yuv420p -c:a aac -b:a 96k"
            << " -t " << seconds << " '" << path << "' < /dev/null";
    const int status = std::system(command.str().c_str());
    if (status != 0)
        return ::testing::AssertionFailure() << "ffmpeg could not make " << path << " (status " << status << ")";
    return ::testing::AssertionSuccess();
}

// Samples at the quarter points, far from the seams where lossy codecs blend colours: a width of
// 64 gives columns 16 and 48.
Rgba quadrantCentre(const std::vector<uint8_t>& rgba, int width, int height, Quadrant q) {
    const bool left = q == Quadrant::TopLeft || q == Quadrant::BottomLeft;
    const bool top = q == Quadrant::TopLeft || q == Quadrant::TopRight;
    return pixelAt(rgba, width, left ? width / 4 : 3 * width / 4, top ? height / 4 : 3 * height / 4);
}

bool near(const Rgba& pixel, Colour colour, int tolerance) {
    return std::abs(pixel.r - colour.r) <= tolerance && std::abs(pixel.g - colour.g) <= tolerance &&
           std::abs(pixel.b - colour.b) <= tolerance;
}

::testing::AssertionResult showsFourColours(const std::vector<uint8_t>& rgba, int width, int height, int tolerance) {
    // Checked before any pixel is indexed. The cast comes first so that the product is computed in
    // size_t, not int.
    if (width <= 0 || height <= 0 || rgba.size() != std::size_t(width) * height * 4)
        return ::testing::AssertionFailure()
               << "no picture (" << width << " x " << height << ", " << rgba.size() << " bytes)";
    // In the order of the Quadrant enumerators, because the loop index serves both.
    const char* names[] = {"top left", "top right", "bottom left", "bottom right"};
    for (int i = 0; i < 4; ++i) {
        Quadrant q = Quadrant(i);
        Rgba p = quadrantCentre(rgba, width, height, q);
        Colour want = quadrantColour(q);
        if (!near(p, want, tolerance))
            return ::testing::AssertionFailure() << names[i] << " is " << p << ", expected about (" << want.r << ", "
                                                 << want.g << ", " << want.b << ")";
    }
    return ::testing::AssertionSuccess();
}

// The step always runs before the condition is tested, so a condition that already holds still
// costs one step. A timeout of zero returns false without a step, and a step that overruns the
// deadline still has its condition tested.
bool updateUntil(const std::function<void()>& step, const std::function<bool()>& condition,
                 std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        step();
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

}  // namespace media_fixtures
