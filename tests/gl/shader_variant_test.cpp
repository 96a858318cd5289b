// Feature variants of the shader programs: each variant draws what the program as loaded draws
// for the same values, a pass hands its values to a newly selected variant before it draws, and
// ofShader builds variants with the defines after the #version line.
#include <gtest/gtest.h>

#include <cstdlib>

#include "TempDataFolder.h"
#include "model/GroupTable.h"
#include "output/ShaderVariants.h"
#include "shader_fixture.h"

namespace {

using ShaderVariants = ShaderPass;

// One row of the comparison table: the label is printed when a check fails, and the function
// writes the row's values into the controls. A plain function pointer is enough because the
// lambdas capture nothing.
struct Setting {
    const char* label;
    void (*set)(GuiApp&);
};

// Each row lists only what differs from fresh parameters, so the first row, which changes nothing,
// covers the defaults. A new feature needs a row that switches it on, or its branch is compared
// only in the off state.
const Setting kSettings[] = {
    {"defaults", [](GuiApp&) {}},
    {"channel 1 moved, kaleidoscope, blur and sharpen at two radii, colour",
     [](GuiApp& g) {
         auto& a = g.ch1Adjust.values;
         a[0] = 0.1f, a[2] = 0.2f, a[3] = 0.3f, a[4] = 0.2f, a[8] = 0.3f, a[9] = 0.1f, a[10] = 0.4f, a[11] = 0.1f;
         a[12] = 0.3f, a[13] = 0.2f, a[14] = 0.3f;
         g.ch1GeoOverflow = 2;
         g.ch1Solarize = true;
     }},
    {"channel 2 keyed in front, mirrored, sharpened alone",
     [](GuiApp& g) {
         g.ch2MixAndKey.values[0] = 0.3f, g.ch2MixAndKey.values[4] = 0.2f, g.ch2MixAndKey.values[5] = 0.1f;
         g.ch2KeyOrder = 1;
         g.ch2MixType = 4;
         g.ch2HMirror = true;
         g.ch2Adjust.values[12] = 0.5f;
         g.ch2Adjust.values[5] = -0.3f;
     }},
    {"feedback loop with every feature",
     [](GuiApp& g) {
         g.fb1MixAndKey.values[0] = 0.4f;
         g.fb1MixOverflow = 2;
         // A reference, so the element writes land in the first loop's own controls. The second
         // loop is assigned from it further down, after the last element is set; an element
         // written after that assignment would reach the first loop only.
         auto& geo = g.fb1Geo1.values;
         geo[0] = 0.2f, geo[2] = 0.1f, geo[3] = 0.05f, geo[6] = 0.2f, geo[8] = 0.2f;
         g.fb1RotateMode = true;
         g.fb1GeoOverflow = 1;
         auto& c = g.fb1Color1.values;
         c[0] = 0.1f, c[5] = -0.2f, c[6] = 0.5f, c[9] = 0.5f, c[10] = 0.6f;
         auto& f = g.fb1Filters.values;
         f[0] = 0.3f, f[2] = 0.4f, f[4] = 0.3f, f[5] = 0.2f, f[6] = 0.4f, f[7] = 0.1f, f[8] = 0.2f;
         g.fb2MixAndKey.values[0] = 0.4f;
         g.fb2Geo1.values = geo;
         g.fb2Color1.values = c;
         g.fb2Filters.values = f;
         g.block2InputAdjust.values[3] = 0.2f;
         g.block2InputAdjust.values[8] = 0.2f;
     }},
    {"every mirror, flip and colour switch, the second pictures in front",
     [](GuiApp& g) {
         g.ch1HMirror = g.ch1VFlip = g.ch1HueInvert = g.ch1BrightInvert = true;
         g.ch1Adjust.values[7] = 0.5f;  // posterize
         g.ch2MixAndKey.values[0] = 0.3f;
         g.ch2KeyOrder = 1;
         g.ch2VMirror = g.ch2HFlip = g.ch2SaturationInvert = true;
         g.fb1MixAndKey.values[0] = 0.4f;
         g.fb1KeyOrder = 1;
         g.fb1HMirror = g.fb1VFlip = g.fb1HueInvert = g.fb1SaturationInvert = g.fb1BrightInvert = true;
         g.fb1Color1.values[10] = 0.5f;  // posterize
         g.block2InputVMirror = g.block2InputHFlip = g.block2InputBrightInvert = g.block2InputSolarize = true;
         g.fb2MixAndKey.values[0] = 0.4f;
         g.fb2VMirror = g.fb2HFlip = g.fb2HueInvert = true;
         g.block1HMirror = g.block1VFlip = true;
         g.finalMixAndKey.values[0] = 0.3f;
         g.finalKeyOrder = 1;
         g.block2VMirror = g.block2HFlip = true;
     }},
    {"feedback colour with the power map alone and the hue shaper alone",
     [](GuiApp& g) {
         g.fb1MixAndKey.values[0] = 0.5f;
         g.fb1Color1.values[7] = 0.4f;  // saturation power, no hue shaper
         g.fb2MixAndKey.values[0] = 0.5f;
         g.fb2Color1.values[9] = -0.6f;  // hue shaper, every power 1
     }},
    {"block 3 with colourise, matrix and final key",
     [](GuiApp& g) {
         g.block1Geo.values[3] = 0.2f, g.block1Geo.values[8] = 0.2f, g.block1Geo.values[5] = 0.1f;
         g.block1Filters.values[0] = 0.5f, g.block1Filters.values[2] = 0.5f;
         g.block1ColorizeSwitch = true;
         g.block1Colorize.values[4] = 0.3f, g.block1Colorize.values[7] = 0.5f;
         g.block2ColorizeSwitch = true;
         g.block2ColorizeHSB_RGB = true;
         g.block2Colorize.values[1] = 0.3f;
         g.block2Geo.values[2] = 0.3f;
         g.matrixMix.values[1] = 0.05f, g.matrixMix.values[5] = 0.1f;
         g.matrixMixType = 3;
         g.finalMixAndKey.values[0] = 0.2f, g.finalMixAndKey.values[4] = 0.2f;
     }},
};

// Renders every setting through the three passes twice, first with the variant selected for the
// values and then with the program as loaded, and compares the two pictures byte by byte.
TEST_F(ShaderVariants, EachVariantDrawsWhatTheProgramAsLoadedDraws) {
    // The patterns vary by position, so a shifted, mirrored or wrongly mixed picture differs from
    // the expected one. The remainder keeps a component within a byte: at x = 10, y = 5 red is 370
    // + 55 = 425, which wraps to 169.
    fill(ch1, [](int x, int y) { return Rgb{(x * 37 + y * 11) % 256, (x * 5 + y * 71) % 256, (x * y) % 256}; });
    fill(ch2, [](int x, int y) { return Rgb{(x * 9) % 256, 255 - y * 7, (x + y) * 3 % 256}; });
    // Without a remainder these ramps stay within a byte only for y up to 31 and x up to 63, so a
    // larger picture needs other factors.
    fill(feedback, [](int x, int y) { return Rgb{y * 8, x * 4, 128}; });
    fill(previous, [](int x, int y) { return Rgb{255 - x * 4, 90, y * 8}; });
    for (const Setting& s : kSettings) {
        // Reset before each row, so that no value of the row before leaks into this one.
        freshParameters();
        s.set(*gui);
        for (int pass = 1; pass <= 3; ++pass) {
            Picture variant = render(pass);
            // Copied before the second render, which draws with another program and may change
            // what counts as current.
            const std::string selected = program(pass).currentVariant();
            Picture loaded = render(pass, true);
            // Counts colour components, not pixels. A difference of 1 is allowed for rounding, as
            // the two programs may order their arithmetic differently: 128 against 129 passes, 128
            // against 130 counts.
            int differing = 0;
            for (size_t i = 0; i < variant.rgba.size(); ++i)
                if (std::abs(int(variant.rgba[i]) - int(loaded.rgba[i])) > 1) ++differing;
            // An expectation rather than an assertion, so the remaining passes and settings still
            // run after a mismatch. The defines are printed to show which feature selection went
            // wrong.
            EXPECT_EQ(differing, 0) << s.label << ", pass " << pass << ", variant:\n" << selected;
        }
    }
}

// A probe program whose one feature shows `amount` while it is not 0.
const char* const kProbeFragment = R"(#version 150
#ifndef SELECTED_FEATURES
#define SHOW (amount != 0.0)
#endif
uniform float amount;
out vec4 outputColor;
void main() { outputColor = vec4(SHOW ? amount : 0.5, 0.0, 0.0, 1.0); }
)";

// Turns the values into the text of defines. Defining SELECTED_FEATURES skips the shader's own
// run-time SHOW, so the constant here decides instead. A table without the value counts as 0: a
// missing amount gives false, 0.8 gives true.
std::string probeFeatures(const ShaderValueTable& values) {
    const ShaderValue* amount = values.find("amount");
    return std::string("#define SELECTED_FEATURES\n#define SHOW ") +
           (amount && amount->v[0] != 0.0f ? "true" : "false") + "\n";
}

// Values lag one frame behind, because each frame draws before it hands over its own. The third
// frame is the critical one: it selects a program that has never been given an amount, and if the
// applier did not pass on 0.8 first, SHOW would be true with amount 0 and red would come out as 0
// instead of 204.
TEST_F(ShaderVariants, APassHandsItsValuesToANewlySelectedVariantBeforeItDraws) {
    ofShader shader;
    ASSERT_TRUE(shader.setupFromSource(kPassThroughVertexShader, kProbeFragment, "probe"));
    ShaderValueApplier applier;
    // Runs one frame and returns the red byte of one pixel. The feature's colour is the amount
    // itself, 0.8 * 255 = 204; without the feature it is 0.5 * 255 = 127.5, read back as 128.
    auto frame = [&](float amount) {
        // as a pass does: select, draw with what was handed over before, hand over this frame's
        target.begin();
        applier.selectVariant(shader, probeFeatures);
        shader.begin();
        // The picture only supplies a rectangle to shade; the probe samples no texture, so its
        // contents do not matter.
        feedback.draw(0, 0, float(kW), float(kH));
        shader.end();
        ShaderValueTable table;
        table.addFloat("amount", amount);
        // Comes after the draw on purpose: moved before it, the frame would show its own amount
        // and the one-frame lag the checks rely on would be gone.
        applier.apply(shader, table);
        target.end();
        Picture p;
        p.width = kW;
        p.height = kH;
        target.readPixels(p.rgba);
        return p.at(3, 3).r;
    };
    EXPECT_EQ(frame(0.0f), 128) << "the first frame draws with the fresh program's zeros";
    EXPECT_EQ(frame(0.8f), 128) << "the variant without the feature, drawing last frame's 0";
    EXPECT_EQ(shader.currentVariant(), "#define SELECTED_FEATURES\n#define SHOW false\n");
    EXPECT_EQ(frame(0.8f), 204) << "the variant with the feature was handed 0.8 before it drew";
    // The variant is chosen from the 0.8 of the frame before; the 0 given here takes effect in the
    // next frame.
    EXPECT_EQ(frame(0.0f), 204);
    EXPECT_EQ(frame(0.0f), 128) << "back to the variant built before";
    // Five frames leave only three programs, so returning to an earlier selection must reuse its
    // program rather than build another.
    EXPECT_EQ(shader.variantCount(), 3) << "as loaded and the two variants";
}

TEST_F(ShaderVariants, VariantsAreBuiltWithTheDefinesAfterTheVersionLine) {
    ofShader shader;
    ASSERT_TRUE(shader.setupFromSource(kPassThroughVertexShader, kProbeFragment, "probe"));
    // The GL program number is kept so that the later checks can tell by comparison which program
    // is current.
    const unsigned loaded = shader.getProgram();
    ASSERT_TRUE(shader.selectVariant("#define SELECTED_FEATURES\n#define SHOW true\n"));
    EXPECT_NE(shader.getProgram(), loaded);
    ASSERT_TRUE(shader.selectVariant(""));
    EXPECT_EQ(shader.getProgram(), loaded);

    // A variant that does not build names the file and the source's own line, is not tried
    // again, and leaves the current program in use.
    StdoutCapture out;
    // The undeclared name compiles as a define and fails only where main() uses SHOW. The second,
    // identical request has to fail too, but without another report.
    EXPECT_FALSE(shader.selectVariant("#define SELECTED_FEATURES\n#define SHOW nonsense\n"));
    EXPECT_FALSE(shader.selectVariant("#define SELECTED_FEATURES\n#define SHOW nonsense\n"));
    std::vector<std::string> lines = out.lines();
    // Stops here when nothing was printed, since the next check reads the first line.
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines[0].find("probe.frag"), std::string::npos) << lines[0];
    EXPECT_NE(out.text().find("0:7("), std::string::npos) << "the error is on line 7 of the file: " << out.text();
    // The search starts past the first line, which already names the file, so a hit would mean a
    // second report.
    EXPECT_EQ(out.text().find("probe.frag", lines[0].size()), std::string::npos) << "reported once";
    EXPECT_EQ(shader.getProgram(), loaded);
}

}  // namespace
