// Choices that only the control frame needs: they live for the run, outside GuiApp, and are stored
// in no file.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "gui/SettingsTab.h"

namespace gui {

// The preset panel's dialog choices: kept between openings of the dialogs for the whole run.
struct PresetDialogState {
    int loadDirectoryChoice = 0;
    int loadSlotChoice = 0;
    int saveDirectoryChoice = 0;  // 1 from the first frame on: directory 0 is never saved into
    int saveSlotChoice = 0;
    std::array<char, 64> renameBuffer{};  // the field "rename ##newPresets", at most 63 characters
    bool renameSwitch = true;             // "check to rename", forced on while the save dialog is drawn
};

// When the control window is drawn. A frame is drawn when something it shows can have changed
// since the last one: an event on the window, a changed MIDI control value or a raised request
// (each of which also draws the next few frames, which ImGui needs to settle), while an item is
// active, text is typed or a popup is open, while input waits in the interface's queue (frames
// back to back until every queued event has reached ImGui), and anyway at least every
// kIdleRedrawFrames frames or kIdleRedrawSeconds, whichever comes first (the main loop runs slower
// than 30 frames per second when the output frame takes longer). A frame that is not drawn runs
// the model work the last drawn frame recorded (everyFrame), in its order, so soft takeover, the
// macros and the request handshake keep acting every frame.
struct RedrawState {
    static constexpr int kFramesAfterChange = 4;  // drawn frames from a change on, its own included
    static constexpr int kIdleRedrawFrames = 8;   // about 4 times a second at 30 frames per second
    static constexpr double kIdleRedrawSeconds = 0.25;
    bool drawThisFrame = true;
    bool eventPending = true;  // an event arrived since the last decision (the first frame draws)
    bool imGuiBusy = false;    // after the last drawn frame: an item active, text input, a popup open
    int framesToDraw = 0;
    int framesSinceDraw = 0;
    double lastDrawTime = 0.0;                     // ofGetElapsedTimef at the last decision to draw
    std::array<float, 16> midiValues{};            // midiCC as the last decision saw it
    std::vector<std::function<void()>> frameWork;  // recorded by the last drawn frame
    uint64_t drawnFrames = 0;                      // control frames drawn so far
};

struct ControlFrameState {
    int outputSelectChoice = 2;  // item of "##what gets drawn"; copied into outputSelect every frame
    int currentBlockTab = 1;     // block tab drawn last (1..3); chooses the next frame's background
    int openTreeNode = -1;       // the one tree node (0..39) whose panel is drawn
    int closeTreeNode = -1;      // a node to close the next time it is drawn; -1 for none
    PresetDialogState presets;
    SettingsTabState settings;  // the settings tab's choices
    RedrawState redraw;
};

// The control frame's state for this run.
ControlFrameState& controlFrameState();

// Model work of the control frame that has to act in every frame, drawn or not (soft takeover,
// macro application, ties between values, the lowering of one-shot requests): runs `work` now and
// records it, so that each following frame that is not drawn runs it again, in the same order.
// Whatever `work` refers to must live for the run (GuiApp members, the panels' static rows).
void everyFrame(std::function<void()> work);

}  // namespace gui
