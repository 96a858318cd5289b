// Shared pieces of the store tests: a heap-held GuiApp, the checked-in fixtures, a model filled
// with random values, and the lines a run printed.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>

#include "TempDataFolder.h"
#include "model/DiscreteSettings.h"
#include "model/GuiApp.h"
#include "platform/ofJson.h"

namespace storetest {

inline std::unique_ptr<GuiApp> makeApp() { return std::make_unique<GuiApp>(); }

inline std::string fixture(const std::string& name) {
    std::ifstream in(std::string(VSYNTH_SOURCE_DIR) + "/tests/fixtures/store/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A float with random bits that is finite (NaN and infinities are not stored as numbers).
inline float randomFiniteFloat(std::mt19937& random) {
    for (;;) {
        std::uint32_t pattern = random();
        float value;
        std::memcpy(&value, &pattern, sizeof value);
        if (std::isfinite(value)) return value;
    }
}

// Random values in everything a preset stores: all 16 entries of every group (beyond each
// group's meaningful count too), every selector with any int, every switch, the macros.
inline void randomisePresetContent(GuiApp& app, std::uint32_t seed) {
    std::mt19937 random(seed);
    for (int g = 0; g < kGroupCount; ++g)
        for (float& value : app.group(g).values) value = randomFiniteFloat(random);
    for (const DiscreteArray& array : discreteArrays()) {
        for (const DiscreteField& field : array.fields) {
            if (field.isInt())
                app.*field.intMember = static_cast<int>(random());
            else
                app.*field.boolMember = random() & 1;
        }
    }
    for (Macro& macro : app.macros) {
        macro.value = randomFiniteFloat(random);
        for (int& selection : macro.selections) selection = static_cast<int>(random());
    }
}

// A preset document holding the default model, under a name and slot.
inline ofJson defaultPresetDocument(const std::string& name, int slot) {
    ofJson document = ofJson::parse(fixture("default_preset.json"));
    document["NAME"] = name;
    document["slot"] = slot;
    return document;
}

// An app indexed on the data folder as it stands, its index lines swallowed.
inline std::unique_ptr<GuiApp> indexedApp() {
    auto app = makeApp();
    StdoutCapture quiet;
    app->indexPresetDirectories();
    app->indexPresets();
    return app;
}

}  // namespace storetest
