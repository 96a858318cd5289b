// Variants built off the frame: a variant a pass asks for while it draws is built (and drawn once)
// on the builder's shared context and arrives some frames later; until then the current program
// keeps drawing, and from the switch on the pass draws exactly the pixels of the variant built in
// place.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "TempDataFolder.h"
#include "shader_fixture.h"

namespace {

using ShaderBuilder = ShaderPass;

// Channels that differ by pixel, so that a feature left out shows.
void fillPictures(ofTexture& ch1, ofTexture& ch2, ofTexture& feedback, ofTexture& previous) {
    auto fill = [](ofTexture& t, auto f) {
        std::vector<uint8_t> px(size_t(ShaderPass::kW) * ShaderPass::kH * 4);
        for (int y = 0; y < ShaderPass::kH; ++y)
            for (int x = 0; x < ShaderPass::kW; ++x) {
                uint8_t* p = &px[(size_t(y) * ShaderPass::kW + size_t(x)) * 4];
                f(x, y, p);
                p[3] = 255;
            }
        t.loadData(px.data(), ShaderPass::kW, ShaderPass::kH);
    };
    fill(ch1, [](int x, int y, uint8_t* p) {
        p[0] = uint8_t(x * 37 + y * 11), p[1] = uint8_t(x * 5 + y * 71), p[2] = uint8_t(x * y);
    });
    fill(ch2, [](int x, int y, uint8_t* p) {
        p[0] = uint8_t(x * 9), p[1] = uint8_t(255 - y * 7), p[2] = uint8_t((x + y) * 3);
    });
    fill(feedback, [](int x, int y, uint8_t* p) { p[0] = uint8_t(y * 8), p[1] = uint8_t(x * 4), p[2] = 128; });
    fill(previous, [](int x, int y, uint8_t* p) { p[0] = uint8_t(255 - x * 4), p[1] = 90, p[2] = uint8_t(y * 8); });
}

// Channels of two pictures more than one apart (the variants' own tolerance against the program
// as loaded).
int differing(const Picture& a, const Picture& b) {
    int count = 0;
    for (size_t i = 0; i < a.rgba.size(); ++i)
        if (std::abs(int(a.rgba[i]) - int(b.rgba[i])) > 1) ++count;
    return count;
}

}  // namespace

TEST_F(ShaderBuilder, AVariantAskedForWhileDrawingArrivesLaterAndDrawsThePixelsOfOneBuiltInPlace) {
    fillPictures(ch1, ch2, feedback, previous);
    ofShaderBuilder builder;
    ASSERT_TRUE(builder.start()) << "no context shared with the test window";
    const std::string base = std::string(VSYNTH_SOURCE_DIR) + "/data/shadersGL3/shader1";
    ofShader offFrame;
    ASSERT_TRUE(offFrame.load(base + ".vert", base + ".frag"));
    offFrame.setVariantBuilder(&builder);

    struct Step {
        const char* label;
        void (*set)(GuiApp&);
        // The program drawing meanwhile draws the new picture too: it is the program as loaded, or
        // a variant that has every feature the new one has (one left in draws nothing at its
        // neutral values).
        bool meanwhileTheSamePicture;
    };
    const Step steps[] = {
        {"channel 1 kaleidoscope, blur and feedback colour",
         [](GuiApp& g) {
             g.ch1Adjust.values[8] = 0.3f, g.ch1Adjust.values[10] = 0.4f, g.ch1Adjust.values[11] = 0.1f;
             g.fb1MixAndKey.values[0] = 0.4f;
             g.fb1Color1.values[0] = 0.1f, g.fb1Color1.values[6] = 0.5f;
         },
         true},
        {"the blur off again", [](GuiApp& g) { g.ch1Adjust.values[10] = 0.0f; }, true},
        {"channel 1 sharpened", [](GuiApp& g) { g.ch1Adjust.values[12] = 0.6f; }, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.label);
        step.set(*gui);
        const Picture inPlace = render(1);
        const std::string wanted = program(1).currentVariant();
        const std::string before = offFrame.currentVariant();
        ASSERT_NE(wanted, before);

        // The first frame asks for the variant; the program drawing until now goes on drawing.
        Picture drawn = render(1, offFrame);
        EXPECT_FALSE(offFrame.hasVariant(wanted)) << "built in the frame that asked for it";
        int frames = 1;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        for (;;) {
            if (offFrame.currentVariant() == wanted || std::chrono::steady_clock::now() >= deadline) break;
            EXPECT_EQ(offFrame.currentVariant(), before) << "frame " << frames;
            if (step.meanwhileTheSamePicture) {
                EXPECT_EQ(differing(drawn, inPlace), 0) << "frame " << frames;
            } else {
                EXPECT_GT(differing(drawn, inPlace), 0) << "frame " << frames << ": what the variant adds shows later";
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            drawn = render(1, offFrame);
            ++frames;
        }
        ASSERT_EQ(offFrame.currentVariant(), wanted) << "the variant did not arrive within 2 minutes";
        EXPECT_GT(frames, 1);
        EXPECT_EQ(drawn.rgba, inPlace.rgba) << "the variant built off the frame draws the same pixels";
    }

    // A shader that goes while one of its variants is being built, and a builder that goes with
    // builds handed over: nothing is left behind, nothing crashes.
    gui->ch1Adjust.values[10] = 0.4f;  // blurred and sharpened: a variant not built yet
    render(1, offFrame);
    ofShader reloaded;
    ASSERT_TRUE(reloaded.load(base + ".vert", base + ".frag"));
    reloaded.setVariantBuilder(&builder);
    render(1, reloaded);
    ASSERT_TRUE(reloaded.load(base + ".vert", base + ".frag"));  // the build under way is stale now
    waitForBuilds(builder, "the stale build of the sources loaded over");
    EXPECT_TRUE(reloaded.selectVariant(""));
    EXPECT_EQ(reloaded.variantCount(), 1) << "a build of sources loaded over is dropped";
}

TEST_F(ShaderBuilder, VariantsPreparedBeforeTheFirstFrameAreThereWhenItAsks) {
    ofShaderBuilder builder;
    ASSERT_TRUE(builder.start());
    const std::string base = std::string(VSYNTH_SOURCE_DIR) + "/data/shadersGL3/shader1";
    ofShader shader;
    ASSERT_TRUE(shader.load(base + ".vert", base + ".frag"));
    shader.setVariantBuilder(&builder);
    gui->ch1Adjust.values[8] = 0.3f;
    render(1);
    const std::string wanted = program(1).currentVariant();
    shader.prepareVariant(wanted);
    EXPECT_EQ(shader.currentVariant(), "") << "prepared, not selected";
    waitForBuilds(builder, "the variant prepared before the first frame");
    render(1, shader);
    EXPECT_EQ(shader.currentVariant(), wanted) << "selected in the first frame that asks";
}

TEST_F(ShaderBuilder, AVariantThatDoesNotBuildIsReportedOnceWhenItsResultIsTakenUp) {
    const std::string fragment =
        "#version 150\nout vec4 outputColor;\nvoid main() {\n#ifdef SELECTED_FEATURES\n"
        "    notAFunction();\n#endif\n    outputColor = vec4(1.0);\n}\n";
    ofShaderBuilder builder;
    ASSERT_TRUE(builder.start());
    ofShader shader;
    ASSERT_TRUE(shader.setupFromSource(kPassThroughVertexShader, fragment, "broken"));
    shader.setVariantBuilder(&builder);
    const std::string variant = "#define SELECTED_FEATURES\n";

    StdoutCapture out;
    EXPECT_TRUE(shader.selectVariant(variant)) << "being built: the current program goes on";
    waitForBuilds(builder, "the variant that does not compile");
    EXPECT_EQ(out.text(), "") << "the builder's thread prints nothing itself";
    EXPECT_FALSE(shader.selectVariant(variant));
    const std::string reported = out.text();
    EXPECT_NE(reported.find("[ error ] ofShader: couldn't compile broken.frag"), std::string::npos) << reported;
    EXPECT_FALSE(shader.selectVariant(variant));
    EXPECT_EQ(out.text(), reported) << "reported once, never tried again";
    EXPECT_EQ(shader.currentVariant(), "") << "the program as loaded still draws";
}
