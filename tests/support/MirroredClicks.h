// End-to-end helper: real clicks, keys and wheel turns (xdotool) on the running program's control
// window, aimed by a mirror.
//
// The mirror is the same control frame drawn by the UI harness on a copy of the program's data
// folder at the same window size. Each action goes to the mirror first, which says where the item
// is, and then, at that place, to the program, with time for a few of its frames (slow on a busy
// machine) before and after. The window is raised and focused before each action, since other
// programs' windows on the same display may cover it.
#pragma once
#include <string>

#include "UiHarness.h"

class MirroredClicks {
public:
    MirroredClicks(UiHarness& mirror, std::string window) : mirror_(mirror), window_(std::move(window)) {}

    // The mirror's item in a settled frame; fails the test and returns an empty item when the mirror
    // does not draw it.
    gui::DrawnItem itemOf(gui::ItemKind kind, const std::string& label, const std::string& scope = "");
    // A click on the item in the mirror, then a real click at its centre in the program.
    void click(gui::ItemKind kind, const std::string& label, const std::string& scope = "");
    // Characters typed into the focused text field of both.
    void type(const std::string& text);
    // The focused text field's whole text replaced by these characters in both (select all first).
    void replaceText(const std::string& text);
    // The wheel turned by notches (negative: down) with the mouse at (x, y) in both, one notch at a
    // time.
    void scroll(int notches, int x, int y);
    // Waits until the program's control window has the size (its first frame applies the start-up
    // settings' size); true when it has.
    bool waitForSize(int width, int height);

private:
    void raiseAndFocus(const std::string& then);
    UiHarness& mirror_;
    std::string window_;
};
