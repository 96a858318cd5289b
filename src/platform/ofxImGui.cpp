// The Dear ImGui context of one window, on the GLFW and OpenGL 3 back ends of the system's ImGui.
#include "platform/ofxImGui.h"

#include <GLFW/glfw3.h>
#include <backends/imgui_impl_glfw.h>
#include <backends/imgui_impl_opengl3.h>

#include <algorithm>
#include <bitset>
#include <vector>

#include "platform/ofAppRunner.h"
#include "platform/ofLog.h"

namespace ofxImGui {
namespace {

// The Guis whose window feeds them, for the window callbacks to find theirs.
std::vector<Gui*>& fedGuis() {
    static std::vector<Gui*> guis;
    return guis;
}

}  // namespace

Gui::~Gui() {
    if (!context_) return;
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(context_);
    if (inFrame_) ImGui::EndFrame();
    if (window_) {
        fedGuis().erase(std::remove(fedGuis().begin(), fedGuis().end(), this), fedGuis().end());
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
    // The window layer's key and character callbacks, read by setting them again.
    windowKeyHook_ = glfwSetKeyCallback(window_, nullptr);
    glfwSetKeyCallback(window_, windowKeyHook_);
    windowCharHook_ = glfwSetCharCallback(window_, nullptr);
    glfwSetCharCallback(window_, windowCharHook_);
    // true: the back end installs its callbacks and calls the window layer's ones from them (and
    // puts the window layer's back at shutdown). Its key and character callbacks, which hand each
    // event to ImGui at once, then give way to the queue's.
    ImGui_ImplGlfw_InitForOpenGL(window_, true);
    glfwSetKeyCallback(window_, onKey);
    glfwSetCharCallback(window_, onChar);
    fedGuis().push_back(this);
    ImGui_ImplOpenGL3_Init("#version 150");
}

void Gui::onKey(GLFWwindow* window, int key, int scancode, int action, int mods) {
    for (Gui* gui : fedGuis()) {
        if (gui->window_ != window) continue;
        if (gui->windowKeyHook_) gui->windowKeyHook_(window, key, scancode, action, mods);
        gui->lastPressed_ = action == GLFW_PRESS ? key : -1;
        // A repeat changes no key state; ImGui repeats held keys itself.
        if (action != GLFW_PRESS && action != GLFW_RELEASE) return;
        bool typing = false;
        if (action == GLFW_RELEASE && key >= 0 && key < kKeyCount) {
            typing = gui->typingKeys_[key];
            gui->typingKeys_[key] = false;
        }
        const bool shift = key == GLFW_KEY_LEFT_SHIFT || key == GLFW_KEY_RIGHT_SHIFT;
        gui->queuedInput_.push_back({key, action == GLFW_PRESS, 0, typing || shift});
        return;
    }
}

void Gui::onChar(GLFWwindow* window, unsigned int character) {
    for (Gui* gui : fedGuis()) {
        if (gui->window_ != window) continue;
        if (gui->windowCharHook_) gui->windowCharHook_(window, character);
        // GLFW reports a character right after the press that typed it.
        std::deque<InputEvent>& queue = gui->queuedInput_;
        if (gui->lastPressed_ >= 0 && !queue.empty() && queue.back().key == gui->lastPressed_ && queue.back().down) {
            queue.back().free = true;
            if (gui->lastPressed_ < kKeyCount) gui->typingKeys_[gui->lastPressed_] = true;
        }
        gui->lastPressed_ = -1;
        queue.push_back({-1, false, character, false});
        return;
    }
}

// ImGui reads a key's state once per frame, so a press and its release in one frame would be
// lost. A frame takes events in order until one would change a key a second time, a character
// comes after a key change, or a key change after a character; that event and all after it wait.
// Typing keys and Shift are exempt (see InputEvent::free), so typing keeps pace at any frame rate.
void Gui::applyQueuedInput() {
    ImGuiIO& io = ImGui::GetIO();
    std::bitset<kKeyCount> changed;
    bool typed = false;
    while (!queuedInput_.empty()) {
        const InputEvent& event = queuedInput_.front();
        if (event.key < 0) {
            if (changed.any()) break;
            io.AddInputCharacter(event.character);
            typed = true;
        } else if (event.key < kKeyCount && io.KeysDown[event.key] != event.down) {
            if (!event.free && (changed[event.key] || typed)) break;
            io.KeysDown[event.key] = event.down;
            if (!event.free) changed[event.key] = true;
        }
        queuedInput_.pop_front();
    }
    // The modifiers follow the keys, both sides alike, as the GLFW back end sets them.
    const auto either = [&io](int left, int right) { return io.KeysDown[left] || io.KeysDown[right]; };
    io.KeyCtrl = either(GLFW_KEY_LEFT_CONTROL, GLFW_KEY_RIGHT_CONTROL);
    io.KeyShift = either(GLFW_KEY_LEFT_SHIFT, GLFW_KEY_RIGHT_SHIFT);
    io.KeyAlt = either(GLFW_KEY_LEFT_ALT, GLFW_KEY_RIGHT_ALT);
    io.KeySuper = either(GLFW_KEY_LEFT_SUPER, GLFW_KEY_RIGHT_SUPER);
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
        applyQueuedInput();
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
