// Soft takeover: a set of 16 entries follows the MIDI control values only once each entry has been
// caught, that is once its control value has come strictly within midiCatchThreshold of it.
// Entry i pairs with midiCC[i]; a caught entry whose control value is within the dead zone of the
// centre is set to exactly 0.
#include <cmath>

#include "model/GuiApp.h"

namespace {
constexpr float kDeadZone = 0.008f;

// Entry i of the set is reached through caughtAt(i) and valueAt(i), so the same rule serves a
// parameter group (two arrays) and the macros (an array of records).
template <typename CaughtAt, typename ValueAt>
void takeOver(CaughtAt caughtAt, ValueAt valueAt, bool midiSwitch, float threshold) {
    if (!midiSwitch) {
        for (int i = 0; i < 16; ++i) caughtAt(i) = false;
        return;
    }
    for (int i = 0; i < 16; ++i) {
        if (std::fabs(midiCC[i] - valueAt(i)) < threshold) caughtAt(i) = true;
    }
    for (int i = 0; i < 16; ++i) {
        if (!caughtAt(i)) continue;
        valueAt(i) = midiCC[i];
        if (std::fabs(midiCC[i]) < kDeadZone) valueAt(i) = 0.0f;
    }
}
}  // namespace

void GuiApp::catchMidiValues(std::array<bool, 16>& caught, std::array<float, 16>& values, bool midiSwitch) {
    takeOver([&](int i) -> bool& { return caught[i]; }, [&](int i) -> float& { return values[i]; }, midiSwitch,
             midiCatchThreshold);
}

void GuiApp::catchMidiValues(std::array<Macro, 16>& macroSet, bool midiSwitch) {
    takeOver([&](int i) -> bool& { return macroSet[i].caught; }, [&](int i) -> float& { return macroSet[i].value; },
             midiSwitch, midiCatchThreshold);
}
