// The program's start-up and main loop, shared by the entry (main.cpp) and the frame benchmark's
// program mode, which runs the real program in its own process.
#pragma once
#include <functional>

#include "platform/ofAppRunner.h"

class GuiApp;
class ofApp;

// Runs once both applications are set up, just before the main loop.
using ProgramStarted = std::function<void(GuiApp& gui, ofApp& output)>;

// The settings both windows are made with: OpenGL 3.2, 4 samples, a depth buffer, decorated and
// resizable.
ofGLFWWindowSettings programWindowSettings();

// Two OpenGL 3.2 windows, the output application linked to the control application, the control
// window set up first, then the main loop until it ends (Escape, the last window closed, ofExit).
// Returns the program's exit status: 1 when the data folder is missing (after one line naming it,
// before any window opens) or a window could not be made.
int runProgram(const ProgramStarted& started = nullptr);
