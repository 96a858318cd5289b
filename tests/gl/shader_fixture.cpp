// The shader tests' fixture: fixture pictures, one pass drawn the way the output engine draws it.
#include "shader_fixture.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "output/ShaderVariants.h"

// Draws one shader pass into a kW x kH target and reads the pixels back for comparison with
// expected colours. SetUp gives black inputs and default parameters; a test then fills textures
// and changes gui's values, and render turns those values into uniforms, draws the feedback
// texture as the quad and returns the pixels. Programs are shared between tests, while textures
// and parameters belong to the fixture object.
std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

::testing::AssertionResult near(const Rgb& actual, const Rgb& expected, int tolerance) {
    if (std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
        std::abs(actual.b - expected.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not within " << tolerance << " of " << expected;
}

void ShaderPass::SetUp() {
    GlContextFixture::SetUp();
    scales.setSizeDependent(float(kW), float(kH));
    for (ofTexture* t : {&ch1, &ch2, &feedback, &previous}) fillColour(*t, {0, 0, 0});
    target.allocate(kW, kH, 0, 0);
    freshParameters();
}

void ShaderPass::freshParameters() {
    // A new object replaces the old one, so references taken into gui's values before this call
    // must not be used after it.
    gui = std::make_shared<GuiApp>();
    // The sources the tables pick by default are cameras; channel 2 and block 2's input are
    // camera 2 (ch2InputSelect 1, block2InputSelect 2): make channel 1 camera 1 and block 2's
    // input camera 1 too, which the fixture's inputs stand for.
    gui->ch1InputSelect = 0;
    gui->ch2InputSelect = 1;
    gui->block2InputSelect = 1;
}

void ShaderPass::fill(ofTexture& texture, const std::function<Rgb(int, int)>& f, int w, int h) {
    std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            Rgb c = f(x, y);
            // Rows are tightly packed RGBA: with w = 64, pixel (2, 1) starts at byte (64 + 2) * 4
            // = 264.
            uint8_t* p = &px[(size_t(y) * size_t(w) + size_t(x)) * 4];
            // The cast keeps only the low 8 bits, so f must return 0..255; 256 would become 0.
            p[0] = uint8_t(c.r);
            p[1] = uint8_t(c.g);
            p[2] = uint8_t(c.b);
            p[3] = 255;
        }
    }
    texture.loadData(px.data(), w, h);
}

ofShader& ShaderPass::program(int pass) {
    static std::map<int, std::unique_ptr<ofShader>> programs;
    std::unique_ptr<ofShader>& shader = programs[pass];
    if (!shader) {
        shader = std::make_unique<ofShader>();
        const std::string base = std::string(VSYNTH_SOURCE_DIR) + "/data/shadersGL3/shader" + std::to_string(pass);
        // A failed load still leaves the entry in the map, so later calls return that same shader
        // without loading again.
        EXPECT_TRUE(shader->load(base + ".vert", base + ".frag")) << base;
    }
    return *shader;
}

Picture ShaderPass::render(int pass, ofShader& shader, bool asLoaded) {
    PassInputs in;
    in.width = float(kW);
    in.height = float(kH);
    in.scales = &scales;
    in.sines = &sines;
    auto view = [](const ofTexture& t) {
        // The fourth value is source width over processing width: 1 for a 64-pixel texture, 0.5
        // for a 32-pixel one.
        return SourceView{&t, t.getWidth(), t.getHeight(), float(kW) > 0 ? t.getWidth() / float(kW) : 1.0f, 0, 0};
    };
    in.camera1 = view(ch1);
    in.camera2 = view(ch2);
    in.media1 = in.media2 = view(ch1);
    in.block1Picture = in.block2Picture = view(ch1);
    in.fb1TemporalFilter = in.fb2TemporalFilter = &previous;
    in.block1Output = &ch1;
    in.block2Output = &ch2;

    ShaderValueTable table;
    ShaderValueApplier::FeatureFunction features = pass1Features;
    if (pass == 1) computePass1Values(*gui, in, table);
    if (pass == 2) computePass2Values(*gui, in, table), features = pass2Features;
    if (pass == 3) computePass3Values(*gui, in, table), features = pass3Features;

    ShaderValueApplier applier;
    target.begin();
    ofSetColor(255);
    ofClear(0, 0, 0, 255);
    // The shared program may still have the variant an earlier render selected.
    if (asLoaded) shader.selectVariant("");
    applier.apply(shader, table);
    // Comes after apply, because the table is handed over only there and the features are derived
    // from it.
    if (!asLoaded) applier.selectVariant(shader, features);
    shader.begin();
    feedback.draw(0, 0, float(kW), float(kH));  // the quad: the feedback frame (pass 3 ignores it)
    shader.end();
    target.end();

    Picture p;
    p.width = kW;
    p.height = kH;
    target.readPixels(p.rgba);
    return p;
}

Rgb ShaderPass::rgbAt(const Picture& p, int x, int y) {
    Rgba c = p.at(x, y);
    return {c.r, c.g, c.b};
}
