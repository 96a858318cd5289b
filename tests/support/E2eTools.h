// Helpers of the end-to-end tests: waiting for a condition, a window's geometry and size, and
// reading pixels of a window's screenshot with ImageMagick's own tools.
#pragma once
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>

#include "ProgramRunner.h"

// Polls done() every 100 ms until it holds (true) or the timeout passes (its last answer).
template <typename Predicate>
bool waitFor(Predicate done, std::chrono::milliseconds timeout) {
    auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return done();
}

// A window's position and size on the X display, as xdotool reports them (-1 when unknown).
struct WindowGeometry {
    int x = -1, y = -1, width = -1, height = -1;
};
inline WindowGeometry windowGeometry(const std::string& window) {
    WindowGeometry g;
    std::istringstream in(runCommand("xdotool getwindowgeometry --shell " + window + " 2>/dev/null"));
    for (std::string line; std::getline(in, line);) {
        std::size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        std::string key = line.substr(0, eq);
        int value = std::atoi(line.c_str() + eq + 1);
        if (key == "X") g.x = value;
        if (key == "Y") g.y = value;
        if (key == "WIDTH") g.width = value;
        if (key == "HEIGHT") g.height = value;
    }
    return g;
}

// Waits until a window has this size (true) or the timeout passes (false).
inline bool waitForWindowSize(const std::string& window, int width, int height, std::chrono::milliseconds timeout) {
    return waitFor(
        [&] {
            const WindowGeometry g = windowGeometry(window);
            return g.width == width && g.height == height;
        },
        timeout);
}

// ImageMagick's own tools (a convert earlier on the PATH may be another program).
inline const std::string kImport = "/usr/bin/import";
inline const std::string kConvert = "/usr/bin/convert";
inline const std::string kCompare = "/usr/bin/compare";

// Whether xdotool and ImageMagick's import and convert are there.
inline bool hasScreenTools() {
    return runCommand("test -x " + kImport + " && test -x " + kConvert +
                      " && command -v xdotool >/dev/null && echo yes") == "yes\n";
}

// The colour of one pixel of a window's screenshot (saved to file), red, green and blue in 0..255.
inline std::array<int, 3> screenPixel(const std::string& window, const std::string& file, int x, int y) {
    runCommand(kImport + " -window " + window + " " + file + " 2>/dev/null");
    const std::string at = "p{" + std::to_string(x) + "," + std::to_string(y) + "}";
    std::string text = runCommand(kConvert + " " + file + " -format '%[fx:int(255*" + at + ".r+0.5)] %[fx:int(255*" +
                                  at + ".g+0.5)] %[fx:int(255*" + at + ".b+0.5)]' info: 2>/dev/null");
    std::array<int, 3> rgb{-1, -1, -1};
    std::sscanf(text.c_str(), "%d %d %d", &rgb[0], &rgb[1], &rgb[2]);
    return rgb;
}

// The shipped start-up settings file (data/initFiles/demo.json) with some entries changed.
inline std::string shippedInitFile(const nlohmann::json& changes) {
    std::ifstream in(std::string(VSYNTH_SOURCE_DIR) + "/data/initFiles/demo.json");
    nlohmann::json file = nlohmann::json::parse(in);
    for (auto& [key, value] : changes.items()) file[key] = value;
    return file.dump(4);
}
