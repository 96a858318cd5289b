// Start-up settings files: up to 8 JSON files in "initFiles", one of them marked as the default.
//
// A file records the cameras, the processing resolution, both windows, the text scale, the MIDI
// device name, the current preset and the preset queue. One table of keys drives the writer and the
// reader; a load reads every value into a staging copy first and applies the file whole or not at
// all.
#include <array>
#include <climits>
#include <filesystem>
#include <iostream>
#include <vector>

#include "model/GuiApp.h"
#include "platform/ofFileUtils.h"
#include "platform/ofGraphics.h"
#include "store/JsonRead.h"

namespace {
constexpr int kInitFileCount = 8;
constexpr int kQueueLength = 8;
const char* const kNoInitFile = "blah blah";
const char* const kLoadOnDefault = "load on default";
const char* const kMidiDeviceName = "selectedMidiDeviceName";
const char* const kPresetQueue = "preset queue";

// One integer key of the file, with the values a file may hold for it.
struct InitIntKey {
    const char* key;
    int GuiApp::*member;
    int min;
    int max;
};

// The bound of a window side, known only once a GL context is current: the largest texture side (a
// window beyond it is not drawn, only black, and takes gigabytes); without a context, the largest
// side X11 windows take.
constexpr int kLargestWindowSide = -1;
int largestWindowSide() {
    const int side = ofGetMaxFramebufferSize();
    return side > 0 ? side : 32767;
}

const std::vector<InitIntKey>& initIntKeys() {
    static const std::vector<InitIntKey> keys = {
        {"app height", &GuiApp::appHeight, 1, kLargestWindowSide},
        {"app width", &GuiApp::appWidth, 1, kLargestWindowSide},
        {"app x position", &GuiApp::appXPosition, INT_MIN, INT_MAX},
        {"app y position", &GuiApp::appYPosition, INT_MIN, INT_MAX},
        // A preset address is taken as it stands; the preset load refuses one outside 0..2, 0..127.
        {"currentPresetDirectoryIndex", &GuiApp::currentPresetDirectoryIndex, INT_MIN, INT_MAX},
        {"currentPresetIndex", &GuiApp::currentPresetIndex, INT_MIN, INT_MAX},
        {"gui height", &GuiApp::guiHeight, 1, kLargestWindowSide},
        {"gui width", &GuiApp::guiWidth, 1, kLargestWindowSide},
        {"gui x position", &GuiApp::guiXPosition, INT_MIN, INT_MAX},
        {"gui y position", &GuiApp::guiYPosition, INT_MIN, INT_MAX},
        // A scale outside 1..3 is kept here; the control frame then keeps its previous scale.
        {"guiScale", &GuiApp::guiScale, INT_MIN, INT_MAX},
        {"input1 custom x res", &GuiApp::input1CustomXRes, INT_MIN, INT_MAX},
        {"input1 custom y res", &GuiApp::input1CustomYRes, INT_MIN, INT_MAX},
        {"input1 device id", &GuiApp::input1DeviceId, INT_MIN, INT_MAX},
        {"input1 res select", &GuiApp::input1ResSelect, 0, 7},
        {"input2 custom x res", &GuiApp::input2CustomXRes, INT_MIN, INT_MAX},
        {"input2 custom y res", &GuiApp::input2CustomYRes, INT_MIN, INT_MAX},
        {"input2 device id", &GuiApp::input2DeviceId, INT_MIN, INT_MAX},
        {"input2 res select", &GuiApp::input2ResSelect, 0, 7},
        {"processing x res", &GuiApp::processingXRes, 1, INT_MAX},
        {"processing y res", &GuiApp::processingYRes, 1, INT_MAX},
    };
    return keys;
}

// The staging copy of a load.
struct InitSettings {
    std::vector<int> ints;  // in the order of initIntKeys()
    std::string midiDeviceName;
    std::array<std::pair<int, int>, kQueueLength> queue{};
};

std::string quoted(const std::string& key) { return "\"" + key + "\""; }

// How much longer than its name the longest file name is that the program writes for a start-up
// settings file: the temporary its backup goes through, "<name>backup.json.tmp<pid>".
const std::size_t kInitFileNameFrame = std::string("backup.json").size() + kTemporarySuffixMaxBytes;
// The file of a name is "<name>.json".
const std::size_t kInitFileOwnFrame = std::string(".json").size();

// Why a start-up settings file cannot be saved under the name; empty when it can. An empty name
// would give "initFiles/.json", a dot file that the list never shows.
std::string initFileNameFault(const std::string& name) {
    return name.empty() ? "it is empty" : fileNameFault(name, kInitFileNameFrame);
}

bool readRangedInt(const ofJson& value, int min, int max, const std::string& place, int& out, std::string& fault) {
    std::string valueFault;
    if (!readJsonInt(value, out, valueFault)) {
        fault = place + " " + valueFault;
        return false;
    }
    if (out < min || out > max) {
        fault = place + " is " + std::to_string(out) +
                (max == INT_MAX ? "; it must be at least " + std::to_string(min)
                                : ", outside " + std::to_string(min) + " .. " + std::to_string(max));
        return false;
    }
    return true;
}

bool readQueue(const ofJson& document, InitSettings& settings, std::string& fault) {
    auto queue = document.find(kPresetQueue);
    if (queue == document.end()) {
        fault = quoted(kPresetQueue) + " is missing";
        return false;
    }
    if (!queue->is_array() || queue->size() < kQueueLength) {
        fault = quoted(kPresetQueue) + " is not an array of " + std::to_string(kQueueLength) + " places";
        return false;
    }
    // Places beyond the eighth are ignored. A place's address is taken as it stands, like the
    // current preset's.
    for (int i = 0; i < kQueueLength; ++i) {
        const ofJson& place = (*queue)[i];
        std::string where = quoted(kPresetQueue) + "[" + std::to_string(i) + "]";
        if (!place.is_object()) {
            fault = where + " is not an object";
            return false;
        }
        auto first = place.find("first");
        auto second = place.find("second");
        if (first == place.end() || second == place.end()) {
            fault = where + " lacks \"first\" or \"second\"";
            return false;
        }
        if (!readRangedInt(*first, INT_MIN, INT_MAX, where + "/\"first\"", settings.queue[i].first, fault) ||
            !readRangedInt(*second, INT_MIN, INT_MAX, where + "/\"second\"", settings.queue[i].second, fault))
            return false;
    }
    return true;
}

// Reads every key but "load on default"; false with a description of the first fault.
bool readInitDocument(const ofJson& document, InitSettings& settings, std::string& fault) {
    if (!document.is_object()) {
        fault = "it is not a JSON object";
        return false;
    }
    for (const InitIntKey& key : initIntKeys()) {
        auto value = document.find(key.key);
        if (value == document.end()) {
            fault = quoted(key.key) + " is missing";
            return false;
        }
        int number = 0;
        // A window side below 1 is told to be at least 1, as before; one above the bound names the range.
        const bool windowSide = key.max == kLargestWindowSide;
        if (!readRangedInt(*value, key.min, windowSide ? INT_MAX : key.max, quoted(key.key), number, fault) ||
            (windowSide && !readRangedInt(*value, key.min, largestWindowSide(), quoted(key.key), number, fault)))
            return false;
        settings.ints.push_back(number);
    }
    auto device = document.find(kMidiDeviceName);
    if (device == document.end() || !device->is_string()) {
        fault = quoted(kMidiDeviceName) + (device == document.end() ? " is missing" : " is not a string");
        return false;
    }
    settings.midiDeviceName = device->get<std::string>();
    return readQueue(document, settings, fault);
}

void applyInitSettings(GuiApp& app, const InitSettings& settings) {
    const std::vector<InitIntKey>& keys = initIntKeys();
    for (std::size_t i = 0; i < keys.size(); ++i) app.*keys[i].member = settings.ints[i];
    app.selectedMidiDeviceName = settings.midiDeviceName;
    app.presetQueue = settings.queue;
}

// Sets every key but "load on default" from the model.
void writeInitDocument(const GuiApp& app, ofJson& document) {
    for (const InitIntKey& key : initIntKeys()) document[key.key] = app.*key.member;
    document[kMidiDeviceName] = app.selectedMidiDeviceName;
    ofJson queue = ofJson::array();
    for (const std::pair<int, int>& place : app.presetQueue)
        queue.push_back({{"first", place.first}, {"second", place.second}});
    document[kPresetQueue] = queue;
}

std::string initFilePath(const std::string& name) { return "initFiles/" + name + ".json"; }

bool isMarkedDefault(const ofJson& document) {
    auto mark = document.find(kLoadOnDefault);
    return mark != document.end() && mark->is_boolean() && mark->get<bool>();
}
}  // namespace

void GuiApp::indexInitFiles() {
    for (int i = 0; i < kInitFileCount; ++i) {
        initFileNames[i] = kNoInitFile;
        initFileNameItems[i] = initFileNames[i].c_str();
    }
    ofDirectory folder("initFiles");
    folder.allowExt("json");
    folder.listDir();
    folder.sort();
    for (std::size_t i = 0; i < folder.size(); ++i) {
        std::string path = folder.getPath(i);
        std::string fileName = folder.getName(i);
        ofLogNotice(printable(path)) << "";
        if (i >= static_cast<std::size_t>(kInitFileCount)) {
            std::cout << "CAN ONLY HAVE " << kInitFileCount << " init settings!" << std::endl;
            std::cout << printable(fileName) << " was not loaded" << std::endl;
            continue;
        }
        std::string& row = initFileNames[i];
        row = fileName;
        std::cout << "successfully loaded init " << row << " into buffer" << std::endl;
        std::size_t dot = row.find_last_of('.');
        if (dot != std::string::npos) row.erase(dot);
        std::cout << "successfully removed directory name and .json from " << row << std::endl;
        initFileNameItems[i] = row.c_str();
        std::cout << "successfully converted " << printable(path) << " into c_string" << std::endl;
    }
}

void GuiApp::loadDefaultInitFile() {
    for (int i = 0; i < kInitFileCount; ++i) {
        std::string name = initFileNames[i];
        std::string path = initFilePath(name);
        ofJson document;
        if (!readJsonFileReporting(path, document)) continue;
        if (!document.is_object()) {
            std::cout << printable(path) << " is not a start-up settings object and was skipped" << std::endl;
            continue;
        }
        if (!isMarkedDefault(document)) continue;
        std::cout << printable(name) << " is default" << std::endl;
        loadInitFile(name);
        currentDefaultInit = name;
        break;
    }
    loadPreset(currentPresetDirectoryIndex, currentPresetIndex);
}

void GuiApp::loadInitFile(std::string name) {
    std::string path = initFilePath(name);
    ofJson document;
    if (!readJsonFileReporting(path, document)) {
        std::cout << printable(path) << " was not loaded" << std::endl;
        return;
    }
    InitSettings settings;
    std::string fault;
    if (!readInitDocument(document, settings, fault)) {
        std::cout << printable(path) << " was not loaded: " << fault << std::endl;
        return;
    }
    applyInitSettings(*this, settings);
    changeInput1 = 1;
    changeInput2 = 1;
    changeProcessingResolution = true;
    changeGuiWindow = true;
    changeAppWindow = true;
}

bool GuiApp::saveInitFile(std::string name, bool setAsDefault) {
    const std::string fault = initFileNameFault(name);
    if (!fault.empty()) {
        std::cout << "the start-up settings name \"" << printable(name) << "\" cannot be used as a file name (" << fault
                  << "); nothing was saved" << std::endl;
        return false;
    }
    if (!initSettingsJson.is_object()) initSettingsJson = ofJson::object();
    initSettingsJson[kLoadOnDefault] = setAsDefault;
    if (setAsDefault) {
        currentDefaultInit = name;
        // Only the files listed before this name's own row lose their mark: the start-up takes the
        // first listed default, so later ones do no harm.
        for (int i = 0; i < kInitFileCount && initFileNames[i] != name; ++i) {
            std::string path = initFilePath(initFileNames[i]);
            ofJson document;
            if (!readJsonFileReporting(path, document)) continue;
            if (!document.is_object()) {
                std::cout << printable(path) << " is not a start-up settings object and was left unchanged"
                          << std::endl;
                continue;
            }
            document[kLoadOnDefault] = 0;
            ofSaveJson(path, document);
        }
    }
    writeInitDocument(*this, initSettingsJson);
    return ofSaveJson(initFilePath(name), initSettingsJson);
}

bool GuiApp::saveInitFileWithBackup(std::string oldName, std::string targetName, bool renaming, bool setAsDefault) {
    if (!initFileNameFault(targetName).empty()) {
        saveInitFile(targetName, setAsDefault);
        return false;
    }
    // The backup replaces an earlier one of that name; without a file to copy, or when the copy
    // fails (said in one line, its half-written copy removed), the save goes on without one.
    const std::string oldPath = initFilePath(oldName);
    if (isFileNameComponent(oldName, kInitFileOwnFrame) && ofFile::doesFileExist(oldPath)) {
        std::error_code error;
        std::filesystem::create_directories(ofToDataPath("initFiles/backup"), error);
        // Copied beside its place and renamed into it, so that a backup is never there half written.
        const std::string backupName = "initFiles/backup/" + oldName + "backup.json";
        const std::string backup = ofToDataPath(backupName), temporary = ofTemporaryPath(backup);
        if (!error)
            std::filesystem::copy_file(ofToDataPath(oldPath), temporary,
                                       std::filesystem::copy_options::overwrite_existing, error);
        if (!error) std::filesystem::rename(temporary, backup, error);
        if (error) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            std::cout << "couldn't back up \"" << printable(oldPath) << "\" as \"" << printable(backupName)
                      << "\": " << error.message() << "; saving without a backup" << std::endl;
        }
    }
    const bool written = saveInitFile(targetName, setAsDefault);
    // The old file goes only once the new one is there, so a refused or failed save loses nothing.
    if (written && renaming && targetName != oldName && isFileNameComponent(oldName, kInitFileOwnFrame))
        ofFile::removeFile(oldPath);
    return true;
}
