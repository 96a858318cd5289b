// The four geometric animations drawn into a framebuffer the way the feedback passes draw them
// (origin moved to the framebuffer's centre): where their lit pixels land, their colours, and how
// their state advances per step. Sizes follow the window (640 x 360 here), positions the
// framebuffer's centre (320 x 180 here, so the two are told apart).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "GlContextFixture.h"
#include "output/Animations.h"
#include "platform/ofMain.h"

namespace {

constexpr int kFboW = 320, kFboH = 180;
constexpr float kCx = kFboW / 2.0f, kCy = kFboH / 2.0f;
constexpr float W = GlContextFixture::kWindowWidth, H = GlContextFixture::kWindowHeight;

// The lit (non-black) pixels of a picture: how many, their bounding box, their centroid.
struct LitPixels {
    int count = 0;
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
    double sumX = 0, sumY = 0;
    double centroidX() const { return sumX / count; }
    double centroidY() const { return sumY / count; }
};

LitPixels litPixels(const std::vector<uint8_t>& rgba) {
    LitPixels lit;
    for (int y = 0; y < kFboH; ++y)
        for (int x = 0; x < kFboW; ++x) {
            Rgba p = pixelAt(rgba, kFboW, x, y);
            if (p.r == 0 && p.g == 0 && p.b == 0) continue;
            ++lit.count;
            lit.minX = std::min(lit.minX, x), lit.maxX = std::max(lit.maxX, x);
            lit.minY = std::min(lit.minY, y), lit.maxY = std::max(lit.maxY, y);
            lit.sumX += x + 0.5, lit.sumY += y + 0.5;
        }
    return lit;
}

class Animations : public GlContextFixture {
protected:
    ofFbo fbo;
    void SetUp() override {
        GlContextFixture::SetUp();
        fbo.allocate(kFboW, kFboH);
    }
    // One step of the animation drawn into the cleared framebuffer, around its centre.
    template <typename Animation>
    std::vector<uint8_t> drawStep(Animation& animation) {
        fbo.begin();
        ofClear(0, 0, 0, 255);
        ofPushMatrix();
        ofTranslate(fbo.getWidth() * 0.5f, fbo.getHeight() * 0.5f, 0.0f);
        animation.draw();
        ofPopMatrix();
        fbo.end();
        std::vector<uint8_t> rgba;
        fbo.readPixels(rgba);
        return rgba;
    }
};

// First step: the line's middle stands at (H/8 cos 0.01, H/8 cos 0.0079) from the centre and it
// reaches W/16, H/16 to either side (the rotations are a hundredth of a degree).
TEST_F(Animations, DancingLineStandsOffTheCentreByAnEighthOfTheHeightInItsColour) {
    DancingLine line;
    LitPixels lit = litPixels(drawStep(line));
    ASSERT_GT(lit.count, 30);
    const double midX = kCx + H * 0.125 * std::cos(0.01), midY = kCy + H * 0.125 * std::cos(0.0079);
    EXPECT_NEAR(lit.centroidX(), midX, 1.0);
    EXPECT_NEAR(lit.centroidY(), midY, 1.0);
    EXPECT_NEAR(lit.maxX - lit.minX + 1, W / 8.0, 2.0);
    EXPECT_NEAR(lit.maxY - lit.minY + 1, H / 8.0, 2.0);
    // (63 sin 0.0079 + 180, 127 sin 0.01 + 127, 63 sin 0.013 + 180), truncated.
    std::vector<uint8_t> rgba = drawStep(line = DancingLine{});
    EXPECT_EQ(pixelAt(rgba, kFboW, int(midX), int(midY)), (Rgba{180, 128, 180, 255}));

    EXPECT_FLOAT_EQ(line.phaseX, 0.01f);
    drawStep(line);
    EXPECT_FLOAT_EQ(line.phaseX, 0.02f);
    EXPECT_FLOAT_EQ(line.phaseY, 0.026f);
    EXPECT_FLOAT_EQ(line.phaseZ, 0.0158f);
}

// The cube's edge scale is W/32; with depth factors up to 1.5 and the perspective of the screen
// view its outline stays within about 50 pixels of the centre, around it on every side, in the
// colour of its first step; fill is on again afterwards.
TEST_F(Animations, HypercubeIsAnOutlineAroundTheCentreScaledByTheWindowWidth) {
    Hypercube cube;
    std::vector<uint8_t> rgba = drawStep(cube);
    LitPixels lit = litPixels(rgba);
    ASSERT_GT(lit.count, 100);
    EXPECT_NEAR(lit.centroidX(), kCx, 6.0);
    EXPECT_NEAR(lit.centroidY(), kCy, 6.0);
    for (float reach : {lit.maxX - kCx, kCx - lit.minX, lit.maxY - kCy, kCy - lit.minY}) {
        EXPECT_LT(reach, 52.0f);
        EXPECT_GT(reach, 20.0f);
    }
    EXPECT_TRUE(ofGetFill());
    EXPECT_FLOAT_EQ(cube.size, W * 0.03125f);
    // Outlines only: the centre of the figure stays dark.
    EXPECT_EQ(pixelAt(rgba, kFboW, int(kCx), int(kCy)), (Rgba{0, 0, 0, 255}));
    // (127 sin 0.01 + 127, 192 |cos 0.002|, 127 cos(0.01 / 3) + 127), truncated.
    int inColour = 0;
    for (int i = 0; i < kFboW * kFboH; ++i) {
        Rgba p = pixelAt(rgba, kFboW, i % kFboW, i / kFboW);
        if (p == Rgba{128, 191, 253, 255}) ++inColour;
    }
    EXPECT_GT(inColour, lit.count / 2);

    EXPECT_FLOAT_EQ(cube.squareAngle, 0.001f);
    EXPECT_FLOAT_EQ(cube.depthAngle, 0.001f);
    EXPECT_FLOAT_EQ(cube.colorPhase, 0.01f);
    // Vertex j's depth equals a x k(j), and its x, y lie on the rotated square scaled by k(j).
    for (int j = 0; j < 8; ++j) {
        const float k = cube.vertices[j][2] / cube.size;
        EXPECT_NEAR(std::hypot(cube.vertices[j][0], cube.vertices[j][1]), cube.size * k * std::sqrt(2.0f), 1e-3);
    }
}

// The star's radius is a quarter of the window height at setup; both dots start on its point 0.
TEST_F(Animations, SeptagramDotsStartOnTheStarsFirstPointAndEaseAlongItsEdges) {
    Septagram star;
    star.setup();
    for (const auto& p : star.path1) EXPECT_NEAR(std::hypot(p[0], p[1]), H * 0.25f, 1e-3);
    EXPECT_EQ(star.path1[0], star.path1[7]);
    EXPECT_NEAR(star.path2[1][0], H * 0.25f * std::cos(4 * 3.1415927f / 7), 1e-3);

    LitPixels lit = litPixels(drawStep(star));
    ASSERT_GT(lit.count, 20);
    EXPECT_NEAR(lit.centroidX(), kCx + H * 0.25, 1.0);
    EXPECT_NEAR(lit.centroidY(), kCy, 1.0);
    EXPECT_NEAR(lit.maxX - lit.minX + 1, W / 64, 1.5);  // dot diameter W div 64
    // Both dots were on their targets, so both move on, with progress starting again at 0.
    EXPECT_EQ(star.dot1Target, 1);
    EXPECT_EQ(star.dot2Target, 1);
    EXPECT_EQ(star.dot1Progress, 0.0f);

    // The next step pauses on the point; after that, the first dot moves along the edge from point
    // 0 to point 3 (path1[1]), a little further every step, and is drawn where it is.
    drawStep(star);
    EXPECT_EQ(star.dot1, star.path1[0]);
    const auto from = star.path1[0], to = star.path1[1];
    float travelled = 0.0f;
    std::vector<uint8_t> rgba;
    for (int step = 0; step < 60; ++step) {
        rgba = drawStep(star);
        const float along = std::hypot(star.dot1[0] - from[0], star.dot1[1] - from[1]);
        EXPECT_GT(along, travelled);
        travelled = along;
        const float cross = (to[0] - from[0]) * (star.dot1[1] - from[1]) - (to[1] - from[1]) * (star.dot1[0] - from[0]);
        EXPECT_NEAR(cross / std::hypot(to[0] - from[0], to[1] - from[1]), 0.0f, 1e-2);
    }
    EXPECT_EQ(pixelAt(rgba, kFboW, int(kCx + star.dot1[0]), int(kCy + star.dot1[1])).a, 255);
    EXPECT_FALSE(pixelAt(rgba, kFboW, int(kCx + star.dot1[0]), int(kCy + star.dot1[1])) == (Rgba{0, 0, 0, 255}));
}

// First step: channel 1's radius is 0.75, so the ball sits within a pixel of the centre with a
// diameter of about H div 64.
TEST_F(Animations, LissajousBallStartsAtTheCentreAndGrowsItsRadiusEachStep) {
    LissajousBall ball;
    LitPixels lit = litPixels(drawStep(ball));
    ASSERT_GT(lit.count, 5);
    EXPECT_NEAR(lit.centroidX(), kCx + 0.4, 1.0);
    EXPECT_NEAR(lit.centroidY(), kCy + 0.375, 1.0);
    EXPECT_NEAR(lit.maxX - lit.minX + 1, int(H) / 64, 1.5);
    EXPECT_FLOAT_EQ(ball.channels[0].radius, 0.75f);
    EXPECT_FLOAT_EQ(ball.channels[2].phase, -0.05f);
    drawStep(ball);
    EXPECT_FLOAT_EQ(ball.channels[0].radius, 1.5f);
    EXPECT_FLOAT_EQ(ball.channels[1].radius, 1.1f);
}

// With sin(phase 3) at -1 the inner circle's red is 255 - (190 x -1 + 63) = 382: it saturates to
// 255 instead of wrapping around to 126.
TEST_F(Animations, LissajousColoursSaturateInsteadOfWrapping) {
    LissajousBall ball;
    ball.channels[2].phase = -3.1415927f / 2 + 0.05f;  // after this step's -0.05: -pi/2
    std::vector<uint8_t> rgba = drawStep(ball);
    LitPixels lit = litPixels(rgba);
    ASSERT_GT(lit.count, 0);
    Rgba centre = pixelAt(rgba, kFboW, int(lit.centroidX()), int(lit.centroidY()));
    EXPECT_EQ(centre.r, 255) << centre;
}

// Restarts look only at the right and lower half-window bounds: a ball far off to the upper left
// keeps its radius, one past the right bound starts again from the centre.
TEST_F(Animations, LissajousRestartsOnlyPastTheRightOrLowerBound) {
    ofSeedRandom(11);
    LissajousBall upperLeft;
    upperLeft.channels[0] = {3.1415927f - 0.07f, 1000.0f, 0.75f, 0.07f};  // phase 1 becomes pi
    upperLeft.channels[2] = {-3.1415927f + 0.05f, 0.0f, 0.65f, 0.05f};    // phase 3 becomes -pi
    drawStep(upperLeft);
    EXPECT_FLOAT_EQ(upperLeft.channels[0].radius, 1000.75f);

    LissajousBall right;
    right.channels[0] = {3.1415927f / 2 - 0.07f, 1000.0f, 0.75f, 0.07f};  // X = radius / 2, far right
    drawStep(right);
    EXPECT_EQ(right.channels[0].radius, 0.0f);
    EXPECT_LE(std::fabs(right.channels[0].radiusStep), 0.99f);
    EXPECT_LE(std::fabs(right.channels[0].phaseStep), 0.08f);
    EXPECT_NE(right.channels[0].radiusStep, 0.75f);
}

}  // namespace
