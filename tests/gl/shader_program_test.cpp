// The three shader programs as files: they compile and link without a warning (as loaded and as
// the variants with every feature off and on), the reference compiler accepts the same texts as
// GLSL 1.50, every parameter at its default passes the picture through, and the first frame's
// all-zero uniforms draw an opaque picture.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "TempDataFolder.h"
#include "model/GroupTable.h"
#include "output/ShaderVariants.h"
#include "shader_fixture.h"

namespace {

// A shader file of the data folder as ofShader compiles it: its includes expanded.
std::string readSource(const std::string& name) {
    const std::string path = std::string(VSYNTH_SOURCE_DIR) + "/data/shadersGL3/" + name;
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    std::string source = text.str(), label;
    EXPECT_TRUE(ofShader::expandIncludes(path, source, label)) << name;
    return source;
}

// The source with the defines after its #version line, as ofShader builds a variant.
std::string withDefines(const std::string& source, const std::string& defines) {
    return defines.empty() ? source : ofShader::withDefines(source, defines);
}

// Compiles and links; returns every line the GL wrote into the logs (empty: no warning).
std::string compileAndLink(const std::string& vertex, const std::string& fragment, bool& ok) {
    std::string logs;
    auto stage = [&](GLenum type, const std::string& source) {
        GLuint shader = glCreateShader(type);
        const char* text = source.c_str();
        glShaderSource(shader, 1, &text, nullptr);
        glCompileShader(shader);
        GLint status = 0, length = 0;
        glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        if (length > 1) {
            std::string log(size_t(length), '\0');
            glGetShaderInfoLog(shader, length, nullptr, log.data());
            logs += log.c_str();
        }
        ok = ok && status == GL_TRUE;
        return shader;
    };
    ok = true;
    GLuint vs = stage(GL_VERTEX_SHADER, vertex), fs = stage(GL_FRAGMENT_SHADER, fragment);
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    GLint status = 0, length = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &status);
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    if (length > 1) {
        std::string log(size_t(length), '\0');
        glGetProgramInfoLog(program, length, nullptr, log.data());
        logs += log.c_str();
    }
    ok = ok && status == GL_TRUE;
    glDeleteProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    return logs;
}

std::string allOn(std::string features) {
    for (size_t at = features.find(" false\n"); at != std::string::npos; at = features.find(" false\n"))
        features.replace(at, 7, " true\n");
    return features;
}

class ShaderPrograms : public ShaderPass {
protected:
    struct Variant {
        const char* label;
        std::string defines;
    };
    // The program as loaded and its variants with every feature off and every feature on.
    std::vector<Variant> variantsOf(int pass) {
        ShaderValueTable defaults;
        PassInputs in;
        in.width = float(kW);
        in.height = float(kH);
        in.scales = &scales;
        in.sines = &sines;
        std::string off;
        if (pass == 1) computePass1Values(*gui, in, defaults), off = pass1Features(defaults);
        if (pass == 2) computePass2Values(*gui, in, defaults), off = pass2Features(defaults);
        if (pass == 3) computePass3Values(*gui, in, defaults), off = pass3Features(defaults);
        return {{"as loaded", ""}, {"every feature off", off}, {"every feature on", allOn(off)}};
    }
};

TEST_F(ShaderPrograms, CompileAndLinkWithoutWarningsAsLoadedAndAsVariants) {
    for (int pass = 1; pass <= 3; ++pass) {
        const std::string vert = readSource("shader" + std::to_string(pass) + ".vert");
        const std::string frag = readSource("shader" + std::to_string(pass) + ".frag");
        ASSERT_FALSE(frag.empty()) << pass;
        EXPECT_EQ(frag.rfind("#version 150\n", 0), 0u) << pass;
        for (const auto& [label, defines] : variantsOf(pass)) {
            bool ok = false;
            std::string logs = compileAndLink(withDefines(vert, defines), withDefines(frag, defines), ok);
            EXPECT_TRUE(ok) << "shader" << pass << " " << label << ": " << logs;
            EXPECT_EQ(logs, "") << "shader" << pass << " " << label;
        }
    }
}

// Mesa accepts more than GLSL 1.50 allows (backslash line continuations, for one); the reference
// compiler checks the texts the program compiles, each pass's two stages linked together.
TEST_F(ShaderPrograms, TheReferenceCompilerAcceptsThemAsGlsl150AsLoadedAndAsVariants) {
    TempDataFolder folder;
    for (int pass = 1; pass <= 3; ++pass) {
        const std::string vert = readSource("shader" + std::to_string(pass) + ".vert");
        const std::string frag = readSource("shader" + std::to_string(pass) + ".frag");
        for (const auto& [label, defines] : variantsOf(pass)) {
            folder.write("pass.vert", withDefines(vert, defines));
            folder.write("pass.frag", withDefines(frag, defines));
            const std::string command =
                "glslangValidator -l '" + folder.path() + "pass.vert' '" + folder.path() + "pass.frag' 2>&1";
            FILE* run = popen(command.c_str(), "r");
            ASSERT_NE(run, nullptr);
            std::string said;
            char buffer[512];
            while (fgets(buffer, sizeof buffer, run)) said += buffer;
            const int status = pclose(run);
            EXPECT_EQ(status, 0) << "shader" << pass << " " << label << ":\n" << said;
        }
    }
}

TEST_F(ShaderPrograms, EveryParameterAtItsDefaultPassesThePictureThrough) {
    auto pattern = [](int x, int y) { return Rgb{(x * 37 + y * 11) % 256, (x * 5 + y * 71) % 256, (x * y) % 256}; };
    fill(ch1, pattern);
    fillColour(ch2, {200, 10, 10});
    fillColour(feedback, {10, 200, 10});
    fillColour(previous, {10, 10, 200});
    for (int pass = 1; pass <= 3; ++pass) {
        for (bool asLoaded : {false, true}) {
            Picture out = render(pass, asLoaded);
            int wrong = 0;
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x) {
                    Rgba c = out.at(x, y);
                    Rgb e = pattern(x, y);
                    if (c.r != e.r || c.g != e.g || c.b != e.b || c.a != 255) ++wrong;
                }
            EXPECT_EQ(wrong, 0) << "pass " << pass << (asLoaded ? " as loaded" : " as a variant");
        }
    }
}

TEST_F(ShaderPrograms, ChannelsAreFittedByTheirScalerAndCrib) {
    // A 32 x 16 camera picture fills the 64 x 32 frame at scaler 0.5; a crib of 8 pixels
    // crops the first 8 processing pixels.
    ofTexture small;
    fill(
        small,
        [](int x, int y) {
            return Rgb{x * 8, y * 16, 0};
        },
        32, 16);
    ofShader& shader = program(1);
    ShaderValueTable table;
    PassInputs in;
    in.width = float(kW);
    in.height = float(kH);
    in.scales = &scales;
    in.sines = &sines;
    in.camera1 = {&small, 32.0f, 16.0f, 0.5f, 8.0f, 0.0f};
    in.camera2 = in.camera1;
    in.fb1TemporalFilter = &previous;
    computePass1Values(*gui, in, table);
    ShaderValueApplier applier;
    target.begin();
    applier.apply(shader, table);
    applier.selectVariant(shader, pass1Features);
    shader.begin();
    feedback.draw(0, 0, float(kW), float(kH));
    shader.end();
    target.end();
    Picture out;
    out.width = kW;
    out.height = kH;
    target.readPixels(out.rgba);
    // processing pixel x samples the camera at (x + 0.5 + 8) * 0.5
    EXPECT_TRUE(near(rgbAt(out, 0, 0), {(4 * 8 + 0), 0, 0}, 5)) << "x 0 shows camera column 4";
    EXPECT_TRUE(near(rgbAt(out, 40, 20), {24 * 8, 10 * 16, 0}, 5));
}

TEST_F(ShaderPrograms, TheFirstFrameWithEveryUniformZeroDrawsAnOpaquePicture) {
    // A fresh program holds 0 in every uniform: sizes, zoom and shear included; every sampler
    // then reads unit 0, the quad's own picture.
    fillColour(feedback, {90, 120, 150});
    for (int pass = 1; pass <= 3; ++pass) {
        const std::string base = std::string(VSYNTH_SOURCE_DIR) + "/data/shadersGL3/shader" + std::to_string(pass);
        ofShader fresh;
        ASSERT_TRUE(fresh.load(base + ".vert", base + ".frag"));
        target.begin();
        ofClear(255, 0, 255, 0);
        fresh.begin();
        feedback.draw(0, 0, float(kW), float(kH));
        fresh.end();
        target.end();
        Picture out;
        out.width = kW;
        out.height = kH;
        target.readPixels(out.rgba);
        for (int y = 0; y < kH; y += 7)
            for (int x = 0; x < kW; x += 7)
                EXPECT_EQ(out.at(x, y).a, 255) << "pass " << pass << " at " << x << ", " << y;
    }
}

}  // namespace
