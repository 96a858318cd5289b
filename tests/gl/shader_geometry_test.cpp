// Geometry of the shader programs on fixture pictures: displacement with the three overflow modes,
// mirror, flip, rotate, zoom and the kaleidoscope's neutral amounts; feedback geometry in pass 1.
#include <gtest/gtest.h>

#include "model/GroupTable.h"
#include "shader_fixture.h"

namespace {

const Rgb kRed{255, 0, 0}, kBlue{0, 0, 255};

class ShaderGeometry : public ShaderPass {
protected:
    // A horizontal ramp: column x has red 4x, so a pixel says which column it came from.
    static Rgb column(int x, int y) { return Rgb{x * 4, y * 8, 0}; }
};

TEST_F(ShaderGeometry, DisplacementAndOverflowModes) {
    fill(ch1, column);
    struct Case {
        const char* label;
        float xDisplace;  // ch1Adjust entry 0, scale w = 64
        int overflow;     // 0 clamp, 1 toroid, 2 mirror
        int x;            // output column
        int expectedColumn;
    };
    const Case cases[] = {
        {"toroid by half the width swaps the halves", 0.5f, 1, 5, 37},
        {"toroid, right half", 0.5f, 1, 40, 8},
        {"clamp repeats the edge column", 0.5f, 0, 5, 0},
        {"clamp, right half", 0.5f, 0, 40, 8},
        {"mirror reflects at the edge", 0.5f, 2, 5, 26},
        {"toroid by a negative quarter", -0.25f, 1, 60, 12},
        {"no displacement in toroid mode", 0.0f, 1, 9, 9},
    };
    for (const Case& c : cases) {
        gui->ch1Adjust.values[0] = c.xDisplace;
        gui->ch1GeoOverflow = c.overflow;
        Picture out = render(1);
        EXPECT_TRUE(near(rgbAt(out, c.x, 10), column(c.expectedColumn, 10), 2)) << c.label;
    }
}

TEST_F(ShaderGeometry, MirrorFlipRotateAndZoom) {
    fill(ch1, column);
    struct Case {
        const char* label;
        std::function<void(GuiApp&)> set;
        int x, y;    // output pixel
        int sx, sy;  // the input pixel it shows
    };
    const Case cases[] = {
        {"horizontal mirror folds the right half onto the left", [](GuiApp& g) { g.ch1HMirror = true; }, 50, 3, 13, 3},
        {"horizontal mirror keeps the left half", [](GuiApp& g) { g.ch1HMirror = true; }, 10, 3, 10, 3},
        {"vertical mirror folds the bottom half onto the top", [](GuiApp& g) { g.ch1VMirror = true; }, 7, 28, 7, 3},
        {"horizontal flip", [](GuiApp& g) { g.ch1HFlip = true; }, 2, 5, 61, 5},
        {"vertical flip", [](GuiApp& g) { g.ch1VFlip = true; }, 2, 5, 2, 26},
        {"rotate by pi turns the picture about its centre", [](GuiApp& g) { g.ch1Adjust.values[3] = 1.0f; }, 10, 4, 53,
         27},
        {"zoom 0 shows the centre everywhere", [](GuiApp& g) { g.ch1Adjust.values[2] = -1.0f; }, 3, 29, 32, 16},
        {"zoom 2 samples twice as far from the centre", [](GuiApp& g) { g.ch1Adjust.values[2] = 1.0f; }, 40, 16, 48,
         16},
        {"kaleidoscope amount below one slice leaves the picture", [](GuiApp& g) { g.ch1Adjust.values[8] = 0.04f; }, 11,
         9, 11, 9},
        {"a small negative kaleidoscope amount rounds down to one slice: the lower half mirrored",
         [](GuiApp& g) { g.ch1Adjust.values[8] = -0.04f; }, 11, 9, 11, 22},
    };
    for (const Case& c : cases) {
        freshParameters();
        c.set(*gui);
        Picture out = render(1);
        EXPECT_TRUE(near(rgbAt(out, c.x, c.y), column(c.sx, c.sy), 6)) << c.label;
    }
}

TEST_F(ShaderGeometry, KaleidoscopeFoldsIntoMirroredWedgesTurnedByTheSlice) {
    // One slice (amount 1.5 / 21 rounds down to 1) is a wedge of the whole turn folded in half:
    // the lower half shows everywhere, mirrored; a slice of pi turns it to the upper half. Four
    // slices show the quarter below and right of the centre, mirrored into every quarter.
    fill(ch1, [](int, int y) { return y < kH / 2 ? kRed : kBlue; });
    gui->ch1Adjust.values[8] = 1.5f / 21.0f;
    Picture out = render(1);
    EXPECT_TRUE(near(rgbAt(out, 20, 4), kBlue, 2));
    EXPECT_TRUE(near(rgbAt(out, 20, 28), kBlue, 2));
    gui->ch1Adjust.values[9] = 1.0f;  // slice pi
    out = render(1);
    EXPECT_TRUE(near(rgbAt(out, 20, 4), kRed, 2));
    EXPECT_TRUE(near(rgbAt(out, 20, 28), kRed, 2));

    fill(ch1, [](int x, int y) { return Rgb{x >= kW / 2 ? 255 : 0, y >= kH / 2 ? 255 : 0, 0}; });
    gui->ch1Adjust.values[8] = 4.5f / 21.0f;
    gui->ch1Adjust.values[9] = 0.0f;
    out = render(1);
    for (auto [x, y] : {std::pair{40, 24}, {20, 24}, {20, 8}, {40, 8}})
        EXPECT_TRUE(near(rgbAt(out, x, y), {255, 255, 0}, 2)) << x << ", " << y;
}

TEST_F(ShaderGeometry, FeedbackFrameIsMovedBeforeItIsMixedIn) {
    // fb1 mix amount 1 (linear) shows the feedback frame; its x displacement is -w/16 per unit.
    fill(feedback, column);
    gui->fb1MixAndKey.values[0] = 0.5f;
    gui->fb1Geo1.values[0] = -1.0f;  // +4 pixels
    Picture out = render(1);
    EXPECT_TRUE(near(rgbAt(out, 20, 6), column(16, 6), 2)) << "displaced by 4 pixels";
    gui->fb1Geo1.values[0] = 0.0f;
    gui->fb1Geo1.values[4] = -1.0f;  // x stretch 0.75: samples closer to the centre
    out = render(1);
    EXPECT_TRUE(near(rgbAt(out, 8, 6), column(14, 6), 3)) << "x stretch about the centre";
}

}  // namespace
