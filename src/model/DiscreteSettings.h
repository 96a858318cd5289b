// The discrete settings of the panels as data: the positional arrays in which presets keep them.
//
// Each array names its preset block, its key and its fields in file order; a field is an int
// selector or a bool switch of GuiApp. The store writes and reads presets through this table, and
// the tests walk it to reach every discrete member.
#pragma once
#include <string>
#include <vector>

class GuiApp;

struct DiscreteField {
    const char* name;          // member name, e.g. "ch1GeoOverflow"
    int GuiApp::*intMember;    // set for integer selectors
    bool GuiApp::*boolMember;  // set for switches
    bool isInt() const { return intMember != nullptr; }
};

struct DiscreteArray {
    const char* presetBlock;            // "BLOCK_1", "BLOCK_2" or "BLOCK_3"
    const char* key;                    // e.g. "ch1AdjustDiscrete", "b1_extraWhatever"
    std::vector<DiscreteField> fields;  // in file order
};

// All 20 discrete arrays of a preset, block by block.
const std::vector<DiscreteArray>& discreteArrays();
