// Test helper: restores the program-wide MIDI control values (midiCC) that a test sets.
#pragma once
#include <array>

#include "model/MidiCC.h"

struct MidiValues {
    std::array<float, 16> saved;
    MidiValues() {
        for (int i = 0; i < 16; ++i) saved[i] = midiCC[i];
    }
    ~MidiValues() {
        for (int i = 0; i < 16; ++i) midiCC[i] = saved[i];
    }
};
