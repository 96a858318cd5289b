// Saving and loading presets: one preset file per directory and slot.
//
// A save writes the new file completely (the JSON writer goes through a temporary file and a
// rename) before it removes the one file the index holds for the slot, so a failed save never
// loses the earlier preset. A load reads the whole file into a staging copy and applies it only
// when every value was read.
#include <iostream>

#include "model/GuiApp.h"
#include "store/JsonRead.h"
#include "store/PresetIndex.h"
#include "store/PresetSchema.h"

namespace {
// The preset writer's document: filled anew by every save (every key, every position), never cleared.
ofJson presetSaveJson;

std::string addressText(int directoryIndex, int slot) {
    return "directory no: " + std::to_string(directoryIndex) + ", slot no : " + std::to_string(slot);
}
}  // namespace

std::string GuiApp::presetFilePath(int directoryIndex, int slot, const std::string& name) const {
    return "presets/" + presetDirectoryNames[directoryIndex] + "/slot_" + std::to_string(slot) + "_" + name + ".json";
}

std::string GuiApp::presetSlotPath(int directoryIndex, int slot) const {
    return presetFilePath(directoryIndex, slot, presetNames[directoryIndex][slot]);
}

bool GuiApp::canSavePresetAs(int slot, const std::string& name) const {
    return isFileNameComponent(name, presetFileNameFrame(slot));
}

bool GuiApp::savePreset(int directoryIndex, int slot, std::string name) {
    if (!canSavePresetAs(slot, name)) {
        std::cout << "the preset name \"" << printable(name) << "\" cannot be used as a file name ("
                  << fileNameFault(name, presetFileNameFrame(slot)) << "); the preset was not saved" << std::endl;
        return false;
    }
    if (!isPresetAddress(directoryIndex, slot)) {
        std::cout << "there is no preset slot at " << addressText(directoryIndex, slot) << "; the preset was not saved"
                  << std::endl;
        return false;
    }
    writePresetDocument(capturePresetState(*this), name, slot, presetSaveJson);
    std::string path = presetFilePath(directoryIndex, slot, name);
    std::cout << "saving to " << printable(path) << ", " << addressText(directoryIndex, slot) << std::endl;
    std::cout << "saving over" << printable(presetSlotPath(directoryIndex, slot)) << std::endl;
    return writePresetFile(directoryIndex, slot, path, presetSaveJson);
}

bool GuiApp::writePresetFile(int directoryIndex, int slot, const std::string& path, const ofJson& document) {
    if (!ofSaveJson(path, document)) return false;
    // The slot now holds the new file. The file it held until now is the one the index names for
    // it, and only while that file still claims the slot: a copy under another name, a file the
    // index could not show, or any other file of the folder is not the preset being replaced.
    const std::string earlier = presetSlotPath(directoryIndex, slot);
    if (earlier == path || holdsPathSeparator(presetNames[directoryIndex][slot])) return true;
    ofJson stored;
    std::string reason, name, fault;
    int claimedSlot = -1;
    if (readJsonFile(earlier, stored, reason) != JsonFileStatus::Parsed) return true;
    if (presetClaim(stored, name, claimedSlot, fault) != PresetClaim::Slot || claimedSlot != slot ||
        name != presetNames[directoryIndex][slot])
        return true;
    if (ofFile::removeFile(earlier))
        std::cout << "deleted " << printable(earlier) << std::endl;
    else
        std::cout << "could not delete " << printable(earlier) << std::endl;
    return true;
}

ofJson GuiApp::loadPresetJson(int directoryIndex, int slot) {
    if (!isPresetAddress(directoryIndex, slot)) return nullptr;
    // A name that is not one file-name component could lead outside the directory's folder.
    if (holdsPathSeparator(presetNames[directoryIndex][slot])) return nullptr;
    return loadJsonFile(presetSlotPath(directoryIndex, slot));
}

bool GuiApp::loadPreset(int directoryIndex, int slot) {
    if (!isPresetAddress(directoryIndex, slot)) {
        std::cout << "there is no preset at " << addressText(directoryIndex, slot) << "; nothing was loaded"
                  << std::endl;
        return false;
    }
    std::string path = presetSlotPath(directoryIndex, slot);
    std::cout << "loading from " << printable(path) << ", " << addressText(directoryIndex, slot) << std::endl;
    if (holdsPathSeparator(presetNames[directoryIndex][slot])) {
        std::cout << printable(path) << " was not loaded: the preset name holds a slash or a backslash" << std::endl;
        return false;
    }
    ofJson document;
    if (!readJsonFileReporting(path, document)) return false;
    PresetState staged;
    std::string fault;
    if (!readPresetDocument(document, staged, fault)) {
        std::cout << printable(path) << " was not loaded: " << fault << std::endl;
        return false;
    }
    applyPresetState(*this, staged);
    fb1DelayTimeMacro = 0.0f;
    fb2DelayTimeMacro = 0.0f;
    return true;
}
