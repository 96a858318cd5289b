// Filters in the shader programs: blur, sharpen and boost on a dot and a flat field, and the
// temporal filters of passes 1 and 2 against the block's previous frame.
#include <gtest/gtest.h>

#include "model/GroupTable.h"
#include "shader_fixture.h"

namespace {

using ShaderFilters = ShaderPass;

TEST_F(ShaderFilters, BlurSpreadsADotSharpenRaisesItAndAFlatFieldStays) {
    const int cx = 20, cy = 12;
    auto dot = [=](int x, int y) { return x == cx && y == cy ? Rgb{200, 200, 200} : Rgb{40, 40, 40}; };
    fill(ch1, dot);
    gui->ch1Adjust.values[10] = 1.0f;  // blur amount 1 at radius 1
    Picture blurred = render(1);
    EXPECT_LT(rgbAt(blurred, cx, cy).r, 120) << "the dot spreads";
    EXPECT_GT(rgbAt(blurred, cx + 1, cy + 1).r, 45) << "into its neighbours";
    EXPECT_TRUE(near(rgbAt(blurred, cx + 6, cy), {40, 40, 40}, 0)) << "far away nothing changes";

    gui->ch1Adjust.values[10] = 0.0f;
    gui->ch1Adjust.values[12] = 1.0f;  // sharpen amount 1
    Picture sharpened = render(1);
    EXPECT_GT(rgbAt(sharpened, cx, cy).r, 250) << "the dot stands out more";
    const int ring = rgbAt(sharpened, cx + 1, cy + 1).r;
    EXPECT_LT(ring, 40) << "its surroundings darken";

    gui->ch1Adjust.values[13] = 0.5f;   // sharpen at radius 5.5, away from the dot's neighbours
    gui->ch1Adjust.values[12] = 0.05f;  // small enough that the boosted dot stays below 255
    gui->ch1Adjust.values[14] = 1.0f;   // boost triples what the filter changed
    Picture boosted = render(1);
    gui->ch1Adjust.values[14] = 0.0f;
    Picture plain = render(1);
    EXPECT_NEAR(rgbAt(boosted, cx, cy).r - 200, 3 * (rgbAt(plain, cx, cy).r - 200), 4);

    fillColour(ch1, {90, 140, 30});
    gui->ch1Adjust.values[10] = 0.7f;
    gui->ch1Adjust.values[11] = 0.3f;
    gui->ch1Adjust.values[12] = 0.5f;
    Picture flat = render(1);
    for (int x = 0; x < kW; x += 9) EXPECT_TRUE(near(rgbAt(flat, x, 5), {90, 140, 30}, 1)) << x;
}

TEST_F(ShaderFilters, TemporalFiltersAgainstThePreviousFrame) {
    fillColour(ch1, {255, 0, 0});
    fillColour(previous, {0, 0, 255});
    struct Case {
        const char* label;
        int entry;  // fb1Filters / fb2Filters entry
        float value;
        Rgb expected;
        int tolerance;
    };
    const Case cases[] = {
        {"temporal filter 1 at its maximum holds the previous frame", 4, 1.0f, {0, 0, 255}, 1},
        {"temporal filter 1 at half averages", 4, 0.5f, {128, 0, 128}, 1},
        {"temporal filter 1 at -0.5 pushes away from the previous frame", 4, -0.5f, {255, 0, 0}, 1},
        {"temporal filter 2 at its maximum holds the previous frame", 6, 1.0f, {0, 0, 255}, 2},
        {"temporal filter 2 at half turns the hue halfway, the short way (through magenta)", 6, 0.5f, {255, 0, 255}, 2},
    };
    for (int pass : {1, 2}) {
        for (const Case& c : cases) {
            freshParameters();
            (pass == 1 ? gui->fb1Filters : gui->fb2Filters).values[c.entry] = c.value;
            EXPECT_TRUE(near(rgbAt(render(pass), 6, 6), c.expected, c.tolerance)) << "pass " << pass << ": " << c.label;
        }
    }
    // Resonance rings against the previous frame: x + r (x - prev).
    freshParameters();
    fillColour(ch1, {150, 150, 150});
    fillColour(previous, {100, 100, 100});
    gui->fb1Filters.values[5] = 0.5f;
    EXPECT_TRUE(near(rgbAt(render(1), 6, 6), {175, 175, 175}, 1));
}

}  // namespace
