// Mix and key in the shader programs: the five mix types and three overflows on known colours,
// luma and chroma keys with softness, key order; the matrix mixer of block 3 and its final mix.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "model/GroupTable.h"
#include "shader_fixture.h"

namespace {

using ShaderMix = ShaderPass;

const Rgb kFg{102, 51, 204}, kBg{128, 153, 26};

Rgb toRgb(double r, double g, double b) {
    auto c = [](double v) { return int(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); };
    return {c(r), c(g), c(b)};
}

TEST_F(ShaderMix, MixTypesAndOverflowsOnKnownColours) {
    // Channel 1 in front of channel 2 (ch2 mix and key), and the same table with block 1 in front
    // of block 2 in block 3's final mix.
    const double f[3] = {kFg.r / 255.0, kFg.g / 255.0, kFg.b / 255.0};
    const double b[3] = {kBg.r / 255.0, kBg.g / 255.0, kBg.b / 255.0};
    struct Case {
        const char* label;
        int type, overflow;
        float amount;  // mix amount (entry 0 x 2)
        double (*mix)(double fg, double bg, double a);
        double (*wrap)(double x);
    };
    auto clamp01 = [](double x) { return std::clamp(x, 0.0, 1.0); };
    (void)clamp01;
    const Case cases[] = {
        {"linear fade", 0, 0, 0.5f, [](double x, double y, double a) { return x + a * (y - x); }, nullptr},
        {"additive", 1, 0, 0.5f, [](double x, double y, double a) { return x + a * y; }, nullptr},
        {"difference", 2, 0, 0.5f, [](double x, double y, double a) { return std::fabs(x - a * y); }, nullptr},
        {"multiply", 3, 0, 0.5f, [](double x, double y, double a) { return x + a * (x * y - x); }, nullptr},
        {"dodge", 4, 0, 0.5f,
         [](double x, double y, double a) { return x + a * (x / std::max(1.0 - y, 1.0 / 255.0) - x); }, nullptr},
        {"linear fade at -1 overshoots away from the background", 0, 0, -1.0f,
         [](double x, double y, double a) { return x + a * (y - x); }, nullptr},
        {"additive 2, clamp", 1, 0, 2.0f, [](double x, double y, double a) { return x + a * y; }, nullptr},
        {"additive 2, wrap", 1, 1, 2.0f, [](double x, double y, double a) { return x + a * y; },
         [](double x) { return x - std::floor(x); }},
        {"additive 2, foldover", 1, 2, 2.0f, [](double x, double y, double a) { return x + a * y; },
         [](double x) { return 1.0 - std::fabs(std::fmod(x, 2.0) - 1.0); }},
    };
    for (int pass : {1, 3}) {
        fillColour(ch1, kFg);
        fillColour(ch2, kBg);
        for (const Case& c : cases) {
            ParameterGroup& group = pass == 1 ? gui->ch2MixAndKey : gui->finalMixAndKey;
            group.values[0] = c.amount / 2.0f;
            (pass == 1 ? gui->ch2MixType : gui->finalMixType) = c.type;
            (pass == 1 ? gui->ch2MixOverflow : gui->finalMixOverflow) = c.overflow;
            double out[3];
            for (int i = 0; i < 3; ++i) {
                out[i] = c.mix(f[i], b[i], c.amount);
                if (c.wrap) out[i] = c.wrap(out[i]);
            }
            EXPECT_TRUE(near(rgbAt(render(pass), 7, 7), toRgb(out[0], out[1], out[2]), 2))
                << "pass " << pass << ": " << c.label;
        }
    }
}

TEST_F(ShaderMix, WrapKeepsAnExactOne) {
    fillColour(ch1, {255, 255, 0});
    fillColour(ch2, {0, 0, 0});
    gui->ch2MixAndKey.values[0] = 0.5f;  // additive with black: the foreground itself
    gui->ch2MixType = 1;
    gui->ch2MixOverflow = 1;
    EXPECT_TRUE(near(rgbAt(render(1), 3, 3), {255, 255, 0}, 0));
}

TEST_F(ShaderMix, LumaAndChromaKeysCutWhereTheyShould) {
    const Rgb green{0, 255, 0};
    fillColour(ch2, green);
    // Luma key: a grey ramp keyed at mid grey with a threshold of 0.2 in grey steps (0.2 x sqrt 3
    // in RGB distance): the greys within 0.2 of 0.5 show channel 2.
    fill(ch1, [](int x, int) { return Rgb{x * 4, x * 4, x * 4}; });
    auto& k = gui->ch2MixAndKey.values;
    k[1] = k[2] = k[3] = 0.5f;
    k[4] = float(0.2 * std::sqrt(3.0) / 1.7330508);
    Picture out = render(1);
    for (int x = 0; x < kW; ++x) {
        double grey = x * 4 / 255.0;
        if (std::fabs(grey - 0.5) < 0.19) {
            EXPECT_TRUE(near(rgbAt(out, x, 4), green, 0)) << "column " << x << " is keyed";
        }
        if (std::fabs(grey - 0.5) > 0.21) {
            EXPECT_TRUE(near(rgbAt(out, x, 4), {x * 4, x * 4, x * 4}, 1)) << "column " << x << " is not";
        }
    }
    // Chroma key: blue on the left, red on the right, keyed at blue.
    fill(ch1, [](int x, int) { return x < kW / 2 ? Rgb{0, 0, 255} : Rgb{255, 0, 0}; });
    k[1] = k[2] = 0.0f;
    k[3] = 1.0f;
    k[4] = 0.3f;
    out = render(1);
    EXPECT_TRUE(near(rgbAt(out, 5, 5), green, 0)) << "blue is keyed out";
    EXPECT_TRUE(near(rgbAt(out, 50, 5), {255, 0, 0}, 0)) << "red stays";
    // Softness: a colour just beyond the threshold is partly keyed.
    fillColour(ch1, {0, 0, 200});  // distance 55 / 255 from the key value
    k[4] = float(0.15 / 1.7330508);
    k[5] = 0.2f;  // keyed falls from 1 at 0.15 to 0 at 0.35
    Rgb soft = rgbAt(render(1), 5, 5);
    EXPECT_GT(soft.g, 60) << soft;
    EXPECT_LT(soft.g, 250) << soft;
    // Key order 1 puts channel 2 in front: with the key on, green is now the foreground, and
    // nothing near blue is keyed.
    gui->ch2KeyOrder = 1;
    k[5] = 0.0f;
    EXPECT_TRUE(near(rgbAt(render(1), 5, 5), green, 0));
    k[4] = 0.0f;
    EXPECT_TRUE(near(rgbAt(render(1), 5, 5), green, 0)) << "key order 1 alone shows channel 2";
}

TEST_F(ShaderMix, MatrixMixerIdentityAndChannelSwap) {
    // Block 1 in front, block 2 behind. Weights are entries x 6.
    fillColour(ch1, {200, 100, 50});
    fillColour(ch2, {30, 90, 160});
    auto& m = gui->matrixMix.values;
    EXPECT_TRUE(near(rgbAt(render(3), 4, 4), {200, 100, 50}, 0)) << "zero weights leave block 1";
    // Red takes block 2's green, green its red, blue its blue; linear: fg (1 - s) + o.
    m[1] = m[3] = m[8] = 1.0f / 6.0f;
    EXPECT_TRUE(near(rgbAt(render(3), 4, 4), {90, 30, 160}, 1)) << "channel swap";
    struct Case {
        int type;
        Rgb expected;
    };
    // One weight: block 2's blue into red at 0.5.
    m.fill(0.0f);
    m[2] = 0.5f / 6.0f;
    const double fr = 200 / 255.0, o = 0.5 * 160 / 255.0;
    const Case cases[] = {
        {0, toRgb(fr * 0.5 + o, 100 / 255.0, 50 / 255.0)},
        {1, toRgb(fr + o, 100 / 255.0, 50 / 255.0)},
        {2, toRgb(std::fabs(fr - o), 100 / 255.0, 50 / 255.0)},
        {3, toRgb(fr * (1.0 - 0.5 + o), 100 / 255.0, 50 / 255.0)},
        {4, toRgb(fr / (1.0 - o), 100 / 255.0, 50 / 255.0)},
    };
    for (const Case& c : cases) {
        gui->matrixMixType = c.type;
        EXPECT_TRUE(near(rgbAt(render(3), 4, 4), c.expected, 2)) << "matrix mix type " << c.type;
    }
    // Its overflow: additive with a weight of 6 on red wraps.
    gui->matrixMixType = 1;
    gui->matrixMixOverflow = 1;
    m[2] = 0.0f;
    m[0] = 1.0f / 6.0f;  // red + block 2's red: (200 + 30) / 255 stays below 1
    EXPECT_TRUE(near(rgbAt(render(3), 4, 4), {230, 100, 50}, 1));
    m[0] = 1.0f;  // red + 6 x 30 / 255 = 1.49: wraps to 0.49
    EXPECT_TRUE(near(rgbAt(render(3), 4, 4), toRgb(fr + 6 * 30 / 255.0 - 1.0, 100 / 255.0, 50 / 255.0), 2));
}

TEST_F(ShaderMix, FinalKeyOrderAndKey) {
    fillColour(ch1, {200, 100, 50});
    fillColour(ch2, {30, 90, 160});
    gui->finalKeyOrder = 1;
    EXPECT_TRUE(near(rgbAt(render(3), 4, 4), {30, 90, 160}, 0)) << "block 2 in front";
    gui->finalKeyOrder = 0;
    auto& k = gui->finalMixAndKey.values;
    k[1] = 200 / 255.0f;
    k[2] = 100 / 255.0f;
    k[3] = 50 / 255.0f;
    k[4] = 0.05f;
    EXPECT_TRUE(near(rgbAt(render(3), 4, 4), {30, 90, 160}, 0)) << "block 1 keyed out shows block 2";
}

}  // namespace
