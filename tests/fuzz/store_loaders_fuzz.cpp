// libFuzzer target: the store's loaders on arbitrary file contents.
//
// Each input becomes both a preset file and a start-up settings file in a temporary data folder,
// and goes through everything that reads such files: the preset index, the preset loader and
// document reader, the start-up settings list, loader and default search, and the default
// marking of a save (which reads every listed file and rewrites those that are objects). None of
// them may crash, whatever the file holds. Their lines on standard output are discarded.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "model/GuiApp.h"
#include "platform/ofFileUtils.h"

namespace {
namespace fs = std::filesystem;

struct Harness {
    std::string root;
    std::unique_ptr<GuiApp> app;
    std::ostringstream sink;
    std::streambuf* console = nullptr;

    Harness() {
        std::string pattern = (fs::temp_directory_path() / "vsynth-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        root = pattern + "/";
        fs::create_directories(root + "presets/a");
        fs::create_directories(root + "initFiles");
        ofSetDataPathRoot(root);
        // The loaders need the model, not a MIDI port. The model's MIDI input would open a client
        // of any JACK server running on the machine, and libjack's own allocations would fail the
        // leak check; a server name that no server has, and none started on demand, keep it out.
        setenv("JACK_DEFAULT_SERVER", "vsynth-fuzz-no-server", 1);
        setenv("JACK_NO_START_SERVER", "1", 1);
        app = std::make_unique<GuiApp>();
        console = std::cout.rdbuf(sink.rdbuf());
    }

    ~Harness() {
        std::cout.rdbuf(console);
        std::error_code error;
        fs::remove_all(root, error);
    }

    static Harness& instance() {
        static Harness harness;
        return harness;
    }

    void write(const std::string& relativePath, const std::string& text) {
        std::ofstream out(root + relativePath, std::ios::binary | std::ios::trunc);
        out << text;
    }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Harness& harness = Harness::instance();
    GuiApp& app = *harness.app;
    std::string text(reinterpret_cast<const char*>(data), size);
    harness.write("presets/a/slot_0_x.json", text);
    harness.write("initFiles/x.json", text);

    app.indexPresetDirectories();
    app.indexPresets();
    app.presetNames[0][0] = "x";
    app.loadPreset(0, 0);
    (void)app.loadPresetJson(0, 0);
    (void)app.loadJsonFile("initFiles/x.json");

    app.indexInitFiles();
    app.loadInitFile("x");
    app.loadDefaultInitFile();
    app.saveInitFile("y", true);
    std::error_code error;
    fs::remove(harness.root + "initFiles/y.json", error);

    harness.sink.str("");
    return 0;
}
