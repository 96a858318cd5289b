// How the preset index places a preset file: by the "NAME" and "slot" the file holds.
//
// Shared by the index (which fills the name tables from it) and by saving (which removes the files
// that claim the slot it has just written).
#pragma once
#include <cstddef>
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

// How much longer than its name the longest file name is that the program writes for a preset of
// this slot: "slot_", the slot, "_" and ".json" around the name, and the suffix of the temporary
// file a save goes through.
std::size_t presetFileNameFrame(int slot);

// "NAME" must be a string without a slash or backslash, short enough for the slot's file names
// (presetFileNameFrame); "slot" a number (cut toward zero) or a boolean that fits an integer. A
// slot outside 0..127 is a NoSlot claim, and fault then says so.
PresetClaim presetClaim(const ofJson& document, std::string& name, int& slot, std::string& fault);
