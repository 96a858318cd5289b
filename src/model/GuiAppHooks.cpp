// The control window's update and exit hooks. The MIDI intake (update) and the port shutdown
// (exit) belong to the MIDI subsystem and arrive with it.
#include "model/GuiApp.h"

void GuiApp::update() {}

void GuiApp::exit() {}
