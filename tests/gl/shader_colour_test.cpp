// Colour in the shader programs: a channel's HSB attenuation, inverts, solarize and posterize;
// the feedback frame's colour processing; colourise by five bands on a grey ramp in block 3.
#include <gtest/gtest.h>

#include <cmath>

#include "model/GroupTable.h"
#include "shader_fixture.h"

namespace {

using ShaderColour = ShaderPass;

TEST_F(ShaderColour, ChannelAdjustments) {
    struct Case {
        const char* label;
        Rgb input;
        std::function<void(GuiApp&)> set;
        Rgb expected;
    };
    const Case cases[] = {
        {"hue invert turns red to cyan", {255, 0, 0}, [](GuiApp& g) { g.ch1HueInvert = true; }, {0, 255, 255}},
        {"saturation invert turns red to white",
         {255, 0, 0},
         [](GuiApp& g) { g.ch1SaturationInvert = true; },
         {255, 255, 255}},
        {"brightness invert turns red to black", {255, 0, 0}, [](GuiApp& g) { g.ch1BrightInvert = true; }, {0, 0, 0}},
        {"RGB invert", {200, 50, 0}, [](GuiApp& g) { g.ch1RGBInvert = true; }, {55, 205, 255}},
        {"solarize turns only the channels above one half",
         {200, 50, 0},
         [](GuiApp& g) { g.ch1Solarize = true; },
         {55, 50, 0}},
        {"posterize to 2 levels: down", {100, 120, 20}, [](GuiApp& g) { g.ch1Adjust.values[7] = 1.0f; }, {0, 0, 0}},
        {"posterize to 2 levels: up",
         {140, 250, 200},
         [](GuiApp& g) { g.ch1Adjust.values[7] = 1.0f; },
         {255, 255, 255}},
        {"posterize at 8.5 levels",
         {100, 0, 255},
         [](GuiApp& g) { g.ch1Adjust.values[7] = 0.5f; },
         {int(std::floor(100 / 255.0 * 8.5 + 0.5) / 8.5 * 255 + 0.5), 0, 255}},
        {"posterize switched off at entry 0",
         {100, 0, 255},
         [](GuiApp& g) { g.ch1Adjust.values[7] = 0.0f; },
         {100, 0, 255}},
        {"hue attenuated by half: cyan to chartreuse",
         {0, 255, 255},
         [](GuiApp& g) { g.ch1Adjust.values[4] = -0.5f; },
         {128, 255, 0}},
        {"brightness attenuated by half",
         {200, 100, 0},
         [](GuiApp& g) { g.ch1Adjust.values[6] = -0.5f; },
         {100, 50, 0}},
        {"saturation attenuated to 0 leaves grey at the brightness",
         {200, 100, 0},
         [](GuiApp& g) { g.ch1Adjust.values[5] = -1.0f; },
         {200, 200, 200}},
    };
    for (const Case& c : cases) {
        freshParameters();
        fillColour(ch1, c.input);
        c.set(*gui);
        EXPECT_TRUE(near(rgbAt(render(1), 10, 10), c.expected, 2)) << c.label;
    }
}

TEST_F(ShaderColour, FeedbackColourProcessing) {
    // fb1 mix amount 1 (linear) shows the processed feedback frame alone.
    struct Case {
        const char* label;
        Rgb input;
        int entry;  // fb1Color1 entry
        float value;
        Rgb expected;
    };
    const Case cases[] = {
        {"hue offset of a quarter turns red to chartreuse", {255, 0, 0}, 0, 1.0f, {128, 255, 0}},
        {"brightness offset", {100, 0, 0}, 2, 0.4f, {126, 0, 0}},
        {"brightness attenuate 0.75 leaves a decaying trail", {200, 0, 0}, 5, -1.0f, {150, 0, 0}},
        {"brightness power 1.1", {128, 128, 128}, 8, 1.0f, {int(std::pow(128 / 255.0, 1.1) * 255 + 0.5), 0, 0}},
        {"posterize to 2 levels", {100, 200, 0}, 10, 1.0f, {0, 255, 0}},
    };
    for (const Case& c : cases) {
        freshParameters();
        gui->fb1MixAndKey.values[0] = 0.5f;
        fillColour(feedback, c.input);
        gui->fb1Color1.values[c.entry] = c.value;
        Rgb out = rgbAt(render(1), 10, 10);
        if (c.entry == 8) {
            EXPECT_NEAR(out.r, c.expected.r, 2) << c.label;
        } else {
            EXPECT_TRUE(near(out, c.expected, 2)) << c.label;
        }
    }
    freshParameters();
    gui->fb1MixAndKey.values[0] = 0.5f;
    gui->fb1HueInvert = true;
    fillColour(feedback, {255, 0, 0});
    EXPECT_TRUE(near(rgbAt(render(1), 3, 3), {0, 255, 255}, 2)) << "feedback hue invert";
}

TEST_F(ShaderColour, ColouriseBandsOnAGreyRamp) {
    // Block 1 is a grey ramp 0..252 over the width; colourise adds the blend of the two bands
    // around each pixel's brightness.
    fill(ch1, [](int x, int) { return Rgb{x * 4, x * 4, x * 4}; });
    gui->block1ColorizeSwitch = true;
    gui->block1ColorizeHSB_RGB = true;  // RGB
    auto& k = gui->block1Colorize.values;
    k[0] = 0.2f;    // band 1 (black): + red
    k[14] = -0.2f;  // band 5 (white): - blue
    Picture out = render(3);
    EXPECT_TRUE(near(rgbAt(out, 0, 5), {51, 0, 0}, 2)) << "black gets band 1";
    EXPECT_TRUE(near(rgbAt(out, 32, 5), {128, 128, 128}, 2)) << "mid grey: band 3 is zero";
    // brightness 32 / 255 lies an eighth of the way up: half way from band 1 to band 2
    int g = 32;
    EXPECT_TRUE(near(rgbAt(out, 8, 5), {g + int(0.2 * 255 * (1.0 - g / 255.0 * 4.0) + 0.5), g, g}, 2));
    EXPECT_TRUE(near(rgbAt(out, 63, 5), {252, 252, int(252 - 0.2 * 255 * (252 / 255.0 * 4 - 3))}, 2));

    // In HSB a saturation band colours the greys with the band's hue.
    k[0] = k[14] = 0.0f;
    gui->block1ColorizeHSB_RGB = false;
    k[6] = 0.0f;  // band 3 hue red
    k[7] = 1.0f;  // band 3 saturation 1
    out = render(3);
    EXPECT_TRUE(near(rgbAt(out, 32, 5), {128, 0, 0}, 2)) << "mid grey turns red";
    EXPECT_TRUE(near(rgbAt(out, 0, 5), {0, 0, 0}, 1)) << "black stays black";

    // Zero bands change nothing, in either space.
    k.fill(0.0f);
    for (bool rgb : {false, true}) {
        gui->block1ColorizeHSB_RGB = rgb;
        out = render(3);
        for (int x = 0; x < kW; x += 5) EXPECT_TRUE(near(rgbAt(out, x, 5), {x * 4, x * 4, x * 4}, 1)) << x;
    }
}

}  // namespace
