// The preset file's content as one table of keys and positions, shared by the writer and the reader.
//
// A preset holds all 16 entries of the 45 parameter groups, the 20 discrete arrays, the 16 macro
// values and the 47 selections of each macro, besides its "NAME" and "slot". presetItems() lists
// every stored value once: the object keys that lead to it from the top of the document, its array
// position and its type, bound to its place in a PresetState. The writer walks that list to fill a
// document, the reader walks the same list to fill a PresetState, so the two cannot disagree on a
// key, a position or a type. Loading reads into a PresetState first and applies it only when every
// value was read, so a faulty file changes nothing.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "model/GroupTable.h"
#include "model/ParameterGroup.h"
#include "platform/ofJson.h"

class GuiApp;

constexpr int kMacroCount = 16;
constexpr int kGroupEntryCount = 16;

// Everything a preset stores, as plain values: the staging copy of a load.
struct PresetState {
    std::array<std::array<float, kGroupEntryCount>, kGroupCount> groupValues{};
    std::vector<std::vector<int>> discreteValues;  // [array][field] as in discreteArrays(); switches 0 or 1
    std::array<float, kMacroCount> macroValues{};
    std::array<std::array<int, kMacroSlotCount>, kMacroCount> macroSelections{};
};

enum class StoredType { Float, Int, Bool };

// One value of the document and where it lives in a PresetState (a float, or an int for Int and Bool).
struct StoredValue {
    StoredType type;
    float* floatValue;
    int* intValue;
};

// One key of the document: an array of values (group entries, discrete fields, macro values), or a
// single value (a macro selection).
struct PresetItem {
    std::vector<std::string> keys;  // object keys from the top of the document
    bool isArray;
    std::vector<StoredValue> values;
};

// The table, bound to a state; every stored value of a preset appears exactly once.
std::vector<PresetItem> presetItems(PresetState& state);

// The selection key of macro k for slot j ("selectMacro0Ch1Adjust", "selectMacro3Fb1DelayTime") and
// the block object ("BLOCK_1", "BLOCK_2", "BLOCK_3") that holds it inside "MACRO" + k.
std::string macroSelectionKey(int macro, int slot);
const char* macroSelectionBlock(int slot);

PresetState capturePresetState(const GuiApp& app);
void applyPresetState(GuiApp& app, const PresetState& state);

// Sets every key of a preset file in the document from the state, and "NAME" and "slot". Floats are
// widened to doubles; switches become true or false; every array gets its full length.
void writePresetDocument(const PresetState& state, const std::string& name, int slot, ofJson& document);

// Reads every stored value of a preset document ("NAME" and "slot" are not read). On the first fault
// returns false and describes it, e.g. "\"BLOCK_3\"/\"block1Filters\" holds 15 elements, 16 are needed".
bool readPresetDocument(const ofJson& document, PresetState& state, std::string& fault);

// The place of a key path in a fault description: "\"BLOCK_1\"/\"ch1Adjust\"".
std::string describeKeys(const std::vector<std::string>& keys, std::size_t count);
