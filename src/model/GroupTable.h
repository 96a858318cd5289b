// The table of the 45 parameter groups in model order g = 0..44, their index names, and the macro
// slot map. Both the table and the grp:: names are generated from the one list in Groups.def.
//
// Everything that treats groups alike (clear, resets, presets, labels, mutation, merge, macros, the
// panels) goes through this table instead of naming the 45 members one by one.
#pragma once
#include <array>

#include "model/ParameterGroup.h"

class GuiApp;

// Model indices g of the groups by name, e.g. grp::fb1Geo1; grp::count is the number of groups.
namespace grp {
enum : int {
#define VS_GROUP(member, block, count, mutationRank, labelPrefix, labels) member,
#include "model/Groups.def"
#undef VS_GROUP
    count
};
}  // namespace grp

constexpr int kGroupCount = grp::count;
constexpr int kLabelCount = 722;
constexpr int kFb1DelayTimeLabelPosition = 97;
constexpr int kFb2DelayTimeLabelPosition = 322;

struct GroupInfo {
    const char* key;          // member name and preset key, e.g. "ch1Adjust"
    const char* presetBlock;  // "BLOCK_1", "BLOCK_2" or "BLOCK_3"
    int count;                // meaningful entries, 5..16
    ParameterGroup GuiApp::*member;
    int mutationRank;         // place in the mutation order, 0..44
    const char* labelPrefix;  // the macro labels' first words, e.g. "b2 input"
};

// The 45 groups in model order.
const std::array<GroupInfo, kGroupCount>& groupTable();

// Position (1..722) in the label table of entry 0 of group g.
int labelStart(int g);

// The group a macro slot (0..46) selects, or -1 for the two delay-time slots.
int groupOfSlot(int slot);
// The macro slot (0..46) of group g.
int slotOfGroup(int g);
