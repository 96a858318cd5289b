// The settings tab of the tab bar "GLOBALTAB": cameras, media players, MIDI input, processing size,
// text scale, both windows' layout, the start-up settings files, the preset merge and mutation.
//
// Its choices that live for the run but belong to no file (the chosen start-up settings rows, the
// rename texts, the merge addresses, the mutation settings) are SettingsTabState, kept in the
// control frame's state.
#pragma once
#include <array>

class GuiApp;

namespace gui {

struct SettingsTabState {
    // Start-up settings: the rows chosen in the save and load combos, the rename field's text.
    int initFileSaveChoice = 0;
    int initFileLoadChoice = 0;
    std::array<char, 65> initFileRenameText{};  // at most 64 characters
    // Preset merge: the two sources and the destination, (directory 0..2, slot 0..127) each.
    int mergeDirectory1 = 0, mergeSlot1 = 0;
    int mergeDirectory2 = 0, mergeSlot2 = 0;
    int mergeDestinationDirectory = 0, mergeDestinationSlot = 0;
    int mergeMacroSource = 0;                                     // 0: macros of the first source, 1: of the second
    std::array<char, 64> mergeRenameText{"type_here_to_rename"};  // at most 63 characters
    // Mutation.
    float mutateProbability = 0.25f;
    float mutateAmount = 0.25f;
};

// Draws the tab item "settings" (its page while it is the selected tab) inside an open tab bar.
void drawSettingsTab(GuiApp& app);

// The last rows of the page: the preset merge panel and the mutation tool.
void drawPresetTools(GuiApp& app, SettingsTabState& state);

// The leading integer of a decimal field's text as the C library's atoi reads it (optional sign,
// then digits; 0 when the text starts with neither), limited to the range of int.
int leadingInteger(const char* text);

}  // namespace gui
