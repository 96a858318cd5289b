// Choices that only the control frame needs: they live for the run, outside GuiApp, and are stored
// in no file.
#pragma once
#include <array>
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

struct ControlFrameState {
    int outputSelectChoice = 2;  // item of "##what gets drawn"; copied into outputSelect every frame
    int currentBlockTab = 1;     // block tab drawn last (1..3); chooses the next frame's background
    int openTreeNode = -1;       // the one tree node (0..39) whose panel is drawn
    int closeTreeNode = -1;      // a node to close the next time it is drawn; -1 for none
    PresetDialogState presets;
    SettingsTabState settings;   // the settings tab's choices
};

// The control frame's state for this run.
ControlFrameState& controlFrameState();

}  // namespace gui
