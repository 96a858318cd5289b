// The shared hidden GL window of the GL tests.
#include "GlContextFixture.h"

#include <GLFW/glfw3.h>

#include <ostream>

#include "platform/ofMain.h"

const char* const kPassThroughVertexShader = R"(#version 150
uniform mat4 modelViewProjectionMatrix;
in vec4 position;
in vec2 texcoord;
out vec2 texCoordVarying;
void main() { texCoordVarying = texcoord; gl_Position = modelViewProjectionMatrix * position; }
)";

namespace {
ofWindowPtr& sharedWindow() {
    static ofWindowPtr window;
    return window;
}
}  // namespace

void GlContextFixture::SetUp() {
    ofWindowPtr& window = sharedWindow();
    if (!window) {
        ofGLFWWindowSettings settings;
        settings.setGLVersion(3, 2);
        settings.numSamples = 4;
        settings.depthBits = 24;
        settings.visible = false;
        settings.title = "gl test";
        settings.setSize(kWindowWidth, kWindowHeight);
        window = ofCreateWindow(settings);
        ASSERT_TRUE(window) << "no GL window: run the GL tests under xvfb-run";
    }
    GLFWwindow* handle = ofGetGLFWWindow(window.get());
    if (glfwGetCurrentContext() != handle) glfwMakeContextCurrent(handle);
    beginWindowFrame();
}

void GlContextFixture::beginWindowFrame() {
    ofViewport(0, 0, kWindowWidth, kWindowHeight);
    ofSetColor(255);
    ofClear(0, 0, 0, 255);
}

void GlContextFixture::runFrame(ofBaseApp& app) {
    app.update();
    beginWindowFrame();
    app.draw();
}

std::vector<uint8_t> GlContextFixture::readWindow(int& width, int& height) {
    std::vector<uint8_t> rgba;
    ofReadScreenPixels(rgba, width, height);
    return rgba;
}

Rgba pixelAt(const std::vector<uint8_t>& rgba, int width, int x, int y) {
    size_t i = (size_t(y) * size_t(width) + size_t(x)) * 4;
    return Rgba{rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

std::ostream& operator<<(std::ostream& out, const Rgba& p) {
    return out << "(" << int(p.r) << ", " << int(p.g) << ", " << int(p.b) << ", " << int(p.a) << ")";
}
