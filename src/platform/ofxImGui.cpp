// The Dear ImGui context of one window, on the GLFW and OpenGL 3 back ends of the system's ImGui.
#include "platform/ofxImGui.h"

#include <GLFW/glfw3.h>
#include <backends/imgui_impl_glfw.h>
#include <backends/imgui_impl_opengl3.h>

#include "platform/ofAppRunner.h"
#include "platform/ofLog.h"

namespace ofxImGui {

Gui::~Gui() {
    if (!context_) return;
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(context_);
    if (inFrame_) ImGui::EndFrame();
    if (window_) {
        // The renderer's GL objects belong to this window's context.
        GLFWwindow* previousGl = glfwGetCurrentContext();
        glfwMakeContextCurrent(window_);
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplGlfw_Shutdown();
        glfwMakeContextCurrent(previousGl);
    }
    ImGui::DestroyContext(context_);
    ImGui::SetCurrentContext(previous == context_ ? nullptr : previous);
    context_ = nullptr;
}

void Gui::createContext(bool restoreGuiState, ImGuiConfigFlags customFlags, bool showImGuiMouseCursor) {
    IMGUI_CHECKVERSION();
    context_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.ConfigFlags |= customFlags;
    if (!restoreGuiState) io.IniFilename = nullptr;
    io.MouseDrawCursor = showImGuiMouseCursor;
    ImGui::StyleColorsDark();
}

void Gui::setup(bool autoDraw, ImGuiConfigFlags customFlags, bool restoreGuiState, bool showImGuiMouseCursor) {
    if (context_) return;
    GLFWwindow* window = ofGetGLFWWindow(ofGetCurrentWindow());
    if (!window) {
        ofLogError("ofxImGui") << "no current window to set up the interface on";
        return;
    }
    createContext(restoreGuiState, customFlags, showImGuiMouseCursor);
    autoDraw_ = autoDraw;
    window_ = window;
    // true: the back end installs its callbacks and calls the window layer's ones from them.
    ImGui_ImplGlfw_InitForOpenGL(window_, true);
    ImGui_ImplOpenGL3_Init("#version 150");
}

void Gui::setupWithoutBackends() {
    if (context_) return;
    createContext(false, ImGuiConfigFlags_None, false);
    autoDraw_ = false;
    // Without a renderer the font atlas is built here, once.
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    ImGui::GetIO().Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
}

void Gui::begin() {
    if (!context_) return;
    ImGui::SetCurrentContext(context_);
    if (window_) {
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplGlfw_NewFrame();
    }
    ImGui::NewFrame();
    inFrame_ = true;
}

void Gui::end() {
    if (!context_ || !inFrame_) return;
    ImGui::SetCurrentContext(context_);
    ImGui::Render();
    inFrame_ = false;
    if (autoDraw_) draw();
}

void Gui::draw() {
    if (!context_ || !window_) return;
    ImGui::SetCurrentContext(context_);
    if (ImDrawData* data = ImGui::GetDrawData()) ImGui_ImplOpenGL3_RenderDrawData(data);
}

}  // namespace ofxImGui
