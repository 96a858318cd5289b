// The parameter panels of the three block tabs as data.
//
// A panel is a list of drawing steps (Op) over one parameter group: legacy-columns rows, widgets
// bound to group entries or to GuiApp members, and the three actions of every panel (the reset
// switch, the MIDI soft takeover, the key-colour tie). One table holds the 45 group panels and the
// two geometric-animation panels with their exact labels and identifiers; the block tabs say where
// each panel stands (a sub-tab of its own or a tree node) in blockTabs().
#pragma once
#include <vector>

#include "model/ParameterGroup.h"

class GuiApp;

namespace gui {

enum class OpKind {
    Columns,        // label: identifier; count columns; border
    EndColumns,     // back to one column
    NextColumn,
    Separator,
    Spacing,
    MidiSwitch,     // checkbox bound to the group's midiGui
    ResetSwitch,    // checkbox bound to the group's reset
    Reset,          // when reset is set: the group and resetAlso to 0, reset lowered
    Takeover,       // MIDI soft takeover of the group
    Slider,         // float slider on entry index, rangeMin..rangeMax, "%.3f"
    Combo,          // combo bound to intMember with items
    Checkbox,       // checkbox bound to boolMember
    Text,           // label; or label / altLabel chosen by intMember (0 / else) or boolMember (false / true)
    KeySwatch,      // the key-colour swatch of entries 1, 2, 3 and its text
    KeyTie,         // entries 2 and 3 take entry 1 while intMember is 0 ("lumakey")
    IntSlider,      // integer slider bound to intMember, rangeMin..rangeMax, "%d"
    ClearButton,    // lowers the request boolMember, then raises it when the button is pressed
};

struct Op {
    OpKind kind;
    const char* label = nullptr;
    const char* altLabel = nullptr;
    int index = 0;  // entry index (Slider) or column count (Columns)
    float rangeMin = -1.0f, rangeMax = 1.0f;
    bool border = false;
    int GuiApp::*intMember = nullptr;
    bool GuiApp::*boolMember = nullptr;
    const std::vector<const char*>* items = nullptr;
};

// A member that a group's reset switch also sets to 0.
struct DiscreteRef {
    int GuiApp::*intMember = nullptr;
    bool GuiApp::*boolMember = nullptr;
};

struct Panel {
    const char* name;                       // the group key, or the animations node's label
    ParameterGroup GuiApp::*group;          // null for the animation panels
    std::vector<DiscreteRef> resetAlso;
    std::vector<Op> ops;
};

// The 47 panels: the 45 groups in model order, then the fb1 and fb2 animation panels.
const std::vector<Panel>& panelTable();
// The panel of a group key or animation label; null when there is none.
const Panel* findPanel(const char* name);

// ---- the block tabs ---------------------------------------------------------------------------
struct TreeNodeSpec {
    int index;          // 0..39, the node's number in drawing order across the block tabs
    const char* label;
    const char* panel;  // panel name
};

struct SubTab {
    const char* label;
    const char* panel = nullptr;  // a sub-tab of one panel, or null
    std::vector<Op> header;       // rows above the tree nodes (delay time, framebuffer clear)
    std::vector<TreeNodeSpec> nodes;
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
