// frame_bench: the whole output frame (update, three shader passes, delay-line writes, output draw,
// buffer swap) timed frame by frame with the repository's shaders, at two processing sizes, for the
// default parameters, a heavy preset and every feature at once. Prints a table of milliseconds per
// frame and frames per second, the GL renderer, the llvmpipe thread count and the peak memory. It
// never fails on a time.
//
// Every case also gets its floor: the same frames through the same engine (framebuffers, draws,
// clears, delay-line writes) with passes that only do the texture fetches of the variants the
// case's values select (FrameFloor.h), timed in rounds interleaved with the case's. The second
// table prints each case as milliseconds, frames per second and its multiple of the floor ("x
// floor"), which holds on a loaded machine where the milliseconds do not, with the load average.
//
// Usage (needs a display; under Xvfb):  frame_bench [--frames N] [--threads T] [--data DIR] [--preset FILE]
//   --frames N     measured frames per case (default 60), after 10 warm-up frames
//   --threads T    sets LP_NUM_THREADS for llvmpipe before the GL context is made
//   --data DIR     another data folder (shadersGL3/ and images/ in it), to compare shader sets
//   --preset FILE  any preset file as an extra case at both sizes (with its floor), loaded by the
//                  program's own preset index and loader (PresetFile.h); a file the loader refuses
//                  is reported, and the bench ends with status 1 before timing anything
//
// Program mode:  frame_bench --program SECONDS [--preset FILE | --parameters SET] [--size WxH]
//                            [--threads T] [--data DIR]
//   runs the real program in this process (app/Program.h: both windows, the control window drawn,
//   the output engine, the main loop) until SECONDS after its first picture, then ends it through
//   the loop's normal exit, and prints each window's frames, frames per second, median and slowest
//   frame, the time from the bench's start to the first picture (the output window's first swap),
//   the resident memory (peak and at the end) and the load average (ProgramMode.h). --preset loads
//   the file once the program is set up; --parameters SET (defaults, heavy or everything) loads one
//   of the table's own parameter sets the same way, written as a preset file by the program's
//   store, so that the program's rate compares with the table's; --size sets the processing size
//   the way the start-up settings file does (otherwise the data folder's default start-up settings
//   file decides).
#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iomanip>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "FrameFloor.h"
#include "Machine.h"
#include "PresetFile.h"
#include "ProgramMode.h"
#include "model/GroupTable.h"
#include "model/GuiApp.h"
#include "output/DelayLines.h"
#include "output/ofApp.h"
#include "platform/ofMain.h"

namespace {

constexpr int kWarmupFrames = 10;

// One parameter entry of a preset: group, entry, value.
struct Entry {
    int group, entry;
    float value;
};

// The heavy preset: kaleidoscope and LFOs on channel 1, channel 2 keyed in, both feedback loops
// mixed in with motion, colour, blur and sharpen (at one radius) and temporal filters, block 1's
// picture as block 2's input, colourise on both blocks and the final mix in block 3.
// clang-format off
const Entry kHeavyEntries[] = {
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
const Entry kEverythingEntries[] = {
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
const char* const kPresetNames[] = {"defaults", "heavy preset", "every feature", "preset "};

void applyPreset(GuiApp& gui, Preset preset, const PresetFile* file) {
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

struct Case {
    int width, height;
    Preset preset;
    const PresetFile* file = nullptr;  // for Preset::file

    std::string name() const { return kPresetNames[int(preset)] + (file ? file->label() : std::string()); }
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

double peakMemoryMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB on Linux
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

// A fresh parameter model and output engine at the processing size, its output quiet.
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

// Whether the program's loader takes the preset file; when not, its lines and the reason are printed.
bool presetLoads(const PresetFile& file) {
    bool loaded = false;
    std::string lines;
    if (file.ok()) {
        QuietOutput quiet;
        GuiApp gui;
        loaded = file.loadInto(gui);
        lines = quiet.text();
    }
    if (loaded) return true;
    std::cout << lines << "frame_bench: the preset " << file.label() << " was not loaded"
              << (file.ok() ? "" : ": " + file.fault()) << std::endl;
    return false;
}

struct Engine {
    std::shared_ptr<GuiApp> gui;
    std::unique_ptr<ofApp> app = std::make_unique<ofApp>();

    Engine(int width, int height, Preset preset, const PresetFile* file = nullptr) {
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
        app->setup();
        // The steady frame: the delay lines take their storage as they first reach each frame,
        // one frame per line and output frame for the first 120 frames after an allocation.
        fb1DelayLine.prepareAll();
        fb2DelayLine.prepareAll();
    }
};

struct VariantSwitch {
    double firstTime = 0.0, again = 0.0, steady = 0.0;
};

// The hitch of a parameter change that needs new shader variants: defaults, then the heavy
// preset switched on (the slowest of the frames that follow), off and on again.
VariantSwitch measureVariantSwitch(GLFWwindow* window) {
    const int w = 1280, h = 720;
    Engine e(w, h, Preset::defaults);
    auto slowestAfter = [&](Preset preset) {
        for (int g = 0; g < grp::count; ++g) e.gui->group(g).clear();
        e.gui->ch2InputSelect = 1;  // the switches the presets set, at their defaults
        e.gui->block2InputSelect = 2;
        e.gui->block1ColorizeSwitch = e.gui->block2ColorizeSwitch = e.gui->block2ColorizeHSB_RGB = false;
        applyPreset(*e.gui, preset, nullptr);
        double slowest = 0.0;
        for (int f = 0; f < 4; ++f) slowest = std::max(slowest, timedFrame(window, *e.app, w, h));
        return slowest;
    };
    VariantSwitch v;
    for (int f = 0; f < kWarmupFrames; ++f) timedFrame(window, *e.app, w, h);
    v.firstTime = slowestAfter(Preset::heavy);
    slowestAfter(Preset::defaults);
    v.again = slowestAfter(Preset::heavy);
    v.steady = slowestAfter(Preset::heavy);
    return v;
}

// One case and its floor, each after its warm-up frames, measured in interleaved rounds (case,
// floor, floor, case, ...) so that a change of the machine's load falls on both alike.
struct CaseResult {
    Result result;
    std::vector<double> floorMs;  // empty when the floor programs did not build
    PassFetches fetches;
    std::string load;  // the load average once the case has run
};

constexpr int kRoundFrames = 10;

CaseResult runCase(GLFWwindow* window, const Case& c, int frames) {
    Engine e(c.width, c.height, c.preset, c.file);
    Engine floor(c.width, c.height, c.preset, c.file);
    floor.app->computeShaderValues();
    CaseResult r{{c, {}}, {}, countFetches(*floor.app), ""};
    const bool floorBuilt = installFloorShaders(*floor.app);
    for (int f = 0; f < kWarmupFrames; ++f) {
        timedFrame(window, *e.app, c.width, c.height);
        if (floorBuilt) timedFrame(window, *floor.app, c.width, c.height);
    }
    for (int done = 0, round = 0; done < frames; done += kRoundFrames, ++round) {
        const int n = std::min(kRoundFrames, frames - done);
        auto caseRound = [&] {
            for (int f = 0; f < n; ++f) r.result.ms.push_back(timedFrame(window, *e.app, c.width, c.height));
        };
        auto floorRound = [&] {
            for (int f = 0; f < n && floorBuilt; ++f)
                r.floorMs.push_back(timedFrame(window, *floor.app, c.width, c.height));
        };
        if (round % 2 == 0) {
            caseRound();
            floorRound();
        } else {
            floorRound();
            caseRound();
        }
    }
    r.load = loadAverage();
    return r;
}

// The options, after a wrong one.
int usage() {
    std::cout << "usage: frame_bench [--frames N] [--threads T] [--data DIR] [--preset FILE]" << std::endl
              << "       frame_bench --program SECONDS [--preset FILE | --parameters defaults|heavy|everything]"
              << " [--size WxH] [--threads T] [--data DIR]" << std::endl;
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    ProgramModeOptions program;
    program.start = std::chrono::steady_clock::now();
    program.seconds = 0.0;
    int frames = 60;
    std::string dataFolder = VSYNTH_DATA_DIR;
    std::string presetPath, parameters;
    for (int i = 1; i < argc; i += 2) {
        std::string option = argv[i];
        if (i + 1 == argc) {
            option.clear();  // every option takes a value
        } else if (option == "--frames") {
            frames = std::max(1, std::atoi(argv[i + 1]));
        } else if (option == "--threads") {
            setenv("LP_NUM_THREADS", argv[i + 1], 1);
        } else if (option == "--data") {
            dataFolder = argv[i + 1];
        } else if (option == "--preset") {
            presetPath = argv[i + 1];
        } else if (option == "--parameters") {
            parameters = argv[i + 1];
            if (parameters != "defaults" && parameters != "heavy" && parameters != "everything") option.clear();
        } else if (option == "--program") {
            program.seconds = std::atof(argv[i + 1]);
            if (!(program.seconds > 0.0)) option.clear();
        } else if (option == "--size") {
            if (std::sscanf(argv[i + 1], "%dx%d", &program.width, &program.height) != 2 || program.width < 1 ||
                program.height < 1)
                option.clear();
        } else {
            option.clear();
        }
        if (option.empty()) return usage();
    }
    // --size and --parameters are the program mode's; a preset comes from a file or from the bench.
    if ((program.width > 0 || !parameters.empty()) && program.seconds == 0.0) return usage();
    if (!parameters.empty() && !presetPath.empty()) return usage();
    const char* threads = std::getenv("LP_NUM_THREADS");
    const std::string threadText =
        threads ? std::string(threads)
                : "unset (llvmpipe takes one per CPU: " + std::to_string(std::thread::hardware_concurrency()) + ")";

    ofSetDataPathRoot(dataFolder);
    // A preset file that the program's loader refuses is reported before anything is timed.
    std::unique_ptr<PresetFile> presetFile;
    if (!presetPath.empty()) {
        presetFile = std::make_unique<PresetFile>(presetPath);
        if (!presetLoads(*presetFile)) return 1;
    }
    if (!parameters.empty()) {
        // One of the bench's own parameter sets, written as a preset file by the program's store.
        const Preset preset = parameters == "heavy"        ? Preset::heavy
                              : parameters == "everything" ? Preset::everything
                                                           : Preset::defaults;
        QuietOutput quiet;
        GuiApp model;
        applyPreset(model, preset, nullptr);
        presetFile = std::make_unique<PresetFile>(model, kPresetNames[int(preset)]);
    }
    if (program.seconds > 0.0) {
        std::cout << "LP_NUM_THREADS: " << threadText << std::endl;
        std::cout << "load average before: " << loadAverage() << std::endl;
        program.preset = presetFile.get();
        const int status = runProgramMode(program);
        std::cout << "load average after: " << loadAverage() << std::endl;
        return status;
    }
    // The output window at the processing size, one per size.
    std::map<std::pair<int, int>, ofWindowPtr> windows;
    auto windowFor = [&](int w, int h) -> GLFWwindow* {
        ofWindowPtr& window = windows[{w, h}];
        if (!window) {
            ofGLFWWindowSettings settings;
            settings.setGLVersion(3, 2);
            settings.numSamples = 4;
            settings.depthBits = 24;
            settings.visible = false;
            settings.title = "frame bench";
            settings.setSize(w, h);
            window = ofCreateWindow(settings);
            if (!window) return nullptr;
        }
        GLFWwindow* handle = ofGetGLFWWindow(window.get());
        glfwMakeContextCurrent(handle);
        glfwSwapInterval(0);
        return handle;
    };
    if (!windowFor(1280, 720)) {
        std::cout << "frame_bench: no GL window (run it under xvfb-run)" << std::endl;
        return 1;
    }

    std::cout << "renderer: " << reinterpret_cast<const char*>(glGetString(GL_RENDERER)) << std::endl;
    std::cout << "LP_NUM_THREADS: " << threadText << std::endl;
    std::cout << "load average before: " << loadAverage() << std::endl;
    std::cout << "output window at the processing size (4 samples); " << kWarmupFrames << " warm-up frames, then "
              << frames << " measured frames per case" << std::endl
              << std::endl;

    std::vector<Case> cases = {{1280, 720, Preset::defaults},   {1280, 720, Preset::heavy},
                               {1280, 720, Preset::everything}, {640, 360, Preset::defaults},
                               {640, 360, Preset::heavy},       {640, 360, Preset::everything}};
    if (presetFile) {
        cases.push_back({1280, 720, Preset::file, presetFile.get()});
        cases.push_back({640, 360, Preset::file, presetFile.get()});
    }
    std::cout << "| processing | parameters | median ms | p10 .. p90 ms | max ms | fps (median) |" << std::endl;
    std::cout << "|---|---|---|---|---|---|" << std::endl;
    std::vector<CaseResult> results;
    for (const Case& c : cases) {
        results.push_back(runCase(windowFor(c.width, c.height), c, frames));
        const Result& r = results.back().result;
        double median = percentile(r.ms, 0.5);
        std::cout << std::fixed << std::setprecision(1) << "| " << c.width << " x " << c.height << " | " << c.name()
                  << " | " << median << " | " << percentile(r.ms, 0.1) << " .. " << percentile(r.ms, 0.9) << " | "
                  << *std::max_element(r.ms.begin(), r.ms.end()) << " | " << 1000.0 / median << " |" << std::endl;
    }

    // Each case against its floor: the same frames with passes that only fetch their textures.
    std::cout << std::endl
              << "floor: the same frames with passes that only do the texture fetches of the case's variants "
                 "(fetches per pixel: pass 1 + pass 2 + pass 3), measured in rounds of "
              << kRoundFrames << " frames interleaved with the case's" << std::endl;
    std::cout << "| processing | parameters | fetches | median ms | fps | floor ms | floor fps | x floor | load |"
              << std::endl;
    std::cout << "|---|---|---|---|---|---|---|---|---|" << std::endl;
    for (const CaseResult& cr : results) {
        const Case& c = cr.result.c;
        const double median = percentile(cr.result.ms, 0.5);
        std::cout << std::fixed << std::setprecision(1) << "| " << c.width << " x " << c.height << " | " << c.name()
                  << " | " << cr.fetches.text() << " | " << median << " | " << 1000.0 / median << " | ";
        if (cr.floorMs.empty()) {
            std::cout << "- | - | - | ";
        } else {
            const double floorMedian = percentile(cr.floorMs, 0.5);
            std::cout << floorMedian << " | " << 1000.0 / floorMedian << " | " << std::setprecision(2)
                      << median / floorMedian << " | ";
        }
        std::cout << std::setprecision(1) << cr.load << " |" << std::endl;
    }

    VariantSwitch v = measureVariantSwitch(windowFor(1280, 720));
    std::cout << std::endl
              << "switching the heavy preset on at 1280 x 720: the slowest frame " << v.firstTime
              << " ms the first time (new shader variants are built), " << v.again << " ms again (built ones are"
              << " kept); a frame without a switch: " << v.steady << " ms" << std::endl;
    std::cout << std::endl << "load average after: " << loadAverage() << std::endl;
    std::cout << "peak memory (max resident set): " << std::fixed << std::setprecision(0) << peakMemoryMiB() << " MiB"
              << std::endl;
    return 0;
}
