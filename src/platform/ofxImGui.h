// The Dear ImGui context of one window: the GLFW input back end and the OpenGL 3 renderer
// ("#version 150") on the window that is current when it is set up.
//
// One Gui owns one ImGui context. begin() starts a frame with that context current (the back ends
// read the window's size, mouse and keys); end() finishes the frame and, with automatic drawing,
// renders it into the window's framebuffer. The GLFW back end chains the callbacks the window
// layer installed, so the window's own key and mouse hooks keep working; other windows never see
// ImGui input.
//
// Keys, characters, mouse buttons and the pointer's moves reach ImGui through one queue of the
// Gui's own: the window layer's hooks see each event as it arrives, ImGui sees each press and each
// release of a key or a button in a frame of its own (a tap shorter than a frame still counts),
// characters and clicks in order with the keys that edit, each key with the modifiers held when it
// changed, and the pointer where the events it has taken left it (never where the pointer is now):
// a button pressed or released away from where the last frame saw the pointer changes one frame
// after the pointer's move there, however slow the frames, and a move after a button change only
// in the frame after it. Two presses of a button are a double click when they were made within
// ImGui's double-click time, as the window system stamped them, however many frames lie between
// the frames that take them. Keys GLFW does not know are dropped.
//
// setupWithoutBackends() makes a context that no window feeds and nothing renders: the caller
// fills ImGuiIO (display size, mouse, keys) before each begin(). The UI tests draw real frames
// that way.
#pragma once
#include <imgui.h>

#include <bitset>
#include <cfloat>
#include <deque>

struct GLFWwindow;

namespace ofxImGui {

class Gui {
public:
    Gui() = default;
    ~Gui();
    Gui(const Gui&) = delete;
    Gui& operator=(const Gui&) = delete;

    // Sets up the context for the current window with the dark theme. autoDraw: end() renders the
    // frame. customFlags are added to the IO config flags. restoreGuiState: keep ImGui's settings
    // file ("imgui.ini"); otherwise none is read or written. showImGuiMouseCursor: ImGui draws its
    // own cursor. A second call does nothing.
    void setup(bool autoDraw = true, ImGuiConfigFlags customFlags = ImGuiConfigFlags_None, bool restoreGuiState = false,
               bool showImGuiMouseCursor = false);
    // The same context without back ends (see above).
    void setupWithoutBackends();

    bool isSetUp() const { return context_ != nullptr; }
    ImGuiContext* context() const { return context_; }

    // Starts a frame (makes the context current first). Does nothing before setup.
    void begin();
    // Whether the queue holds input that no frame has taken yet.
    bool hasQueuedInput() const { return !queuedInput_.empty(); }
    // Ends the frame; renders it when set up with automatic drawing and back ends.
    void end();
    // Renders the last ended frame (for a Gui set up without automatic drawing).
    void draw();

private:
    static constexpr int kKeyCount = sizeof(ImGuiIO::KeysDown) / sizeof(ImGuiIO::KeysDown[0]);
    static constexpr int kButtonCount = sizeof(ImGuiIO::MouseDown) / sizeof(ImGuiIO::MouseDown[0]);
    // One key transition, one typed character, one mouse button transition or one move of the
    // pointer, as the window reported it.
    struct InputEvent {
        enum class Kind { Key, Character, MouseButton, Move };
        Kind kind;
        int code;  // the key or the mouse button
        bool down;
        unsigned int character;
        // A key whose press typed a character, or Shift: its transitions edit no text and need no
        // frame of their own, so they wait for nothing and hold nothing back.
        bool free;
        ImVec2 place;  // where the pointer was at a mouse button transition, or where it moved
        // For a press: the seconds since the button's previous press, as the window system stamped
        // them (infinity when unknown).
        double sincePress = 0.0;
    };
    // When a button was last pressed: the X server's time when the display stamped the press,
    // else the GLFW clock when the window reported it.
    struct PressStamp {
        bool known = false;
        bool fromServer = false;
        unsigned long serverMilliseconds = 0;
        double seconds = 0.0;
    };
    using KeyHook = void (*)(GLFWwindow*, int, int, int, int);
    using CharHook = void (*)(GLFWwindow*, unsigned int);
    using MouseButtonHook = void (*)(GLFWwindow*, int, int, int);
    using CursorHook = void (*)(GLFWwindow*, double, double);
    using EnterHook = void (*)(GLFWwindow*, int);

    void createContext(bool restoreGuiState, ImGuiConfigFlags customFlags, bool showImGuiMouseCursor);
    static void onKey(GLFWwindow* window, int key, int scancode, int action, int mods);
    static void onChar(GLFWwindow* window, unsigned int character);
    static void onMouseButton(GLFWwindow* window, int button, int action, int mods);
    static void onCursor(GLFWwindow* window, double x, double y);
    static void onCursorEnter(GLFWwindow* window, int entered);
    // The seconds since the button's previous press, for a press reported now.
    double secondsSincePress(int button);
    // Hands the queue's events to ImGui, up to the first one that must wait for the next frame.
    void applyQueuedInput();
    // Whether the last frame saw the pointer at this place.
    bool shownAt(ImVec2 place) const;

    std::deque<InputEvent> queuedInput_;
    std::bitset<kKeyCount> typingKeys_;  // keys held down whose press typed a character
    int lastPressed_ = -1;               // the key of the window's last key event if that was a press
    KeyHook windowKeyHook_ = nullptr;    // the window layer's own callbacks
    CharHook windowCharHook_ = nullptr;
    MouseButtonHook windowMouseButtonHook_ = nullptr;
    CursorHook windowCursorHook_ = nullptr;
    EnterHook backendEnterHook_ = nullptr;     // the back end's, which calls the window layer's
    ImVec2 pointer_{-FLT_MAX, -FLT_MAX};       // the pointer's place as the window last reported it
    std::bitset<kButtonCount> heldButtons_;    // the mouse buttons down as the window last reported them
    PressStamp lastPress_[kButtonCount];       // each button's last press as the window reported it
    ImVec2 givenPointer_{-FLT_MAX, -FLT_MAX};  // the pointer's place as the queue last gave it to ImGui
    std::bitset<kButtonCount> buttonsDown_;    // the mouse buttons down as ImGui has seen them
    ImVec2 shownPointer_{-FLT_MAX, -FLT_MAX};  // the pointer's place as the last frame saw it
    ImGuiContext* context_ = nullptr;
    GLFWwindow* window_ = nullptr;  // null without back ends
    bool autoDraw_ = true;
    bool inFrame_ = false;
};

}  // namespace ofxImGui
