// The Dear ImGui context of one window, on the GLFW and OpenGL 3 back ends of the system's ImGui.
#include "platform/ofxImGui.h"

#include <GLFW/glfw3.h>
#include <backends/imgui_impl_glfw.h>
#include <backends/imgui_impl_opengl3.h>

#include <algorithm>
#include <bitset>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/ofAppRunner.h"
#include "platform/ofButtonTimes.h"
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
        // The back end puts back the callbacks it replaced (the cursor's entry too); the pointer's
        // is the queue's own.
        glfwSetCursorPosCallback(window_, windowCursorHook_);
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
    // The window layer's input callbacks, read by setting them again.
    windowKeyHook_ = glfwSetKeyCallback(window_, nullptr);
    glfwSetKeyCallback(window_, windowKeyHook_);
    windowCharHook_ = glfwSetCharCallback(window_, nullptr);
    glfwSetCharCallback(window_, windowCharHook_);
    windowMouseButtonHook_ = glfwSetMouseButtonCallback(window_, nullptr);
    glfwSetMouseButtonCallback(window_, windowMouseButtonHook_);
    windowCursorHook_ = glfwSetCursorPosCallback(window_, nullptr);
    glfwSetCursorPosCallback(window_, windowCursorHook_);
    // true: the back end installs its callbacks and calls the window layer's ones from them (and
    // puts the window layer's back at shutdown). Its key, character and mouse button callbacks,
    // which hand each event to ImGui at once, then give way to the queue's; its cursor entry
    // callback is called from the queue's.
    ImGui_ImplGlfw_InitForOpenGL(window_, true);
    glfwSetKeyCallback(window_, onKey);
    glfwSetCharCallback(window_, onChar);
    glfwSetMouseButtonCallback(window_, onMouseButton);
    glfwSetCursorPosCallback(window_, onCursor);
    backendEnterHook_ = glfwSetCursorEnterCallback(window_, onCursorEnter);
    fedGuis().push_back(this);
    ofWatchButtonPressTimes();
    ImGui_ImplOpenGL3_Init("#version 150");
}

void Gui::onKey(GLFWwindow* window, int key, int scancode, int action, int mods) {
    for (Gui* gui : fedGuis()) {
        if (gui->window_ != window) continue;
        if (gui->windowKeyHook_) gui->windowKeyHook_(window, key, scancode, action, mods);
        gui->lastPressed_ = action == GLFW_PRESS ? key : -1;
        // A repeat changes no key state; ImGui repeats held keys itself. A key GLFW does not know
        // has no state in ImGui.
        if ((action != GLFW_PRESS && action != GLFW_RELEASE) || key == GLFW_KEY_UNKNOWN) return;
        bool typing = false;
        if (action == GLFW_RELEASE && key >= 0 && key < kKeyCount) {
            typing = gui->typingKeys_[key];
            gui->typingKeys_[key] = false;
        }
        const bool shift = key == GLFW_KEY_LEFT_SHIFT || key == GLFW_KEY_RIGHT_SHIFT;
        gui->queuedInput_.push_back({InputEvent::Kind::Key, key, action == GLFW_PRESS, 0, typing || shift, {}});
        return;
    }
}

void Gui::onChar(GLFWwindow* window, unsigned int character) {
    for (Gui* gui : fedGuis()) {
        if (gui->window_ != window) continue;
        if (gui->windowCharHook_) gui->windowCharHook_(window, character);
        // GLFW reports a character right after the press that typed it.
        std::deque<InputEvent>& queue = gui->queuedInput_;
        if (gui->lastPressed_ >= 0 && !queue.empty() && queue.back().kind == InputEvent::Kind::Key &&
            queue.back().code == gui->lastPressed_ && queue.back().down) {
            queue.back().free = true;
            if (gui->lastPressed_ < kKeyCount) gui->typingKeys_[gui->lastPressed_] = true;
        }
        gui->lastPressed_ = -1;
        queue.push_back({InputEvent::Kind::Character, -1, false, character, false, {}});
        return;
    }
}

void Gui::onMouseButton(GLFWwindow* window, int button, int action, int mods) {
    for (Gui* gui : fedGuis()) {
        if (gui->window_ != window) continue;
        if (gui->windowMouseButtonHook_) gui->windowMouseButtonHook_(window, button, action, mods);
        gui->lastPressed_ = -1;
        // The click acts where it was made, even when it waits behind keys while the pointer moves
        // on. Before the window has reported any place, the pointer's place now stands for it.
        if (gui->pointer_.x == -FLT_MAX) {
            double x = 0, y = 0;
            glfwGetCursorPos(window, &x, &y);
            gui->pointer_ = ImVec2(static_cast<float>(x), static_cast<float>(y));
        }
        const bool down = action == GLFW_PRESS;
        const bool known = button >= 0 && button < kButtonCount;
        if (known) gui->heldButtons_[button] = down;
        const double sincePress = known && down ? gui->secondsSincePress(button) : 0.0;
        gui->queuedInput_.push_back({InputEvent::Kind::MouseButton, button, down, 0, false, gui->pointer_, sincePress});
        return;
    }
}

double Gui::secondsSincePress(int button) {
    PressStamp now;
    now.known = true;
    now.fromServer = ofTakeButtonPressTime(window_, button, now.serverMilliseconds);
    now.seconds = glfwGetTime();
    const PressStamp before = lastPress_[button];
    lastPress_[button] = now;
    if (!before.known || before.fromServer != now.fromServer) return std::numeric_limits<double>::infinity();
    // The server's times are 32-bit milliseconds that wrap around.
    if (now.fromServer) return ((now.serverMilliseconds - before.serverMilliseconds) & 0xffffffffUL) / 1000.0;
    return now.seconds - before.seconds;
}

void Gui::onCursor(GLFWwindow* window, double x, double y) {
    for (Gui* gui : fedGuis()) {
        if (gui->window_ != window) continue;
        if (gui->windowCursorHook_) gui->windowCursorHook_(window, x, y);
        gui->pointer_ = ImVec2(static_cast<float>(x), static_cast<float>(y));
        gui->queuedInput_.push_back({InputEvent::Kind::Move, -1, false, 0, false, gui->pointer_});
        return;
    }
}

void Gui::onCursorEnter(GLFWwindow* window, int entered) {
    for (Gui* gui : fedGuis()) {
        if (gui->window_ != window) continue;
        if (gui->backendEnterHook_) gui->backendEnterHook_(window, entered);
        // A pointer that left the window is over none of its items. While a button is held the
        // window goes on reporting the pointer's moves outside it, which a drag follows.
        if (!entered && gui->heldButtons_.none())
            gui->queuedInput_.push_back({InputEvent::Kind::Move, -1, false, 0, false, ImVec2(-FLT_MAX, -FLT_MAX)});
        return;
    }
}

namespace {

bool isModifier(int key) {
    switch (key) {
        case GLFW_KEY_LEFT_SHIFT:
        case GLFW_KEY_RIGHT_SHIFT:
        case GLFW_KEY_LEFT_CONTROL:
        case GLFW_KEY_RIGHT_CONTROL:
        case GLFW_KEY_LEFT_ALT:
        case GLFW_KEY_RIGHT_ALT:
        case GLFW_KEY_LEFT_SUPER:
        case GLFW_KEY_RIGHT_SUPER:
            return true;
        default:
            return false;
    }
}

}  // namespace

// ImGui reads a key's and a button's state and the pointer's place once per frame, so a press and
// its release in one frame would be lost, and events of one frame have no order among themselves.
// A frame takes events in order until one must wait; it and all after it wait for the next frame:
// - a key or a button that would change a second time;
// - a character after a key change or a click, a key change after a character or a click, a
//   click after a key change or a character;
// - a modifier change after a key change or a click, so that the key or the click is seen with
//   the modifiers held when it happened (the modifiers ImGui sees are those of the frame's end);
// - a press or a release away from where the last frame saw the pointer: the frame sees the
//   pointer move there and the button change in the next, so that the item under a press is
//   hovered in the frame before it, as an item that allows overlap (a tab) needs to take it when
//   the pointer comes from another such item, and a drag sees its last step with the button held;
// - a move after a click, so that the click is seen where it was made.
// Typing keys and Shift are exempt from the first two (see InputEvent::free), so typing keeps
// pace at any frame rate. The back end sets the mouse buttons and the pointer's place from the
// window's live state; the queue's state replaces both.
//
// ImGui takes two presses for a double click when the frames that see them are less than its
// double-click time apart by its own clock. A frame that takes a press therefore sets the time of
// the button's previous click, as ImGui keeps it, to as long before this frame as the press was
// made after the previous one, so that ImGui judges the interval the person made.
void Gui::applyQueuedInput() {
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = givenPointer_;
    std::bitset<kKeyCount> changed;
    std::bitset<kButtonCount> clicked;
    bool keyChanged = false;  // a key other than a modifier, not typing
    bool typed = false;
    while (!queuedInput_.empty()) {
        const InputEvent& event = queuedInput_.front();
        if (event.kind == InputEvent::Kind::Character) {
            if (changed.any() || clicked.any()) break;
            io.AddInputCharacter(event.character);
            typed = true;
        } else if (event.kind == InputEvent::Kind::Move) {
            if (clicked.any()) break;
            io.MousePos = event.place;
        } else if (event.kind == InputEvent::Kind::MouseButton) {
            if (event.code >= 0 && event.code < kButtonCount && buttonsDown_[event.code] != event.down) {
                if (clicked[event.code] || keyChanged || typed) break;
                if (!shownAt(event.place)) {
                    // The pointer moves to the button's change in this frame, unless a click
                    // already placed it, and the change waits for the next.
                    if (clicked.none()) io.MousePos = event.place;
                    break;
                }
                buttonsDown_[event.code] = event.down;
                clicked[event.code] = true;
                io.MousePos = event.place;
                // ImGui's clock in the frame about to start is its time now and the frame's step.
                if (event.down) io.MouseClickedTime[event.code] = ImGui::GetTime() + io.DeltaTime - event.sincePress;
            }
        } else if (event.code < kKeyCount && io.KeysDown[event.code] != event.down) {
            const bool modifier = isModifier(event.code);
            if (!event.free && (changed[event.code] || typed || clicked.any())) break;
            if (modifier && (keyChanged || clicked.any())) break;
            io.KeysDown[event.code] = event.down;
            if (!event.free) {
                changed[event.code] = true;
                keyChanged = keyChanged || !modifier;
            }
        }
        queuedInput_.pop_front();
    }
    givenPointer_ = io.MousePos;
    for (int button = 0; button < kButtonCount; ++button) io.MouseDown[button] = buttonsDown_[button];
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
    shownPointer_ = ImGui::GetIO().MousePos;
    inFrame_ = true;
}

bool Gui::shownAt(ImVec2 place) const {
    // ImGui takes the pointer's place in whole pixels.
    return std::floor(place.x) == shownPointer_.x && std::floor(place.y) == shownPointer_.y;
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
