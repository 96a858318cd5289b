// The preset merge: two stored presets combined into a new preset in a chosen directory and slot.
//
// Both sources are read whole through the preset reader before anything is written, so a source
// that is missing or lacks a value leaves the preset folders as they were. The merged preset is
// built as a preset state and written by the preset writer, so it is a preset file like any other:
// each group entry is the sum of the two sources' entries limited to -1..1 in single precision,
// each integer setting the larger of the two (a tie takes the second source's), each switch on when
// it is on in either source, and the macro values and assignments come whole from one source (the
// values as the source's file holds them).
// The new file is written first; only then is the file that the slot held until now removed.
#include <algorithm>
#include <iostream>

#include "model/DiscreteSettings.h"
#include "model/GuiApp.h"
#include "platform/ofLog.h"
#include "store/JsonRead.h"
#include "store/PresetIndex.h"
#include "store/PresetSchema.h"

namespace {
const char* const kPlaceholderDirectory = "dummy name";

void refuse(const std::string& reason) {
    std::cout << "the presets were not merged: " << reason << "; nothing was written" << std::endl;
}

// The state that merging two presets gives, with the macro section of the chosen one.
PresetState mergedState(const PresetState& first, const PresetState& second, const PresetState& macroSource) {
    PresetState merged = second;
    for (int g = 0; g < kGroupCount; ++g) {
        for (int i = 0; i < kGroupEntryCount; ++i) {
            const float sum = second.groupValues[g][i] + first.groupValues[g][i];
            merged.groupValues[g][i] = std::clamp(sum, -1.0f, 1.0f);
        }
    }
    const std::vector<DiscreteArray>& arrays = discreteArrays();
    for (std::size_t a = 0; a < arrays.size(); ++a) {
        for (std::size_t f = 0; f < arrays[a].fields.size(); ++f) {
            const int one = first.discreteValues[a][f];
            const int two = second.discreteValues[a][f];
            merged.discreteValues[a][f] = arrays[a].fields[f].isInt() ? (one > two ? one : two) : (one || two ? 1 : 0);
        }
    }
    merged.macroValues = macroSource.macroValues;
    merged.macroSelections = macroSource.macroSelections;
    return merged;
}
}  // namespace

void GuiApp::mergePresets(int preset1DirectoryIndex, int preset1Slot, int preset2DirectoryIndex, int preset2Slot,
                          int destinationDirectoryIndex, int destinationSlot, std::string name, int macroSource) {
    if (!isPresetAddress(preset1DirectoryIndex, preset1Slot) || !isPresetAddress(preset2DirectoryIndex, preset2Slot) ||
        !isPresetAddress(destinationDirectoryIndex, destinationSlot)) {
        refuse("a directory or slot is out of range");
        return;
    }
    if (macroSource != 0 && macroSource != 1) {
        refuse("the macros must come from the first or the second preset");
        return;
    }
    if (!canSavePresetAs(destinationSlot, name)) {
        refuse("the name \"" + ofPrintable(name) + "\" cannot be used as a file name");
        return;
    }
    const std::string& directoryName = presetDirectoryNames[destinationDirectoryIndex];
    if (directoryName == kPlaceholderDirectory && !ofDirectory("presets/" + directoryName).exists()) {
        refuse("there is no preset directory at index " + std::to_string(destinationDirectoryIndex));
        return;
    }

    // Both sources are read (and each reports its own fault) before the merge gives up.
    const int directories[2] = {preset1DirectoryIndex, preset2DirectoryIndex};
    const int slots[2] = {preset1Slot, preset2Slot};
    ofJson documents[2];
    PresetState sources[2];
    bool readable[2];
    std::string faults[2];
    for (int s = 0; s < 2; ++s) {
        documents[s] = loadPresetJson(directories[s], slots[s]);
        readable[s] = !documents[s].is_null() && readPresetDocument(documents[s], sources[s], faults[s]);
        if (!readable[s] && faults[s].empty()) faults[s] = "it could not be read";
    }
    for (int s = 0; s < 2; ++s) {
        if (readable[s]) continue;
        refuse(ofPrintable(presetSlotPath(directories[s], slots[s])) + " " + ofPrintable(faults[s]));
        return;
    }

    ofJson merged;
    writePresetDocument(mergedState(sources[0], sources[1], sources[macroSource]), name, destinationSlot, merged);
    // The macro values are copied as the source holds them: the state keeps them in single
    // precision, which would write a stored 0.1 as 0.10000000149011612. The read above has made
    // sure that the source holds all 16.
    const ofJson& sourceValues = documents[macroSource].at("MACROS").at("macroData");
    for (int k = 0; k < kMacroCount; ++k) merged["MACROS"]["macroData"][k] = sourceValues.at(k);
    const std::string oldPath = presetSlotPath(destinationDirectoryIndex, destinationSlot);
    const std::string newPath = presetFilePath(destinationDirectoryIndex, destinationSlot, name);
    // ofSaveJson prints its own line when the write fails; the slot's old file then stays.
    if (!ofSaveJson(newPath, merged)) return;
    // The old file goes only now, and only when it is another file than the one just written (the
    // same name gives the same path, which the write has replaced).
    const std::string& oldName = presetNames[destinationDirectoryIndex][destinationSlot];
    if (oldPath != newPath && !holdsPathSeparator(oldName)) ofFile::removeFile(oldPath);
    std::cout << "deleted " << ofPrintable(oldPath) << std::endl;
    std::cout << "saved " << ofPrintable(name) << std::endl;

    std::cout << " RE INDEXING THE PRESETS AFTER SAVING" << std::endl;
    indexPresetNames(directoryName);
    std::cout << "loooking in directory " << ofPrintable(directoryName) << std::endl;
    for (int i = 0; i < kPresetSlotCount; ++i) {
        presetNames[destinationDirectoryIndex][i] = presetNamesBySlot[i];
        std::cout << "added " << ofPrintable(presetNamesBySlot[i]) << " to (i , j )  = " << destinationDirectoryIndex
                  << " , " << i << std::endl;
    }
}
