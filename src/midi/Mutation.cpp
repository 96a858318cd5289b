// Parameter mutation: every one of the 16 entries of all 45 parameter groups, with a given
// probability, moves by a random amount within +-amount. Entries are walked entry index first,
// then group in the mutation order of Groups.def (block 3's groups, then block 2's, then block 1's), and
// every entry takes one draw of ofRandomf for its test and a second one only when it changes.
// Nothing is clamped.
#include <cmath>

#include "model/GuiApp.h"

namespace {
// The groups by mutation rank (Groups.def): block 3's groups, then block 2's, then block 1's, where
// the channel-2 adjust pair comes before the channel-2 mix-and-key pair.
std::array<int, kGroupCount> mutationOrder() {
    std::array<int, kGroupCount> order{};
    for (int g = 0; g < kGroupCount; ++g) order[groupTable()[g].mutationRank] = g;
    return order;
}
}  // namespace

void GuiApp::mutateParameters(float probability, float amount) {
    static const std::array<int, kGroupCount> order = mutationOrder();
    for (int entry = 0; entry < 16; ++entry) {
        for (int g : order) mutateValue(probability, amount, &group(g).values[entry]);
    }
}

void GuiApp::mutateValue(float probability, float mutateAmount1, float* entry) {
    const float randomTest1 = std::fabs(ofRandomf());
    if (!(probability > randomTest1)) return;
    const float change = ofRandomf() * mutateAmount1;
    *entry = *entry + change;
}
