// The application base: the hooks a window calls. Every hook does nothing unless overridden.
#pragma once

class ofBaseApp {
public:
    virtual ~ofBaseApp() = default;

    virtual void setup() {}
    virtual void update() {}
    virtual void draw() {}
    virtual void exit() {}
    // Asked once per frame, after update: false skips this frame's clear, draw and swap, and the
    // window keeps showing the picture it showed last.
    virtual bool drawNeeded() { return true; }

    // Called for every input or window event on the window (keys, characters, mouse moves,
    // buttons and scrolling, resizing, focus, the cursor entering or leaving, a repaint asked by
    // the window system), before the event's own hook below.
    virtual void windowEvent() {}

    virtual void windowResized(int /*w*/, int /*h*/) {}
    // Key codes: printable characters as their code point ('f' is 102, 'F' is 70), Escape 27,
    // the other keys as the OF_KEY_ codes of ofAppRunner.h.
    virtual void keyPressed(int /*key*/) {}
    virtual void keyReleased(int /*key*/) {}
    virtual void mouseMoved(int /*x*/, int /*y*/) {}
    virtual void mouseDragged(int /*x*/, int /*y*/, int /*button*/) {}
    virtual void mousePressed(int /*x*/, int /*y*/, int /*button*/) {}
    virtual void mouseReleased(int /*x*/, int /*y*/, int /*button*/) {}
    virtual void mouseScrolled(int /*x*/, int /*y*/, float /*scrollX*/, float /*scrollY*/) {}
    virtual void mouseEntered(int /*x*/, int /*y*/) {}
    virtual void mouseExited(int /*x*/, int /*y*/) {}
};
