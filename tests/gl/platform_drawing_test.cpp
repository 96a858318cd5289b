// The GL part of the platform layer on a real context: texture orientation and exact copies,
// framebuffers, the screen view and matrix stack, colours and shapes, shaders by base name.
#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <random>

#include "GlContextFixture.h"
#include "TempDataFolder.h"
#include "platform/ofGLRenderer.h"
#include "platform/ofMain.h"

namespace {

// Draws small pictures through the platform layer into framebuffers or the window, reads the
// pixels back as 8-bit RGBA with the top row first, and compares them with values worked out by
// hand. The drawing colour and fill mode outlive the call that sets them, so tests that change
// them put back white and filled shapes before they finish. Shader tests write their sources into
// a temporary data folder, load them by base name, and judge the result by a drawn pixel, by the
// program id or by the captured error text.
class PlatformDrawing : public GlContextFixture {};

// The fixed seed makes the picture the same on every run, so a mismatch can be reproduced. The
// noise makes a shift, flip or smoothing of even one pixel show up in a comparison.
std::vector<uint8_t> randomPicture(int w, int h, uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<uint8_t> rgba(size_t(w) * h * 4);
    // Every fourth byte is alpha and stays 255, so blending could not change the colours on the
    // way through a draw. The generator is not advanced for those bytes.
    for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = (i % 4 == 3) ? 255 : uint8_t(rng() & 0xff);
    return rgba;
}

// A picture whose top row is red and all other rows blue.
std::vector<uint8_t> redTopRow(int w, int h) {
    std::vector<uint8_t> rgba(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Rows follow each other from the top, four bytes a pixel: in a picture 64 wide, pixel
            // (5, 1) starts at byte (64 + 5) * 4 = 276.
            uint8_t* p = &rgba[(size_t(y) * w + x) * 4];
            p[0] = y == 0 ? 255 : 0;
            p[1] = 0;
            p[2] = y == 0 ? 0 : 255;
            p[3] = 255;
        }
    return rgba;
}

TEST_F(PlatformDrawing, TextureKeepsTopRowFirstAndFramebufferCopiesAreBitExact) {
    const int w = 320, h = 180;
    std::vector<uint8_t> picture = randomPicture(w, h, 7);
    ofTexture texture;
    texture.loadData(picture.data(), w, h);
    std::vector<uint8_t> back;
    texture.readPixels(back);
    // The upload has to be exact before the draws are judged; otherwise a difference further on
    // could not be pinned on the framebuffers.
    ASSERT_EQ(back, picture);

    ofFbo first, second;
    // One framebuffer names its format and the other takes the defaults; the copy has to be exact
    // across both.
    first.allocate(w, h, 0x1908 /* GL_RGBA */, 0);
    second.allocate(w, h);
    first.begin();
    ofClear(0, 0, 0, 255);
    texture.draw(0, 0);
    first.end();
    second.begin();
    ofClear(0, 0, 0, 255);
    first.draw(0, 0);
    second.end();
    std::vector<uint8_t> copied;
    second.readPixels(copied);
    EXPECT_EQ(copied, picture) << "a framebuffer drawn at its own size into another must be copied exactly";

    // A drawing colour left over from other drawing tints textured draws; white does not.
    ofSetColor(255, 0, 0);
    // There is no clear here: the framebuffer still holds the exact copy, so the check for a
    // difference also fails if this draw does nothing. Red as the drawing colour takes the green
    // and blue out of the picture.
    second.begin();
    first.draw(0, 0);
    second.end();
    second.readPixels(copied);
    EXPECT_NE(copied, picture);
    // White again, or the textured draws of later tests would be tinted red.
    ofSetColor(255);
}

TEST_F(PlatformDrawing, PictureTopIsAtTheWindowTopAndAtTheFramebufferTop) {
    const int w = 64, h = 32;
    std::vector<uint8_t> picture = redTopRow(w, h);
    ofTexture texture;
    texture.loadData(picture.data(), w, h);
    ofFbo fbo;
    fbo.allocate(w, h);
    fbo.begin();
    texture.draw(0, 0);
    fbo.end();
    fbo.draw(0, 0);  // into the window
    int ww = 0, wh = 0;
    std::vector<uint8_t> window = readWindow(ww, wh);
    // The pixel lookups below use the window's width as row length, so a wrong size must stop the
    // test here.
    ASSERT_EQ(ww, kWindowWidth);
    ASSERT_EQ(wh, kWindowHeight);
    // The picture is 64 x 32 at the window's top left, so red belongs in row 0 only. Upside down,
    // it would show up in row 31 instead.
    EXPECT_EQ(pixelAt(window, ww, 5, 0), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(pixelAt(window, ww, 5, 1), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(pixelAt(window, ww, 5, h - 1), (Rgba{0, 0, 255, 255}));
    // Row 32 and column 64 are the first ones outside the picture. They must still show the
    // window's black background, which proves that the picture was not stretched.
    EXPECT_EQ(pixelAt(window, ww, 5, h), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(pixelAt(window, ww, w, 0), (Rgba{0, 0, 0, 255}));
}

TEST_F(PlatformDrawing, ScreenViewIsOnePixelPerUnitWithTheOriginTopLeft) {
    ofFbo fbo;
    fbo.allocate(100, 50);
    fbo.begin();
    ofClear(0, 0, 0, 255);
    ofFill();
    ofSetColor(0, 255, 0);
    ofDrawRectangle(10, 20, 5, 3);
    fbo.end();
    ofSetColor(255);
    std::vector<uint8_t> px;
    fbo.readPixels(px);
    // The scan goes two pixels past the rectangle on each side, so an edge that is off by one is
    // caught in any direction.
    for (int y = 18; y < 25; ++y)
        for (int x = 8; x < 17; ++x) {
            // The far edges are exclusive: x = 10 with width 5 covers columns 10 to 14, and y = 20
            // with height 3 covers rows 20 to 22.
            bool inside = x >= 10 && x < 15 && y >= 20 && y < 23;
            EXPECT_EQ(pixelAt(px, 100, x, y).g, inside ? 255 : 0) << "at " << x << ", " << y;
        }
}

TEST_F(PlatformDrawing, MatrixStackTranslatesRotatesInDegreesAndRestores) {
    ofFbo fbo;
    fbo.allocate(100, 100);
    fbo.begin();
    ofClear(0, 0, 0, 255);
    ofSetColor(255, 255, 255);
    ofPushMatrix();
    // The order matters: the rotation set after this turns about the translated origin (50, 50),
    // not about the framebuffer's corner.
    ofTranslate(50, 50);
    ofRotateZDeg(90.0f);  // x towards +y: a rectangle right of the centre turns to below it
    // Unrotated it would cover columns 60 to 79 and rows 48 to 51. A quarter turn takes (x, y) to
    // (-y, x), which gives columns 48 to 51 and rows 60 to 79.
    ofDrawRectangle(10, -2, 20, 4);
    ofPopMatrix();
    ofDrawRectangle(0, 0, 4, 4);  // the pop restored the identity: top-left corner
    fbo.end();
    std::vector<uint8_t> px;
    fbo.readPixels(px);
    // A turn the other way would put the rectangle in rows 20 to 39 and leave this pixel black.
    EXPECT_EQ(pixelAt(px, 100, 50, 70).r, 255);  // below the centre
    EXPECT_EQ(pixelAt(px, 100, 70, 50).r, 0);    // no longer right of it
    // Without the pop, the small square would land beside the centre and this corner would stay
    // black.
    EXPECT_EQ(pixelAt(px, 100, 1, 1).r, 255);
    EXPECT_EQ(pixelAt(px, 100, 10, 10).r, 0);
}

TEST_F(PlatformDrawing, CirclesFillOrOutlineAndLinesUseTheDrawingColour) {
    ofFbo fbo;
    fbo.allocate(100, 100);
    fbo.begin();
    ofClear(0, 0, 0, 255);
    ofSetColor(255, 0, 0);
    ofFill();
    ofDrawCircle(25, 25, 10);
    ofNoFill();
    ofSetColor(0, 0, 255);
    ofDrawCircle(75, 25, 10);
    ofSetColor(0, 255, 0);
    // The half puts the line through the middle of pixel row 80; at a whole number it would run
    // along the border between two rows.
    ofDrawLine(0, 80.5f, 100, 80.5f);
    // The outline mode would otherwise carry over to shapes drawn by later tests.
    ofFill();
    fbo.end();
    ofSetColor(255);
    std::vector<uint8_t> px;
    fbo.readPixels(px);
    EXPECT_EQ(pixelAt(px, 100, 25, 25), (Rgba{255, 0, 0, 255}));
    // 13 pixels below the centre, so outside the radius of 10.
    EXPECT_EQ(pixelAt(px, 100, 25, 38), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(pixelAt(px, 100, 75, 25), (Rgba{0, 0, 0, 255})) << "an outline leaves the centre empty";
    int outlinePixels = 0;
    // Row 25 passes through the circle's centre, so it crosses the outline near x = 65 and x = 85;
    // at least one fully blue pixel is wanted for each crossing.
    for (int x = 60; x < 90; ++x) outlinePixels += pixelAt(px, 100, x, 25).b == 255;
    EXPECT_GE(outlinePixels, 2);
    EXPECT_EQ(pixelAt(px, 100, 50, 80).g, 255);
}

// When a window goes, the vertex array, buffer and built-in programs made for its context are given
// back; drawing in that context again (as a later window at the same address would) makes them anew.
TEST_F(PlatformDrawing, ReleasingAContextGivesItsObjectsBackAndTheNextDrawMakesThemAnew) {
    ofFbo fbo;
    fbo.allocate(40, 20);
    ofTexture green;
    // All bytes are 255, so the texture itself is opaque white. The green in the result comes from
    // the drawing colour multiplied in.
    const std::vector<uint8_t> greenPixels(40 * 20 * 4, 255);
    green.loadData(greenPixels.data(), 40, 20);
    // Uses both built-in programs: the rectangle needs the flat-colour one for the left half, the
    // texture draw the other for the right half.
    auto drawRedThenTexture = [&] {
        fbo.begin();
        ofClear(0, 0, 0, 255);
        ofSetColor(255, 0, 0);
        ofDrawRectangle(0, 0, 20, 20);
        ofSetColor(0, 255, 0);
        green.draw(20, 0, 20, 20);
        fbo.end();
        ofSetColor(255);
        std::vector<uint8_t> px;
        fbo.readPixels(px);
        return px;
    };
    // The GL objects of the context, counted by their names among the first few hundred.
    struct Objects {
        int vertexArrays = 0, programs = 0;
    };
    auto count = [] {
        Objects o;
        // Name 0 is never an object. The scan relies on the driver handing out small names.
        for (GLuint name = 1; name < 512; ++name) {
            o.vertexArrays += glIsVertexArray(name) ? 1 : 0;
            o.programs += glIsProgram(name) ? 1 : 0;
        }
        return o;
    };
    const std::vector<uint8_t> before = drawRedThenTexture();
    // Counted after a draw, so that the vertex array and both programs surely exist.
    const Objects made = count();

    ofGLRenderer::releaseContext(glfwGetCurrentContext());
    const Objects released = count();
    // Differences are compared, not totals, because the context may hold objects that belong to
    // others.
    EXPECT_EQ(released.vertexArrays, made.vertexArrays - 1) << "the context's vertex array";
    // GL keeps a deleted program alive while it is the current one, and glIsProgram still reports
    // it, so the count drops by two only if neither is left in use.
    EXPECT_EQ(released.programs, made.programs - 2) << "the flat-colour and the texture program";

    // The framebuffer and the texture are not among the released objects and are drawn with again
    // as they are.
    const std::vector<uint8_t> after = drawRedThenTexture();
    EXPECT_EQ(count().vertexArrays, made.vertexArrays);
    EXPECT_EQ(count().programs, made.programs);
    EXPECT_EQ(pixelAt(after, 40, 10, 10), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(pixelAt(after, 40, 30, 10), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(after, before);
}

TEST_F(PlatformDrawing, ReallocationAtTheSameSizeKeepsTheStorage) {
    ofFbo fbo;
    fbo.allocate(32, 16);
    unsigned int id = fbo.getTexture().getTextureId();
    fbo.allocate(32, 16);
    // An unchanged texture id shows that the second call with equal dimensions did not make a new
    // texture.
    EXPECT_EQ(fbo.getTexture().getTextureId(), id);
    fbo.allocate(16, 16);
    EXPECT_EQ(fbo.getWidth(), 16.0f);
    ofFbo refused;
    // A width of 0 has to be turned down and leave the framebuffer unallocated.
    refused.allocate(0, 16);
    EXPECT_FALSE(refused.isAllocated());
}

TEST_F(PlatformDrawing, ShaderLoadsByBaseNameAndReceivesTheStandardNames) {
    TempDataFolder data;
    data.write("shadersGL3/probe.vert", kPassThroughVertexShader);
    data.write("shadersGL3/probe.frag", R"(#version 150
uniform sampler2DRect tex0;
uniform sampler2DRect other;
uniform vec4 globalColor;
uniform float gain;
in vec2 texCoordVarying;
out vec4 outputColor;
void main() {
    vec4 a = texture(tex0, texCoordVarying);
    vec4 b = texture(other, texCoordVarying);
    outputColor = vec4(a.r * gain, b.g, globalColor.b, 1.0);
}
)");
    ofShader shader;
    ASSERT_TRUE(shader.load("shadersGL3/probe"));
    const int w = 16, h = 8;
    std::vector<uint8_t> red(size_t(w) * h * 4), green(size_t(w) * h * 4);
    for (size_t i = 0; i < red.size(); i += 4) {
        // The remaining channels stay 0 from the vector's construction, so each texture can
        // contribute only its own colour.
        red[i] = 200, red[i + 3] = 255;
        green[i + 1] = 100, green[i + 3] = 255;
    }
    ofTexture quad, other;
    quad.loadData(red.data(), w, h);
    other.loadData(green.data(), w, h);
    ofFbo fbo;
    fbo.allocate(w, h);
    fbo.begin();
    // Reaches the shader as globalColor; its blue is 51 / 255 = 0.2.
    ofSetColor(0, 0, 51);
    shader.begin();
    shader.setUniform1f("gain", 0.5f);
    // Unit 4 keeps this texture clear of the one the draw itself supplies as tex0.
    shader.setUniformTexture("other", other, 4);
    // A name the program lacks must be ignored without disturbing the draw that follows.
    shader.setUniform1f("not declared anywhere", 3.0f);
    quad.draw(0, 0);
    shader.end();
    fbo.end();
    ofSetColor(255);
    // The binding outlasts the end of both the shader and the framebuffer.
    EXPECT_EQ(ofGetTextureBoundToUnit(4), other.getTextureId());
    std::vector<uint8_t> px;
    fbo.readPixels(px);
    // Red is 200 * 0.5 = 100 from tex0 and gain, green is 100 from the second texture, blue is 51
    // from the drawing colour.
    EXPECT_EQ(pixelAt(px, w, 3, 3), (Rgba{100, 100, 51, 255}));
}

TEST_F(PlatformDrawing, ShaderErrorsNameTheFileAndKeepThePreviousProgram) {
    TempDataFolder data;
    data.write("shadersGL3/good.vert", kPassThroughVertexShader);
    data.write("shadersGL3/good.frag", "#version 150\nout vec4 c;\nvoid main() { c = vec4(1.0); }\n");
    data.write("shadersGL3/bad.vert", kPassThroughVertexShader);
    // The missing semicolon after vec4(1.0) makes the compile fail.
    data.write("shadersGL3/bad.frag", "#version 150\nout vec4 c;\nvoid main() { c = vec4(1.0) }\n");
    ofShader shader;
    ASSERT_TRUE(shader.load("shadersGL3/good"));
    unsigned int program = shader.getProgram();
    StdoutCapture out;
    EXPECT_FALSE(shader.load("shadersGL3/bad"));
    EXPECT_FALSE(shader.load("shadersGL3/missing"));
    EXPECT_NE(out.text().find("shadersGL3/bad.frag"), std::string::npos) << out.text();
    // With neither file present, the message is expected to name the vertex shader.
    EXPECT_NE(out.text().find("shadersGL3/missing.vert"), std::string::npos) << out.text();
    EXPECT_EQ(shader.getProgram(), program);
}

// A fragment shader whose red and green come from functions of its includes.
const char* const kIncludingFragment = R"(#version 150
#ifndef GREEN
#define GREEN green()
#endif
out vec4 outputColor;
#pragma include "colours.glsl"
#pragma optimize(on)
void main() {
    outputColor = vec4(red(), GREEN, 0.0, 1.0);
}
)";

// Draws a 4 x 4 quad with an already loaded shader and returns one inner pixel. The quad's texture
// is black, so any red or green in the result was computed by the shader.
Rgba drawOnce(const ofShader& shader) {
    ofFbo fbo;
    fbo.allocate(4, 4);
    ofTexture quad;
    std::vector<uint8_t> black(4 * 4 * 4, 0);
    quad.loadData(black.data(), 4, 4);
    fbo.begin();
    shader.begin();
    quad.draw(0, 0);
    shader.end();
    fbo.end();
    std::vector<uint8_t> px;
    fbo.readPixels(px);
    return pixelAt(px, 4, 1, 1);
}

TEST_F(PlatformDrawing, ShaderIncludesComeFromTheIncludingFilesFolderAndMayIncludeInTurn) {
    TempDataFolder data;
    data.write("shadersGL3/probe.vert", kPassThroughVertexShader);
    data.write("shadersGL3/probe.frag", kIncludingFragment);
    data.write("shadersGL3/colours.glsl", "float red() { return 0.4; }\n#pragma include \"green.glsl\"\n");
    data.write("shadersGL3/green.glsl", "float green() { return 0.6; }");  // no newline at the end
    // Files of the same names in the data folder itself are not the ones beside the shader.
    data.write("colours.glsl", "float red() { return 1.0; }\nfloat green() { return 1.0; }\n");
    // With the right files, red is 0.4 * 255 = 102 and green 0.6 * 255 = 153; the same-named file
    // in the data folder would give 255 for both.
    ofShader shader;
    StdoutCapture out;
    ASSERT_TRUE(shader.load("shadersGL3/probe")) << out.text();
    EXPECT_EQ(drawOnce(shader), (Rgba{102, 153, 0, 255}));
    // The define has to come before the fragment's #ifndef GREEN, which then skips its default;
    // green becomes 0.2 * 255 = 51.
    ASSERT_TRUE(shader.selectVariant("#define GREEN 0.2\n"));
    EXPECT_EQ(drawOnce(shader), (Rgba{102, 51, 0, 255})) << "a variant's defines reach the included text";
    // Successful loads and variants print nothing.
    EXPECT_EQ(out.text(), "");
}

TEST_F(PlatformDrawing, ShaderErrorsNameTheIncludedFileAndTheLineInTheFileItIsOn) {
    struct Case {
        const char* label;
        const char* colours;  // shadersGL3/colours.glsl
        const char* defines;  // empty: the file as loaded fails
        const char* at;       // source string and line in the compiler's message
    };
    const Case cases[] = {
        {"the included file, as loaded", "float red() { return 0.4; }\nfloat green() { return x; }\n", "", "1:2("},
        {"the included file, in a variant",
         "float red() { return 0.4; }\n#ifdef BROKEN\nfloat broken() { return x; }\n#endif\nfloat green() { return "
         "0.6; }\n",
         "#define BROKEN\n", "1:3("},
        {"the including file after the include, in a variant",
         "float red() { return 0.4; }\nfloat green() { return 0.6; }\n", "#define GREEN nonsense\n", "0:9("},
    };
    for (const Case& c : cases) {
        TempDataFolder data;
        data.write("shadersGL3/probe.vert", kPassThroughVertexShader);
        data.write("shadersGL3/probe.frag", kIncludingFragment);
        data.write("shadersGL3/colours.glsl", c.colours);
        ofShader shader;
        StdoutCapture out;
        // With defines, the plain file must load first, since only the variant is broken; without
        // them the load itself has to fail.
        if (*c.defines) {
            ASSERT_TRUE(shader.load("shadersGL3/probe")) << c.label << out.text();
            EXPECT_FALSE(shader.selectVariant(c.defines)) << c.label;
        } else {
            EXPECT_FALSE(shader.load("shadersGL3/probe")) << c.label;
        }
        const std::string text = out.text();
        EXPECT_NE(text.find("couldn't compile shadersGL3/probe.frag (source 1 is shadersGL3/colours.glsl): "),
                  std::string::npos)
            << c.label << ": " << text;
        EXPECT_NE(text.find(c.at), std::string::npos) << c.label << ", expected at " << c.at << ": " << text;
    }
}

TEST_F(PlatformDrawing, ShaderIncludeProblemsSayOneLineAndKeepThePreviousProgram) {
    struct Case {
        const char* label;
        const char* pragma;  // line 3 of shadersGL3/bad.frag
        const char* says;
    };
    const Case cases[] = {
        {"a missing file", "#pragma include \"absent.glsl\"",
         "shadersGL3/bad.frag line 3: couldn't read the included file shadersGL3/absent.glsl"},
        {"a file in the folder above", "#pragma include \"../outside.glsl\"",
         "shadersGL3/bad.frag line 3: #pragma include \"../outside.glsl\" must name a file in the same folder"},
        {"an absolute path", "#pragma include \"/etc/hostname\"",
         "shadersGL3/bad.frag line 3: #pragma include \"/etc/hostname\" must name a file in the same folder"},
        {"a name without quotes", "#pragma include outside.glsl",
         "shadersGL3/bad.frag line 3: #pragma include wants a file name in double quotes"},
        {"a file that includes itself", "#pragma include \"loop.glsl\"",
         "shadersGL3/loop.glsl line 2: shadersGL3/loop.glsl includes itself"},
    };
    for (const Case& c : cases) {
        TempDataFolder data;
        // This file really exists one folder up, so the refusal of ../outside.glsl comes from the
        // same-folder rule and not from a failed read.
        data.write("outside.glsl", "float red() { return 1.0; }\n");
        data.write("shadersGL3/loop.glsl", "float red() { return 1.0; }\n#pragma include \"loop.glsl\"\n");
        data.write("shadersGL3/good.vert", kPassThroughVertexShader);
        data.write("shadersGL3/good.frag", "#version 150\nout vec4 c;\nvoid main() { c = vec4(1.0); }\n");
        data.write("shadersGL3/bad.vert", kPassThroughVertexShader);
        data.write("shadersGL3/bad.frag",
                   std::string("#version 150\nout vec4 c;\n") + c.pragma + "\nvoid main() { c = vec4(red()); }\n");
        ofShader shader;
        ASSERT_TRUE(shader.load("shadersGL3/good"));
        const unsigned int program = shader.getProgram();
        StdoutCapture out;
        EXPECT_FALSE(shader.load("shadersGL3/bad")) << c.label;
        // The whole output is compared, so exactly one line is allowed. Compiling on without the
        // include would add a second error, because main calls red().
        EXPECT_EQ(out.lines(), std::vector<std::string>{std::string("[ error ] ofShader: ") + c.says}) << c.label;
        // The id of the good program must survive the failed load, so the shader can still be
        // drawn with.
        EXPECT_EQ(shader.getProgram(), program) << c.label;
    }
}

}  // namespace
