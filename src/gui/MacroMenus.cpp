// The macro assignment menu, one for all 16 macros, drawn from a constant menu tree.
//
// The tree names only what is the menu's own: the texts of its menus and where the two delay-time
// radio pairs stand. The group menus list the 45 groups in model order, so the group of each one
// follows from its place; its slot, entry count and entry labels come from the group table and
// the label table (GuiApp::groupEntryCounts, GuiApp::parameterLabels).
#include "gui/MacroMenus.h"

#include <string>
#include <vector>

#include "gui/Widgets.h"
#include "model/GuiApp.h"

namespace gui {
namespace {

// A menu inside a top menu: an optional delay-time radio pair, then one menu per group.
struct BlockMenu {
    const char* text;
    std::vector<const char*> groupMenus;  // texts of its group menus, for the next groups in model order
    int delaySlot = -1;                   // slot of the delay-time pair standing first; -1: none
    int delayLabelPosition = 0;           // position of the pair's label in parameterLabels
    int firstGroup = 0;                   // model index of its first group menu's group (filled in)
};

struct TopMenu {
    const char* text;
    std::vector<BlockMenu> blocks;
};

std::vector<TopMenu> buildMenuTree() {
    std::vector<TopMenu> tree = {
        {"b1",
         {{"inputs",
           {"ch1 adjust", "ch2 mix and key", "ch2 adjust", "ch1 adjust lfo", "ch2 mix and key lfo", "ch2 adjust lfo"}},
          {"fb1",
           {"fb1 mix and key", "fb1 geo", "fb1 color", "fb1 filters", "fb1 mix and key lfo", "fb1 geo lfo1",
            "fb1 geo lfo2", "fb1 color lfo"},
           kFb1DelayTimeSlot,
           kFb1DelayTimeLabelPosition}}},
        {"b2",
         {{"b2 input", {"block2 input adjust", "block2 input adjust lfo"}},
          {"fb2",
           {"fb2 mix and key", "fb2 geo", "fb2 color", "fb2 filters", "fb2 mix and key lfo", "fb2 geo lfo1",
            "fb2 geo lfo2", "fb2 color lfo"},
           kFb2DelayTimeSlot,
           kFb2DelayTimeLabelPosition}}},
        {"b3",
         {{"block1",
           {"block1 geo", "block1 colorize", "block1 Filters", "block1 geo lfo 1", "block1 geo lfo 2",
            "block1 colorize lfo 1", "block1 colorize lfo 2", "block1 colorize lfo 3"}},
          {"block2",
           {"block2 geo", "block2 colorize", "block2 Filters", "block2 geo lfo 1", "block2 geo lfo 2",
            "block2 colorize lfo 1", "block2 colorize lfo 2", "block2 colorize lfo 3"}},
          {"final mixes",
           {"matrix mix", "final mix and key", "matrix mix lfo 1", "matrix mix lfo 2", "final mix and key lfo"}}}},
    };
    int group = 0;
    for (TopMenu& top : tree) {
        for (BlockMenu& block : top.blocks) {
            block.firstGroup = group;
            group += int(block.groupMenus.size());
        }
    }
    return tree;
}

const std::vector<TopMenu>& menuTree() {
    static const std::vector<TopMenu> tree = buildMenuTree();
    return tree;
}

// A menu's label: its text and the hidden identifier of the macro, "b1 ##macro5".
std::string menuLabel(const char* text, int macro) { return std::string(text) + " ##macro" + std::to_string(macro); }

// "dunzo" closes the popup; pressed inside a menu it closes that menu's popup with every menu in it.
void dunzoButton() {
    if (button("dunzo")) closeCurrentPopup();
}

// Group g's menu, bound to its slot. While it is open the macro holds no other selection.
void drawGroupMenu(GuiApp& app, Macro& macro, int macroIndex, const char* text, int g) {
    if (!beginMenu(menuLabel(text, macroIndex).c_str())) return;
    const int slot = slotOfGroup(g);
    for (int s = 0; s < kMacroSlotCount; ++s)
        if (s != slot) macro.selections[s] = 0;
    int& selection = macro.selections[slot];
    radioButton("none", &selection, 0);
    const int firstLabel = labelStart(g) - 1;
    for (int entry = 1; entry <= app.groupEntryCounts[g]; ++entry) {
        if (entry % 2 == 0) sameLine(0.0f, 30.0f);
        radioButton(app.parameterLabels[firstLabel + entry - 1].c_str(), &selection, entry);
    }
    endMenu();
}

void drawBlockMenu(GuiApp& app, Macro& macro, int macroIndex, const BlockMenu& block) {
    if (!beginMenu(menuLabel(block.text, macroIndex).c_str())) return;
    if (block.delaySlot >= 0) {
        // The pair sets its own slot only.
        radioButton("none", &macro.selections[block.delaySlot], 0);
        radioButton(app.parameterLabels[block.delayLabelPosition - 1].c_str(), &macro.selections[block.delaySlot], 1);
    }
    for (int i = 0; i < int(block.groupMenus.size()); ++i)
        drawGroupMenu(app, macro, macroIndex, block.groupMenus[i], block.firstGroup + i);
    endMenu();
}

}  // namespace

void drawMacroAssignmentMenu(GuiApp& app, int macro) {
    Macro& assigned = app.macros[macro];
    for (const TopMenu& top : menuTree()) {
        if (!beginMenu(menuLabel(top.text, macro).c_str())) continue;
        for (const BlockMenu& block : top.blocks) drawBlockMenu(app, assigned, macro, block);
        dunzoButton();
        endMenu();
    }
    dunzoButton();
}

}  // namespace gui
