// How the preset index places a preset file: by the "NAME" and "slot" the file holds.
//
// Shared by the index (which fills the name tables from it) and by saving (which removes the files
// that claim the slot it has just written).
#pragma once
#include <string>

#include "platform/ofJson.h"

constexpr int kPresetDirectoryCount = 3;
constexpr int kPresetSlotCount = 128;

// Whether a directory index and slot name a place of the name tables (0..2, 0..127).
bool isPresetAddress(int directoryIndex, int slot);

enum class PresetClaim {
    Slot,    // name and slot are usable and the slot lies in 0..127
    NoSlot,  // name and slot are usable but the slot lies outside 0..127
    Faulty,  // not an object, or no usable "NAME" or "slot"; fault says why
};

// "NAME" must be a string without a slash or backslash, no longer than a file name (255 bytes); "slot" a number (cut
// toward zero) or a boolean that fits an integer.
PresetClaim presetClaim(const ofJson& document, std::string& name, int& slot, std::string& fault);
