// The output window's 'f' key through a real window: a visible GLFW window running the output
// application, a real key press sent to it by xdotool, and the window's size read back: the press
// makes it the size of the screen, a second press gives it back its own size and place.
#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <ostream>
#include <string>

#include "GlContextFixture.h"
#include "ProgramRunner.h"
#include "TempDataFolder.h"
#include "output/ofApp.h"

namespace {

struct Size {
    int width = 0, height = 0;
    bool operator==(const Size& o) const { return width == o.width && height == o.height; }
    bool operator!=(const Size& o) const { return !(*this == o); }
};
std::ostream& operator<<(std::ostream& out, const Size& s) { return out << s.width << " x " << s.height; }

// GlContextFixture for the shared window's context: the output application's own window shares
// nothing with it, and the next test gets the shared window back.
class OutputWindowKeys : public GlContextFixture {};

TEST_F(OutputWindowKeys, TheKeyFTogglesFullScreenAndBack) {
    TempDataFolder data;
    for (int n = 1; n <= 3; ++n) {
        const std::string base = "shadersGL3/shader" + std::to_string(n);
        data.write(base + ".vert", kPassThroughVertexShader);
        data.write(base + ".frag",
                   "#version 150\nout vec4 outputColor;\nvoid main() { outputColor = vec4(0.0, 0.0, 0.0, 1.0); }\n");
    }
    ofGLFWWindowSettings settings;
    settings.setGLVersion(3, 2);
    settings.title = "output window key test";
    settings.setSize(640, 360);
    settings.setPosition(100, 80);
    ofWindowPtr window = ofCreateWindow(settings);
    ASSERT_TRUE(window) << "no display: run under Xvfb";
    GLFWwindow* handle = ofGetGLFWWindow(window.get());

    auto gui = std::make_shared<GuiApp>();
    gui->changeInput1 = gui->changeInput2 = 0;
    gui->changeAppWindow = false;
    gui->changeProcessingResolution = false;
    auto app = std::make_shared<ofApp>();
    app->gui = gui;
    app->processingDim = {320.0f, 180.0f};
    {
        StdoutCapture quiet;
        ofRunApp(window, app);
    }

    // One pass of the main loop for this window: its events, then update, draw and swap.
    auto pass = [&] {
        glfwPollEvents();
        app->update();
        int w = 0, h = 0;
        glfwGetFramebufferSize(handle, &w, &h);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, w, h);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        app->draw();
        glfwSwapBuffers(handle);
    };
    auto size = [&] {
        Size s;
        glfwGetWindowSize(handle, &s.width, &s.height);
        return s;
    };
    // Passes until the window has the size, at most a minute; whether it got it.
    auto passUntilSize = [&](const Size& wanted) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (size() != wanted) {
            if (std::chrono::steady_clock::now() >= deadline) return false;
            pass();
        }
        return true;
    };
    const GLFWvidmode* mode = glfwGetVideoMode(glfwGetPrimaryMonitor());
    ASSERT_NE(mode, nullptr);
    const Size screen{mode->width, mode->height}, own{640, 360};
    ASSERT_NE(screen, own);
    pass();
    ASSERT_EQ(size(), own);
    std::string id;
    const auto shown = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (id.empty() && std::chrono::steady_clock::now() < shown) {
        id = runCommand("xdotool search --onlyvisible --name '^output window key test$' 2>/dev/null");
        id = id.substr(0, id.find('\n'));
        if (id.empty()) pass();
    }
    ASSERT_NE(id, "") << "xdotool did not find the visible window within a minute";
    const std::string key = "xdotool key --window " + id + " f 2>&1";

    EXPECT_EQ(runCommand(key), "");
    ASSERT_TRUE(passUntilSize(screen)) << "still " << size() << " a minute after the key f; the screen is " << screen;
    EXPECT_FALSE(fullscreenToggleRequested) << "the update that acted on the key lowered it";
    pass();
    EXPECT_EQ(size(), screen) << "one press, one toggle";

    EXPECT_EQ(runCommand(key), "");
    ASSERT_TRUE(passUntilSize(own)) << "still " << size() << " a minute after the second key f";
    int x = 0, y = 0;
    glfwGetWindowPos(handle, &x, &y);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 80);

    // The application goes with its own context current; the window is closed for any later loop.
    glfwSetWindowShouldClose(handle, GLFW_TRUE);
    glfwHideWindow(handle);
    app.reset();
    ofRunApp(window, std::make_shared<ofBaseApp>());
}

}  // namespace
