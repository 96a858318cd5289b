// GL test fixture: one hidden 640 x 360 window with an OpenGL 3.2 core context (4 samples, like
// the program's windows), made on first use and kept for the whole test program, current during
// every test. Needs a display (ctest runs the GL tests through tests/support/own-display.sh).
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

class ofBaseApp;
class ofShaderBuilder;

// A #version 150 vertex shader in the framework's names that hands the texture coordinate (in
// pixels) to the fragment shader as `texCoordVarying`: the vertex half of a test's probe shaders.
extern const char* const kPassThroughVertexShader;

class GlContextFixture : public ::testing::Test {
public:
    static constexpr int kWindowWidth = 640;
    static constexpr int kWindowHeight = 360;

protected:
    void SetUp() override;

    // What the main loop does before a window's draw: the window as the target, the viewport at
    // its size, cleared to opaque black.
    static void beginWindowFrame();
    // One pass of the main loop for the application: update, the window prepared, draw.
    static void runFrame(ofBaseApp& app);
    // The window's current drawing as RGBA, top row first.
    static std::vector<uint8_t> readWindow(int& width, int& height);
};

// Waits until every variant handed to the builder is built, for at most two minutes. A build that
// does not finish by then fails the test with a line naming `what` was waited for, and ends the
// test program: the builder's thread cannot be stopped, and its destructor would wait for it too.
void waitForBuilds(ofShaderBuilder& builder, const std::string& what);

// One RGBA pixel of a read-back picture, top row first.
struct Rgba {
    uint8_t r, g, b, a;
    bool operator==(const Rgba& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};
Rgba pixelAt(const std::vector<uint8_t>& rgba, int width, int x, int y);
std::ostream& operator<<(std::ostream& out, const Rgba& p);
