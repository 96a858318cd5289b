// The JSON file reader and the preset index: the preset directories and the name of every slot.
#include "store/PresetIndex.h"

#include <iostream>

#include "model/GuiApp.h"
#include "store/JsonRead.h"

namespace {
// A directory index that found no folder keeps this text as its name, so a path built from it is
// "presets/dummy name".
const char* const kNoDirectory = "dummy name";
const char* const kNoPreset = "no preset found";
const char* const kNoFile = "blah blah";
}  // namespace

bool isPresetAddress(int directoryIndex, int slot) {
    return directoryIndex >= 0 && directoryIndex < kPresetDirectoryCount && slot >= 0 && slot < kPresetSlotCount;
}

// For slot 12 the fixed parts take 5 + 2 + 6 = 13 bytes, plus the temporary suffix. The digits are
// counted from the slot itself, so slot 5 leaves a name one byte more than slot 12.
std::size_t presetFileNameFrame(int slot) {
    return std::string("slot_").size() + std::to_string(slot).size() + std::string("_.json").size() +
           kTemporarySuffixMaxBytes;
}

const std::string& GuiApp::presetNameAt(int directoryIndex, int slot) const {
    // Static because the function returns a reference, which has to outlive the call when the
    // address is out of range.
    static const std::string noPreset = kNoPreset;
    return isPresetAddress(directoryIndex, slot) ? presetNames[directoryIndex][slot] : noPreset;
}

// The outputs are filled as the checks proceed, so after Faulty the name may already be set while
// the slot is not. Use both only after Slot or NoSlot.
PresetClaim presetClaim(const ofJson& document, std::string& name, int& slot, std::string& fault) {
    if (!document.is_object()) {
        fault = "it is not a JSON object";
        return PresetClaim::Faulty;
    }
    auto nameValue = document.find("NAME");
    if (nameValue == document.end() || !nameValue->is_string()) {
        fault = "it has no \"NAME\" string";
        return PresetClaim::Faulty;
    }
    name = nameValue->get<std::string>();
    if (holdsPathSeparator(name)) {
        fault = "its \"NAME\" holds a slash or a backslash";
        return PresetClaim::Faulty;
    }
    auto slotValue = document.find("slot");
    if (slotValue == document.end()) {
        fault = "it has no \"slot\"";
        return PresetClaim::Faulty;
    }
    std::string slotFault;
    // The slot is read before the name's length is checked, because the length limit depends on
    // the slot's digits. A stored -0.5 is cut to 0 and so claims slot 0.
    if (!readJsonInt(*slotValue, slot, slotFault)) {
        fault = "its \"slot\" " + slotFault;
        return PresetClaim::Faulty;
    }
    // A name whose file names do not fit could never be saved again under it (and a long one would
    // be drawn and printed whole wherever the slot's name shows).
    const std::string length = fileNameLengthFault(name, presetFileNameFrame(slot));
    if (!length.empty()) {
        fault = "its \"NAME\" is " + length;
        name.clear();
        return PresetClaim::Faulty;
    }
    if (slot >= 0 && slot < kPresetSlotCount) return PresetClaim::Slot;
    fault = "its \"slot\" is " + std::to_string(slot) + ", outside 0 to " + std::to_string(kPresetSlotCount - 1);
    return PresetClaim::NoSlot;
}

// A null result means a failed read, already printed, or a file whose whole content is null;
// callers cannot tell the two apart.
ofJson GuiApp::loadJsonFile(const std::string& path) {
    ofJson document;
    if (!readJsonFileReporting(path, document)) return nullptr;
    return document;
}

void GuiApp::indexPresetDirectories() {
    presetDirectoryNames.fill(kNoDirectory);
    ofDirectory presets("presets");
    presets.listDir();
    presets.sort();
    int taken = 0;
    for (std::size_t i = 0; i < presets.size() && taken < kPresetDirectoryCount; ++i) {
        // Only folders advance the index: sorted entries "a", "b.txt", "c" give 0 = "a" and 1 =
        // "c".
        if (presets.isDirectory(i)) presetDirectoryNames[taken++] = presets.getName(i);
    }
}

// Refills both shared tables for one directory, so a caller must copy presetNamesBySlot before the
// next call overwrites it.
void GuiApp::indexPresetNames(std::string directoryName) {
    presetNamesByFile.fill(kNoFile);
    presetNamesBySlot.fill(kNoPreset);
    ofDirectory directory("presets/" + directoryName);
    directory.allowExt("json");
    directory.listDir();
    directory.sort();
    for (std::size_t i = 0; i < directory.size(); ++i) {
        std::string path = directory.getPath(i);
        ofLogNotice(printable(path)) << "";
        // The limit is on the file's position in the sorted listing, which also indexes
        // presetNamesByFile, and not on the slot it claims.
        if (i >= kPresetSlotCount) {
            std::cout << " can't load " << printable(directory.getName(i)) << "at i = " << i << std::endl;
            continue;
        }
        ofJson document;
        if (!readJsonFileReporting(path, document)) continue;
        std::string name, fault;
        int slot = 0;
        PresetClaim claim = presetClaim(document, name, slot, fault);
        if (claim == PresetClaim::Faulty) {
            std::cout << printable(path) << " takes no slot: " << fault << std::endl;
            continue;
        }
        // A file with an out-of-range slot is still listed by position. When two files claim one
        // slot, the later in sort order wins.
        presetNamesByFile[i] = name;
        if (claim == PresetClaim::Slot)
            presetNamesBySlot[slot] = name;
        else
            std::cout << printable(path) << " takes no slot: " << fault << std::endl;
    }
}

// Needs presetDirectoryNames filled beforehand, since each folder is found through it.
void GuiApp::indexPresets() {
    std::cout << "B E G I N N I N G ** T H E ** B E T T E R ** PPRESSETT INDEXING" << std::endl;
    for (int d = 0; d < kPresetDirectoryCount; ++d) {
        indexPresetNames(presetDirectoryNames[d]);
        presetNames[d] = presetNamesBySlot;
    }
    std::cout << " F I N I SHE DDD  ** T H E ** B E T T E R ** PPRESSETT INDEXING" << std::endl;
}
