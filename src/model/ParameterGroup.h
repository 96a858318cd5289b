// The parameter group record and the macro record of the parameter model.
#pragma once
#include <array>
#include <string>

// One group of 16 float entries: one panel, one preset array, one unit of MIDI takeover.
struct ParameterGroup {
    bool midiGui = false;  // entries follow the MIDI control values while the panel is drawn
    bool reset = false;    // one-shot switch of the panel: clear the group this frame
    std::array<float, 16> values{};
    std::array<bool, 16> caught{};  // soft-takeover flag per entry; never stored

    // All 16 values to 0 and all 16 caught flags to false; midiGui and reset stay.
    void clear() {
        values.fill(0.0f);
        caught.fill(false);
    }
};

// Number of target slots of a macro: the 45 groups and the two feedback delay times.
constexpr int kMacroSlotCount = 47;
// Slots 14 and 25 are the fb1 and fb2 delay times; every other slot is a group.
constexpr int kFb1DelayTimeSlot = 14;
constexpr int kFb2DelayTimeSlot = 25;

struct Macro {
    float value = 0.0f;       // the knob, -1..1; stored in presets
    bool caught = false;      // soft-takeover flag; not stored
    std::string targetLabel;  // label of what it drives, refreshed when applied; not stored
    // Per slot: 0 = none, s = entry s-1 of the slot's group (any s > 0 for a delay-time slot).
    std::array<int, kMacroSlotCount> selections{};
};
