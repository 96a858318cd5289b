// A preset file through the program's own preset index and loader, from a temporary data folder.
#include "PresetFile.h"

#include <stdlib.h>

#include <filesystem>

#include "model/GuiApp.h"
#include "platform/ofFileUtils.h"
#include "platform/ofLog.h"
#include "store/JsonRead.h"
#include "store/PresetIndex.h"

namespace fs = std::filesystem;

PresetFile::PresetFile(const std::string& path) : label_(ofPrintable(fs::path(path).filename().string())) {
    ofJson document;
    std::string reason, name;
    const JsonFileStatus status = readJsonFile(fs::absolute(path).string(), document, reason);
    if (status != JsonFileStatus::Parsed) {
        fault_ = status == JsonFileStatus::Missing ? "there is no such file" : reason;
        return;
    }
    if (presetClaim(document, name, slot_, reason) != PresetClaim::Slot) {
        fault_ = reason.empty() ? "its \"slot\" lies outside 0..127" : reason;
        return;
    }
    std::string pattern = (fs::temp_directory_path() / "frame_bench_preset_XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        fault_ = "no temporary folder could be made";
        return;
    }
    folder_ = pattern;
    const fs::path directory = fs::path(folder_) / "presets" / "bench";
    std::error_code error;
    fs::create_directories(directory, error);
    if (!error) fs::copy_file(path, directory / ("slot_" + std::to_string(slot_) + "_" + name + ".json"), error);
    if (error) fault_ = "it cannot be copied into " + folder_ + ": " + error.message();
}

PresetFile::~PresetFile() {
    std::error_code error;
    if (!folder_.empty()) fs::remove_all(folder_, error);
}

bool PresetFile::loadInto(GuiApp& gui) const {
    if (!ok()) return false;
    const std::string dataFolder = ofGetDataPathRoot();
    ofSetDataPathRoot(folder_);
    gui.indexPresetDirectories();
    gui.indexPresets();
    const bool loaded = gui.loadPreset(0, slot_);
    ofSetDataPathRoot(dataFolder);
    gui.indexPresetDirectories();
    gui.indexPresets();
    return loaded;
}
