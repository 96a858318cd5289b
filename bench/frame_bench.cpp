// frame_bench: the whole output frame (update, three shader passes, delay-line writes, output draw,
// buffer swap) timed frame by frame with the repository's shaders, at two processing sizes, for the
// default parameters and for a heavy preset. Prints a table of milliseconds per frame and frames per
// second, the GL renderer, the llvmpipe thread count and the peak memory. It never fails on a time.
//
// Usage (needs a display; under Xvfb):  frame_bench [--frames N] [--threads T] [--data DIR]
//   --frames N   measured frames per case (default 60), after 10 warm-up frames
//   --threads T  sets LP_NUM_THREADS for llvmpipe before the GL context is made
//   --data DIR   another data folder (shadersGL3/ and images/ in it), to compare shader sets
#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iomanip>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "model/GuiApp.h"
#include "output/GroupIndex.h"
#include "output/ofApp.h"
#include "platform/ofMain.h"

namespace {

constexpr int kWindowWidth = 1280, kWindowHeight = 720;
constexpr int kWarmupFrames = 10;

// One parameter entry of a preset: group, entry, value.
struct Entry {
    int group, entry;
    float value;
};

// Blur, sharpen, kaleidoscope, temporal filters, colourise, LFOs and both feedback loops: every
// costly feature of every pass in use at once.
const Entry kHeavyEntries[] = {
    // channel 1: rotate, hue, kaleidoscope, blur and sharpen at different radii, boost; LFOs on
    // rotate and hue
    {grp::ch1Adjust, 3, 0.02f}, {grp::ch1Adjust, 4, 0.1f}, {grp::ch1Adjust, 8, 0.3f}, {grp::ch1Adjust, 9, 0.2f},
    {grp::ch1Adjust, 10, 0.4f}, {grp::ch1Adjust, 11, 0.1f}, {grp::ch1Adjust, 12, 0.3f}, {grp::ch1Adjust, 13, 0.2f},
    {grp::ch1Adjust, 14, 0.2f}, {grp::ch1AdjustLfo, 6, 0.1f}, {grp::ch1AdjustLfo, 7, 0.2f},
    {grp::ch1AdjustLfo, 8, 0.1f}, {grp::ch1AdjustLfo, 9, 0.3f},
    // channel 2 mixed and keyed in, zoomed, blurred and sharpened; LFO on the mix
    {grp::ch2MixAndKey, 0, 0.25f}, {grp::ch2MixAndKey, 1, 0.1f}, {grp::ch2MixAndKey, 2, 0.1f},
    {grp::ch2MixAndKey, 3, 0.1f}, {grp::ch2MixAndKey, 4, 0.15f}, {grp::ch2MixAndKey, 5, 0.1f},
    {grp::ch2MixAndKeyLfo, 0, 0.1f}, {grp::ch2MixAndKeyLfo, 1, 0.4f},
    {grp::ch2Adjust, 2, 0.1f}, {grp::ch2Adjust, 6, -0.1f}, {grp::ch2Adjust, 10, 0.3f}, {grp::ch2Adjust, 12, 0.2f},
    // feedback 1: mixed and keyed, moved, zoomed, turned, sheared, kaleidoscope, colour, filters
    {grp::fb1MixAndKey, 0, 0.45f}, {grp::fb1MixAndKey, 4, 0.1f}, {grp::fb1MixAndKey, 5, 0.05f},
    {grp::fb1Geo1, 0, 0.01f}, {grp::fb1Geo1, 2, -0.02f}, {grp::fb1Geo1, 3, 0.01f}, {grp::fb1Geo1, 4, 0.02f},
    {grp::fb1Geo1, 6, 0.01f}, {grp::fb1Geo1, 8, 0.2f}, {grp::fb1Geo1, 9, 0.1f},
    {grp::fb1Geo1Lfo1, 6, 0.05f}, {grp::fb1Geo1Lfo1, 7, 0.2f},
    {grp::fb1Color1, 0, 0.05f}, {grp::fb1Color1, 4, 0.02f}, {grp::fb1Color1, 5, -0.05f}, {grp::fb1Color1, 6, 0.1f},
    {grp::fb1Color1, 9, 0.3f}, {grp::fb1Color1Lfo1, 0, 0.1f}, {grp::fb1Color1Lfo1, 1, 0.3f},
    {grp::fb1Filters, 0, 0.3f}, {grp::fb1Filters, 1, 0.1f}, {grp::fb1Filters, 2, 0.3f}, {grp::fb1Filters, 4, 0.3f},
    {grp::fb1Filters, 5, 0.1f}, {grp::fb1Filters, 6, 0.2f}, {grp::fb1Filters, 7, 0.05f}, {grp::fb1Filters, 8, 0.1f},
    // block 2: block 1 as its input, turned, kaleidoscope, filters; feedback 2 with its own motion
    {grp::block2InputAdjust, 3, -0.05f}, {grp::block2InputAdjust, 8, 0.15f}, {grp::block2InputAdjust, 10, 0.2f},
    {grp::block2InputAdjust, 12, 0.2f},
    {grp::fb2MixAndKey, 0, 0.5f}, {grp::fb2Geo1, 0, 0.02f}, {grp::fb2Geo1, 2, 0.03f}, {grp::fb2Geo1, 3, -0.02f},
    {grp::fb2Geo1Lfo1, 0, 0.1f}, {grp::fb2Geo1Lfo1, 1, 0.1f},
    {grp::fb2Color1, 0, 0.02f}, {grp::fb2Color1, 5, -0.02f},
    {grp::fb2Filters, 0, 0.2f}, {grp::fb2Filters, 2, 0.2f}, {grp::fb2Filters, 4, 0.2f}, {grp::fb2Filters, 5, 0.1f},
    {grp::fb2Filters, 6, 0.1f},
    // block 3: both blocks transformed, colourised and filtered, the matrix mixer and the final mix
    {grp::block1Geo, 3, 0.1f}, {grp::block1Geo, 8, 0.2f}, {grp::block1Geo1Lfo1, 6, 0.1f},
    {grp::block1Geo1Lfo1, 7, 0.1f},
    {grp::block1Colorize, 0, 0.1f}, {grp::block1Colorize, 4, 0.2f}, {grp::block1Colorize, 8, 0.3f},
    {grp::block1Colorize, 13, 0.2f}, {grp::block1ColorizeLfo1, 0, 0.1f}, {grp::block1ColorizeLfo1, 3, 0.2f},
    {grp::block1Filters, 0, 0.3f}, {grp::block1Filters, 1, 0.2f}, {grp::block1Filters, 2, 0.3f},
    {grp::block1Filters, 4, 0.1f},
    {grp::block2Geo, 2, 0.1f}, {grp::block2Colorize, 2, 0.2f}, {grp::block2Colorize, 7, -0.1f},
    {grp::block2Filters, 0, 0.2f}, {grp::block2Filters, 2, 0.2f},
    {grp::matrixMix, 0, 0.05f}, {grp::matrixMix, 4, 0.05f}, {grp::matrixMix, 8, 0.05f},
    {grp::finalMixAndKey, 0, 0.25f}, {grp::finalMixAndKey, 4, 0.1f}, {grp::finalMixAndKey, 5, 0.05f},
    {grp::finalMixAndKeyLfo, 0, 0.1f}, {grp::finalMixAndKeyLfo, 1, 0.2f},
};

void applyHeavyPreset(GuiApp& gui) {
    for (const Entry& e : kHeavyEntries) gui.group(e.group).values[e.entry] = e.value;
    gui.ch2InputSelect = 4;     // media player 2
    gui.block2InputSelect = 0;  // BLOCK_1
    gui.block1ColorizeSwitch = true;
    gui.block2ColorizeSwitch = true;
    gui.block2ColorizeHSB_RGB = true;
    gui.outputSelect = 2;  // block 3, fitted to the window
}

struct Case {
    int width, height;
    bool heavy;
};

struct Result {
    Case c;
    std::vector<double> ms;  // per measured frame
};

double percentile(std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    double pos = q * double(v.size() - 1);
    size_t lo = size_t(pos);
    size_t hi = std::min(lo + 1, v.size() - 1);
    return v[lo] + (v[hi] - v[lo]) * (pos - double(lo));
}

// The first field of /proc/loadavg: other work on the machine skews every timing.
std::string loadAverage() {
    std::FILE* f = std::fopen("/proc/loadavg", "r");
    if (!f) return "unknown";
    char text[64] = {0};
    if (std::fscanf(f, "%63s", text) != 1) text[0] = 0;
    std::fclose(f);
    return text;
}

double peakMemoryMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB on Linux
}

// One case: a fresh parameter model and output engine at the processing size, warm-up frames,
// then the measured frames, each ended by a swap and glFinish so that llvmpipe's work is counted.
Result runCase(GLFWwindow* window, const Case& c, int frames) {
    auto gui = std::make_shared<GuiApp>();
    gui->changeInput1 = gui->changeInput2 = 0;  // no camera here
    gui->changeAppWindow = false;
    gui->changeProcessingResolution = false;
    gui->processingXRes = c.width;
    gui->processingYRes = c.height;
    gui->ch1InputSelect = 3;  // media player 1, so that channel 1 is a real picture
    if (c.heavy) applyHeavyPreset(*gui);

    auto app = std::make_unique<ofApp>();
    app->gui = gui;
    app->processingDim = {float(c.width), float(c.height)};
    app->parameterScales.setSizeDependent(float(c.width), float(c.height));
    app->media1.index = 1;  // images/fractal.jpg (movies come first in the list)
    app->media2.index = 2;  // images/gradient.png
    {
        // setup prints the media list and load lines; keep the table readable
        std::ostringstream quiet;
        std::streambuf* saved = std::cout.rdbuf(quiet.rdbuf());
        app->setup();
        std::cout.rdbuf(saved);
    }

    Result r{c, {}};
    using Clock = std::chrono::steady_clock;
    for (int f = 0; f < kWarmupFrames + frames; ++f) {
        auto t0 = Clock::now();
        app->update();
        glFinish(); auto ta = Clock::now();
        ofViewport(0, 0, kWindowWidth, kWindowHeight);
        ofSetColor(255);
        ofClear(0, 0, 0, 255);
        glFinish(); auto tb = Clock::now();
        app->draw();
        glFinish(); auto tc = Clock::now();
        glfwSwapBuffers(window);
        auto td = Clock::now();
        glFinish();
        auto t1 = Clock::now();
        auto d = [](auto a, auto b) { return std::chrono::duration<double, std::milli>(b - a).count(); };
        if (f >= kWarmupFrames && f < kWarmupFrames + 3) std::cout << "upd " << d(t0, ta) << " clr " << d(ta, tb) << " draw " << d(tb, tc) << " swap " << d(tc, td) << " fin " << d(td, t1) << std::endl;
        if (f >= kWarmupFrames) r.ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    app.reset();
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 60;
    std::string dataFolder = VSYNTH_DATA_DIR;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string option = argv[i];
        if (option == "--frames") {
            frames = std::max(1, std::atoi(argv[i + 1]));
        } else if (option == "--threads") {
            setenv("LP_NUM_THREADS", argv[i + 1], 1);
        } else if (option == "--data") {
            dataFolder = argv[i + 1];
        } else {
            std::cout << "usage: frame_bench [--frames N] [--threads T] [--data DIR]" << std::endl;
            return 2;
        }
    }
    const char* threads = std::getenv("LP_NUM_THREADS");
    const std::string threadText =
        threads ? std::string(threads)
                : "unset (llvmpipe takes one per CPU: " + std::to_string(std::thread::hardware_concurrency()) + ")";

    ofSetDataPathRoot(dataFolder);
    ofGLFWWindowSettings settings;
    settings.setGLVersion(3, 2);
    settings.numSamples = 4;
    settings.depthBits = 24;
    settings.visible = false;
    settings.title = "frame bench";
    settings.setSize(kWindowWidth, kWindowHeight);
    ofWindowPtr window = ofCreateWindow(settings);
    if (!window) {
        std::cout << "frame_bench: no GL window (run it under xvfb-run)" << std::endl;
        return 1;
    }
    GLFWwindow* handle = ofGetGLFWWindow(window.get());
    glfwMakeContextCurrent(handle);
    glfwSwapInterval(0);

    std::cout << "renderer: " << reinterpret_cast<const char*>(glGetString(GL_RENDERER)) << std::endl;
    std::cout << "LP_NUM_THREADS: " << threadText << std::endl;
    std::cout << "load average before: " << loadAverage() << std::endl;
    std::cout << "output window " << kWindowWidth << " x " << kWindowHeight << "; " << kWarmupFrames
              << " warm-up frames, then " << frames << " measured frames per case" << std::endl
              << std::endl;

    const Case cases[] = {{1280, 720, false}, {1280, 720, true}, {640, 360, false}, {640, 360, true}};
    std::cout << "| processing | parameters | median ms | p10 .. p90 ms | max ms | fps (median) |" << std::endl;
    std::cout << "|---|---|---|---|---|---|" << std::endl;
    for (const Case& c : cases) {
        Result r = runCase(handle, c, frames);
        double median = percentile(r.ms, 0.5);
        std::cout << std::fixed << std::setprecision(1) << "| " << c.width << " x " << c.height << " | "
                  << (c.heavy ? "heavy preset" : "defaults") << " | " << median << " | " << percentile(r.ms, 0.1)
                  << " .. " << percentile(r.ms, 0.9) << " | " << *std::max_element(r.ms.begin(), r.ms.end())
                  << " | " << 1000.0 / median << " |" << std::endl;
    }
    std::cout << std::endl << "load average after: " << loadAverage() << std::endl;
    std::cout << "peak memory (max resident set): " << std::fixed << std::setprecision(0)
              << peakMemoryMiB() << " MiB" << std::endl;
    return 0;
}
