// Saving and loading presets: one preset file per directory and slot.
//
// A save writes the new file completely (the JSON writer goes through a temporary file and a
// rename) before it removes the file the slot held until then, so a failed save never loses the
// earlier preset. A load reads the whole file into a staging copy and applies it only when every
// value was read.
#include <iostream>

#include "model/GuiApp.h"
#include "store/JsonRead.h"
#include "store/PresetIndex.h"
#include "store/PresetSchema.h"

namespace {
// The preset writer's document: filled anew by every save (every key, every position), never cleared.
ofJson presetSaveJson;

bool isPresetAddress(int directoryIndex, int slot) {
    return directoryIndex >= 0 && directoryIndex < kPresetDirectoryCount && slot >= 0 && slot < kPresetSlotCount;
}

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

void GuiApp::savePreset(int directoryIndex, int slot, std::string name) {
    if (!isFileNameComponent(name)) {
        std::cout << "the preset name \"" << printable(name)
                  << "\" cannot be used as a file name (it is empty or holds a slash, a backslash or a control "
                     "character); the preset was not saved"
                  << std::endl;
        return;
    }
    if (!isPresetAddress(directoryIndex, slot)) {
        std::cout << "there is no preset slot at " << addressText(directoryIndex, slot) << "; the preset was not saved"
                  << std::endl;
        return;
    }
    writePresetDocument(capturePresetState(*this), name, slot, presetSaveJson);
    std::string path = presetFilePath(directoryIndex, slot, name);
    std::cout << "saving to " << path << ", " << addressText(directoryIndex, slot) << std::endl;
    std::cout << "saving over" << printable(presetSlotPath(directoryIndex, slot)) << std::endl;
    writePresetFile(directoryIndex, slot, path, presetSaveJson);
}

bool GuiApp::writePresetFile(int directoryIndex, int slot, const std::string& path, const ofJson& document) {
    if (!ofSaveJson(path, document)) return false;
    // The slot now holds the new file; every other file that the index would place at this slot
    // is the preset being replaced.
    ofDirectory directory("presets/" + presetDirectoryNames[directoryIndex]);
    directory.allowExt("json");
    directory.listDir();
    directory.sort();
    for (std::size_t i = 0; i < directory.size(); ++i) {
        std::string other = directory.getPath(i);
        if (other == path) continue;
        ofJson stored;
        std::string reason, name, fault;
        int claimedSlot = -1;
        if (readJsonFile(other, stored, reason) != JsonFileStatus::Parsed) continue;
        if (presetClaim(stored, name, claimedSlot, fault) != PresetClaim::Slot || claimedSlot != slot) continue;
        if (ofFile::removeFile(other))
            std::cout << "deleted " << printable(other) << std::endl;
        else
            std::cout << "could not delete " << printable(other) << std::endl;
    }
    return true;
}

ofJson GuiApp::loadPresetJson(int directoryIndex, int slot) {
    if (!isPresetAddress(directoryIndex, slot)) return nullptr;
    // A name that is not one file-name component could lead outside the directory's folder.
    if (holdsPathSeparator(presetNames[directoryIndex][slot])) return nullptr;
    return loadJsonFile(presetSlotPath(directoryIndex, slot));
}

void GuiApp::loadPreset(int directoryIndex, int slot) {
    if (!isPresetAddress(directoryIndex, slot)) {
        std::cout << "there is no preset at " << addressText(directoryIndex, slot) << "; nothing was loaded"
                  << std::endl;
        return;
    }
    std::string path = presetSlotPath(directoryIndex, slot);
    std::cout << "loading from " << printable(path) << ", " << addressText(directoryIndex, slot) << std::endl;
    if (holdsPathSeparator(presetNames[directoryIndex][slot])) {
        std::cout << printable(path) << " was not loaded: the preset name holds a slash or a backslash" << std::endl;
        return;
    }
    ofJson document;
    if (!readJsonFileReporting(path, document)) return;
    PresetState staged;
    std::string fault;
    if (!readPresetDocument(document, staged, fault)) {
        std::cout << printable(path) << " was not loaded: " << fault << std::endl;
        return;
    }
    applyPresetState(*this, staged);
    fb1DelayTimeMacro = 0.0f;
    fb2DelayTimeMacro = 0.0f;
}
