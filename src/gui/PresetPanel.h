// The preset panel and the preset queue of the control window: loading, saving and queueing
// presets, "reset all", and the eight queue buttons that recall queued presets.
#pragma once

class GuiApp;

namespace gui {

// The current preset's name (continuing the header row), then three columns: the load dialog
// (with the queue dialog inside it), the save dialog and "reset all".
void drawPresetPanel(GuiApp& app);
// The collapsing section "preset queue" with its eight recall buttons, then a separator and a spacing.
void drawPresetQueue(GuiApp& app);

}  // namespace gui
