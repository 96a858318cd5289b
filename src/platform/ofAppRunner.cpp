// Windows and the main loop on GLFW + GLEW.
#include "platform/ofAppRunner.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <thread>
#include <vector>

#include "platform/ofGLRenderer.h"
#include "platform/ofLog.h"

using Clock = std::chrono::steady_clock;

// GLFW's X display (from glfw3native.h, whose X11 part also needs the XRandR headers).
extern "C" Display* glfwGetX11Display(void);

// One window: its GLFW handle, the attached application, its background and its frame timer.
class ofAppGLFWWindow {
public:
    GLFWwindow* handle = nullptr;
    std::shared_ptr<ofBaseApp> app;
    float background[4] = {0.78f, 0.78f, 0.78f, 1.0f};
    float targetFps = 30.0f;
    ofFramePacer pacer;
    uint64_t frameNum = 0;
    bool fullscreen = false;
    bool closed = false;  // closed by the window manager: hidden, no longer visited
    int windowedX = 0, windowedY = 0, windowedW = 0, windowedH = 0;
    // The last position refused for lying outside every monitor, so that a request applied in
    // several frames is reported once.
    bool placementRefused = false;
    int refusedX = 0, refusedY = 0;

    void waitForNextFrame() {
        const Clock::time_point now = Clock::now(), due = pacer.next(now, targetFps);
        if (due > now) std::this_thread::sleep_until(due);
    }
};

namespace {
std::vector<ofWindowPtr> windows;
ofAppGLFWWindow* currentWindow = nullptr;
bool exitRequested = false;
ofFrameObserver frameObserver = nullptr;
bool glfwStarted = false;
Clock::time_point startTime = Clock::now();

// The signals that ask the program to end (a terminal's Ctrl-C, a hang-up, a system shutdown or
// `kill`): they end it the way Escape does, once the frame and any save in progress are done.
struct EndSignal {
    int number;
    const char* name;
};
constexpr EndSignal kEndSignals[] = {{SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}, {SIGHUP, "SIGHUP"}};
// The signal received (0 for none). Set by the handler, on whichever thread the signal arrives;
// read by the main loop between frames.
std::atomic<int> endSignal{0};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler may only touch a lock-free flag");

void onEndSignal(int number) { endSignal.store(number, std::memory_order_relaxed); }

// The handler stays for one signal only (SA_RESETHAND): a second one while the first is still being
// acted on (a program held up for good) ends the program at once, as it did before. System calls it
// interrupts carry on (SA_RESTART), so no other thread sees a failure it would not otherwise.
void watchEndSignals() {
    struct sigaction action {};
    action.sa_handler = onEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (const EndSignal& signal : kEndSignals) sigaction(signal.number, &action, nullptr);
}

// Whether the loop is to end: Escape, ofExit, or an end signal, which is told in one line the first
// time it is seen.
bool exitDue() {
    if (exitRequested) return true;
    const int number = endSignal.load(std::memory_order_relaxed);
    if (number == 0) return false;
    const char* name = "a signal";
    for (const EndSignal& signal : kEndSignals)
        if (signal.number == number) name = signal.name;
    ofLogNotice("ofAppGLFWWindow") << "received " << name << "; the program ends";
    exitRequested = true;
    return true;
}

ofAppGLFWWindow* fromHandle(GLFWwindow* handle) {
    return static_cast<ofAppGLFWWindow*>(glfwGetWindowUserPointer(handle));
}

void makeCurrent(ofAppGLFWWindow* window) {
    currentWindow = window;
    glfwMakeContextCurrent(window->handle);
}

int keyCodeFor(int glfwKey) {
    // clang-format off
    switch (glfwKey) {
        case GLFW_KEY_ESCAPE:
            return OF_KEY_ESC;
        case GLFW_KEY_ENTER:
        case GLFW_KEY_KP_ENTER:
            return OF_KEY_RETURN;
        case GLFW_KEY_BACKSPACE:
            return OF_KEY_BACKSPACE;
        case GLFW_KEY_TAB:
            return OF_KEY_TAB;
        case GLFW_KEY_DELETE:
            return OF_KEY_DEL;
        case GLFW_KEY_LEFT:
            return OF_KEY_LEFT;
        case GLFW_KEY_RIGHT:
            return OF_KEY_RIGHT;
        case GLFW_KEY_UP:
            return OF_KEY_UP;
        case GLFW_KEY_DOWN:
            return OF_KEY_DOWN;
        default:
            return 0;  // printable keys arrive through the character callback
    }
    // clang-format on
}

// Runs an application hook with its window current, restoring the window that was current before.
template <typename Hook>
void withWindow(ofAppGLFWWindow* window, Hook hook) {
    ofAppGLFWWindow* previous = currentWindow;
    makeCurrent(window);
    if (window->app) hook(*window->app);
    if (previous && previous != window) makeCurrent(previous);
}

// Tells the window's application that an event arrived; returns the window (null for none).
ofAppGLFWWindow* eventOn(GLFWwindow* handle) {
    ofAppGLFWWindow* window = fromHandle(handle);
    if (window) withWindow(window, [](ofBaseApp& app) { app.windowEvent(); });
    return window;
}

void onKey(GLFWwindow* handle, int key, int /*scancode*/, int action, int /*mods*/) {
    ofAppGLFWWindow* window = eventOn(handle);
    int code = keyCodeFor(key);
    if (!window || code == 0) return;
    if (action == GLFW_PRESS || action == GLFW_REPEAT) {
        withWindow(window, [code](ofBaseApp& app) { app.keyPressed(code); });
        if (code == OF_KEY_ESC) exitRequested = true;
    } else if (action == GLFW_RELEASE) {
        withWindow(window, [code](ofBaseApp& app) { app.keyReleased(code); });
    }
}

void onChar(GLFWwindow* handle, unsigned int codepoint) {
    ofAppGLFWWindow* window = eventOn(handle);
    if (!window) return;
    int code = static_cast<int>(codepoint);
    withWindow(window, [code](ofBaseApp& app) { app.keyPressed(code); });
}

void onCursor(GLFWwindow* handle, double x, double y) {
    ofAppGLFWWindow* window = eventOn(handle);
    if (!window) return;
    bool dragging = false;
    for (int b = 0; b <= GLFW_MOUSE_BUTTON_LAST; ++b) dragging |= glfwGetMouseButton(handle, b) == GLFW_PRESS;
    withWindow(window, [&](ofBaseApp& app) {
        if (dragging)
            app.mouseDragged(int(x), int(y), 0);
        else
            app.mouseMoved(int(x), int(y));
    });
}

void onMouseButton(GLFWwindow* handle, int button, int action, int /*mods*/) {
    ofAppGLFWWindow* window = eventOn(handle);
    if (!window) return;
    double x = 0, y = 0;
    glfwGetCursorPos(handle, &x, &y);
    withWindow(window, [&](ofBaseApp& app) {
        if (action == GLFW_PRESS)
            app.mousePressed(int(x), int(y), button);
        else
            app.mouseReleased(int(x), int(y), button);
    });
}

void onScroll(GLFWwindow* handle, double sx, double sy) {
    ofAppGLFWWindow* window = eventOn(handle);
    if (!window) return;
    double x = 0, y = 0;
    glfwGetCursorPos(handle, &x, &y);
    withWindow(window, [&](ofBaseApp& app) { app.mouseScrolled(int(x), int(y), float(sx), float(sy)); });
}

void onResize(GLFWwindow* handle, int w, int h) {
    ofAppGLFWWindow* window = eventOn(handle);
    if (!window) return;
    withWindow(window, [&](ofBaseApp& app) { app.windowResized(w, h); });
}

// Focus, the cursor entering or leaving, and a repaint asked by the window system have no hooks of
// their own.
void onFocus(GLFWwindow* handle, int /*focused*/) { eventOn(handle); }
void onCursorEnter(GLFWwindow* handle, int /*entered*/) { eventOn(handle); }
void onRefresh(GLFWwindow* handle) { eventOn(handle); }

void onGlfwError(int code, const char* description) {
    ofLogError("ofAppGLFWWindow") << "GLFW error " << code << ": " << (description ? description : "");
}

// The X server went away (it ended, or the connection broke). Xlib's own handler would print its
// lines and call exit() while other threads (a shader build, the movie players) still run, and the
// exit hooks then tear down what those threads use: a crash at random. This one prints one line,
// after everything printed before it and as the last, and ends the process at once. Nothing is
// left half written by that: every file the program writes is written beside its place and renamed
// into it.
std::string lostLine(Display* display) {
    const char* name = display ? DisplayString(display) : nullptr;
    return "[ error ] ofAppGLFWWindow: lost the connection to the X display \"" + ofPrintable(name ? name : "") +
           "\"; the program ends\n";
}

// Xlib calls it on the thread that met the loss; the other threads run on, their X calls now
// returning at once, so their printing is stopped for good before the line goes out.
int onDisplayLost(Display* display) {
    ofLogLastLine(lostLine(display));
    _exit(1);
}

// The display's line, made while the display is there, for a signal handler to print without
// building a string.
std::string displayLostLine;

// While a window and its context are made, a crash once the X server has closed the connection is
// the display's loss: Mesa's software GLX asks the server for MIT-SHM when it sets up a context and
// reads the answer without checking that one came, so a server gone at that moment faults on a
// null reply before Xlib's error handler can run. That crash ends the program as the loss does, with
// the display's line and status 1; any other crash goes on to the handler that was there before.
struct sigaction crashActionBefore {};

void onCrashWhileCreating(int) {
    // The server has gone when its end of the connection has closed.
    Display* display = glfwGetX11Display();
    pollfd connection{display != nullptr ? ConnectionNumber(display) : -1, POLLIN | POLLRDHUP, 0};
    if (connection.fd >= 0 && poll(&connection, 1, 0) == 1 && (connection.revents & (POLLHUP | POLLRDHUP)) != 0 &&
        !displayLostLine.empty()) {
        ssize_t ignored = write(STDOUT_FILENO, displayLostLine.data(), displayLostLine.size());
        (void)ignored;
        _exit(1);
    }
    // The fault happens again at once, under the handler there was before.
    sigaction(SIGSEGV, &crashActionBefore, nullptr);
}

// Catches the crash above while it lives.
class DisplayLossCrashGuard {
public:
    DisplayLossCrashGuard() {
        struct sigaction action {};
        action.sa_handler = onCrashWhileCreating;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_NODEFER;
        sigaction(SIGSEGV, &action, &crashActionBefore);
    }
    ~DisplayLossCrashGuard() { sigaction(SIGSEGV, &crashActionBefore, nullptr); }
    DisplayLossCrashGuard(const DisplayLossCrashGuard&) = delete;
    DisplayLossCrashGuard& operator=(const DisplayLossCrashGuard&) = delete;
};

void shutDownWindows() {
    for (auto& window : windows) {
        if (window->handle) {
            glfwMakeContextCurrent(window->handle);
            ofGLRenderer::releaseContext(window->handle);
            glfwDestroyWindow(window->handle);
        }
        window->handle = nullptr;
    }
    windows.clear();
    if (glfwStarted) glfwTerminate();
    glfwStarted = false;
}

bool startGlfw() {
    if (glfwStarted) return true;
    glfwSetErrorCallback(onGlfwError);
    XSetIOErrorHandler(onDisplayLost);
    // A write on the X connection once the server has gone would raise SIGPIPE, which ends the
    // program without a word; ignored, the write fails and Xlib calls onDisplayLost, which says so.
    signal(SIGPIPE, SIG_IGN);
    watchEndSignals();
    if (!glfwInit()) return false;
    glfwStarted = true;
    displayLostLine = lostLine(glfwGetX11Display());
    startTime = Clock::now();
    // Windows and contexts end after main has released the applications, so GL objects owned by
    // them are deleted while a context still exists.
    std::atexit(shutDownWindows);
    return true;
}

ofAppGLFWWindow& current() {
    static ofAppGLFWWindow none;
    return currentWindow ? *currentWindow : none;
}
}  // namespace

ofWindowPtr ofCreateWindow(const ofGLFWWindowSettings& s) {
    DisplayLossCrashGuard guard;
    if (!startGlfw()) {
        ofLogError("ofAppGLFWWindow") << "couldn't start the window system (is there a display?)";
        return nullptr;
    }
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, s.glVersionMajor);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, s.glVersionMinor);
    if (s.glVersionMajor > 3 || (s.glVersionMajor == 3 && s.glVersionMinor >= 2)) {
        glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
        glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
    }
    glfwWindowHint(GLFW_SAMPLES, s.numSamples);
    glfwWindowHint(GLFW_DOUBLEBUFFER, s.doubleBuffering);
    glfwWindowHint(GLFW_RED_BITS, s.redBits);
    glfwWindowHint(GLFW_GREEN_BITS, s.greenBits);
    glfwWindowHint(GLFW_BLUE_BITS, s.blueBits);
    glfwWindowHint(GLFW_ALPHA_BITS, s.alphaBits);
    glfwWindowHint(GLFW_DEPTH_BITS, s.depthBits);
    glfwWindowHint(GLFW_STENCIL_BITS, s.stencilBits);
    glfwWindowHint(GLFW_STEREO, s.stereo);
    glfwWindowHint(GLFW_FLOATING, s.floating);
    glfwWindowHint(GLFW_TRANSPARENT_FRAMEBUFFER, s.transparent);
    glfwWindowHint(GLFW_MAXIMIZED, s.maximized);
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);  // shown once placed, so it never flashes at 0,0
    glfwWindowHint(GLFW_DECORATED, s.decorated);
    glfwWindowHint(GLFW_RESIZABLE, s.resizable);

    auto window = std::make_shared<ofAppGLFWWindow>();
    window->handle = glfwCreateWindow(s.width, s.height, s.title.c_str(), nullptr, nullptr);
    if (!window->handle) {
        ofLogError("ofAppGLFWWindow") << "couldn't create a window with an OpenGL " << s.glVersionMajor << "."
                                      << s.glVersionMinor << " context";
        return nullptr;
    }
    glfwSetWindowUserPointer(window->handle, window.get());
    glfwSetWindowPos(window->handle, s.x, s.y);
    if (s.visible) glfwShowWindow(window->handle);
    if (s.iconified) glfwIconifyWindow(window->handle);

    glfwSetKeyCallback(window->handle, onKey);
    glfwSetCharCallback(window->handle, onChar);
    glfwSetCursorPosCallback(window->handle, onCursor);
    glfwSetMouseButtonCallback(window->handle, onMouseButton);
    glfwSetScrollCallback(window->handle, onScroll);
    glfwSetWindowSizeCallback(window->handle, onResize);
    glfwSetWindowFocusCallback(window->handle, onFocus);
    glfwSetCursorEnterCallback(window->handle, onCursorEnter);
    glfwSetWindowRefreshCallback(window->handle, onRefresh);

    makeCurrent(window.get());
    glewExperimental = GL_TRUE;
    GLenum glewStatus = glewInit();
    // GLEW may report an error on core contexts while having loaded every entry point; only a
    // missing core function is fatal for the renderer.
    if (glewStatus != GLEW_OK && !glGenFramebuffers) {
        ofLogError("ofAppGLFWWindow") << "couldn't load OpenGL entry points: " << glewGetErrorString(glewStatus);
    }
    glGetError();  // glewInit on a core context leaves GL_INVALID_ENUM behind
    glfwSwapInterval(1);
    if (s.windowMode == OF_FULLSCREEN) ofSetFullscreen(true);
    windows.push_back(window);
    return window;
}

void ofRunApp(const ofWindowPtr& window, std::shared_ptr<ofBaseApp> app) {
    if (!window) return;
    window->app = std::move(app);
    makeCurrent(window.get());
    window->pacer.restart(Clock::now());
    window->app->setup();
}

ofFramePacer::Clock::time_point ofFramePacer::next(Clock::time_point now, float fps) {
    if (fps <= 0.0f) return now;
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
    due_ += period;
    if (due_ > now) return due_;
    if (now - due_ >= period) due_ = now;
    return now;
}

void ofExit() { exitRequested = true; }

void ofSetFrameObserver(ofFrameObserver observer) { frameObserver = observer; }

int ofRunMainLoop() {
    while (!exitDue()) {
        bool anyOpen = false;
        for (auto& window : windows) {
            if (exitDue()) break;
            if (window->closed) continue;
            // A window closed while another is open is only hidden: its context, and the GL objects
            // its application owns, stay until the end, and the other window runs on.
            if (glfwWindowShouldClose(window->handle)) {
                window->closed = true;
                glfwHideWindow(window->handle);
                continue;
            }
            anyOpen = true;
            makeCurrent(window.get());
            if (!window->app) continue;
            window->app->update();
            if (window->app->drawNeeded()) {
                int fbWidth = 0, fbHeight = 0;
                glfwGetFramebufferSize(window->handle, &fbWidth, &fbHeight);
                glBindFramebuffer(GL_FRAMEBUFFER, 0);
                glViewport(0, 0, fbWidth, fbHeight);
                glClearColor(window->background[0], window->background[1], window->background[2],
                             window->background[3]);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                window->app->draw();
                glfwSwapBuffers(window->handle);
                if (frameObserver) frameObserver(*window->app);
                ++window->frameNum;
            }
            window->waitForNextFrame();
        }
        if (!anyOpen) break;
        glfwPollEvents();
    }
    // Every application's exit hook runs once, with its window current.
    for (auto& window : windows) {
        if (!window->app) continue;
        makeCurrent(window.get());
        window->app->exit();
    }
    // The first window stays current so that what its application owns can be released in a context.
    for (auto& window : windows) window->app.reset();
    if (!windows.empty()) makeCurrent(windows.front().get());
    return 0;
}

void ofSetFrameRate(int fps) {
    current().targetFps = float(fps);
    current().pacer.restart(Clock::now());
}

float ofGetTargetFrameRate() { return current().targetFps; }

void ofBackground(int grey, int alpha) { ofBackground(grey, grey, grey, alpha); }

void ofBackground(int r, int g, int b, int alpha) {
    ofAppGLFWWindow& w = current();
    w.background[0] = r / 255.0f;
    w.background[1] = g / 255.0f;
    w.background[2] = b / 255.0f;
    w.background[3] = alpha / 255.0f;
}

int ofGetWindowWidth() {
    int w = 0, h = 0;
    if (current().handle) glfwGetWindowSize(current().handle, &w, &h);
    return w;
}

int ofGetWindowHeight() {
    int w = 0, h = 0;
    if (current().handle) glfwGetWindowSize(current().handle, &w, &h);
    return h;
}

int ofGetWindowPositionX() {
    int x = 0, y = 0;
    if (current().handle) glfwGetWindowPos(current().handle, &x, &y);
    return x;
}

int ofGetWindowPositionY() {
    int x = 0, y = 0;
    if (current().handle) glfwGetWindowPos(current().handle, &x, &y);
    return y;
}

void ofSetWindowShape(int width, int height) {
    // X11 carries window sizes in 16 bits: larger sides would wrap to nonsense (or 0, which ends
    // the program with a protocol error).
    constexpr int kLargestSide = 32767;
    if (!current().handle || width < 1 || height < 1 || width > kLargestSide || height > kLargestSide) return;
    glfwSetWindowSize(current().handle, width, height);
}

namespace {
// Whether a window of this size at (x, y) shows on some monitor, at least in part; otherwise the
// first monitor's top left corner in (x, y). True when there is no monitor to tell.
bool onSomeMonitor(int& x, int& y, int width, int height) {
    int count = 0;
    GLFWmonitor** monitors = glfwGetMonitors(&count);
    for (int i = 0; i < count; ++i) {
        const GLFWvidmode* mode = glfwGetVideoMode(monitors[i]);
        if (!mode) continue;
        int mx = 0, my = 0;
        glfwGetMonitorPos(monitors[i], &mx, &my);
        if (x < mx + mode->width && mx < x + width && y < my + mode->height && my < y + height) return true;
    }
    if (count == 0 || !glfwGetVideoMode(monitors[0])) return true;
    glfwGetMonitorPos(monitors[0], &x, &y);
    return false;
}
}  // namespace

void ofSetWindowPosition(int x, int y) {
    ofAppGLFWWindow& w = current();
    if (!w.handle) return;
    int width = 0, height = 0;
    glfwGetWindowSize(w.handle, &width, &height);
    const int askedX = x, askedY = y;
    if (onSomeMonitor(x, y, std::max(width, 1), std::max(height, 1))) {
        w.placementRefused = false;
    } else if (!w.placementRefused || w.refusedX != askedX || w.refusedY != askedY) {
        ofLogWarning("ofAppGLFWWindow") << "window position (" << askedX << ", " << askedY
                                        << ") lies outside every monitor; placed at (" << x << ", " << y
                                        << ") on the first monitor";
        w.placementRefused = true;
        w.refusedX = askedX;
        w.refusedY = askedY;
    }
    glfwSetWindowPos(w.handle, x, y);
}

void ofSetFullscreen(bool fullscreen) {
    ofAppGLFWWindow& w = current();
    if (!w.handle || w.fullscreen == fullscreen) return;
    if (fullscreen) {
        GLFWmonitor* monitor = glfwGetPrimaryMonitor();
        const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
        if (!mode) return;
        glfwGetWindowPos(w.handle, &w.windowedX, &w.windowedY);
        glfwGetWindowSize(w.handle, &w.windowedW, &w.windowedH);
        glfwSetWindowMonitor(w.handle, monitor, 0, 0, mode->width, mode->height, mode->refreshRate);
    } else {
        glfwSetWindowMonitor(w.handle, nullptr, w.windowedX, w.windowedY, w.windowedW, w.windowedH, 0);
    }
    w.fullscreen = fullscreen;
}

void ofToggleFullscreen() { ofSetFullscreen(!current().fullscreen); }
bool ofIsFullscreen() { return current().fullscreen; }

void ofHideCursor() {
    if (current().handle) glfwSetInputMode(current().handle, GLFW_CURSOR, GLFW_CURSOR_HIDDEN);
}

void ofShowCursor() {
    if (current().handle) glfwSetInputMode(current().handle, GLFW_CURSOR, GLFW_CURSOR_NORMAL);
}

uint64_t ofGetFrameNum() { return current().frameNum; }

double ofGetElapsedTimef() { return std::chrono::duration<double>(Clock::now() - startTime).count(); }

ofAppGLFWWindow* ofGetCurrentWindow() { return currentWindow; }
GLFWwindow* ofGetGLFWWindow(ofAppGLFWWindow* window) { return window ? window->handle : nullptr; }

GLFWwindow* ofCreateSharedContext() {
    // The context current on this thread: the window being set up, or one made current directly.
    GLFWwindow* share = glfwGetCurrentContext();
    if (!share) {
        ofLogWarning("ofAppGLFWWindow") << "no current context to share with";
        return nullptr;
    }
    // The same context version and profile as the window's, without a framebuffer worth drawing.
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, glfwGetWindowAttrib(share, GLFW_CONTEXT_VERSION_MAJOR));
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, glfwGetWindowAttrib(share, GLFW_CONTEXT_VERSION_MINOR));
    glfwWindowHint(GLFW_OPENGL_PROFILE, glfwGetWindowAttrib(share, GLFW_OPENGL_PROFILE));
    glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, glfwGetWindowAttrib(share, GLFW_OPENGL_FORWARD_COMPAT));
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    GLFWwindow* context = glfwCreateWindow(1, 1, "shared context", nullptr, share);
    if (!context) ofLogWarning("ofAppGLFWWindow") << "couldn't make a context shared with the window's";
    // glfwCreateWindow leaves the current context as it was.
    return context;
}

void ofDestroySharedContext(GLFWwindow* context) {
    if (context) glfwDestroyWindow(context);
}
