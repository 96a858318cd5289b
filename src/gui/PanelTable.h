// The parameter panels of the three block tabs, and where each one stands in them.
//
// Each panel kind (adjust, mix and key, geometry, colour, colourise, colourise LFO, the slider
// panels of the filters and LFOs, matrix, animations) is one immediate-mode drawing function in
// PanelTable.cpp, fed by one data row per panel. panelTable() lists the 47 panels under their names;
// blockTabs() says where each panel stands: a sub-tab of its own or a tree node.
#pragma once
#include <functional>
#include <vector>

class GuiApp;

namespace gui {

struct Panel {
    const char* name = nullptr;         // the group's key from the group table, or the animations node's label
    std::function<void(GuiApp&)> draw;  // its widgets, reset, MIDI soft takeover and key-colour tie
};

// The 47 panels: the 45 groups in model order, then the fb1 and fb2 animation panels.
const std::vector<Panel>& panelTable();
// The panel of a group key or animation label; null when there is none.
const Panel* findPanel(const char* name);

// ---- the block tabs ---------------------------------------------------------------------------
struct TreeNodeEntry {
    int index;  // 0..39, the node's number in drawing order across the block tabs
    const char* label;
    const char* panel;  // panel name
};

struct SubTab {
    const char* label;
    const char* panel = nullptr;          // a sub-tab of one panel, or null
    std::function<void(GuiApp&)> header;  // the row above the tree nodes (delay time, framebuffer clear), or empty
    std::vector<TreeNodeEntry> nodes;
};

struct BlockTab {
    int number;               // 1, 2, 3
    const char* label;        // "BLOCK_1" ...
    const char* subTabBarId;  // the sub-tab bar's identifier
    bool scrollingSubTabs;    // the sub-tabs scroll instead of shrinking
    std::vector<SubTab> subTabs;
};

const std::vector<BlockTab>& blockTabs();

}  // namespace gui
