// soak_bench: the output engine and the control window's model running for a long time under load,
// to show that memory stays flat and nothing fails: LFOs running on several parameters, the demo
// movie on media player 1, a MIDI flood of about 3000 control changes a second into the model's
// MIDI input (a JACK port on the server named by JACK_DEFAULT_SERVER), and a preset recalled every
// second (through the store's load). Prints resident memory at the start, a line a minute with the
// frames, resident memory and presets recalled so far, and at the end resident memory, frames per
// second, MIDI messages sent, presets recalled, and every error or warning line the system printed
// (counted, the first ten shown). It never fails on a time or a size; it fails (status 1)
// only when it could not run.
//
// Usage (needs a display and a JACK server; bench/soak.sh sets both up):
//   soak_bench [--minutes M] [--seconds S] [--size W H]
//   --minutes M / --seconds S   how long to run (default 60 minutes)
//   --size W H                  processing size (default 1280 x 720)
#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <RtMidi.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <streambuf>
#include <string>
#include <thread>
#include <vector>

#include "model/GroupTable.h"
#include "model/GuiApp.h"
#include "output/ofApp.h"
#include "platform/ofMain.h"

namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double residentMiB() {
    long pages = 0, resident = 0;
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0.0;
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Passes everything printed on to a log file and keeps the error and warning lines.
class LineWatch : public std::streambuf {
public:
    explicit LineWatch(std::streambuf* log) : log_(log) {}
    std::vector<std::string> problems;
    std::size_t problemCount = 0;

protected:
    int overflow(int c) override {
        if (c == traits_type::eof()) return 0;
        log_->sputc(char(c));
        if (c == '\n') {
            if (line_.rfind("[ error ]", 0) == 0 || line_.rfind("[warning]", 0) == 0 ||
                line_.rfind("[ fatal ]", 0) == 0) {
                ++problemCount;
                if (problems.size() < 10) problems.push_back(line_);
            }
            line_.clear();
        } else if (line_.size() < 400) {
            line_ += char(c);
        }
        return c;
    }
    int sync() override { return log_->pubsync(); }

private:
    std::streambuf* log_;
    std::string line_;
};

// A data folder of its own: the repository's shaders and media linked in, two presets of its own.
std::string makeDataFolder(const std::string& repositoryData) {
    std::string folder = fs::temp_directory_path() / ("vsynth-soak-" + std::to_string(getpid()));
    fs::create_directories(folder + "/presets/soak");
    for (const char* part : {"shadersGL3", "movies", "images"})
        fs::create_directory_symlink(fs::path(repositoryData) / part, fs::path(folder) / part);
    return folder;
}

// LFOs on channel 1, feedback 1 and the final mix; two variants to recall alternately.
void setLfos(GuiApp& gui, float depth) {
    gui.ch1InputSelect = 3;  // media player 1: the demo movie
    gui.group(grp::ch1Adjust).values[3] = 0.02f;
    gui.group(grp::ch1AdjustLfo).values[6] = depth;
    gui.group(grp::ch1AdjustLfo).values[7] = 0.2f;
    gui.group(grp::fb1MixAndKey).values[0] = 0.4f;
    gui.group(grp::fb1Geo1).values[0] = 0.01f;
    gui.group(grp::fb1Geo1Lfo1).values[6] = depth;
    gui.group(grp::fb1Geo1Lfo1).values[7] = 0.3f;
    gui.group(grp::finalMixAndKeyLfo).values[0] = depth;
    gui.group(grp::finalMixAndKeyLfo).values[1] = 0.2f;
}
}  // namespace

int main(int argc, char** argv) {
    double seconds = 3600.0;
    int width = 1280, height = 720;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--minutes" && i + 1 < argc) {
            seconds = 60.0 * std::atof(argv[++i]);
        } else if (option == "--seconds" && i + 1 < argc) {
            seconds = std::atof(argv[++i]);
        } else if (option == "--size" && i + 2 < argc) {
            width = std::atoi(argv[++i]);
            height = std::atoi(argv[++i]);
        } else {
            std::cout << "usage: soak_bench [--minutes M] [--seconds S] [--size W H]" << std::endl;
            return 2;
        }
    }

    const std::string data = makeDataFolder(VSYNTH_DATA_DIR);
    ofSetDataPathRoot(data);
    std::ofstream logFile(data + "/soak.log");
    LineWatch watch(logFile.rdbuf());
    std::streambuf* terminal = std::cout.rdbuf(&watch);
    auto say = [&](const std::string& text) {
        std::cout.rdbuf(terminal);
        std::cout << text << std::endl;
        std::cout.rdbuf(&watch);
    };

    ofGLFWWindowSettings settings;
    settings.setGLVersion(3, 2);
    settings.numSamples = 4;
    settings.depthBits = 24;
    settings.visible = false;
    settings.title = "soak";
    settings.setSize(width, height);
    ofWindowPtr window = ofCreateWindow(settings);
    if (!window) {
        say("soak_bench: no GL window (run it under xvfb-run)");
        return 1;
    }
    GLFWwindow* handle = ofGetGLFWWindow(window.get());
    glfwMakeContextCurrent(handle);
    glfwSwapInterval(0);

    auto gui = std::make_shared<GuiApp>();
    gui->changeInput1 = gui->changeInput2 = 0;  // no camera here
    gui->changeAppWindow = false;
    gui->processingXRes = width;
    gui->processingYRes = height;
    // Two presets to recall in turn, written by the store itself.
    gui->presetDirectoryNames[0] = "soak";
    setLfos(*gui, 0.1f);
    gui->savePreset(0, 0, "soak a");
    setLfos(*gui, 0.3f);
    gui->savePreset(0, 1, "soak b");
    gui->indexPresetDirectories();
    gui->indexPresets();

    auto app = std::make_unique<ofApp>();
    app->gui = gui;
    app->processingDim = {float(width), float(height)};
    app->parameterScales.setSizeDependent(float(width), float(height));
    app->setup();

    // The MIDI flood: a virtual output port on JACK, opened by the model's input.
    std::unique_ptr<RtMidiOut> sender;
    try {
        sender = std::make_unique<RtMidiOut>(RtMidi::UNIX_JACK, "soak sender");
        sender->setErrorCallback([](RtMidiError::Type, const std::string&, void*) {}, nullptr);
        sender->openVirtualPort("flood");
    } catch (const RtMidiError& error) {
        say("soak_bench: no MIDI sender: " + error.getMessage());
        sender.reset();
    }
    gui->listMidiPorts();
    for (const std::string& name : gui->midiDeviceNameString)
        if (name.find("soak sender") != std::string::npos) gui->openMidiPort(name);
    const bool midiOpen = gui->midiIn.isOpen();

    std::atomic<bool> stop{false};
    std::atomic<long> sent{0};
    std::thread flood([&] {
        if (!sender) return;
        for (long i = 0; !stop; ++i) {
            const std::vector<unsigned char> cc = {static_cast<unsigned char>(0xB0 | (i % 16)),
                                                   static_cast<unsigned char>(16 + i % 8),
                                                   static_cast<unsigned char>(i % 128)};
            sender->sendMessage(&cc);
            sent = i + 1;
            if (i % 3 == 2) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });

    const double startMiB = residentMiB();
    say("soak: " + std::to_string(width) + " x " + std::to_string(height) + " for " + std::to_string(int(seconds)) +
        " s; MIDI input " + (midiOpen ? "open" : "NOT open") + "; resident memory at start " +
        std::to_string(startMiB) + " MiB");
    const auto start = Clock::now();
    auto nextRecall = start + std::chrono::seconds(1);
    auto nextReport = start + std::chrono::minutes(1);
    long frames = 0, recalls = 0, recallFailures = 0, glErrors = 0;
    while (Clock::now() - start < std::chrono::duration<double>(seconds)) {
        gui->update();
        app->update();
        ofViewport(0, 0, width, height);
        ofSetColor(255);
        ofClear(0, 0, 0, 255);
        app->draw();
        glfwSwapBuffers(handle);
        glfwPollEvents();
        while (glGetError() != GL_NO_ERROR) ++glErrors;
        ++frames;
        if (Clock::now() >= nextRecall) {
            if (!gui->loadPreset(0, int(recalls % 2))) ++recallFailures;
            ++recalls;
            nextRecall += std::chrono::seconds(1);
        }
        if (Clock::now() >= nextReport) {
            const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
            say("soak: " + std::to_string(int(elapsed)) + " s, " + std::to_string(frames) + " frames, " +
                std::to_string(double(frames) / elapsed) + " frames/s, resident " + std::to_string(residentMiB()) +
                " MiB, " + std::to_string(recalls) + " presets recalled, " + std::to_string(watch.problemCount) +
                " error/warning lines");
            nextReport += std::chrono::minutes(1);
        }
    }
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    stop = true;
    flood.join();
    const double endMiB = residentMiB();
    gui->exit();
    app.reset();

    std::cout.rdbuf(terminal);
    std::cout << "soak result" << std::endl
              << "  ran                    " << elapsed << " s, " << frames << " frames, " << double(frames) / elapsed
              << " frames/s" << std::endl
              << "  resident memory        " << startMiB << " MiB at start, " << endMiB << " MiB at end" << std::endl
              << "  MIDI messages sent     " << sent.load() << " (" << double(sent.load()) / elapsed << " a second)"
              << std::endl
              << "  presets recalled       " << recalls << ", " << recallFailures << " failed" << std::endl
              << "  GL errors              " << glErrors << std::endl
              << "  error/warning lines    " << watch.problemCount << std::endl;
    for (const std::string& line : watch.problems) std::cout << "    " << line << std::endl;
    std::error_code ignored;
    fs::remove_all(data, ignored);
    return 0;
}
