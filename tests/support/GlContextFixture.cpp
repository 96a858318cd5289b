// The shared hidden GL window of the GL tests.
#include "GlContextFixture.h"

#include <GLFW/glfw3.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <ostream>
#include <thread>

#include "platform/ofMain.h"

// Each test's SetUp makes one lazily created window current again and clears it; a test then draws
// directly or through runFrame, reads the picture back with readWindow and picks pixels out with
// pixelAt. The window outlives the fixture objects, so GL state carries over between tests except
// for what beginWindowFrame resets. waitForBuilds stands apart and bounds a wait that has no
// timeout of its own.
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
        // A failure returns from SetUp here, before the null window is used, and the next test
        // tries again.
        ASSERT_TRUE(window)
            << "no GL window: the GL tests need a display (ctest runs them through tests/support/own-display.sh)";
    }
    // A test that opened a window of its own left that one current for the window functions: the
    // shared window takes over again (with an application that does nothing).
    if (ofGetCurrentWindow() != window.get()) ofRunApp(window, std::make_shared<ofBaseApp>());
    GLFWwindow* handle = ofGetGLFWWindow(window.get());
    if (glfwGetCurrentContext() != handle) glfwMakeContextCurrent(handle);
    beginWindowFrame();
}

void GlContextFixture::beginWindowFrame() {
    ofViewport(0, 0, kWindowWidth, kWindowHeight);
    ofSetColor(255);
    ofClear(0, 0, 0, 255);
}

// The window is prepared after update, so a viewport or colour that update changes does not reach
// draw.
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

void waitForBuilds(ofShaderBuilder& builder, const std::string& what) {
    constexpr auto kBound = std::chrono::minutes(2);
    struct Done {
        std::mutex mutex;
        std::condition_variable changed;
        bool done = false;
    };
    // Shared ownership keeps the state alive for the waiter even once it is detached.
    auto state = std::make_shared<Done>();
    std::thread waiter([&builder, state] {
        builder.waitForBuilds();
        std::lock_guard<std::mutex> lock(state->mutex);
        state->done = true;
        state->changed.notify_all();
    });
    std::unique_lock<std::mutex> lock(state->mutex);
    if (state->changed.wait_for(lock, kBound, [&] { return state->done; })) {
        lock.unlock();
        waiter.join();
        return;
    }
    lock.unlock();
    // Destroying a thread that is still joinable would call std::terminate.
    waiter.detach();
    ADD_FAILURE() << what << ": the shader variant builds did not finish within 2 minutes";
    // _Exit runs no destructors and need not flush stdio, so the failure line is flushed first.
    std::fflush(stdout);
    std::_Exit(1);
}

Rgba pixelAt(const std::vector<uint8_t>& rgba, int width, int x, int y) {
    // Four bytes per pixel, row by row: at width 640, pixel (2, 1) starts at (640 + 2) * 4 = 2568.
    // The coordinates must lie inside the picture.
    size_t i = (size_t(y) * size_t(width) + size_t(x)) * 4;
    return Rgba{rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

std::ostream& operator<<(std::ostream& out, const Rgba& p) {
    // Without the casts, uint8_t would print as characters.
    return out << "(" << int(p.r) << ", " << int(p.g) << ", " << int(p.b) << ", " << int(p.a) << ")";
}
