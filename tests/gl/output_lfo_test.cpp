// LFOs in the real output frame: an amplitude and a rate set on a parameter's LFO move its uniform
// in the pass's program frame by frame as the sine of the advancing phase says, and the block's
// picture follows one frame later; a rate of 0 holds the value where the phase stands, an
// amplitude of 0 leaves the base value.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "output_fixture.h"

namespace {

using OutputLfo = OutputEngine;

// The value of a float uniform in the program the shader draws with now.
float uniformOf(const ofShader& shader, const char* name) {
    const GLuint program = shader.getProgram();
    const GLint location = glGetUniformLocation(program, name);
    float value = -1000.0f;
    if (location >= 0) glGetUniformfv(program, location, &value);
    return value;
}

TEST_F(OutputLfo, AnLfoMovesTheUniformAndTheBlocksPixelOverFrames) {
    // red: the ch2 mix amount (scale 2), halved back into 0..1
    probe(1, "uniform float ch2MixAmount;", "ch2MixAmount * 0.5, 0.0, 0.0");
    constexpr float kBase = 0.25f, kAmplitude = 0.2f, kRate = 1.0f;
    gui->ch2MixAndKey.values[0] = kBase;
    gui->ch2MixAndKeyLfo.values[0] = kAmplitude;  // the mix amount's LFO: amplitude, then rate
    gui->ch2MixAndKeyLfo.values[1] = kRate;
    start();
    ASSERT_FLOAT_EQ(app->lfoRateScale, 0.15f);
    const double step = 0.15 * kRate;  // radians per output frame

    // Frame f advances the phase to (f + 1) steps and hands that value over after drawing with the
    // value of frame f - 1.
    auto expectedRed = [&](int f) { return int(std::lround(255.0 * (kBase + kAmplitude * std::sin(f * step)))); };
    int lowest = 255, highest = 0, f = 0;
    for (; f < 50; ++f) {
        const int slot = frame();
        const double modulated = 2.0 * (kBase + kAmplitude * std::sin((f + 1) * step));
        EXPECT_NEAR(uniformOf(app->shader1, "ch2MixAmount"), modulated, 1e-4) << "frame " << f;
        if (f == 0) continue;  // the first frame draws with the program's initial value
        const int red = at(fb1DelayLine[slot]).r;
        EXPECT_NEAR(red, expectedRed(f), 1) << "frame " << f;
        lowest = std::min(lowest, red);
        highest = std::max(highest, red);
    }
    // Past a whole turn (42 frames): the red swept from base - amplitude to base + amplitude.
    EXPECT_LE(lowest, int(255 * (kBase - kAmplitude)) + 2);
    EXPECT_GE(highest, int(255 * (kBase + kAmplitude)) - 2);

    // Rate 0: the phase stands, and so do the uniform and the pixel.
    gui->ch2MixAndKeyLfo.values[1] = 0.0f;
    frame();
    const float held = uniformOf(app->shader1, "ch2MixAmount");
    EXPECT_NEAR(held, 2.0 * (kBase + kAmplitude * std::sin(f * step)), 1e-4);
    const int heldRed = at(fb1DelayLine[frame()]).r;
    for (int n = 0; n < 5; ++n) {
        const int slot = frame();
        EXPECT_FLOAT_EQ(uniformOf(app->shader1, "ch2MixAmount"), held) << "held frame " << n;
        EXPECT_EQ(at(fb1DelayLine[slot]).r, heldRed) << "held frame " << n;
    }

    // Amplitude 0: the base value, whatever the rate.
    gui->ch2MixAndKeyLfo.values[0] = 0.0f;
    gui->ch2MixAndKeyLfo.values[1] = kRate;
    frame();
    for (int n = 0; n < 5; ++n) {
        const int slot = frame();
        EXPECT_FLOAT_EQ(uniformOf(app->shader1, "ch2MixAmount"), 2.0f * kBase) << "frame " << n;
        EXPECT_NEAR(at(fb1DelayLine[slot]).r, int(std::lround(255.0 * kBase)), 1) << "frame " << n;
    }
}

}  // namespace
