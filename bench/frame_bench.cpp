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
//                                        [--shader-cache DIR]
//   --frames N     measured frames per case (default 60), after 10 warm-up frames
//   --threads T    sets LP_NUM_THREADS for llvmpipe before the GL context is made
//   --data DIR     another data folder (shadersGL3/ and images/ in it), to compare shader sets
//   --shader-cache DIR  Mesa's shader cache in DIR; an empty folder shows the first run on a fresh
//                  machine, where every program is compiled at its first draw
//   --preset FILE  any preset file as an extra case at both sizes (with its floor), loaded by the
//                  program's own preset index and loader (PresetFile.h); a file the loader refuses
//                  is reported, and the bench ends with status 1 before timing anything
//
// Program mode:  frame_bench --program SECONDS [--preset FILE | --parameters SET] [--size WxH]
//                            [--threads T] [--data DIR] [--shader-cache DIR]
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

#include "BenchEngine.h"
#include "FrameFloor.h"
#include "Machine.h"
#include "PresetFile.h"
#include "ProgramMode.h"
#include "output/ShaderVariants.h"

namespace {

using bench::applyPreset;
using bench::Engine;
using bench::Preset;
using bench::QuietOutput;
using bench::timedFrame;

constexpr int kWarmupFrames = 10;

struct Case {
    int width, height;
    Preset preset;
    const PresetFile* file = nullptr;  // for Preset::file

    std::string name() const { return bench::kPresetNames[int(preset)] + (file ? file->label() : std::string()); }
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

struct VariantSwitch {
    double firstTime = 0.0, again = 0.0, steady = 0.0;
    int arrivalFrames = 0;  // frames drawn after the first switch until every pass drew its new variant
};

// Whether every pass draws the variant its values select.
bool variantsArrived(const ofApp& app) {
    return app.shader1.currentVariant() == pass1Features(app.pass1Values) &&
           app.shader2.currentVariant() == pass2Features(app.pass2Values) &&
           app.shader3.currentVariant() == pass3Features(app.pass3Values);
}

// The hitch of a parameter change that needs new shader variants, with the variants built off the
// frame as the program builds them: defaults, then the heavy preset switched on (the slowest of
// the frames that follow until every pass draws its new variant, at least 4), off and on again.
VariantSwitch measureVariantSwitch(GLFWwindow* window) {
    const int w = 1280, h = 720;
    Engine e(w, h, Preset::defaults, nullptr, true);
    int frames = 0;  // after the last switch
    auto slowestAfter = [&](Preset preset) {
        bench::clearPreset(*e.gui);
        applyPreset(*e.gui, preset, nullptr);
        double slowest = 0.0;
        for (frames = 0; frames < 4 || (frames < 600 && !variantsArrived(*e.app)); ++frames)
            slowest = std::max(slowest, timedFrame(window, *e.app, w, h));
        return slowest;
    };
    for (int f = 0; f < kWarmupFrames; ++f) timedFrame(window, *e.app, w, h);
    VariantSwitch v;
    v.firstTime = slowestAfter(Preset::heavy);
    v.arrivalFrames = frames;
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
    std::cout << "usage: frame_bench [--frames N] [--threads T] [--data DIR] [--preset FILE] [--shader-cache DIR]"
              << std::endl
              << "       frame_bench --program SECONDS [--preset FILE | --parameters defaults|heavy|everything]"
              << " [--size WxH] [--threads T] [--data DIR] [--shader-cache DIR]" << std::endl;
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
        } else if (option == "--shader-cache") {
            setenv("MESA_SHADER_CACHE_DIR", argv[i + 1], 1);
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
        presetFile = std::make_unique<PresetFile>(model, bench::kPresetNames[int(preset)]);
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
        if (!window) window = bench::hiddenWindow(w, h, "frame bench");
        if (!window) return nullptr;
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

    const VariantSwitch variantSwitch = measureVariantSwitch(windowFor(1280, 720));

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

    std::cout
        << std::endl
        << "switching the heavy preset on at 1280 x 720 (measured first, before any case, so that its programs are "
           "new to the shader cache when it starts empty): the slowest frame "
        << variantSwitch.firstTime << " ms the first time (new shader variants are built off the frame; every pass "
        << "drew its new one after " << variantSwitch.arrivalFrames << " frames), " << variantSwitch.again
        << " ms again (built ones are kept); a frame without a switch: " << variantSwitch.steady << " ms" << std::endl;
    std::cout << std::endl << "load average after: " << loadAverage() << std::endl;
    std::cout << "peak memory (max resident set): " << std::fixed << std::setprecision(0) << peakMemoryMiB() << " MiB"
              << std::endl;
    return 0;
}
