// pass_profile: what each shader pass costs, feature by feature. Renders the defaults, the heavy
// preset, every feature at once and each feature alone (on the base it needs) at 1280 x 720 through
// the output engine, and times each pass's draw with a GL timer query (GL_TIME_ELAPSED from the
// pass's program being bound to its release, which holds the quad's draw). Prints milliseconds per
// pass, and per feature what it adds to its pass over its base, with the load average of each row.
// While it runs it says where it stands (round and case) at most every 10 seconds and at the end of
// each round. It never fails on a time.
//
// The engine is one per process, so the rendering runs in child processes of this program
// (--serve). With --against it times a second data folder's shaders too, in interleaved rounds
// (A, B, A, B; medians). With --compare it times nothing: it renders every case with both folders'
// shaders for the same frames and compares the picture each pass draws, frame by frame; a shader
// change that keeps every pixel shows no difference (exit status 1 when one differs).
//
// Usage (needs a display; under Xvfb):
//   pass_profile [--frames N] [--rounds R] [--threads T] [--only TEXT] [--data DIR] [--against DIR]
//   pass_profile --compare DIR_A DIR_B [--frames N] [--threads T] [--only TEXT]
//   --frames N    measured frames per case and round (default 8); with --compare the frames compared (20)
//   --rounds R    rounds over all cases (default 5)
//   --threads T   sets LP_NUM_THREADS for llvmpipe
//   --only TEXT   only the cases whose label contains TEXT (with the defaults and the cases they build on)
//   --data DIR    the data folder (shadersGL3/ and images/ in it), the repository's by default
//   --against DIR a second data folder, timed against the first
#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iomanip>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "BenchEngine.h"
#include "Machine.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr int kPasses = 3;

// ---- the cases ------------------------------------------------------------------------------------

// One case: the pass its feature lives in (0 for a whole preset), the case it adds to (nullptr: the
// defaults) and what it sets on top of that.
struct Case {
    const char* label;
    int pass;
    const char* base;
    void (*set)(GuiApp&);
};

// clang-format off
const Case kCases[] = {
    {"defaults", 0, nullptr, [](GuiApp&) {}},
    {"heavy preset", 0, nullptr, [](GuiApp& g) { bench::applyPreset(g, bench::Preset::heavy, nullptr); }},
    {"every feature", 0, nullptr, [](GuiApp& g) { bench::applyPreset(g, bench::Preset::everything, nullptr); }},

    {"ch1 geometry", 1, nullptr, [](GuiApp& g) { g.ch1Adjust.values[3] = 0.02f; }},
    {"ch1 kaleidoscope", 1, nullptr, [](GuiApp& g) { g.ch1Adjust.values[8] = 0.3f, g.ch1Adjust.values[9] = 0.2f; }},
    {"ch1 HSB adjust", 1, nullptr, [](GuiApp& g) { g.ch1Adjust.values[4] = 0.1f; }},
    {"ch1 invert, solarize, posterize", 1, nullptr, [](GuiApp& g) {
         g.ch1RGBInvert = g.ch1Solarize = true;
         g.ch1Adjust.values[7] = 0.5f; }},
    {"ch1 blur", 1, nullptr, [](GuiApp& g) { g.ch1Adjust.values[10] = 0.4f, g.ch1Adjust.values[11] = 0.1f; }},
    {"ch1 sharpen", 1, nullptr, [](GuiApp& g) { g.ch1Adjust.values[12] = 0.3f, g.ch1Adjust.values[13] = 0.2f; }},
    {"ch1 blur and sharpen, one radius", 1, nullptr, [](GuiApp& g) {
         auto& a = g.ch1Adjust.values;
         a[10] = 0.4f, a[11] = 0.1f, a[12] = 0.3f, a[13] = 0.1f; }},
    {"ch1 blur and sharpen, two radii", 1, nullptr, [](GuiApp& g) {
         auto& a = g.ch1Adjust.values;
         a[10] = 0.4f, a[11] = 0.1f, a[12] = 0.3f, a[13] = 0.2f; }},
    {"ch1 mirrored and flipped", 1, nullptr, [](GuiApp& g) { g.ch1HMirror = g.ch1VFlip = true; }},
    {"ch1 hue, saturation and brightness inverted", 1, nullptr, [](GuiApp& g) {
         g.ch1HueInvert = g.ch1SaturationInvert = g.ch1BrightInvert = true; }},
    {"ch2 mixed in", 1, nullptr, [](GuiApp& g) { g.ch2InputSelect = 4, g.ch2MixAndKey.values[0] = 0.25f; }},
    {"ch2 keyed", 1, "ch2 mixed in", [](GuiApp& g) {
         g.ch2MixAndKey.values[4] = 0.15f, g.ch2MixAndKey.values[5] = 0.1f; }},
    {"ch2 HSB adjust", 1, "ch2 mixed in", [](GuiApp& g) { g.ch2Adjust.values[6] = -0.1f; }},
    {"ch2 in front", 1, "ch2 mixed in", [](GuiApp& g) { g.ch2KeyOrder = 1; }},
    {"fb1 mixed in", 1, nullptr, [](GuiApp& g) { g.fb1MixAndKey.values[0] = 0.45f; }},
    {"fb1 keyed", 1, "fb1 mixed in", [](GuiApp& g) {
         g.fb1MixAndKey.values[4] = 0.1f, g.fb1MixAndKey.values[5] = 0.05f; }},
    {"fb1 geometry", 1, "fb1 mixed in", [](GuiApp& g) {
         auto& v = g.fb1Geo1.values;
         v[0] = 0.01f, v[2] = -0.02f, v[3] = 0.01f, v[4] = 0.02f, v[6] = 0.01f; }},
    {"fb1 kaleidoscope", 1, "fb1 mixed in", [](GuiApp& g) { g.fb1Geo1.values[8] = 0.2f; }},
    {"fb1 colour", 1, "fb1 mixed in", [](GuiApp& g) {
         g.fb1Color1.values[0] = 0.05f, g.fb1Color1.values[5] = -0.05f; }},
    {"fb1 mirrored, flipped, inverted and posterized", 1, "fb1 colour", [](GuiApp& g) {
         g.fb1VMirror = g.fb1HFlip = g.fb1HueInvert = g.fb1SaturationInvert = g.fb1BrightInvert = true;
         g.fb1Color1.values[10] = 0.5f; }},
    {"fb1 power map", 1, "fb1 colour", [](GuiApp& g) { g.fb1Color1.values[6] = 0.1f; }},
    {"fb1 hue shaper", 1, "fb1 colour", [](GuiApp& g) { g.fb1Color1.values[9] = 0.3f; }},
    {"fb1 blur and sharpen", 1, "fb1 mixed in", [](GuiApp& g) {
         auto& f = g.fb1Filters.values;
         f[0] = 0.3f, f[1] = 0.1f, f[2] = 0.3f, f[3] = 0.1f; }},
    {"fb1 temporal filter 1", 1, nullptr, [](GuiApp& g) {
         g.fb1Filters.values[4] = 0.3f, g.fb1Filters.values[5] = 0.1f; }},
    {"fb1 temporal filter 2", 1, nullptr, [](GuiApp& g) {
         g.fb1Filters.values[6] = 0.2f, g.fb1Filters.values[7] = 0.05f; }},

    {"block 2 input geometry", 2, nullptr, [](GuiApp& g) { g.block2InputAdjust.values[3] = -0.05f; }},
    {"block 2 input kaleidoscope", 2, nullptr, [](GuiApp& g) { g.block2InputAdjust.values[8] = 0.15f; }},
    {"block 2 input HSB adjust", 2, nullptr, [](GuiApp& g) { g.block2InputAdjust.values[4] = 0.1f; }},
    {"block 2 input blur and sharpen, two radii", 2, nullptr, [](GuiApp& g) {
         auto& a = g.block2InputAdjust.values;
         a[10] = 0.2f, a[12] = 0.2f, a[13] = 0.1f; }},
    {"fb2 mixed in", 2, nullptr, [](GuiApp& g) { g.fb2MixAndKey.values[0] = 0.5f; }},
    {"fb2 geometry", 2, "fb2 mixed in", [](GuiApp& g) {
         auto& v = g.fb2Geo1.values;
         v[0] = 0.02f, v[2] = 0.03f, v[3] = -0.02f; }},
    {"fb2 kaleidoscope", 2, "fb2 mixed in", [](GuiApp& g) { g.fb2Geo1.values[8] = 0.15f; }},
    {"fb2 colour", 2, "fb2 mixed in", [](GuiApp& g) {
         g.fb2Color1.values[0] = 0.02f, g.fb2Color1.values[5] = -0.02f; }},
    {"fb2 hue shaper", 2, "fb2 colour", [](GuiApp& g) { g.fb2Color1.values[9] = 0.2f; }},
    {"fb2 blur and sharpen", 2, "fb2 mixed in", [](GuiApp& g) {
         g.fb2Filters.values[0] = 0.2f, g.fb2Filters.values[2] = 0.2f; }},
    {"fb2 temporal filter 1", 2, nullptr, [](GuiApp& g) {
         g.fb2Filters.values[4] = 0.2f, g.fb2Filters.values[5] = 0.1f; }},
    {"fb2 temporal filter 2", 2, nullptr, [](GuiApp& g) { g.fb2Filters.values[6] = 0.1f; }},

    {"block 1 geometry", 3, nullptr, [](GuiApp& g) { g.block1Geo.values[3] = 0.1f; }},
    {"block 1 mirrored and flipped", 3, nullptr, [](GuiApp& g) { g.block1HMirror = g.block1VFlip = true; }},
    {"block 1 kaleidoscope", 3, nullptr, [](GuiApp& g) { g.block1Geo.values[8] = 0.2f; }},
    {"block 1 blur and sharpen", 3, nullptr, [](GuiApp& g) {
         auto& f = g.block1Filters.values;
         f[0] = 0.3f, f[1] = 0.2f, f[2] = 0.3f; }},
    {"block 1 colourise in HSB", 3, nullptr, [](GuiApp& g) {
         g.block1ColorizeSwitch = true;
         auto& c = g.block1Colorize.values;
         c[0] = 0.1f, c[4] = 0.2f, c[8] = 0.3f, c[13] = 0.2f; }},
    {"block 1 colourise in RGB", 3, "block 1 colourise in HSB", [](GuiApp& g) { g.block1ColorizeHSB_RGB = true; }},
    {"block 2 mixed in", 3, nullptr, [](GuiApp& g) { g.finalMixAndKey.values[0] = 0.25f; }},
    {"block 2 in front", 3, "block 2 mixed in", [](GuiApp& g) { g.finalKeyOrder = 1; }},
    {"final key", 3, "block 2 mixed in", [](GuiApp& g) {
         g.finalMixAndKey.values[4] = 0.1f, g.finalMixAndKey.values[5] = 0.05f; }},
    {"block 2 geometry", 3, "block 2 mixed in", [](GuiApp& g) { g.block2Geo.values[2] = 0.1f; }},
    {"block 2 colourise in RGB", 3, "block 2 mixed in", [](GuiApp& g) {
         g.block2ColorizeSwitch = g.block2ColorizeHSB_RGB = true;
         g.block2Colorize.values[2] = 0.2f, g.block2Colorize.values[7] = -0.1f; }},
    {"both colourise steps", 3, "block 2 colourise in RGB", [](GuiApp& g) {
         g.block1ColorizeSwitch = true;
         auto& c = g.block1Colorize.values;
         c[0] = 0.1f, c[4] = 0.2f, c[8] = 0.3f, c[13] = 0.2f; }},
    {"matrix mixer", 3, nullptr, [](GuiApp& g) {
         g.matrixMix.values[0] = 0.05f, g.matrixMix.values[4] = 0.05f, g.matrixMix.values[8] = 0.05f; }},
};
// clang-format on

const Case* caseNamed(const char* label) {
    for (const Case& c : kCases)
        if (std::strcmp(c.label, label) == 0) return &c;
    return nullptr;
}

// The case's parameters on a model at its defaults: its base's first.
void setCase(GuiApp& gui, const Case& c) {
    if (c.base) setCase(gui, *caseNamed(c.base));
    c.set(gui);
}

// ---- the timer queries around each pass -----------------------------------------------------------

// Every glUseProgram of the engine goes through probedUseProgram while a probe is installed: the
// programs of shader1, shader2 and shader3 open a GL_TIME_ELAPSED query (and a glFinish-bounded
// clock, to check the queries against), the next program change closes it. With pictures set, the
// picture the pass drew is read back from its framebuffer as the pass ends.
struct Probe {
    const ofApp* app = nullptr;
    int open = -1;
    std::vector<std::pair<int, GLuint>> queries;  // this frame's: pass, query
    std::vector<GLuint> spare;
    std::array<double, kPasses> cpuMs{};
    std::chrono::steady_clock::time_point cpuStart;
    std::array<std::vector<uint8_t>, kPasses>* pictures = nullptr;
};

Probe probe;
PFNGLUSEPROGRAMPROC realUseProgram = nullptr;

int passOf(GLuint program) {
    if (!probe.app || program == 0) return -1;
    const ofShader* shaders[kPasses] = {&probe.app->shader1, &probe.app->shader2, &probe.app->shader3};
    for (int n = 0; n < kPasses; ++n)
        if (shaders[n]->getProgram() == program) return n;
    return -1;
}

void GLAPIENTRY probedUseProgram(GLuint program) {
    using Clock = std::chrono::steady_clock;
    if (probe.open >= 0) {
        glEndQuery(GL_TIME_ELAPSED);
        glFinish();
        probe.cpuMs[probe.open] += std::chrono::duration<double, std::milli>(Clock::now() - probe.cpuStart).count();
        if (probe.pictures) {
            auto& picture = (*probe.pictures)[probe.open];
            picture.resize(size_t(kWidth) * kHeight * 4);
            glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, picture.data());
        }
        probe.open = -1;
    }
    realUseProgram(program);
    const int pass = passOf(program);
    if (pass < 0) return;
    GLuint query = 0;
    if (probe.spare.empty()) {
        glGenQueries(1, &query);
    } else {
        query = probe.spare.back();
        probe.spare.pop_back();
    }
    glFinish();
    probe.cpuStart = Clock::now();
    glBeginQuery(GL_TIME_ELAPSED, query);
    probe.queries.push_back({pass, query});
    probe.open = pass;
}

// Routes glUseProgram through the probe (again after a window is made: GLEW sets its pointers anew).
void installProbe() {
    if (__glewUseProgram == probedUseProgram) return;
    realUseProgram = __glewUseProgram;
    __glewUseProgram = probedUseProgram;
}

struct FrameTimes {
    std::array<double, kPasses> gpuMs{}, cpuMs{};
    double frameMs = 0.0;
};

// One frame of the engine with its passes probed.
FrameTimes probedFrame(GLFWwindow* window, bench::Engine& engine) {
    probe.app = engine.app.get();
    probe.cpuMs = {};
    FrameTimes t;
    t.frameMs = bench::timedFrame(window, *engine.app, kWidth, kHeight);
    for (auto [pass, query] : probe.queries) {
        GLuint64 ns = 0;
        glGetQueryObjectui64v(query, GL_QUERY_RESULT, &ns);
        t.gpuMs[pass] += double(ns) * 1.0e-6;
        probe.spare.push_back(query);
    }
    probe.queries.clear();
    t.cpuMs = probe.cpuMs;
    probe.app = nullptr;
    return t;
}

// ---- the renderer: one engine per process -------------------------------------------------------

// The output engine with one data folder's shaders. There is one per process (the delay lines are
// program-wide), so two shader sets run in two processes of this program (--serve), which take
// their orders on standard input and print their results.
struct Renderer {
    ofWindowPtr window;
    GLFWwindow* handle = nullptr;
    std::unique_ptr<bench::Engine> engine;

    bool open(const std::string& folder) {
        ofSetDataPathRoot(folder);
        window = bench::hiddenWindow(kWidth, kHeight, "pass profile");
        if (!window) return false;
        handle = ofGetGLFWWindow(window.get());
        glfwMakeContextCurrent(handle);
        glfwSwapInterval(0);
        engine = std::make_unique<bench::Engine>(kWidth, kHeight, bench::Preset::defaults);
        installProbe();
        return true;
    }
    // Case c's parameters, set from the defaults (the pictures in the delay lines stay), and the
    // frames that build its variants and take up the one-frame lag.
    void start(const Case& c) {
        bench::clearPreset(*engine->gui);
        bench::applyPreset(*engine->gui, bench::Preset::defaults, nullptr);
        setCase(*engine->gui, c);
    }
    FrameTimes frame() { return probedFrame(handle, *engine); }
};

uint64_t hashOf(const std::vector<uint8_t>& bytes) {
    uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (uint8_t b : bytes) h = (h ^ b) * 1099511628211ull;
    return h;
}

// "round": each case once, its settling frames, then `frames` measured frames, one line per frame
// ("sample CASE gpu1 gpu2 gpu3 cpu1 cpu2 cpu3 frame") and the load ("load CASE X"); then "end".
// "dump FOLDER": each case for `frames` frames, the hashes of every pass's picture of every frame
// in FOLDER/CASE.hashes and the last frame's pictures in FOLDER/CASE.passN.rgba, and "rendered
// CASE" once it is written; then "end".
int serve(const std::string& folder, const std::vector<int>& cases, int frames) {
    Renderer r;
    if (!r.open(folder)) {
        std::cout << "error no GL window (run it under xvfb-run)" << std::endl;
        return 1;
    }
    std::cout << "ready " << reinterpret_cast<const char*>(glGetString(GL_RENDERER)) << std::endl;
    constexpr int kSettleFrames = 3;
    std::string command;
    while (std::getline(std::cin, command)) {
        if (command == "round") {
            for (int c : cases) {
                r.start(kCases[c]);
                for (int f = 0; f < kSettleFrames; ++f) r.frame();
                for (int f = 0; f < frames; ++f) {
                    const FrameTimes t = r.frame();
                    std::cout << "sample " << c;
                    for (double ms : t.gpuMs) std::cout << " " << ms;
                    for (double ms : t.cpuMs) std::cout << " " << ms;
                    std::cout << " " << t.frameMs << "\n";
                }
                // Flushed once per case, after its frames, so that the parent can say where the round stands.
                std::cout << "load " << c << " " << loadAverage() << std::endl;
            }
        } else if (command.rfind("dump ", 0) == 0) {
            const std::string out = command.substr(5);
            std::array<std::vector<uint8_t>, kPasses> pictures;
            probe.pictures = &pictures;
            for (int c : cases) {
                r.start(kCases[c]);
                std::ofstream hashes(out + "/" + std::to_string(c) + ".hashes");
                for (int f = 0; f < frames; ++f) {
                    for (auto& picture : pictures) picture.clear();
                    r.frame();
                    for (const auto& picture : pictures) hashes << hashOf(picture) << " ";
                    hashes << "\n";
                }
                for (int p = 0; p < kPasses; ++p) {
                    std::ofstream raw(out + "/" + std::to_string(c) + ".pass" + std::to_string(p + 1) + ".rgba",
                                      std::ios::binary);
                    raw.write(reinterpret_cast<const char*>(pictures[p].data()), std::streamsize(pictures[p].size()));
                }
                std::cout << "rendered " << c << std::endl;
            }
            probe.pictures = nullptr;
        }
        std::cout << "end" << std::endl;
    }
    r.engine.reset();
    return 0;
}

// ---- the serving processes ------------------------------------------------------------------------

// This program as a child process with --serve, its standard input and output piped.
class Server {
public:
    Server(const std::vector<std::string>& args) {
        int toChild[2], fromChild[2];
        if (pipe2(toChild, O_CLOEXEC) != 0 || pipe2(fromChild, O_CLOEXEC) != 0) return;  // no other child keeps them
        pid_ = fork();
        if (pid_ == 0) {
            dup2(toChild[0], 0);
            dup2(fromChild[1], 1);
            for (int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1]}) close(fd);
            std::vector<char*> argv;
            static char self[] = "/proc/self/exe";
            argv.push_back(self);
            for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(self, argv.data());
            _exit(127);
        }
        close(toChild[0]);
        close(fromChild[1]);
        in_ = fdopen(toChild[1], "w");
        out_ = fdopen(fromChild[0], "r");
    }
    ~Server() {
        if (in_) std::fclose(in_);  // end of its input: it leaves
        if (out_) std::fclose(out_);
        if (pid_ > 0) waitpid(pid_, nullptr, 0);
    }
    void send(const std::string& line) {
        if (!in_) return;
        std::fputs((line + "\n").c_str(), in_);
        std::fflush(in_);
    }
    // The next line it prints, or false at its end.
    bool line(std::string& text) {
        text.clear();
        if (!out_) return false;
        char buffer[4096];
        while (std::fgets(buffer, sizeof buffer, out_)) {
            text += buffer;
            if (!text.empty() && text.back() == '\n') {
                text.pop_back();
                return true;
            }
        }
        return !text.empty();
    }
    // Reads up to the line starting with `word`; false when it ended first.
    bool until(const std::string& word, std::string& text, const std::function<void(const std::string&)>& each = {}) {
        while (line(text)) {
            if (text.rfind(word, 0) == 0) return true;
            if (each) each(text);
        }
        return false;
    }

private:
    pid_t pid_ = -1;
    FILE* in_ = nullptr;
    FILE* out_ = nullptr;
};

std::vector<std::string> serverArgs(const std::string& folder, const std::vector<int>& cases, int frames) {
    std::string list;
    for (int c : cases) list += (list.empty() ? "" : ",") + std::to_string(c);
    return {"--serve", "--data", folder, "--cases", list, "--frames", std::to_string(frames)};
}

double median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

// Says on standard output what a long run is doing: at most one line every 10 seconds, so a run of
// minutes shows it is alive without filling the screen before its table.
class Progress {
public:
    void note(const std::function<std::string()>& what) {
        const auto now = std::chrono::steady_clock::now();
        if (now - last_ < std::chrono::seconds(10)) return;
        std::cout << what() << std::endl;
        last_ = now;
    }

private:
    std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
};

// "case 3 of 20 (heavy preset)": where a run over the cases stands once case c is done.
std::string caseDone(const std::vector<int>& cases, int c) {
    const auto at = std::find(cases.begin(), cases.end(), c);
    return "case " + std::to_string(at - cases.begin() + 1) + " of " + std::to_string(cases.size()) + " (" +
           kCases[c].label + ")";
}

// ---- timing ---------------------------------------------------------------------------------------

struct Samples {
    std::array<std::vector<double>, kPasses> gpu, cpu;
    std::vector<double> frame;
    std::string loads;
};

int timeCases(const std::vector<std::string>& folders, const std::vector<int>& cases, int frames, int rounds) {
    std::vector<std::unique_ptr<Server>> servers;
    for (const std::string& folder : folders) {
        servers.push_back(std::make_unique<Server>(serverArgs(folder, cases, frames)));
        std::string ready;
        if (!servers.back()->until("ready", ready)) {
            std::cout << "pass_profile: the renderer for " << folder << " did not start" << std::endl;
            return 1;
        }
        if (servers.size() == 1) std::cout << "renderer: " << ready.substr(6) << std::endl;
    }
    std::vector<std::map<int, Samples>> samples(folders.size());
    Progress progress;
    for (int round = 0; round < rounds; ++round) {
        for (size_t s = 0; s < servers.size(); ++s) {  // A, B, A, B: the load falls on both alike
            servers[s]->send("round");
            std::string end;
            servers[s]->until("end", end, [&](const std::string& text) {
                std::istringstream in(text);
                std::string word;
                int c = -1;
                in >> word >> c;
                Samples& x = samples[s][c];
                if (word == "load") {
                    std::string load;
                    in >> load;
                    x.loads += (x.loads.empty() ? "" : " ") + load;
                    progress.note([&] {
                        return "round " + std::to_string(round + 1) + " of " + std::to_string(rounds) +
                               (servers.size() > 1 ? std::string(", shaders ") + char('A' + s) : "") + ": " +
                               caseDone(cases, c) + " timed";
                    });
                } else if (word == "sample") {
                    double v = 0.0;
                    for (int p = 0; p < kPasses; ++p) in >> v, x.gpu[p].push_back(v);
                    for (int p = 0; p < kPasses; ++p) in >> v, x.cpu[p].push_back(v);
                    in >> v;
                    x.frame.push_back(v);
                }
            });
        }
        std::cout << "round " << round + 1 << " of " << rounds << " done" << std::endl;
    }
    servers.clear();

    std::cout << "ms per pass from GL_TIME_ELAPSED (in brackets: the same pass bounded by glFinish on the CPU "
                 "clock), medians over "
              << rounds << " rounds of " << frames << " frames; 'its pass over base': what the feature adds to its "
              << "pass over the case it builds on (the defaults unless named); load: the load average after each "
              << "round" << std::endl
              << std::endl;
    std::cout << "| case | builds on | shaders | pass 1 ms | pass 2 ms | pass 3 ms | frame ms | its pass over base ms "
                 "| load |"
              << std::endl
              << "|---|---|---|---|---|---|---|---|---|" << std::endl;
    std::cout << std::fixed << std::setprecision(2);
    for (int c : cases) {
        const Case& k = kCases[c];
        const int base = k.base ? int(caseNamed(k.base) - kCases) : 0;
        for (size_t s = 0; s < folders.size(); ++s) {
            Samples& x = samples[s][c];
            std::cout << "| " << k.label << " | " << (k.base ? k.base : (c == 0 ? "" : "defaults")) << " | "
                      << char('A' + s) << " |";
            for (int p = 0; p < kPasses; ++p) std::cout << " " << median(x.gpu[p]) << " (" << median(x.cpu[p]) << ") |";
            std::cout << " " << median(x.frame) << " |";
            if (k.pass > 0) {
                const int p = k.pass - 1;
                std::cout << " " << std::showpos << median(x.gpu[p]) - median(samples[s][base].gpu[p])
                          << std::noshowpos;
            }
            std::cout << " | " << x.loads << " |" << std::endl;
        }
    }
    return 0;
}

// ---- pixel comparison -----------------------------------------------------------------------------

std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Renders every case with both sets, one after the other in the same order (so both have the same
// history), and compares: the first frame and pass whose picture differs, and in the last frame the
// bytes that differ and by how much at most.
int compareCases(const std::vector<std::string>& folders, const std::vector<int>& cases, int frames) {
    char pattern[] = "/tmp/pass_profile.XXXXXX";
    const char* temp = mkdtemp(pattern);
    if (!temp) return 1;
    const std::string root = temp;
    for (size_t s = 0; s < 2; ++s) {
        const std::string out = root + "/" + char('A' + s);
        std::filesystem::create_directory(out);
        Server server(serverArgs(folders[s], cases, frames));
        std::string text;
        if (!server.until("ready", text)) {
            std::cout << "pass_profile: the renderer for " << folders[s] << " did not start" << std::endl;
            return 1;
        }
        if (s == 0) std::cout << "renderer: " << text.substr(6) << std::endl;
        server.send("dump " + out);
        Progress progress;
        server.until("end", text, [&](const std::string& line) {
            if (line.rfind("rendered ", 0) != 0) return;
            const int c = std::atoi(line.c_str() + 9);
            progress.note(
                [&] { return std::string("shaders ") + char('A' + s) + ": " + caseDone(cases, c) + " rendered"; });
        });
        std::cout << "shaders " << char('A' + s) << ": every case rendered" << std::endl;
    }
    std::cout << std::endl;
    bool same = true;
    std::cout << "| case | frames | first difference | bytes that differ in the last frame (passes 1, 2, 3) | "
                 "largest difference |"
              << std::endl
              << "|---|---|---|---|---|" << std::endl;
    for (int c : cases) {
        const std::string name = "/" + std::to_string(c);
        std::ifstream a(root + "/A" + name + ".hashes"), b(root + "/B" + name + ".hashes");
        std::string first = "none";
        for (int f = 0; f < frames && first == "none"; ++f) {
            for (int p = 0; p < kPasses; ++p) {
                uint64_t ha = 0, hb = 1;
                a >> ha;
                b >> hb;
                if (ha != hb && first == "none")
                    first = "frame " + std::to_string(f + 1) + ", pass " + std::to_string(p + 1);
            }
        }
        std::string counts;
        int largest = 0;
        for (int p = 1; p <= kPasses; ++p) {
            const std::string file = name + ".pass" + std::to_string(p) + ".rgba";
            const std::vector<uint8_t> pa = readFile(root + "/A" + file), pb = readFile(root + "/B" + file);
            long differ = long(std::max(pa.size(), pb.size()) - std::min(pa.size(), pb.size()));
            for (size_t i = 0; i < std::min(pa.size(), pb.size()); ++i) {
                const int d = std::abs(int(pa[i]) - int(pb[i]));
                differ += d != 0;
                largest = std::max(largest, d);
            }
            counts += (p > 1 ? ", " : "") + std::to_string(differ);
        }
        if (first != "none") same = false;
        std::cout << "| " << kCases[c].label << " | " << frames << " | " << first << " | " << counts << " | " << largest
                  << " |" << std::endl;
    }
    std::filesystem::remove_all(root);
    std::cout << std::endl << (same ? "every picture is the same" : "pictures differ") << std::endl;
    return same ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    int frames = -1, rounds = 5;
    bool compare = false, serving = false;
    std::string only, caseList, against;
    std::string data = VSYNTH_DATA_DIR;
    std::vector<std::string> folders;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        const bool hasValue = i + 1 < argc;
        if (option == "--compare" && i + 2 < argc) {
            compare = true;
            folders = {argv[i + 1], argv[i + 2]};
            i += 2;
        } else if (option == "--serve") {
            serving = true;
        } else if (option == "--frames" && hasValue) {
            frames = std::max(1, std::atoi(argv[++i]));
        } else if (option == "--rounds" && hasValue) {
            rounds = std::max(1, std::atoi(argv[++i]));
        } else if (option == "--threads" && hasValue) {
            setenv("LP_NUM_THREADS", argv[++i], 1);  // the serving processes inherit it
        } else if (option == "--only" && hasValue) {
            only = argv[++i];
        } else if (option == "--cases" && hasValue) {
            caseList = argv[++i];
        } else if (option == "--data" && hasValue) {
            data = argv[++i];
        } else if (option == "--against" && hasValue) {
            against = argv[++i];
        } else {
            std::cout << "usage: pass_profile [--frames N] [--rounds R] [--threads T] [--only TEXT] [--data DIR] "
                         "[--against DIR]\n       pass_profile --compare DIR_A DIR_B [--frames N] [--only TEXT]"
                      << std::endl;
            return 2;
        }
    }
    if (!compare) folders = {data};
    if (!compare && !against.empty()) folders.push_back(against);
    if (frames < 0) frames = compare ? 20 : 8;

    std::vector<int> cases;
    if (serving) {
        std::istringstream in(caseList);
        for (std::string n; std::getline(in, n, ',');) cases.push_back(std::atoi(n.c_str()));
        return serve(folders[0], cases, frames);
    }
    // The chosen cases, the defaults and the bases they build on, in the table's order.
    std::vector<bool> chosen(std::size(kCases), false);
    chosen[0] = true;
    for (size_t n = 0; n < std::size(kCases); ++n) {
        if (!only.empty() && std::strstr(kCases[n].label, only.c_str()) == nullptr) continue;
        for (const Case* c = &kCases[n]; c; c = c->base ? caseNamed(c->base) : nullptr)
            chosen[size_t(c - kCases)] = true;
    }
    for (size_t n = 0; n < std::size(kCases); ++n)
        if (chosen[n]) cases.push_back(int(n));

    const char* threads = std::getenv("LP_NUM_THREADS");
    std::cout << "LP_NUM_THREADS: " << (threads ? threads : "unset") << std::endl;
    for (size_t s = 0; s < folders.size(); ++s)
        std::cout << "shaders " << char('A' + s) << ": " << folders[s] << "/shadersGL3" << std::endl;
    std::cout << "processing " << kWidth << " x " << kHeight << "; load average before: " << loadAverage() << std::endl;
    const int status = compare ? compareCases(folders, cases, frames) : timeCases(folders, cases, frames, rounds);
    std::cout << std::endl << "load average after: " << loadAverage() << std::endl;
    return status;
}
