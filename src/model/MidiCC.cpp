// The program-wide MIDI control values (see MidiCC.h).
#include "model/MidiCC.h"

std::array<float, 16> midiCC{};
