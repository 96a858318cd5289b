// The X server's times of mouse button presses, noted as Xlib converts the events that carry them.
#include "platform/ofButtonTimes.h"

#include <deque>
#include <mutex>

// Xlib's interface for hooks into the library (XESetWireToEvent); it defines min and max as macros.
#include <X11/Xlibint.h>
#undef min
#undef max

// GLFW's X display and a window's X id (from glfw3native.h, whose X11 part also needs the XRandR
// headers).
extern "C" Display* glfwGetX11Display(void);
extern "C" Window glfwGetX11Window(GLFWwindow* window);

namespace {

struct NotedPress {
    Window window;
    unsigned int button;  // X's button number
    unsigned long time;
};

// Presses converted but not yet taken, in the order they came. Xlib converts events on whichever
// thread reads the connection (a GL context made current on another thread can read it too).
std::mutex notedMutex;
std::deque<NotedPress> noted;
// Presses on windows whose callback takes none (the output window) are not kept past this many.
constexpr std::size_t kMaxNoted = 64;

Display* watchedDisplay = nullptr;
Bool (*convertBefore)(Display*, XEvent*, xEvent*) = nullptr;

// Xlib's conversion of a press from the wire, with its time noted (called with the display locked).
Bool convertPress(Display* display, XEvent* event, xEvent* wire) {
    const Bool keep = convertBefore(display, event, wire);
    if (keep && event->type == ButtonPress) {
        const std::lock_guard<std::mutex> lock(notedMutex);
        noted.push_back({event->xbutton.window, event->xbutton.button, event->xbutton.time});
        if (noted.size() > kMaxNoted) noted.pop_front();
    }
    return keep;
}

// X's number of a GLFW mouse button: GLFW numbers X's buttons 1, 3 and 2 as 0, 1 and 2, and those
// from 8 on (4 to 7 are the wheel) from 3 on.
unsigned int xButtonOf(int glfwButton) {
    switch (glfwButton) {
        case 0:
            return Button1;
        case 1:
            return Button3;
        case 2:
            return Button2;
        default:
            return static_cast<unsigned int>(glfwButton) + 5;
    }
}

}  // namespace

void ofWatchButtonPressTimes() {
    Display* display = glfwGetX11Display();
    if (!display || display == watchedDisplay) return;
    watchedDisplay = display;
    XLockDisplay(display);
    convertBefore = XESetWireToEvent(display, ButtonPress, convertPress);
    XUnlockDisplay(display);
}

bool ofTakeButtonPressTime(GLFWwindow* window, int glfwButton, unsigned long& milliseconds) {
    if (!watchedDisplay || !window) return false;
    const Window id = glfwGetX11Window(window);
    const unsigned int button = xButtonOf(glfwButton);
    const std::lock_guard<std::mutex> lock(notedMutex);
    // GLFW reports presses in the order they were converted; presses before this one that no
    // callback took are dropped.
    for (auto it = noted.begin(); it != noted.end(); ++it) {
        if (it->window != id || it->button != button) continue;
        milliseconds = it->time;
        noted.erase(noted.begin(), it + 1);
        return true;
    }
    return false;
}
