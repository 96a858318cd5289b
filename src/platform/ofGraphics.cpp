// The drawing layer on OpenGL 3.2 core: render-target stack with the screen view, matrix stacks,
// drawing colour, shapes and textured quads, per-context vertex buffer and built-in programs.
#include "platform/ofGraphics.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iostream>
#include <map>

#include "platform/ofGLRenderer.h"
#include "platform/ofLog.h"
#include "platform/ofShader.h"
#include "platform/ofTexture.h"

namespace {

// Column-major 4 x 4 matrix, as GLSL takes it.
struct Mat4 {
    // A default-constructed matrix is the identity, which the builders below rely on when they set
    // just a few elements.
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Mat4 identity() { return Mat4{}; }
    // Columns lie one after another, so the x translation at row 0, column 3 is element 12.
    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }
    // In a * b the right-hand matrix acts on a vertex first.
    Mat4 operator*(const Mat4& b) const {
        Mat4 r;
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) {
                float s = 0.0f;
                for (int k = 0; k < 4; ++k) s += at(i, k) * b.at(k, j);
                r.at(i, j) = s;
            }
        return r;
    }
};

Mat4 translation(float x, float y, float z) {
    Mat4 t;
    t.at(0, 3) = x;
    t.at(1, 3) = y;
    t.at(2, 3) = z;
    return t;
}

Mat4 scaling(float x, float y, float z) {
    Mat4 s;
    s.at(0, 0) = x;
    s.at(1, 1) = y;
    s.at(2, 2) = z;
    return s;
}

// Rotation about an arbitrary axis, which is normalised first; a zero axis gives the identity
// instead of a division by zero. 90 degrees about z takes the x axis to the y axis, which is
// clockwise on screen because y runs downwards.
Mat4 rotation(float degrees, float ax, float ay, float az) {
    float len = std::sqrt(ax * ax + ay * ay + az * az);
    if (len <= 0.0f) return Mat4{};
    ax /= len, ay /= len, az /= len;
    float rad = degrees * 3.14159265358979f / 180.0f;
    float c = std::cos(rad), s = std::sin(rad), t = 1.0f - c;
    Mat4 r;
    r.at(0, 0) = t * ax * ax + c;
    r.at(0, 1) = t * ax * ay - s * az;
    r.at(0, 2) = t * ax * az + s * ay;
    r.at(1, 0) = t * ax * ay + s * az;
    r.at(1, 1) = t * ay * ay + c;
    r.at(1, 2) = t * ay * az - s * ax;
    r.at(2, 0) = t * ax * az - s * ay;
    r.at(2, 1) = t * ay * az + s * ax;
    r.at(2, 2) = t * az * az + c;
    return r;
}

// Counts the window's own entry, so at most 15 framebuffers can be begun inside one another.
constexpr int kMaxTargets = 16;
// Counts the base matrix, so a target takes at most 63 pushes.
constexpr int kMaxMatrixDepth = 64;

// One render target: the window (framebuffer 0, size taken from the viewport) or a framebuffer.
struct Target {
    unsigned int framebuffer = 0;
    int width = 0, height = 0;  // 0 for the window: follows the viewport
    // The viewport and framebuffer that were in effect before this target was pushed, put back by
    // popTarget.
    GLint savedViewport[4] = {0, 0, 0, 0};
    GLint savedFramebuffer = 0;
    std::array<Mat4, kMaxMatrixDepth> matrices;  // model matrices; [depth] is the current one
    int depth = 0;
};

// One instance serves all windows, so colour, fill, shader and matrices carry over when another
// context is made current. Nothing locks it, so drawing must stay on one thread at a time.
struct State {
    std::array<Target, kMaxTargets> targets;
    int top = 0;  // targets[0] is the window
    std::array<float, 4> color{1, 1, 1, 1};
    bool fill = true;
    bool blending = true;
    int circleResolution = 20;
    const ofShader* shader = nullptr;
};

State& state() {
    static State s;
    return s;
}

Target& target() { return state().targets[state().top]; }

// What every GL context needs for drawing: a vertex array, a streamed vertex buffer and the two
// built-in programs with their uniform locations.
struct BuiltinProgram {
    GLuint program = 0;
    // -1 is GL's answer for a uniform the program doesn't have. The flat program has no tex0, so
    // that location stays -1 and drawVertices skips it.
    GLint mvp = -1, color = -1, tex0 = -1;
};

struct ContextResources {
    GLuint vao = 0;
    GLuint vbo = 0;
    BuiltinProgram flat;
    BuiltinProgram textured;
};

// The input names must match those buildProgram binds to locations 0 and 3, where uploadVertices
// puts the data.
const char* kBuiltinVertex = R"(#version 150
uniform mat4 modelViewProjectionMatrix;
in vec4 position;
in vec2 texcoord;
out vec2 texCoordVarying;
void main() {
    texCoordVarying = texcoord;
    gl_Position = modelViewProjectionMatrix * position;
}
)";

const char* kFlatFragment = R"(#version 150
uniform vec4 globalColor;
out vec4 fragColor;
void main() { fragColor = globalColor; }
)";

// A rectangle sampler takes coordinates in pixels, not 0 to 1. The drawing colour multiplies the
// texel, so white leaves the picture unchanged.
const char* kTexturedFragment = R"(#version 150
uniform sampler2DRect tex0;
uniform vec4 globalColor;
in vec2 texCoordVarying;
out vec4 fragColor;
void main() { fragColor = texture(tex0, texCoordVarying) * globalColor; }
)";

// The name serves only to label compile and link errors, as in "builtin flat.vert". On failure the
// program stays 0 and the locations -1.
BuiltinProgram makeBuiltin(const char* fragment, const char* name) {
    BuiltinProgram p;
    p.program =
        ofGLRenderer::buildProgram(kBuiltinVertex, fragment, std::string(name) + ".vert", std::string(name) + ".frag");
    if (p.program) {
        p.mvp = glGetUniformLocation(p.program, "modelViewProjectionMatrix");
        p.color = glGetUniformLocation(p.program, "globalColor");
        p.tex0 = glGetUniformLocation(p.program, "tex0");
    }
    return p;
}

// Built on a context's first draw, released by ofGLRenderer::releaseContext when its window goes.
// Never destroyed itself: windows may go at exit, after static objects are.
std::map<GLFWwindow*, ContextResources>& contexts() {
    static auto* perContext = new std::map<GLFWwindow*, ContextResources>;
    return *perContext;
}

// The map creates an empty entry for a window it hasn't seen, and vao 0 marks it as not yet built.
// Each context needs its own set because GL doesn't share vertex arrays between contexts.
ContextResources& resources() {
    ContextResources& r = contexts()[glfwGetCurrentContext()];
    if (r.vao == 0) {
        glGenVertexArrays(1, &r.vao);
        glGenBuffers(1, &r.vbo);
        r.flat = makeBuiltin(kFlatFragment, "builtin flat");
        r.textured = makeBuiltin(kTexturedFragment, "builtin texture");
    }
    return r;
}

// A framebuffer reports the size it was pushed with, whatever the viewport is now. The window
// reports the current viewport, so changing that also changes its screen view.
void currentViewSize(int& w, int& h) {
    const Target& t = target();
    if (t.framebuffer != 0) {
        w = t.width;
        h = t.height;
        return;
    }
    GLint vp[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, vp);
    w = vp[2];
    h = vp[3];
}

// The framework's perspective screen view: eye on the centre's axis at the distance where one unit
// is one pixel at z = 0. The window shows row 0 at its top; a framebuffer stores the top of the
// picture in row 0, so its texture reads the same way.
void screenView(Mat4& view, Mat4& projection) {
    int w = 0, h = 0;
    currentViewSize(w, h);
    // A size of 0, as a minimised window can have, would otherwise divide by zero below.
    float fw = float(std::max(w, 1)), fh = float(std::max(h, 1));
    // The cotangent of half the 60 degree vertical field of view, about 1.732.
    const float f = 1.0f / std::tan(30.0f * 3.14159265358979f / 180.0f);
    // For a height of 600 the eye is 519.6 away. The top edge, 300 off the axis, then projects to
    // 1.732 * 300 / 519.6 = 1, exactly the edge of the view.
    float dist = fh * 0.5f * f;
    // The clip planes follow the eye distance, so what is visible in z runs from -9 to 0.9 times
    // dist: about -4677 to 468 at a height of 600.
    float nearPlane = dist / 10.0f, farPlane = dist * 10.0f;
    projection = Mat4{};
    projection.at(0, 0) = f / (fw / fh);
    projection.at(1, 1) = f;
    projection.at(2, 2) = (farPlane + nearPlane) / (nearPlane - farPlane);
    projection.at(2, 3) = 2.0f * farPlane * nearPlane / (nearPlane - farPlane);
    // Puts the negated view z into w, so the division by w makes distant things smaller.
    projection.at(3, 2) = -1.0f;
    projection.at(3, 3) = 0.0f;
    // y = 0 ends at clip y +1 in the window, its top, and at -1 in a framebuffer, its row 0. The
    // window's flip also reverses triangle winding, which has no effect because applyDrawState
    // turns culling off.
    float flip = target().framebuffer != 0 ? 1.0f : -1.0f;
    view = scaling(1.0f, flip, 1.0f) * translation(-fw * 0.5f, -fh * 0.5f, -dist);
}

// Uploads the vertices (x, y, z, w and, when textured, s, t) and draws them with the current
// shader, or the built-in program, and the current matrices and colour.
void drawVertices(GLenum mode, const float* positions, const float* texcoords, int count) {
    ContextResources& r = resources();
    State& s = state();
    Mat4 view, projection;
    screenView(view, projection);
    // The model matrix acts first, then the view, then the projection.
    Mat4 modelView = view * target().matrices[target().depth];
    Mat4 mvp = projection * modelView;

    // glUniform calls write to the program in use, and this branch binds none, so a shader set as
    // current must already be bound. Uniforms it doesn't have are skipped by their negative
    // location.
    if (s.shader) {
        const ofShader::StandardLocations& loc = s.shader->standardLocations();
        // Sent as the texture matrix, since texture coordinates are already in the pixels a
        // rectangle texture expects.
        Mat4 identity;
        if (loc.modelViewMatrix >= 0) glUniformMatrix4fv(loc.modelViewMatrix, 1, GL_FALSE, modelView.m.data());
        if (loc.projectionMatrix >= 0) glUniformMatrix4fv(loc.projectionMatrix, 1, GL_FALSE, projection.m.data());
        if (loc.modelViewProjectionMatrix >= 0)
            glUniformMatrix4fv(loc.modelViewProjectionMatrix, 1, GL_FALSE, mvp.m.data());
        if (loc.textureMatrix >= 0) glUniformMatrix4fv(loc.textureMatrix, 1, GL_FALSE, identity.m.data());
        if (loc.globalColor >= 0) glUniform4fv(loc.globalColor, 1, s.color.data());
        // Unit 0 is where drawTexture binds its texture.
        if (texcoords && loc.tex0 >= 0) glUniform1i(loc.tex0, 0);
    } else {
        const BuiltinProgram& p = texcoords ? r.textured : r.flat;
        glUseProgram(p.program);
        glUniformMatrix4fv(p.mvp, 1, GL_FALSE, mvp.m.data());
        glUniform4fv(p.color, 1, s.color.data());
        if (p.tex0 >= 0) glUniform1i(p.tex0, 0);
    }

    ofGLRenderer::applyDrawState(s.blending);
    // The vertex array and buffer must both be bound before the upload: uploadVertices fills the
    // bound buffer and records the attribute layout in the bound vertex array.
    glBindVertexArray(r.vao);
    glBindBuffer(GL_ARRAY_BUFFER, r.vbo);
    ofGLRenderer::uploadVertices(positions, texcoords, count);
    glDrawArrays(mode, 0, count);
    glBindVertexArray(0);
    // A begun shader stays bound for the draws that follow; only the built-in program is unbound.
    if (!s.shader) glUseProgram(0);
}

Mat4& currentMatrix() { return target().matrices[target().depth]; }

// Returns the shader's name, or 0 after printing the compiler's log.
GLint compileStage(GLenum stage, const std::string& source, const std::string& name) {
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // The reported length includes the terminating zero and may be 0, so the buffer holds at
        // least one byte. Trailing zeros and newlines are trimmed before printing.
        std::string log(std::max(length, 1), '\0');
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
        ofLogError("ofShader") << "couldn't compile " << name << ": " << log;
        glDeleteShader(shader);
        return 0;
    }
    return GLint(shader);
}

}  // namespace

// ---- renderer internals --------------------------------------------------------------------------

namespace ofGLRenderer {

void pushTarget(unsigned int framebuffer, int width, int height) {
    State& s = state();
    // With 16 entries the last usable index is 15, so a push at top 15 is refused before anything
    // changes.
    if (s.top + 1 >= kMaxTargets) {
        ofLogError("ofFbo") << "framebuffers begun " << kMaxTargets << " deep; begin ignored";
        return;
    }
    Target& next = s.targets[++s.top];
    // Read back from GL rather than from the entry below, so a viewport set since that entry was
    // pushed is restored too.
    glGetIntegerv(GL_VIEWPORT, next.savedViewport);
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &next.savedFramebuffer);
    next.framebuffer = framebuffer;
    next.width = width;
    next.height = height;
    // The entry may hold matrices from an earlier use. Resetting the depth and the base matrix is
    // enough, because ofPushMatrix overwrites each deeper one before it is used.
    next.depth = 0;
    next.matrices[0] = Mat4{};
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
}

void popTarget() {
    State& s = state();
    // The window's entry at index 0 is never popped.
    if (s.top == 0) return;
    // Stepping down is all it takes to restore the matrices, since the lower entry kept its own
    // stack and depth.
    Target& t = s.targets[s.top--];
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(t.savedFramebuffer));
    glViewport(t.savedViewport[0], t.savedViewport[1], t.savedViewport[2], t.savedViewport[3]);
}

void applyDrawState(bool blending) {
    if (blending) {
        glEnable(GL_BLEND);
        // The factors apply to the alpha channel as well: drawing at alpha 0.5 over a target
        // cleared to alpha 0 stores 0.5 * 0.5 = 0.25.
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
}

void uploadVertices(const float* positions, const float* texcoords, int count) {
    // The positions come first and the texture coordinates follow in one block. Four textured
    // vertices take 64 bytes and then 32, so the coordinates start at offset 64.
    GLsizeiptr posBytes = GLsizeiptr(count) * 4 * sizeof(float);
    GLsizeiptr texBytes = texcoords ? GLsizeiptr(count) * 2 * sizeof(float) : 0;
    // Asks for fresh storage on each call, so the driver needn't wait for an earlier draw that
    // still reads the old contents.
    glBufferData(GL_ARRAY_BUFFER, posBytes + texBytes, nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, posBytes, positions);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 0, nullptr);
    if (texcoords) {
        glBufferSubData(GL_ARRAY_BUFFER, posBytes, texBytes, texcoords);
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, 0, reinterpret_cast<const void*>(posBytes));
    } else {
        // The vertex array remembers enabled inputs, so after a textured draw this one would still
        // read coordinates that the buffer no longer holds.
        glDisableVertexAttribArray(3);
        glVertexAttrib2f(3, 0.0f, 0.0f);
    }
    // No per-vertex colours or normals: white and facing the viewer.
    glDisableVertexAttribArray(1);
    glVertexAttrib4f(1, 1.0f, 1.0f, 1.0f, 1.0f);
    glDisableVertexAttribArray(2);
    glVertexAttrib3f(2, 0.0f, 0.0f, 1.0f);
}

void setCurrentShader(const ofShader* shader) { state().shader = shader; }

// Gives 0 x 0 for the window, unlike currentViewSize, which reads the viewport.
void currentTarget(int& width, int& height) {
    width = target().width;
    height = target().height;
}

bool blending() { return state().blending; }
const ofShader* currentShader() { return state().shader; }

void drawTexture(const ofTexture& texture, float x, float y, float w, float h, float sx, float sy, float sw, float sh) {
    if (!texture.isAllocated()) return;
    // Corners in strip order: top left, top right, bottom left, bottom right. The texture
    // coordinates below must keep the same order.
    const float positions[16] = {x, y, 0, 1, x + w, y, 0, 1, x, y + h, 0, 1, x + w, y + h, 0, 1};
    const float texcoords[8] = {sx, sy, sx + sw, sy, sx, sy + sh, sx + sw, sy + sh};
    // Unit 0 stays active and the texture stays bound after the draw.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_RECTANGLE, texture.getTextureId());
    drawVertices(GL_TRIANGLE_STRIP, positions, texcoords, 4);
}

unsigned int buildProgram(const std::string& vertexSource, const std::string& fragmentSource,
                          const std::string& vertexName, const std::string& fragmentName) {
    // Both stages are compiled before either result is checked, so one run prints the errors of
    // both.
    GLint vs = compileStage(GL_VERTEX_SHADER, vertexSource, vertexName);
    GLint fs = compileStage(GL_FRAGMENT_SHADER, fragmentSource, fragmentName);
    if (!vs || !fs) {
        if (vs) glDeleteShader(GLuint(vs));
        if (fs) glDeleteShader(GLuint(fs));
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, GLuint(vs));
    glAttachShader(program, GLuint(fs));
    // Locations bound by name take effect at the next link, so these calls must come before
    // glLinkProgram.
    glBindAttribLocation(program, 0, "position");
    glBindAttribLocation(program, 1, "color");
    glBindAttribLocation(program, 2, "normal");
    glBindAttribLocation(program, 3, "texcoord");
    glLinkProgram(program);
    // The attached shaders are only marked for deletion here; GL frees them when the program is
    // deleted.
    glDeleteShader(GLuint(vs));
    glDeleteShader(GLuint(fs));
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::string log(std::max(length, 1), '\0');
        glGetProgramInfoLog(program, length, nullptr, log.data());
        while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
        ofLogError("ofShader") << "couldn't link " << vertexName << " and " << fragmentName << ": " << log;
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

void releaseContext(void* window) {
    auto& all = contexts();
    auto it = all.find(static_cast<GLFWwindow*>(window));
    // A window that was never drawn to has no entry, and no GL call is made for it.
    if (it == all.end()) return;
    ContextResources& r = it->second;
    for (GLuint program : {r.flat.program, r.textured.program})
        if (program) glDeleteProgram(program);
    glDeleteBuffers(1, &r.vbo);
    glDeleteVertexArrays(1, &r.vao);
    all.erase(it);
}

}  // namespace ofGLRenderer

// ---- matrix stack ------------------------------------------------------------------------------

void ofPushMatrix() {
    Target& t = target();
    if (t.depth + 1 >= kMaxMatrixDepth) {
        ofLogError("ofGraphics") << "matrix stack full; push ignored";
        return;
    }
    // The new top starts as a copy, so later transforms build on the current matrix and a pop
    // brings back the untouched one.
    t.matrices[t.depth + 1] = t.matrices[t.depth];
    ++t.depth;
}

void ofPopMatrix() {
    Target& t = target();
    // An extra pop is ignored; it doesn't reset transforms made on the base matrix.
    if (t.depth > 0) --t.depth;
}

// Multiplies on the right, so the latest transform acts on vertices first. After a translation by
// 100 and a scale by 2, x = 10 lands at 100 + 2 * 10 = 120.
void ofTranslate(float x, float y, float z) { currentMatrix() = currentMatrix() * translation(x, y, z); }
void ofRotateDeg(float degrees, float ax, float ay, float az) {
    currentMatrix() = currentMatrix() * rotation(degrees, ax, ay, az);
}
void ofRotateXDeg(float degrees) { ofRotateDeg(degrees, 1, 0, 0); }
void ofRotateYDeg(float degrees) { ofRotateDeg(degrees, 0, 1, 0); }
void ofRotateZDeg(float degrees) { ofRotateDeg(degrees, 0, 0, 1); }
void ofScale(float x, float y, float z) { currentMatrix() = currentMatrix() * scaling(x, y, z); }

// ---- style -------------------------------------------------------------------------------------

void ofSetColor(int red, int green, int blue, int alpha) {
    // Values outside 0 to 255 are not clamped here.
    state().color = {red / 255.0f, green / 255.0f, blue / 255.0f, alpha / 255.0f};
}
void ofSetColor(int grey) { ofSetColor(grey, grey, grey, 255); }
void ofSetColor(const ofColor& c) { ofSetColor(c.r, c.g, c.b, c.a); }
// The given alpha replaces the colour's own.
void ofSetColor(const ofColor& c, int alpha) { ofSetColor(c.r, c.g, c.b, alpha); }
void ofFill() { state().fill = true; }
void ofNoFill() { state().fill = false; }
bool ofGetFill() { return state().fill; }
// Three segments is the smallest closed shape; the lower bound also keeps ofDrawCircle from
// dividing by zero.
void ofSetCircleResolution(int segments) { state().circleResolution = std::clamp(segments, 3, 1024); }
void ofEnableAlphaBlending() { state().blending = true; }
void ofDisableAlphaBlending() { state().blending = false; }

// ---- shapes ------------------------------------------------------------------------------------

void ofDrawLine(float x1, float y1, float x2, float y2) { ofDrawLine(x1, y1, 0.0f, x2, y2, 0.0f); }

void ofDrawLine(float x1, float y1, float z1, float x2, float y2, float z2) {
    const float positions[8] = {x1, y1, z1, 1, x2, y2, z2, 1};
    drawVertices(GL_LINES, positions, nullptr, 2);
}

void ofDrawCircle(float x, float y, float radius) { ofDrawCircle(x, y, 0.0f, radius); }

void ofDrawCircle(float x, float y, float z, float radius) {
    // Kept between calls to reuse its memory, so two threads must not draw circles at once.
    static std::vector<float> positions;
    int n = state().circleResolution;
    // Room for the larger, filled case: the centre and n + 1 rim points, 22 vertices at the
    // default resolution of 20.
    positions.resize(size_t(n + 2) * 4);
    int v = 0;
    auto put = [&](float px, float py) {
        positions[v * 4 + 0] = px;
        positions[v * 4 + 1] = py;
        positions[v * 4 + 2] = z;
        positions[v * 4 + 3] = 1.0f;
        ++v;
    };
    if (state().fill) put(x, y);
    for (int i = 0; i <= n; ++i) {
        // A fan must repeat the first rim point to close, while a line loop closes itself, so the
        // outline stops at n points.
        if (!state().fill && i == n) break;
        float a = 2.0f * 3.14159265358979f * float(i) / float(n);
        put(x + radius * std::cos(a), y + radius * std::sin(a));
    }
    drawVertices(state().fill ? GL_TRIANGLE_FAN : GL_LINE_LOOP, positions.data(), nullptr, v);
}

void ofDrawRectangle(float x, float y, float w, float h) {
    if (state().fill) {
        const float positions[16] = {x, y, 0, 1, x + w, y, 0, 1, x, y + h, 0, 1, x + w, y + h, 0, 1};
        drawVertices(GL_TRIANGLE_STRIP, positions, nullptr, 4);
    } else {
        // The outline goes round the perimeter; in the strip order used above, the loop would
        // cross the rectangle diagonally.
        const float positions[16] = {x, y, 0, 1, x + w, y, 0, 1, x + w, y + h, 0, 1, x, y + h, 0, 1};
        drawVertices(GL_LINE_LOOP, positions, nullptr, 4);
    }
}

// ---- render target -----------------------------------------------------------------------------

void ofClear(int red, int green, int blue, int alpha) {
    glClearColor(red / 255.0f, green / 255.0f, blue / 255.0f, alpha / 255.0f);
    // Clears the whole bound framebuffer: GL's clear ignores the viewport, blending and the
    // drawing colour.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}
void ofClear(int grey, int alpha) { ofClear(grey, grey, grey, alpha); }

// GL measures x and y from the lower left corner of the window, unlike the drawing coordinates.
void ofViewport(int x, int y, int width, int height) { glViewport(x, y, width, height); }

int ofGetViewWidth() {
    int w = 0, h = 0;
    currentViewSize(w, h);
    return w;
}

int ofGetViewHeight() {
    int w = 0, h = 0;
    currentViewSize(w, h);
    return h;
}

int ofGetMaxFramebufferSize() {
    // The limits can only be queried with a context current; 0 tells the caller there is none.
    if (!glfwGetCurrentContext()) return 0;
    GLint texture = 0, rectangle = 0, renderbuffer = 0, viewport[2] = {0, 0};
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &texture);
    glGetIntegerv(GL_MAX_RECTANGLE_TEXTURE_SIZE, &rectangle);
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    // The largest side that every one of these limits allows, for width and height alike.
    return std::min({texture, rectangle, renderbuffer, viewport[0], viewport[1]});
}

// ---- read-back ---------------------------------------------------------------------------------

void ofReadScreenPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    // Cleared first, so that without a current context the caller gets an empty picture of size 0.
    width = height = 0;
    rgba.clear();
    GLFWwindow* window = glfwGetCurrentContext();
    if (!window) return;
    glfwGetFramebufferSize(window, &width, &height);
    if (width <= 0 || height <= 0) return;

    // Saved separately because the two bindings may differ, and the blit below needs different
    // ones.
    GLint previousRead = 0, previousDraw = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previousRead);
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previousDraw);
    // A multisampled back buffer cannot be read directly: resolve it into a plain one first.
    GLuint fbo = 0, rb = 0;
    glGenFramebuffers(1, &fbo);
    glGenRenderbuffers(1, &rb);
    glBindRenderbuffer(GL_RENDERBUFFER, rb);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rb);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // Reads the back buffer, whose contents are undefined after a swap, so call this between
    // drawing and swapping.
    glReadBuffer(GL_BACK);
    // Source and destination have the same size because a multisampled resolve can't scale.
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    std::vector<uint8_t> bottomUp(size_t(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    rgba.resize(bottomUp.size());
    // GL returns the bottom row first, so the copy below reverses the rows: at height 3, output
    // row 0 comes from row 2.
    size_t row = size_t(width) * 4;
    for (int y = 0; y < height; ++y)
        std::copy_n(bottomUp.data() + size_t(height - 1 - y) * row, row, rgba.data() + size_t(y) * row);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(previousRead));
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(previousDraw));
    glDeleteRenderbuffers(1, &rb);
    glDeleteFramebuffers(1, &fbo);
}

unsigned int ofGetTextureBoundToUnit(int unit) {
    GLint previous = 0, bound = 0;
    // The binding query answers for the active unit, so that is switched for the query and then
    // put back. The result is 0 when the unit has no rectangle texture.
    glGetIntegerv(GL_ACTIVE_TEXTURE, &previous);
    glActiveTexture(GLenum(GL_TEXTURE0 + unit));
    glGetIntegerv(GL_TEXTURE_BINDING_RECTANGLE, &bound);
    glActiveTexture(GLenum(previous));
    return unsigned(bound);
}
