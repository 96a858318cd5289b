// What a benchmark runs: the parameter sets (the defaults, the heavy preset and every feature at
// once; frame_bench keeps the same sets), the output engine they run on, one timed frame, and a
// hidden output window.
#pragma once
#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "PresetFile.h"
#include "app/Program.h"
#include "model/GroupTable.h"
#include "model/GuiApp.h"
#include "output/DelayLines.h"
#include "output/ofApp.h"
#include "platform/ofMain.h"

namespace bench {

// One parameter entry of a preset: group, entry, value.
struct Entry {
    int group, entry;
    float value;
};

// The heavy preset: kaleidoscope and LFOs on channel 1, channel 2 keyed in, both feedback loops
// mixed in with motion, colour, blur and sharpen (at one radius) and temporal filters, block 1's
// picture as block 2's input, colourise on both blocks and the final mix in block 3.
// clang-format off
inline const Entry kHeavyEntries[] = {
    {grp::ch1Adjust, 3, 0.02f}, {grp::ch1Adjust, 4, 0.1f}, {grp::ch1Adjust, 8, 0.3f}, {grp::ch1Adjust, 9, 0.2f},
    {grp::ch1AdjustLfo, 6, 0.1f}, {grp::ch1AdjustLfo, 7, 0.2f}, {grp::ch1AdjustLfo, 8, 0.1f},
    {grp::ch1AdjustLfo, 9, 0.3f},
    {grp::ch2MixAndKey, 0, 0.25f}, {grp::ch2MixAndKey, 1, 0.1f}, {grp::ch2MixAndKey, 2, 0.1f},
    {grp::ch2MixAndKey, 3, 0.1f}, {grp::ch2MixAndKey, 4, 0.15f}, {grp::ch2MixAndKey, 5, 0.1f},
    {grp::ch2MixAndKeyLfo, 0, 0.1f}, {grp::ch2MixAndKeyLfo, 1, 0.4f}, {grp::ch2Adjust, 6, -0.1f},
    {grp::fb1MixAndKey, 0, 0.45f}, {grp::fb1MixAndKey, 4, 0.1f}, {grp::fb1MixAndKey, 5, 0.05f},
    {grp::fb1Geo1, 0, 0.01f}, {grp::fb1Geo1, 2, -0.02f}, {grp::fb1Geo1, 3, 0.01f}, {grp::fb1Geo1, 4, 0.02f},
    {grp::fb1Geo1, 6, 0.01f}, {grp::fb1Geo1Lfo1, 6, 0.05f}, {grp::fb1Geo1Lfo1, 7, 0.2f},
    {grp::fb1Color1, 0, 0.05f}, {grp::fb1Color1, 4, 0.02f}, {grp::fb1Color1, 5, -0.05f}, {grp::fb1Color1, 6, 0.1f},
    {grp::fb1Color1, 9, 0.3f}, {grp::fb1Color1Lfo1, 0, 0.1f}, {grp::fb1Color1Lfo1, 1, 0.3f},
    {grp::fb1Filters, 0, 0.3f}, {grp::fb1Filters, 1, 0.1f}, {grp::fb1Filters, 2, 0.3f}, {grp::fb1Filters, 3, 0.1f},
    {grp::fb1Filters, 4, 0.3f}, {grp::fb1Filters, 5, 0.1f}, {grp::fb1Filters, 6, 0.2f}, {grp::fb1Filters, 7, 0.05f},
    {grp::fb1Filters, 8, 0.1f},
    {grp::block2InputAdjust, 3, -0.05f},
    {grp::fb2MixAndKey, 0, 0.5f}, {grp::fb2Geo1, 0, 0.02f}, {grp::fb2Geo1, 2, 0.03f}, {grp::fb2Geo1, 3, -0.02f},
    {grp::fb2Geo1Lfo1, 0, 0.1f}, {grp::fb2Geo1Lfo1, 1, 0.1f}, {grp::fb2Color1, 0, 0.02f}, {grp::fb2Color1, 5, -0.02f},
    {grp::fb2Filters, 0, 0.2f}, {grp::fb2Filters, 2, 0.2f}, {grp::fb2Filters, 4, 0.2f}, {grp::fb2Filters, 5, 0.1f},
    {grp::block1Geo, 3, 0.1f}, {grp::block1Geo1Lfo1, 6, 0.1f}, {grp::block1Geo1Lfo1, 7, 0.1f},
    {grp::block1Colorize, 0, 0.1f}, {grp::block1Colorize, 4, 0.2f}, {grp::block1Colorize, 8, 0.3f},
    {grp::block1Colorize, 13, 0.2f}, {grp::block1ColorizeLfo1, 0, 0.1f}, {grp::block1ColorizeLfo1, 3, 0.2f},
    {grp::block2Colorize, 2, 0.2f}, {grp::block2Colorize, 7, -0.1f},
    {grp::finalMixAndKey, 0, 0.25f}, {grp::finalMixAndKey, 4, 0.1f}, {grp::finalMixAndKey, 5, 0.05f},
    {grp::finalMixAndKeyLfo, 0, 0.1f}, {grp::finalMixAndKeyLfo, 1, 0.2f},
};
// clang-format on

// On top of the heavy preset, every costly feature of every picture at once: the worst case.
// Blur and sharpen at different radii take eight taps where one radius takes four.
// clang-format off
inline const Entry kEverythingEntries[] = {
    {grp::ch1Adjust, 10, 0.4f}, {grp::ch1Adjust, 11, 0.1f}, {grp::ch1Adjust, 12, 0.3f}, {grp::ch1Adjust, 13, 0.2f},
    {grp::ch1Adjust, 14, 0.2f}, {grp::ch2Adjust, 2, 0.1f}, {grp::ch2Adjust, 8, 0.2f}, {grp::ch2Adjust, 10, 0.3f},
    {grp::ch2Adjust, 12, 0.2f}, {grp::ch2Adjust, 13, 0.3f},
    {grp::fb1Geo1, 8, 0.2f}, {grp::fb1Geo1, 9, 0.1f}, {grp::fb1Filters, 3, 0.0f},
    {grp::block2InputAdjust, 4, 0.1f}, {grp::block2InputAdjust, 8, 0.15f}, {grp::block2InputAdjust, 10, 0.2f},
    {grp::block2InputAdjust, 12, 0.2f}, {grp::block2InputAdjust, 13, 0.1f},
    {grp::fb2Geo1, 8, 0.15f}, {grp::fb2Color1, 9, 0.2f}, {grp::fb2Filters, 3, 0.2f}, {grp::fb2Filters, 6, 0.1f},
    {grp::block1Geo, 8, 0.2f}, {grp::block1Filters, 0, 0.3f}, {grp::block1Filters, 1, 0.2f},
    {grp::block1Filters, 2, 0.3f}, {grp::block1Filters, 4, 0.1f},
    {grp::block2Geo, 2, 0.1f}, {grp::block2Geo, 8, 0.1f}, {grp::block2Filters, 0, 0.2f},
    {grp::block2Filters, 2, 0.2f}, {grp::block2Filters, 3, 0.1f},
    {grp::matrixMix, 0, 0.05f}, {grp::matrixMix, 4, 0.05f}, {grp::matrixMix, 8, 0.05f},
};
// clang-format on

// The parameters of a case: one of the bench's own sets, or a preset file (--preset) as the
// program loads it, with every value it stores.
enum class Preset { defaults, heavy, everything, file };
inline const char* const kPresetNames[] = {"defaults", "heavy preset", "every feature", "preset "};

inline void applyPreset(GuiApp& gui, Preset preset, const PresetFile* file) {
    if (preset == Preset::file) {
        file->loadInto(gui);
        return;
    }
    gui.ch1InputSelect = 3;  // media player 1, so that channel 1 is a real picture
    if (preset == Preset::defaults) return;
    for (const Entry& e : kHeavyEntries) gui.group(e.group).values[e.entry] = e.value;
    if (preset == Preset::everything)
        for (const Entry& e : kEverythingEntries) gui.group(e.group).values[e.entry] = e.value;
    gui.ch2InputSelect = 4;     // media player 2
    gui.block2InputSelect = 0;  // BLOCK_1
    gui.block1ColorizeSwitch = true;
    gui.block2ColorizeSwitch = true;
    gui.block2ColorizeHSB_RGB = true;
    gui.outputSelect = 2;  // block 3, fitted to the window
}

// Every group value at its default and the switches the parameter sets set back at theirs.
inline void clearPreset(GuiApp& gui) {
    for (int g = 0; g < grp::count; ++g) gui.group(g).clear();
    gui.ch2InputSelect = 1;
    gui.block2InputSelect = 2;
    gui.block1ColorizeSwitch = gui.block2ColorizeSwitch = false;
    gui.block1ColorizeHSB_RGB = gui.block2ColorizeHSB_RGB = false;
}

// One output frame as the main loop runs it, ended by a swap and glFinish so that llvmpipe's
// work is counted; returns its milliseconds.
double timedFrame(GLFWwindow* window, ofApp& app, int width, int height) {
    using Clock = std::chrono::steady_clock;
    auto t0 = Clock::now();
    app.update();
    ofViewport(0, 0, width, height);
    ofSetColor(255);
    ofClear(0, 0, 0, 255);
    app.draw();
    glfwSwapBuffers(window);
    glFinish();
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// Standard output into a buffer while it lives: the model's MIDI start and the engine's setup
// print lines (the media list and load lines, the MIDI system's warning) that would break up the table.
class QuietOutput {
public:
    QuietOutput() : saved_(std::cout.rdbuf(buffer_.rdbuf())) {}
    ~QuietOutput() { std::cout.rdbuf(saved_); }
    std::string text() const { return buffer_.str(); }

private:
    std::ostringstream buffer_;
    std::streambuf* saved_;
};

// A fresh parameter model and output engine at the processing size, its output quiet.
struct Engine {
    std::shared_ptr<GuiApp> gui;
    std::unique_ptr<ofApp> app = std::make_unique<ofApp>();

    // offFrame: later variants are built off the frame, as the program builds them.
    Engine(int width, int height, Preset preset, const PresetFile* file = nullptr, bool offFrame = false) {
        QuietOutput quiet;
        gui = std::make_shared<GuiApp>();
        gui->changeInput1 = gui->changeInput2 = 0;  // no camera here
        gui->changeAppWindow = false;
        gui->changeProcessingResolution = false;
        gui->processingXRes = width;
        gui->processingYRes = height;
        applyPreset(*gui, preset, file);
        app->gui = gui;
        app->processingDim = {float(width), float(height)};
        app->parameterScales.setSizeDependent(float(width), float(height));
        app->media1.index = 1;  // images/fractal.jpg (movies come first in the list)
        app->media2.index = 2;  // images/gradient.png
        app->variantsOffFrame = offFrame;
        app->setup();
        // The steady frame: the delay lines take their storage as they first reach each frame,
        // one frame per line and output frame for the first 120 frames after an allocation.
        fb1DelayLine.prepareAll();
        fb2DelayLine.prepareAll();
    }
};

// A hidden output window of that size, made as the program makes its windows.
inline ofWindowPtr hiddenWindow(int width, int height, const char* title) {
    ofGLFWWindowSettings settings = programWindowSettings();
    settings.visible = false;
    settings.title = title;
    settings.setSize(width, height);
    return ofCreateWindow(settings);
}

}  // namespace bench
