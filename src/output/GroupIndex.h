// Model indices g of the 45 parameter groups, for the output engine's tables (scales, LFO phases,
// shader values). The order is the model order of the group table.
#pragma once

namespace grp {
enum : int {
    ch1Adjust, ch2MixAndKey, ch2Adjust, ch1AdjustLfo, ch2MixAndKeyLfo, ch2AdjustLfo,
    fb1MixAndKey, fb1Geo1, fb1Color1, fb1Filters, fb1MixAndKeyLfo, fb1Geo1Lfo1, fb1Geo1Lfo2, fb1Color1Lfo1,
    block2InputAdjust, block2InputAdjustLfo,
    fb2MixAndKey, fb2Geo1, fb2Color1, fb2Filters, fb2MixAndKeyLfo, fb2Geo1Lfo1, fb2Geo1Lfo2, fb2Color1Lfo1,
    block1Geo, block1Colorize, block1Filters, block1Geo1Lfo1, block1Geo1Lfo2,
    block1ColorizeLfo1, block1ColorizeLfo2, block1ColorizeLfo3,
    block2Geo, block2Colorize, block2Filters, block2Geo1Lfo1, block2Geo1Lfo2,
    block2ColorizeLfo1, block2ColorizeLfo2, block2ColorizeLfo3,
    matrixMix, finalMixAndKey, matrixMixLfo1, matrixMixLfo2, finalMixAndKeyLfo,
    count
};
}  // namespace grp
