// LFO phases and parameter scales of the output engine.
//
// Every modulated group entry has one phase, advanced once per output frame by lfoRateScale times
// its rate entry, and a modulated value K + S * v + S * a * sin(phase) with the entry's scale S
// and its amplitude entry a. The 117 phases lie in a fixed order (lfoPhaseTable); the scales are
// constants except the displacements that follow the processing size.
#pragma once
#include <array>

#include "model/GroupTable.h"

class GuiApp;

constexpr int kLfoPhaseCount = 117;

// One modulated entry: entry `entry` of group `group`, with amplitude and rate entries of `lfoGroup`.
struct LfoPhaseInfo {
    int group;
    int entry;
    int lfoGroup;
    int amplitudeEntry;
    int rateEntry;
};

// The 117 phases in their order.
const std::array<LfoPhaseInfo, kLfoPhaseCount>& lfoPhaseTable();
// Phase index of a group entry, or -1 when the entry has no LFO.
int lfoPhaseOf(int group, int entry);

using LfoPhases = std::array<float, kLfoPhaseCount>;
using LfoSines = std::array<float, kLfoPhaseCount>;

// phase += rateScale * rate for every phase, wrapped into [0, 2 pi).
void advanceLfoPhases(const GuiApp& gui, float rateScale, LfoPhases& phases);
// One sine per phase, for the frame's values.
void computeLfoSines(const LfoPhases& phases, LfoSines& sines);

// The scale of every group entry (1 where an entry is not scaled).
class ParameterScales {
public:
    ParameterScales();  // constants, with the size-dependent entries for 1280 x 720
    float of(int group, int entry) const { return scales_[group][entry]; }
    // The entries that follow the processing width w and height h.
    void setSizeDependent(float w, float h);

private:
    std::array<std::array<float, 16>, kGroupCount> scales_;
};

// K + S * v + S * a * sin(phase) for a group entry, in single precision; without an LFO K + S * v.
float modulatedValue(const GuiApp& gui, const ParameterScales& scales, const LfoSines& sines, int group, int entry,
                     float offset = 0.0f);
