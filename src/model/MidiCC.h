// The 16 MIDI control values, one program-wide table beside the control window's model.
//
// Entry i is written only by GuiApp::processMidiMessages (controllers 16..23 to entries 0..7,
// 120..127 to entries 8..15) and read only by GuiApp::catchMidiValues, both on the main thread.
// Each entry lies in -1..1; all are 0 at start.
#pragma once
#include <array>

extern std::array<float, 16> midiCC;
