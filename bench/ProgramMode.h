// The frame benchmark's program mode: the real program (app/Program.h: both windows, the control
// window drawn, the output engine, the main loop) run in this process for a number of seconds
// after its first picture, then ended through the loop's normal exit. Prints each window's frames
// per second, median and slowest frame, the time from start to the first picture, the resident
// memory (peak and at the end) and the load average.
#pragma once
#include <chrono>

class PresetFile;

struct ProgramModeOptions {
    double seconds = 10.0;                        // measured after the first picture
    const PresetFile* preset = nullptr;           // loaded once the program is set up, before the main loop
    int width = 0, height = 0;                    // processing size; 0: the start-up settings file's
    std::chrono::steady_clock::time_point start;  // "start" of the time to the first picture
};

// The exit status of the program (1 when it could not make its windows).
int runProgramMode(const ProgramModeOptions& options);
