// The LFO phase table, the phase advance, the scale table and the modulated value.
#include "output/Lfo.h"

#include <cmath>

#include "model/GuiApp.h"

namespace {

constexpr float kPi = 3.1415927f;

// Appends phases in the pair layout: listed entry k has amplitude 2k and rate 2k + 1 of lfoGroup.
// `order` gives the order in which the listed entries' phases lie (indices into `entries`).
template <size_t N>
void addPairs(std::array<LfoPhaseInfo, kLfoPhaseCount>& table, int& next, int group, int lfoGroup,
              const std::array<int, N>& entries, const std::array<int, N>& order) {
    for (size_t i = 0; i < N; ++i) {
        int k = order[i];
        table[next++] = {group, entries[k], lfoGroup, 2 * k, 2 * k + 1};
    }
}

template <size_t N>
std::array<int, N> inOrder() {
    std::array<int, N> order{};
    for (size_t i = 0; i < N; ++i) order[i] = int(i);
    return order;
}

void addAdjust(std::array<LfoPhaseInfo, kLfoPhaseCount>& t, int& next, int group, int lfo) {
    addPairs<8>(t, next, group, lfo, {0, 1, 2, 3, 4, 5, 6, 9}, inOrder<8>());
}

void addMixAndKey(std::array<LfoPhaseInfo, kLfoPhaseCount>& t, int& next, int group, int lfo) {
    addPairs<3>(t, next, group, lfo, {0, 4, 5}, inOrder<3>());
}

// Geometry: entries 0..3 on the first LFO group; 4, 5, 6, 7, 9 on the second, with the phases of
// the second lying as x stretch, x shear, y shear, y stretch, kaleidoscope slices.
void addGeometry(std::array<LfoPhaseInfo, kLfoPhaseCount>& t, int& next, int group, int lfo1, int lfo2) {
    addPairs<4>(t, next, group, lfo1, {0, 1, 2, 3}, inOrder<4>());
    addPairs<5>(t, next, group, lfo2, {4, 5, 6, 7, 9}, {0, 2, 3, 1, 4});
}

void addColour(std::array<LfoPhaseInfo, kLfoPhaseCount>& t, int& next, int group, int lfo) {
    addPairs<3>(t, next, group, lfo, {3, 4, 5}, inOrder<3>());
}

// Triple layout: entries in bands (or rows) of three; two bands per LFO group, each band's six
// entries its three amplitudes, then its three rates.
void addTriples(std::array<LfoPhaseInfo, kLfoPhaseCount>& t, int& next, int group, const int* lfoGroups,
                int entryCount) {
    for (int n = 0; n < entryCount; ++n) {
        int band = n / 3, component = n % 3;
        int base = (band % 2) * 6;
        t[next++] = {group, n, lfoGroups[band / 2], base + component, base + component + 3};
    }
}

std::array<LfoPhaseInfo, kLfoPhaseCount> buildPhaseTable() {
    std::array<LfoPhaseInfo, kLfoPhaseCount> t{};
    int next = 0;
    addAdjust(t, next, grp::ch1Adjust, grp::ch1AdjustLfo);
    addMixAndKey(t, next, grp::ch2MixAndKey, grp::ch2MixAndKeyLfo);
    addAdjust(t, next, grp::ch2Adjust, grp::ch2AdjustLfo);
    addMixAndKey(t, next, grp::fb1MixAndKey, grp::fb1MixAndKeyLfo);
    addGeometry(t, next, grp::fb1Geo1, grp::fb1Geo1Lfo1, grp::fb1Geo1Lfo2);
    addColour(t, next, grp::fb1Color1, grp::fb1Color1Lfo1);
    addAdjust(t, next, grp::block2InputAdjust, grp::block2InputAdjustLfo);
    addMixAndKey(t, next, grp::fb2MixAndKey, grp::fb2MixAndKeyLfo);
    addGeometry(t, next, grp::fb2Geo1, grp::fb2Geo1Lfo1, grp::fb2Geo1Lfo2);
    addColour(t, next, grp::fb2Color1, grp::fb2Color1Lfo1);
    addGeometry(t, next, grp::block1Geo, grp::block1Geo1Lfo1, grp::block1Geo1Lfo2);
    const int block1Colorize[] = {grp::block1ColorizeLfo1, grp::block1ColorizeLfo2, grp::block1ColorizeLfo3};
    addTriples(t, next, grp::block1Colorize, block1Colorize, 15);
    addGeometry(t, next, grp::block2Geo, grp::block2Geo1Lfo1, grp::block2Geo1Lfo2);
    const int block2Colorize[] = {grp::block2ColorizeLfo1, grp::block2ColorizeLfo2, grp::block2ColorizeLfo3};
    addTriples(t, next, grp::block2Colorize, block2Colorize, 15);
    const int matrix[] = {grp::matrixMixLfo1, grp::matrixMixLfo2};
    addTriples(t, next, grp::matrixMix, matrix, 9);
    addMixAndKey(t, next, grp::finalMixAndKey, grp::finalMixAndKeyLfo);
    return t;
}

std::array<std::array<signed char, 16>, kGroupCount> buildPhaseIndex() {
    std::array<std::array<signed char, 16>, kGroupCount> index;
    for (auto& row : index) row.fill(-1);
    const auto& table = lfoPhaseTable();
    for (int p = 0; p < kLfoPhaseCount; ++p) index[table[p].group][table[p].entry] = static_cast<signed char>(p);
    return index;
}

}  // namespace

const std::array<LfoPhaseInfo, kLfoPhaseCount>& lfoPhaseTable() {
    static const std::array<LfoPhaseInfo, kLfoPhaseCount> table = buildPhaseTable();
    return table;
}

int lfoPhaseOf(int group, int entry) {
    static const auto index = buildPhaseIndex();
    if (group < 0 || group >= kGroupCount || entry < 0 || entry >= 16) return -1;
    return index[group][entry];
}

// Each phase is kept within one turn, [0, 2 pi): the sine is the same, and a float phase that grew
// for hours would lose the small steps of slow rates (beyond 32768 rad a step of 0.0015 rounds away).
void advanceLfoPhases(const GuiApp& gui, float rateScale, LfoPhases& phases) {
    constexpr double kTurn = 6.283185307179586;
    const auto& table = lfoPhaseTable();
    for (int p = 0; p < kLfoPhaseCount; ++p) {
        double phase = double(phases[p]) + double(rateScale * gui.group(table[p].lfoGroup).values[table[p].rateEntry]);
        phase -= kTurn * std::floor(phase / kTurn);
        float wrapped = float(phase);
        phases[p] = wrapped < float(kTurn) ? wrapped : 0.0f;  // a value just below a turn may round up to it
    }
}

void computeLfoSines(const LfoPhases& phases, LfoSines& sines) {
    for (int p = 0; p < kLfoPhaseCount; ++p) sines[p] = std::sin(phases[p]);
}

ParameterScales::ParameterScales() {
    for (auto& group : scales_) group.fill(1.0f);
    for (int g : {grp::ch1Adjust, grp::ch2Adjust, grp::block2InputAdjust}) {
        auto& s = scales_[g];
        s[2] = 1.0f;
        s[3] = kPi;
        s[7] = 15.0f;
        s[8] = 21.0f;
        s[9] = kPi;
        s[11] = s[13] = 9.0f;
        s[12] = 1.0f;
    }
    for (int g : {grp::ch2MixAndKey, grp::fb1MixAndKey, grp::fb2MixAndKey, grp::finalMixAndKey}) {
        auto& s = scales_[g];
        s[0] = 2.0f;
        s[4] = 1.7330508f;
    }
    for (int g : {grp::fb1Geo1, grp::fb2Geo1}) {
        auto& s = scales_[g];
        s[2] = 0.5f;
        s[3] = kPi;
        s[4] = s[5] = 0.25f;
        s[6] = -0.25f;
        s[7] = 0.25f;
        s[8] = 21.0f;
        s[9] = kPi;
    }
    for (int g : {grp::fb1Color1, grp::fb2Color1}) {
        auto& s = scales_[g];
        for (int n = 0; n < 6; ++n) s[n] = 0.25f;
        s[6] = s[7] = s[8] = 0.1f;
        s[9] = 1.0f;
        s[10] = 15.0f;
    }
    for (int g : {grp::fb1Filters, grp::fb2Filters}) {
        auto& s = scales_[g];
        s[1] = s[3] = 9.0f;
        s[2] = 0.6f;
        s[4] = s[6] = 2.0f;
    }
    for (int g : {grp::block1Geo, grp::block2Geo}) {
        auto& s = scales_[g];
        s[1] = 720.0f;  // the y displacement keeps this scale at every processing size
        s[2] = 1.0f;
        s[3] = kPi;
        s[4] = s[5] = 1.0f;
        s[6] = -1.0f;
        s[7] = 1.0f;
        s[8] = 21.0f;
        s[9] = kPi;
    }
    for (int g : {grp::block1Filters, grp::block2Filters}) {
        auto& s = scales_[g];
        s[1] = s[3] = 9.0f;
        s[2] = 1.0f;
    }
    scales_[grp::matrixMix].fill(6.0f);
    setSizeDependent(1280.0f, 720.0f);
}

void ParameterScales::setSizeDependent(float w, float h) {
    for (int g : {grp::ch1Adjust, grp::ch2Adjust, grp::block2InputAdjust}) {
        scales_[g][0] = w;
        scales_[g][1] = h;
    }
    for (int g : {grp::fb1Geo1, grp::fb2Geo1}) {
        scales_[g][0] = w * -0.0625f;
        scales_[g][1] = w * 0.0625f;
    }
    for (int g : {grp::block1Geo, grp::block2Geo}) scales_[g][0] = w;
}

float modulatedValue(const GuiApp& gui, const ParameterScales& scales, const LfoSines& sines, int group, int entry,
                     float offset) {
    float s = scales.of(group, entry);
    float v = gui.group(group).values[entry];
    int p = lfoPhaseOf(group, entry);
    if (p < 0) return offset + s * v;
    const LfoPhaseInfo& info = lfoPhaseTable()[p];
    float a = gui.group(info.lfoGroup).values[info.amplitudeEntry];
    return offset + s * v + s * a * sines[p];
}
