// The control window's colour schemes as data: style colour slots with hue, saturation and value
// (alpha 1), made by ImGui's HSV constructor, which takes the hue modulo 1.
#pragma once
#include <imgui.h>

#include <vector>

namespace gui {

struct SchemeColour {
    ImGuiCol slot;
    float hue, saturation, value;
};
using ColourScheme = std::vector<SchemeColour>;

// The colour of an HSV triple, alpha 1.
ImVec4 hsv(float hue, float saturation, float value);

// Pushes every colour of the scheme; pop with popScheme of the same scheme.
void pushScheme(const ColourScheme& scheme);
void popScheme(const ColourScheme& scheme);

// The window background while block tab 1, 2 or 3 was the one drawn last.
const SchemeColour& windowBackgroundFor(int blockTab);
// Header row's neighbours: the preset panel and queue; the MIDI macro panel.
const ColourScheme& upperScheme();
const ColourScheme& midiMacroScheme();
// The tab item of block 1, 2 or 3 and everything inside it.
const ColourScheme& blockScheme(int block);
// The grey block reset buttons with black text.
const ColourScheme& resetButtonScheme();

}  // namespace gui
