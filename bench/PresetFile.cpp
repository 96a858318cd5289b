// A preset file through the program's own preset index and loader, from a temporary data folder.
#include "PresetFile.h"

#include <stdlib.h>

#include <filesystem>

#include "model/GuiApp.h"
#include "platform/ofFileUtils.h"
#include "platform/ofJson.h"
#include "platform/ofLog.h"
#include "store/JsonRead.h"
#include "store/PresetIndex.h"
#include "store/PresetSchema.h"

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
    // makeFolder has already set fault_ when it fails.
    if (!makeFolder()) return;
    std::error_code error;
    // The copy is named from the document's own name and slot, whatever the source file is called.
    fs::copy_file(path, presetPath(name), error);
    if (error) fault_ = "it cannot be copied into " + folder_ + ": " + error.message();
}

PresetFile::PresetFile(const GuiApp& model, const std::string& name) : label_(name) {
    if (!makeFolder()) return;
    ofJson document;
    writePresetDocument(capturePresetState(model), name, slot_, document);
    if (!ofSaveJson(presetPath(name), document)) fault_ = "it cannot be written into " + folder_;
}

// mkdtemp fills in the X's of pattern in place. folder_ is set only after that succeeds, so the
// destructor removes nothing but a folder made here, even when the subfolders then fail.
bool PresetFile::makeFolder() {
    std::string pattern = (fs::temp_directory_path() / "frame_bench_preset_XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        fault_ = "no temporary folder could be made";
        return false;
    }
    folder_ = pattern;
    std::error_code error;
    fs::create_directories(fs::path(folder_) / "presets" / "bench", error);
    if (error) fault_ = "no preset folder could be made in " + folder_ + ": " + error.message();
    return !error;
}

// For slot 0 and the name "heavy preset" this ends in presets/bench/slot_0_heavy preset.json.
std::string PresetFile::presetPath(const std::string& name) const {
    return (fs::path(folder_) / "presets" / "bench" / ("slot_" + std::to_string(slot_) + "_" + name + ".json"))
        .string();
}

PresetFile::~PresetFile() {
    std::error_code error;
    // The overload taking an error code reports a failed removal there instead of throwing out of
    // the destructor.
    if (!folder_.empty()) fs::remove_all(folder_, error);
}

bool PresetFile::loadInto(GuiApp& gui) const {
    if (!ok()) return false;
    const std::string dataFolder = ofGetDataPathRoot();
    // The root must point at the temporary folder before indexing, so that directory 0 is its only
    // one, bench.
    ofSetDataPathRoot(folder_);
    gui.indexPresetDirectories();
    gui.indexPresets();
    const bool loaded = gui.loadPreset(0, slot_);
    // The result is held while the root goes back and both indexes are rebuilt, directories first;
    // otherwise the model would keep listing the temporary folder. This also runs after a refused
    // load.
    ofSetDataPathRoot(dataFolder);
    gui.indexPresetDirectories();
    gui.indexPresets();
    return loaded;
}
