// The 45 parameter groups in model order, with their preset blocks and meaningful entry counts,
// generated from Groups.def.
#include "model/GroupTable.h"

#include "model/GuiApp.h"

const std::array<GroupInfo, kGroupCount>& groupTable() {
    static const std::array<GroupInfo, kGroupCount> table = {{
#define VS_GROUP(member, block, count, mutationRank, labelPrefix, labels) \
    {#member, #block, count, &GuiApp::member, mutationRank, labelPrefix},
#include "model/Groups.def"
#undef VS_GROUP
    }};
    return table;
}

// The label table runs group blocks of 16, with "fb1 delay time" after group 5 (ch2AdjustLfo) and
// "fb2 delay time" after group 19 (fb2Filters).
int labelStart(int g) {
    if (g < grp::fb1MixAndKey) return 1 + 16 * g;
    if (g < grp::fb2MixAndKeyLfo) return kFb1DelayTimeLabelPosition + 1 + 16 * (g - grp::fb1MixAndKey);
    return kFb2DelayTimeLabelPosition + 1 + 16 * (g - grp::fb2MixAndKeyLfo);
}

// Macro slots run otherwise: groups 0..13, fb1 delay time, groups 14..23, fb2 delay time,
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
