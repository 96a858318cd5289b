// Parameter mutation: every one of the 16 entries of all 45 parameter groups, with a given
// probability, moves by a random amount within +-amount. Entries are walked entry index first,
// then group in the mutation order below (block 3's groups, then block 2's, then block 1's), and
// every entry takes one draw of ofRandomf for its test and a second one only when it changes.
// Nothing is clamped.
#include <cmath>

#include "model/GuiApp.h"

namespace {
ParameterGroup GuiApp::*const kMutationOrder[kGroupCount] = {
    // BLOCK_3
    &GuiApp::block1Geo,
    &GuiApp::block1Colorize,
    &GuiApp::block1Filters,
    &GuiApp::block1Geo1Lfo1,
    &GuiApp::block1Geo1Lfo2,
    &GuiApp::block1ColorizeLfo1,
    &GuiApp::block1ColorizeLfo2,
    &GuiApp::block1ColorizeLfo3,
    &GuiApp::block2Geo,
    &GuiApp::block2Colorize,
    &GuiApp::block2Filters,
    &GuiApp::block2Geo1Lfo1,
    &GuiApp::block2Geo1Lfo2,
    &GuiApp::block2ColorizeLfo1,
    &GuiApp::block2ColorizeLfo2,
    &GuiApp::block2ColorizeLfo3,
    &GuiApp::matrixMix,
    &GuiApp::finalMixAndKey,
    &GuiApp::matrixMixLfo1,
    &GuiApp::matrixMixLfo2,
    &GuiApp::finalMixAndKeyLfo,
    // BLOCK_2
    &GuiApp::block2InputAdjust,
    &GuiApp::block2InputAdjustLfo,
    &GuiApp::fb2MixAndKey,
    &GuiApp::fb2Geo1,
    &GuiApp::fb2Color1,
    &GuiApp::fb2Filters,
    &GuiApp::fb2MixAndKeyLfo,
    &GuiApp::fb2Geo1Lfo1,
    &GuiApp::fb2Geo1Lfo2,
    &GuiApp::fb2Color1Lfo1,
    // BLOCK_1: the channel-2 adjust pair comes before the channel-2 mix-and-key pair here
    &GuiApp::ch1Adjust,
    &GuiApp::ch1AdjustLfo,
    &GuiApp::ch2Adjust,
    &GuiApp::ch2AdjustLfo,
    &GuiApp::ch2MixAndKey,
    &GuiApp::ch2MixAndKeyLfo,
    &GuiApp::fb1MixAndKey,
    &GuiApp::fb1Geo1,
    &GuiApp::fb1Color1,
    &GuiApp::fb1Filters,
    &GuiApp::fb1MixAndKeyLfo,
    &GuiApp::fb1Geo1Lfo1,
    &GuiApp::fb1Geo1Lfo2,
    &GuiApp::fb1Color1Lfo1,
};
}  // namespace

void GuiApp::mutateParameters(float probability, float amount) {
    for (int entry = 0; entry < 16; ++entry) {
        for (ParameterGroup GuiApp::*member : kMutationOrder)
            mutateValue(probability, amount, &(this->*member).values[entry]);
    }
}

void GuiApp::mutateValue(float probability, float mutateAmount1, float* entry) {
    const float randomTest1 = std::fabs(ofRandomf());
    if (!(probability > randomTest1)) return;
    const float change = ofRandomf() * mutateAmount1;
    *entry = *entry + change;
}
