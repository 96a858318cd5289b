// Fixture media made by the tests themselves: four-colour pictures written with FreeImage, a
// four-colour movie with a tone made by ffmpeg, and checks on RGBA pixels.
//
// The four-colour picture is red top left, green top right, blue bottom left and white bottom
// right, so a flipped or mirrored decode shows at once.
#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "GlContextFixture.h"

namespace media_fixtures {

enum class Quadrant { TopLeft, TopRight, BottomLeft, BottomRight };
struct Colour {
    int r, g, b;
};
// The colour of each quadrant of the four-colour fixtures.
Colour quadrantColour(Quadrant q);

// Writes a width x height four-colour picture to an absolute path as png or jpg (by `format`:
// "png" or "jpg"); false when FreeImage could not save it.
bool writeFourColourPicture(const std::string& path, int width, int height, const std::string& format);

// Makes a four-colour H.264 + AAC movie (a 440 Hz sine tone at a fixed level) of `seconds` at 30
// frames per second with ffmpeg; a failure says why (ffmpeg missing, with its Debian package, or
// ffmpeg's exit status).
::testing::AssertionResult makeFourColourMovie(const std::string& path, int width, int height, double seconds);

// The RGBA pixel at the centre of a quadrant of a width x height picture.
Rgba quadrantCentre(const std::vector<uint8_t>& rgba, int width, int height, Quadrant q);

// Whether a pixel is within `tolerance` of a colour in every component (lossy codecs shift colours).
bool near(const Rgba& pixel, Colour colour, int tolerance);

// Checks the four quadrant centres of a picture against the four-colour layout.
::testing::AssertionResult showsFourColours(const std::vector<uint8_t>& rgba, int width, int height, int tolerance);

// Runs the frame step about every 10 ms until the condition holds (true) or the timeout passes (false).
bool updateUntil(const std::function<void()>& step, const std::function<bool()>& condition,
                 std::chrono::milliseconds timeout);

}  // namespace media_fixtures
