// The "midi macro" section of the control window: the 16 macros as vertical sliders with their
// target labels, values and "select" buttons, and, while the section is open, the place where the
// macros act (reset, MIDI takeover, application to their targets) in every frame.
#pragma once
#include <string>

class GuiApp;

namespace gui {

// Draws the section (under the macro colour scheme the caller pushed).
void drawMidiMacroPanel(GuiApp& app);

// A macro value as its text under the slider: "%g", cut to 5 characters (6 when negative).
std::string macroValueText(float value);

}  // namespace gui
