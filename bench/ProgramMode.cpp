// The program mode: runProgram with a frame observer that records every swap of the two windows
// and ends the main loop (ofExit) once the measured seconds have passed.
#include "ProgramMode.h"

#include <GL/glew.h>

#include <algorithm>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "Machine.h"
#include "PresetFile.h"
#include "app/Program.h"
#include "model/GuiApp.h"
#include "output/ofApp.h"
#include "platform/ofMain.h"

namespace {

using Clock = std::chrono::steady_clock;

// Without a first picture the program still ends this long after the measured seconds.
constexpr std::chrono::seconds kGraceWithoutPicture{120};

// What the frame observer records; one program runs per process, so it is one static record.
struct Run {
    const ofBaseApp* output = nullptr;
    const ofBaseApp* control = nullptr;
    const ofApp* engine = nullptr;
    Clock::time_point start;
    Clock::duration measured{};
    bool pictureSeen = false, ended = false;
    Clock::time_point firstPicture;
    std::vector<Clock::time_point> outputSwaps, controlSwaps;
    ResidentMemory atEnd;
    int width = 0, height = 0;  // the processing size at the end
} run;

void onSwap(const ofBaseApp& app) {
    if (run.ended) return;
    const Clock::time_point now = Clock::now();
    if (&app == run.output) {
        if (!run.pictureSeen) {
            run.pictureSeen = true;
            run.firstPicture = now;
        }
        run.outputSwaps.push_back(now);
    } else if (&app == run.control && run.pictureSeen) {
        run.controlSwaps.push_back(now);
    }
    if ((run.pictureSeen && now - run.firstPicture >= run.measured) ||
        now - run.start >= run.measured + kGraceWithoutPicture) {
        run.ended = true;
        run.atEnd = residentMemory();
        run.width = int(run.engine->processingDim[0]);
        run.height = int(run.engine->processingDim[1]);
        ofExit();
    }
}

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// One row: frames swapped after the first picture, their rate, the median and the slowest frame
// (the time between two swaps of the window) and when the slowest ended, after the first picture.
void printWindowRow(const char* name, const std::vector<Clock::time_point>& swaps) {
    std::cout << "| " << name << " | " << swaps.size() << " | ";
    if (swaps.size() < 2) {
        std::cout << "- | - | - | " << loadAverage() << " |" << std::endl;
        return;
    }
    std::vector<double> frames;
    size_t slowest = 1;
    for (size_t i = 1; i < swaps.size(); ++i) {
        frames.push_back(ms(swaps[i] - swaps[i - 1]));
        if (frames.back() > ms(swaps[slowest] - swaps[slowest - 1])) slowest = i;
    }
    const double slowestMs = *std::max_element(frames.begin(), frames.end());
    std::nth_element(frames.begin(), frames.begin() + frames.size() / 2, frames.end());
    const double seconds = ms(swaps.back() - swaps.front()) / 1000.0;
    std::cout << std::fixed << std::setprecision(1) << double(swaps.size() - 1) / seconds << " | "
              << frames[frames.size() / 2] << " | " << slowestMs << " (at "
              << ms(swaps[slowest] - run.firstPicture) / 1000.0 << " s) | " << loadAverage() << " |" << std::endl;
}

}  // namespace

int runProgramMode(const ProgramModeOptions& options) {
    run.start = options.start;
    run.measured = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(options.seconds));
    run.outputSwaps.reserve(4096);
    run.controlSwaps.reserve(4096);
    std::string renderer = "unknown";
    bool presetLoaded = true;

    // The program's own lines are kept out of the table; those marked as errors or warnings are
    // shown after it.
    std::ostringstream programLines;
    std::streambuf* saved = std::cout.rdbuf(programLines.rdbuf());
    ofSetFrameObserver(onSwap);
    const int status = runProgram([&](GuiApp& gui, ofApp& output) {
        run.output = &output;
        run.control = &gui;
        run.engine = &output;
        if (const GLubyte* name = glGetString(GL_RENDERER)) renderer = reinterpret_cast<const char*>(name);
        if (options.preset) presetLoaded = options.preset->loadInto(gui);
        if (options.width > 0) {
            // Acted on by the output's first update, like the start-up settings file's size.
            gui.processingXRes = options.width;
            gui.processingYRes = options.height;
            gui.changeProcessingResolution = true;
        }
    });
    ofSetFrameObserver(nullptr);
    std::cout.rdbuf(saved);

    std::istringstream lines(programLines.str());
    for (std::string line; std::getline(lines, line);)
        if (line.find("[ error ]") != std::string::npos || line.find("[warning]") != std::string::npos)
            std::cout << "program: " << line << std::endl;
    if (status != 0) {
        std::cout << "frame_bench: the program could not start (status " << status << ")" << std::endl;
        return status;
    }
    if (!run.ended) run.atEnd = residentMemory();  // ended another way (Escape, windows closed)

    std::cout << std::endl << "renderer: " << renderer << std::endl;
    std::cout << "the real program in this process, ended " << options.seconds << " s after its first picture; "
              << "processing " << run.width << " x " << run.height << "; preset: "
              << (options.preset ? options.preset->label() : std::string("the start-up settings file's"))
              << (presetLoaded ? "" : " (not loaded)") << std::endl;
    std::cout << "| window | frames | fps | median frame ms | slowest frame ms | load |" << std::endl;
    std::cout << "|---|---|---|---|---|---|" << std::endl;
    printWindowRow("output", run.outputSwaps);
    // Once both delay lines have storage in every frame (a frame per line and output frame after
    // a size change), the steady frame the benchmark's table times.
    constexpr size_t kFilled = 121;
    if (run.outputSwaps.size() > kFilled + 1)
        printWindowRow("output, from its 121st frame on",
                       std::vector<Clock::time_point>(run.outputSwaps.begin() + kFilled, run.outputSwaps.end()));
    printWindowRow("control", run.controlSwaps);
    std::cout << std::fixed << std::setprecision(2);
    if (run.pictureSeen)
        std::cout << "first picture: " << ms(run.firstPicture - run.start) / 1000.0 << " s after start" << std::endl;
    else
        std::cout << "first picture: none" << std::endl;
    std::cout << std::setprecision(0) << "resident memory: peak " << double(run.atEnd.peakKiB) / 1024.0
              << " MiB, at the end " << double(run.atEnd.nowKiB) / 1024.0 << " MiB" << std::endl;
    return 0;
}
