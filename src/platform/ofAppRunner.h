// Windows and the main loop, on GLFW with one OpenGL 3.2 core context per window.
//
// ofCreateWindow opens a window; ofRunApp attaches an application and runs its setup at once with
// that window's context current; ofRunMainLoop then visits every window in creation order (make
// current, update, clear to the background, draw, swap, wait for the window's own frame pacer) and
// polls events once per pass. A window whose application says after its update that no draw is
// needed is neither cleared, drawn nor swapped in that pass: it keeps its last picture. Escape in any window ends the
// loop, and so does closing the last open window; a window closed through the window manager while another is open is
// hidden and no longer visited. SIGTERM, SIGINT and SIGHUP, once the first window is made, end the
// loop the same way once the frame in progress (and any save it makes) is done, with one line naming
// the signal; a second such signal ends the program at once. Every application's exit hook then runs once.
// Losing the X display (the server ended, the connection broke) ends the program at once with one
// error line naming the display and exit status 1.
//
// The window functions below (ofGetWindowWidth, ofSetWindowShape, ...) act on the current window:
// the one whose application hook is running.
#pragma once
#include <chrono>
#include <memory>
#include <string>

#include "platform/ofBaseApp.h"

struct GLFWwindow;

enum ofWindowMode { OF_WINDOW, OF_FULLSCREEN };

// One window's frame pacing in the main loop: a frame is due every 1 / fps seconds on a fixed
// schedule. A frame that ends less than one period behind it lets the next start at once and
// keeps the schedule, so that a slow frame now and then (the other window drawn in the same pass,
// say) costs no frames on average; further behind, the schedule starts again from now instead of
// rushing through the frames it missed.
class ofFramePacer {
public:
    using Clock = std::chrono::steady_clock;
    void restart(Clock::time_point now) { due_ = now; }
    // After a frame that ended at `now`: when the next one may start (now, or a later time to
    // sleep until). A rate of 0 or less does not pace.
    Clock::time_point next(Clock::time_point now, float fps);

private:
    Clock::time_point due_{};
};

// Key codes for keys that are not printable characters.
enum {
    OF_KEY_BACKSPACE = 8,
    OF_KEY_TAB = 9,
    OF_KEY_RETURN = 13,
    OF_KEY_ESC = 27,
    OF_KEY_DEL = 127,
    OF_KEY_LEFT = 0xe000 + 0x50,
    OF_KEY_UP,
    OF_KEY_RIGHT,
    OF_KEY_DOWN,
};

struct ofGLFWWindowSettings {
    int glVersionMajor = 3;
    int glVersionMinor = 2;
    void setGLVersion(int major, int minor) {
        glVersionMajor = major;
        glVersionMinor = minor;
    }
    int numSamples = 4;
    bool doubleBuffering = true;
    int redBits = 8, greenBits = 8, blueBits = 8, alphaBits = 8;
    int depthBits = 24;
    int stencilBits = 0;
    bool stereo = false;
    bool iconified = false;
    bool floating = false;
    bool transparent = false;
    bool mousePassThrough = false;
    bool maximized = false;
    bool visible = true;
    bool decorated = true;
    bool resizable = true;
    ofWindowMode windowMode = OF_WINDOW;
    int monitor = 0;
    std::string title;
    int width = 1024, height = 768;
    int x = 0, y = 0;
    void setSize(int w, int h) {
        width = w;
        height = h;
    }
    void setPosition(int px, int py) {
        x = px;
        y = py;
    }
};

class ofAppGLFWWindow;
using ofWindowPtr = std::shared_ptr<ofAppGLFWWindow>;

// Opens a window with its own GL context. The first call also starts GLFW. Returns an empty
// pointer, after one error line, when no window can be made.
ofWindowPtr ofCreateWindow(const ofGLFWWindowSettings& settings);
// Attaches the application to the window and runs its setup now, with the window's context current.
void ofRunApp(const ofWindowPtr& window, std::shared_ptr<ofBaseApp> app);
// Runs until Escape, an end signal or until every window is closed; returns 0.
int ofRunMainLoop();
// Ends the main loop after the current pass.
void ofExit();
// Called by the main loop right after each buffer swap, with the application of the window swapped;
// for measurements of frame times per window. nullptr, the default, calls nothing.
using ofFrameObserver = void (*)(const ofBaseApp& app);
void ofSetFrameObserver(ofFrameObserver observer);

// Frame rate of the current window; its draw waits for its own timer at this rate.
void ofSetFrameRate(int fps);
float ofGetTargetFrameRate();
// Background of the current window: cleared to it before every draw.
void ofBackground(int grey, int alpha = 255);
void ofBackground(int r, int g, int b, int alpha = 255);
int ofGetWindowWidth();
int ofGetWindowHeight();
int ofGetWindowPositionX();
int ofGetWindowPositionY();
// Resizing to below 1 pixel or above 32767 pixels is ignored.
void ofSetWindowShape(int width, int height);
// A position at which the window would show on no monitor is replaced by the first monitor's top
// left corner, with one warning line (once for the same position asked again).
void ofSetWindowPosition(int x, int y);
void ofToggleFullscreen();
void ofSetFullscreen(bool fullscreen);
bool ofIsFullscreen();
void ofHideCursor();
void ofShowCursor();
// Frames drawn (and swapped) by the current window so far.
uint64_t ofGetFrameNum();
// Seconds since the first window was made.
double ofGetElapsedTimef();
// The current window and its GLFW handle (for the control window's ImGui back end).
ofAppGLFWWindow* ofGetCurrentWindow();
GLFWwindow* ofGetGLFWWindow(ofAppGLFWWindow* window);

// A second GL context that shares the current context's GL objects (programs, textures, buffers),
// on a hidden window of its own, for work on another thread. Main thread only: make it (null,
// after one warning line, when no context is current or no such context can be made) and
// destroy it, once no thread has it current. Any one thread at a time may make it current with
// glfwMakeContextCurrent, and must release it (glfwMakeContextCurrent(nullptr)) before it is
// destroyed.
GLFWwindow* ofCreateSharedContext();
void ofDestroySharedContext(GLFWwindow* context);
