// The preset table (keys, positions, types) and the writer and reader that walk it.
#include "store/PresetSchema.h"

#include <cctype>

#include "model/DiscreteSettings.h"
#include "model/GuiApp.h"
#include "store/JsonRead.h"

namespace {
// Converts between the running app, a PresetState and a JSON document. presetItems builds a list
// of key paths whose values point into a given state, and both document functions walk that list,
// so a change to it alters writing and reading together. Saving goes from capturePresetState to
// writePresetDocument; loading goes from readPresetDocument to applyPresetState, which should run
// only after the read returned true. Discrete values are matched by position, so they depend on
// discreteArrays() keeping its order.
StoredValue floatAt(float& value) { return {StoredType::Float, &value, nullptr}; }
// The type is passed in because switches are kept in ints too: Int and Bool share the int pointer
// and differ only in how they are converted to and from JSON.
StoredValue intAt(int& value, StoredType type) { return {type, nullptr, &value}; }

std::string capitalised(std::string key) {
    key[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
    return key;
}

ofJson jsonOf(const StoredValue& value) {
    switch (value.type) {
        case StoredType::Float:
            return static_cast<double>(*value.floatValue);
        case StoredType::Int:
            return *value.intValue;
        case StoredType::Bool:
            return *value.intValue != 0;
    }
    return nullptr;
}

bool readValue(const ofJson& json, const StoredValue& value, std::string& fault) {
    switch (value.type) {
        case StoredType::Float:
            return readJsonFloat(json, *value.floatValue, fault);
        case StoredType::Int:
            return readJsonInt(json, *value.intValue, fault);
        case StoredType::Bool: {
            // The state has no bool to read into, so the value goes through a local and the stored
            // int stays as it was when the read fails.
            bool on = false;
            if (!readJsonBool(json, on, fault)) return false;
            *value.intValue = on ? 1 : 0;
            return true;
        }
    }
    return false;
}

const char* jsonTypeName(const ofJson& json) {
    if (json.is_number()) return "a number";
    if (json.is_null()) return "null";
    if (json.is_array()) return "an array";
    if (json.is_string()) return "a string";
    if (json.is_boolean()) return "a boolean";
    return "an object";
}
}  // namespace

const char* macroSelectionBlock(int slot) {
    // Each bound is inclusive: the delay time slot of a feedback is the last slot of its block,
    // and the slot after it starts the next one.
    if (slot <= kFb1DelayTimeSlot) return "BLOCK_1";
    if (slot <= kFb2DelayTimeSlot) return "BLOCK_2";
    return "BLOCK_3";
}

// The two delay time slots have no group to take a key from, so they are named here before
// groupOfSlot is asked. For any other slot the group's key is used: macro 0 with key "ch1Adjust"
// gives "selectMacro0Ch1Adjust".
std::string macroSelectionKey(int macro, int slot) {
    std::string part;
    if (slot == kFb1DelayTimeSlot)
        part = "Fb1DelayTime";
    else if (slot == kFb2DelayTimeSlot)
        part = "Fb2DelayTime";
    else
        part = capitalised(groupTable()[groupOfSlot(slot)].key);
    return "selectMacro" + std::to_string(macro) + part;
}

// The items hold raw pointers into the state, so it must outlive them, and its discreteValues must
// not be resized while they are in use.
std::vector<PresetItem> presetItems(PresetState& state) {
    std::vector<PresetItem> items;
    for (int g = 0; g < kGroupCount; ++g) {
        PresetItem item{{groupTable()[g].presetBlock, groupTable()[g].key}, true, {}};
        for (float& entry : state.groupValues[g]) item.values.push_back(floatAt(entry));
        items.push_back(std::move(item));
    }

    const std::vector<DiscreteArray>& arrays = discreteArrays();
    // Both levels are sized before any address is taken, since a later resize could move the ints.
    // It also lets an empty PresetState be passed in; added entries start at 0.
    state.discreteValues.resize(arrays.size());
    for (std::size_t a = 0; a < arrays.size(); ++a) {
        state.discreteValues[a].resize(arrays[a].fields.size());
        PresetItem item{{arrays[a].presetBlock, arrays[a].key}, true, {}};
        for (std::size_t f = 0; f < arrays[a].fields.size(); ++f) {
            StoredType type = arrays[a].fields[f].isInt() ? StoredType::Int : StoredType::Bool;
            item.values.push_back(intAt(state.discreteValues[a][f], type));
        }
        items.push_back(std::move(item));
    }

    PresetItem macroValues{{"MACROS", "macroData"}, true, {}};
    for (float& value : state.macroValues) macroValues.values.push_back(floatAt(value));
    items.push_back(std::move(macroValues));

    // Every selection is an item of its own under three keys, such as "MACRO0", "BLOCK_1",
    // "selectMacro0Ch1Adjust".
    for (int k = 0; k < kMacroCount; ++k) {
        for (int j = 0; j < kMacroSlotCount; ++j) {
            items.push_back({{"MACRO" + std::to_string(k), macroSelectionBlock(j), macroSelectionKey(k, j)},
                             false,
                             {intAt(state.macroSelections[k][j], StoredType::Int)}});
        }
    }
    return items;
}

PresetState capturePresetState(const GuiApp& app) {
    PresetState state;
    for (int g = 0; g < kGroupCount; ++g) state.groupValues[g] = app.group(g).values;
    for (const DiscreteArray& array : discreteArrays()) {
        std::vector<int> values;
        for (const DiscreteField& field : array.fields)
            values.push_back(field.isInt() ? app.*field.intMember : (app.*field.boolMember ? 1 : 0));
        state.discreteValues.push_back(std::move(values));
    }
    for (int k = 0; k < kMacroCount; ++k) {
        state.macroValues[k] = app.macros[k].value;
        state.macroSelections[k] = app.macros[k].selections;
    }
    return state;
}

// The discrete values are indexed without a check, so the state must already have the table's
// shape, as one from capturePresetState or a successful readPresetDocument has. A default
// PresetState has no discrete arrays.
void applyPresetState(GuiApp& app, const PresetState& state) {
    for (int g = 0; g < kGroupCount; ++g) app.group(g).values = state.groupValues[g];
    const std::vector<DiscreteArray>& arrays = discreteArrays();
    for (std::size_t a = 0; a < arrays.size(); ++a) {
        for (std::size_t f = 0; f < arrays[a].fields.size(); ++f) {
            const DiscreteField& field = arrays[a].fields[f];
            int value = state.discreteValues[a][f];
            if (field.isInt())
                app.*field.intMember = value;
            else
                app.*field.boolMember = value != 0;
        }
    }
    for (int k = 0; k < kMacroCount; ++k) {
        app.macros[k].value = state.macroValues[k];
        app.macros[k].selections = state.macroSelections[k];
    }
}

void writePresetDocument(const PresetState& state, const std::string& name, int slot, ofJson& document) {
    // The table binds to a mutable state; the writer only reads through it.
    PresetState source = state;
    for (const PresetItem& item : presetItems(source)) {
        ofJson* node = &document;
        // Indexing by key creates the levels that don't exist yet and keeps their other keys, so
        // items sharing a block end up in the same object.
        for (const std::string& key : item.keys) node = &(*node)[key];
        if (!item.isArray) {
            *node = jsonOf(item.values[0]);
            continue;
        }
        *node = ofJson::array();
        for (const StoredValue& value : item.values) node->push_back(jsonOf(value));
    }
    document["NAME"] = name;
    document["slot"] = slot;
}

std::string describeKeys(const std::vector<std::string>& keys, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count && i < keys.size(); ++i) {
        if (i > 0) text += "/";
        text += "\"" + keys[i] + "\"";
    }
    return text;
}

// Values are stored as they are read, so after a false return the state holds a mix of new and
// earlier values and should be dropped.
bool readPresetDocument(const ofJson& document, PresetState& state, std::string& fault) {
    if (!document.is_object()) {
        fault = std::string("it holds ") + jsonTypeName(document) + ", not an object";
        return false;
    }
    for (const PresetItem& item : presetItems(state)) {
        const ofJson* node = &document;
        for (std::size_t depth = 0; depth < item.keys.size(); ++depth) {
            // The root was checked above, so this can fail only from depth 1 on and the fault
            // names at least one key. With "MACRO0" holding a number, depth 1 reports "MACRO0"
            // alone.
            if (!node->is_object()) {
                fault = describeKeys(item.keys, depth) + " is not an object";
                return false;
            }
            auto found = node->find(item.keys[depth]);
            if (found == node->end()) {
                fault = describeKeys(item.keys, depth + 1) + " is missing";
                return false;
            }
            node = &*found;
        }
        std::string place = describeKeys(item.keys, item.keys.size());
        if (!item.isArray) {
            std::string valueFault;
            if (!readValue(*node, item.values[0], valueFault)) {
                fault = place + " " + valueFault;
                return false;
            }
            continue;
        }
        if (!node->is_array()) {
            fault = place + " is not an array";
            return false;
        }
        // Only a shorter array is refused; elements beyond those needed are ignored. The check
        // also keeps the indexing below within the array.
        if (node->size() < item.values.size()) {
            fault = place + " holds " + std::to_string(node->size()) + " elements, " +
                    std::to_string(item.values.size()) + " are needed";
            return false;
        }
        for (std::size_t i = 0; i < item.values.size(); ++i) {
            std::string valueFault;
            if (!readValue((*node)[i], item.values[i], valueFault)) {
                fault = place + "[" + std::to_string(i) + "] " + valueFault;
                return false;
            }
        }
    }
    return true;
}
