// The output engine's test fixture: a real ofApp on the GL tests' window at 320 x 180, with probe
// shaders (written into a temporary data folder) that turn uniforms and sampled inputs into the
// block pictures, and frames run as the main loop runs them.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GlContextFixture.h"
#include "TempDataFolder.h"
#include "output/DelayLines.h"
#include "output/ofApp.h"

class OutputEngine : public GlContextFixture {
protected:
    static constexpr int kW = 320, kH = 180;

    void SetUp() override {
        GlContextFixture::SetUp();
        gui->processingXRes = kW;
        gui->processingYRes = kH;
        gui->changeInput1 = gui->changeInput2 = 0;
        gui->changeAppWindow = false;
        gui->changeProcessingResolution = false;
        app->gui = gui;
        app->processingDim = {float(kW), float(kH)};
        app->parameterScales.setSizeDependent(float(kW), float(kH));
        for (int n = 1; n <= 3; ++n) probe(n, "", "0.0, 0.0, 0.0");
    }

    // Shader n's fragment: declarations, then the red, green and blue expressions; at(s) samples
    // sampler s at the fragment's texture coordinate.
    void probe(int n, const std::string& declarations, const std::string& rgb) {
        std::string base = "shadersGL3/shader" + std::to_string(n);
        data.write(base + ".vert", kPassThroughVertexShader);
        data.write(base + ".frag", "#version 150\nuniform sampler2DRect tex0;\n" + declarations +
                                       "\nin vec2 texCoordVarying;\nout vec4 outputColor;\n"
                                       "vec4 at(sampler2DRect s) { return texture(s, texCoordVarying); }\n"
                                       "void main() { outputColor = vec4(" +
                                       rgb + ", 1.0); }\n");
    }

    void start() {
        StdoutCapture quiet;
        app->setup();
        ASSERT_EQ(quiet.text().find("[ error ]"), std::string::npos) << quiet.text();
    }

    // Runs one output frame; returns the slot it wrote in both delay lines.
    int frame() {
        int slot = writeSlot(fb1DelayLine.index);
        runFrame(*app);
        return slot;
    }

    static Rgba at(const ofFbo& fbo, int x = 5, int y = 5) {
        std::vector<uint8_t> px;
        fbo.readPixels(px);
        return pixelAt(px, int(fbo.getWidth()), x, y);
    }

    static bool allBlack(const ofFbo& fbo) {
        std::vector<uint8_t> px;
        fbo.readPixels(px);
        for (size_t i = 0; i < px.size(); i += 4)
            if (px[i] || px[i + 1] || px[i + 2]) return false;
        return true;
    }

    // An entry value whose unscaled uniform writes n / 255 into an 8-bit picture.
    static float level(int n) { return float(n % 256) / 255.0f; }

    TempDataFolder data;
    std::shared_ptr<GuiApp> gui = std::make_shared<GuiApp>();
    std::unique_ptr<ofApp> app = std::make_unique<ofApp>();
};
