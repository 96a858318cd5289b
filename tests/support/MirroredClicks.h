// End-to-end helper: real clicks, keys and wheel turns (xdotool) on the running program's control
// window, aimed by a mirror.
//
// The mirror is the same control frame drawn by the UI harness on a copy of the program's data
// folder at the same window size. Each action goes to the mirror first, which says where the item
// is, and then, at that place, to the program, which is given a few of its frames (counted on the
// window, however slow they come on a busy machine) before and after: its interface reads the
// pointer's place and the keys held once per frame. The window is raised and focused before each
// action, in case another window covers it. An action whose effect the mirror shows (a popup or
// a menu opened, a tab's contents, a checkbox ticked, a radio button chosen) waits until the
// program's window changes at the same place, and typed text waits until the program's field shows
// the glyphs the mirror draws for the same text, each at its place, and then shows nothing after
// them (no character more), so that a missed step fails the test naming that step. Keys are pressed and released at
// once, as a person types; the test display has no key autorepeat.
//
// Beside it, the set-up such a test shares: preset folders and files made in the mirror's data
// folder and handed to the program, and the mirror's start.
#pragma once
#include <initializer_list>
#include <string>
#include <vector>

#include "ProgramRunner.h"
#include "TempDataFolder.h"
#include "UiHarness.h"

class MirroredClicks {
public:
    MirroredClicks(UiHarness& mirror, std::string window)
        : mirror_(mirror), window_(std::move(window)), frames_(window_) {}

    // The mirror's item in a settled frame; fails the test and returns an empty item when the mirror
    // does not draw it.
    gui::DrawnItem itemOf(gui::ItemKind kind, const std::string& label, const std::string& scope = "");
    // A click on the item in the mirror, then a real click at its centre in the program.
    void click(gui::ItemKind kind, const std::string& label, const std::string& scope = "");
    // A click that jumps from one item onto another: the pointer resting on `from` (clicked there,
    // as click() does), then moved onto `to` and clicked there at once, in one xdotool command, as
    // a tap on a touchscreen or a quick flick and click does; the mirror is given a click on `to`.
    // Whether the program's window then shows what the mirror shows (fails the test when not).
    bool jump(gui::ItemKind kind, const std::string& from, const std::string& to, const std::string& scope = "");
    // The pointer rested on a menu item until the menu opens in the mirror (fails the test when it
    // does not), then at the same place in the program.
    void pointAt(const std::string& menu, const std::string& scope = "");
    // Characters typed into the focused text field of both.
    void type(const std::string& text);
    // The focused text field's whole text replaced by these characters in both (select all first).
    void replaceText(const std::string& text);
    // The wheel turned by notches (negative: down) with the mouse at (x, y) in both, one notch at a
    // time.
    void scroll(int notches, int x, int y);

    // The program's window pixels in the item's rectangle, as RGB bytes row by row, through the
    // shell command `then` (e.g. " | md5sum").
    std::string rgbOf(const gui::DrawnItem& item, const std::string& then) const;
    // A fingerprint of the program's window pixels in the item's rectangle.
    std::string pixelsOf(const gui::DrawnItem& item) const;

private:
    // The window raised and focused, then the xdotool commands `then`, then a few of the program's
    // frames (fails the test, naming `what`, when they do not come).
    void act(const std::string& then, const std::string& what);
    struct Shot;
    // A screenshot of the program's window in the item's rectangle (empty when none could be taken).
    Shot shotOf(const gui::DrawnItem& item) const;
    // How many of the mirror's glyphs inside the shot the program's window does not show there
    // (most of a glyph's ink differing); firstMissing says where the first one is.
    int glyphsMissing(const Shot& shot, const std::vector<UiHarness::Glyph>& glyphs, std::string& firstMissing) const;
    // How many pixels of the text's colour the program shows in the text field after the end of the
    // mirror's text, up to the end of its frame (characters the mirror's text does not have);
    // firstAdded says where the first one is.
    int inkAfterText(const Shot& shot, const gui::DrawnItem& field, std::string& firstAdded) const;
    // Fails the test, naming `what` and what the mirror is `doing` there, when the pixels in the
    // item's rectangle stay `before`; whether they changed.
    bool expectChangeAt(const gui::DrawnItem& item, const std::string& before, const std::string& what,
                        const char* doing);
    UiHarness& mirror_;
    std::string window_;
    WindowFrames frames_;
};

// Makes preset folders (e.g. "presets/a") in the current data folder, the mirror's, and in the
// program's.
void makePresetFolders(const ProgramRunner& program, std::initializer_list<const char*> folders);
// Copies files of the mirror's data folder into the program's.
void copyToProgram(const TempDataFolder& mirrorData, const ProgramRunner& program,
                   std::initializer_list<const char*> files);
// Writes the data of a save test into the mirror's data folder and copies it to the program's: the
// preset directories "0live", "mine" and "studio", "start" at slot 0 of "0live", "x" at slot 5 of
// "mine" (the first slider of "ch1 adjust" at 0.5), and a default start-up settings file for a
// control window of the given size at text scale 1.
void makeSaveData(const TempDataFolder& mirrorData, const ProgramRunner& program, int controlWidth, int controlHeight);
// Reads into the mirror what the program reads at start (the preset directories and their presets,
// the start-up settings files, the default one and its current preset), then draws two frames.
void loadAtStart(UiHarness& mirror);
