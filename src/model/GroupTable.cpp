// The 45 parameter groups in model order, with their preset blocks and meaningful entry counts.
#include "model/GroupTable.h"

#include "model/GuiApp.h"

const std::array<GroupInfo, kGroupCount>& groupTable() {
    static const std::array<GroupInfo, kGroupCount> table = {{
        {"ch1Adjust", "BLOCK_1", 15, &GuiApp::ch1Adjust},
        {"ch2MixAndKey", "BLOCK_1", 6, &GuiApp::ch2MixAndKey},
        {"ch2Adjust", "BLOCK_1", 15, &GuiApp::ch2Adjust},
        {"ch1AdjustLfo", "BLOCK_1", 16, &GuiApp::ch1AdjustLfo},
        {"ch2MixAndKeyLfo", "BLOCK_1", 6, &GuiApp::ch2MixAndKeyLfo},
        {"ch2AdjustLfo", "BLOCK_1", 16, &GuiApp::ch2AdjustLfo},
        {"fb1MixAndKey", "BLOCK_1", 6, &GuiApp::fb1MixAndKey},
        {"fb1Geo1", "BLOCK_1", 10, &GuiApp::fb1Geo1},
        {"fb1Color1", "BLOCK_1", 11, &GuiApp::fb1Color1},
        {"fb1Filters", "BLOCK_1", 9, &GuiApp::fb1Filters},
        {"fb1MixAndKeyLfo", "BLOCK_1", 6, &GuiApp::fb1MixAndKeyLfo},
        {"fb1Geo1Lfo1", "BLOCK_1", 8, &GuiApp::fb1Geo1Lfo1},
        {"fb1Geo1Lfo2", "BLOCK_1", 10, &GuiApp::fb1Geo1Lfo2},
        {"fb1Color1Lfo1", "BLOCK_1", 6, &GuiApp::fb1Color1Lfo1},
        {"block2InputAdjust", "BLOCK_2", 15, &GuiApp::block2InputAdjust},
        {"block2InputAdjustLfo", "BLOCK_2", 16, &GuiApp::block2InputAdjustLfo},
        {"fb2MixAndKey", "BLOCK_2", 6, &GuiApp::fb2MixAndKey},
        {"fb2Geo1", "BLOCK_2", 10, &GuiApp::fb2Geo1},
        {"fb2Color1", "BLOCK_2", 11, &GuiApp::fb2Color1},
        {"fb2Filters", "BLOCK_2", 9, &GuiApp::fb2Filters},
        {"fb2MixAndKeyLfo", "BLOCK_2", 6, &GuiApp::fb2MixAndKeyLfo},
        {"fb2Geo1Lfo1", "BLOCK_2", 8, &GuiApp::fb2Geo1Lfo1},
        {"fb2Geo1Lfo2", "BLOCK_2", 10, &GuiApp::fb2Geo1Lfo2},
        {"fb2Color1Lfo1", "BLOCK_2", 6, &GuiApp::fb2Color1Lfo1},
        {"block1Geo", "BLOCK_3", 10, &GuiApp::block1Geo},
        {"block1Colorize", "BLOCK_3", 15, &GuiApp::block1Colorize},
        {"block1Filters", "BLOCK_3", 5, &GuiApp::block1Filters},
        {"block1Geo1Lfo1", "BLOCK_3", 8, &GuiApp::block1Geo1Lfo1},
        {"block1Geo1Lfo2", "BLOCK_3", 10, &GuiApp::block1Geo1Lfo2},
        {"block1ColorizeLfo1", "BLOCK_3", 12, &GuiApp::block1ColorizeLfo1},
        {"block1ColorizeLfo2", "BLOCK_3", 12, &GuiApp::block1ColorizeLfo2},
        {"block1ColorizeLfo3", "BLOCK_3", 6, &GuiApp::block1ColorizeLfo3},
        {"block2Geo", "BLOCK_3", 10, &GuiApp::block2Geo},
        {"block2Colorize", "BLOCK_3", 15, &GuiApp::block2Colorize},
        {"block2Filters", "BLOCK_3", 5, &GuiApp::block2Filters},
        {"block2Geo1Lfo1", "BLOCK_3", 8, &GuiApp::block2Geo1Lfo1},
        {"block2Geo1Lfo2", "BLOCK_3", 10, &GuiApp::block2Geo1Lfo2},
        {"block2ColorizeLfo1", "BLOCK_3", 12, &GuiApp::block2ColorizeLfo1},
        {"block2ColorizeLfo2", "BLOCK_3", 12, &GuiApp::block2ColorizeLfo2},
        {"block2ColorizeLfo3", "BLOCK_3", 6, &GuiApp::block2ColorizeLfo3},
        {"matrixMix", "BLOCK_3", 9, &GuiApp::matrixMix},
        {"finalMixAndKey", "BLOCK_3", 6, &GuiApp::finalMixAndKey},
        {"matrixMixLfo1", "BLOCK_3", 12, &GuiApp::matrixMixLfo1},
        {"matrixMixLfo2", "BLOCK_3", 6, &GuiApp::matrixMixLfo2},
        {"finalMixAndKeyLfo", "BLOCK_3", 6, &GuiApp::finalMixAndKeyLfo},
    }};
    return table;
}

// The label table runs group blocks of 16, with "fb1 delay time" after group 5 and
// "fb2 delay time" after group 19.
int labelStart(int g) {
    if (g <= 5) return 1 + 16 * g;
    if (g <= 19) return 98 + 16 * (g - 6);
    return 323 + 16 * (g - 20);
}

// Macro slots follow the same run: groups 0..13, fb1 delay time, groups 14..23, fb2 delay time,
// groups 24..44.
int groupOfSlot(int slot) {
    if (slot == kFb1DelayTimeSlot || slot == kFb2DelayTimeSlot) return -1;
    if (slot < kFb1DelayTimeSlot) return slot;
    if (slot < kFb2DelayTimeSlot) return slot - 1;
    return slot - 2;
}

int slotOfGroup(int g) {
    if (g <= 13) return g;
    if (g <= 23) return g + 1;
    return g + 2;
}
