// The block tabs: their headers, sub-tabs and tree nodes, each showing its panel from the panel table.
//
// A panel acts only while it is shown: its reset switch, its MIDI soft takeover and its key-colour
// tie run only while its sub-tab is selected and, inside a tree node, only while that node is the
// open one (in frames in which the control window is not drawn, as the last drawn frame showed it).
#include "gui/BlockTabs.h"

#include "gui/ColourSchemes.h"
#include "gui/ControlFrameState.h"
#include "gui/PanelTable.h"
#include "gui/Widgets.h"
#include "model/GuiApp.h"

namespace gui {
namespace {

// Tree node k of the block tabs: opening it closes the node that was open before, the next time
// that one is drawn; a newly opened node shows its panel from the next frame on.
void drawTreeNode(GuiApp& app, const TreeNodeEntry& node) {
    ControlFrameState& state = controlFrameState();
    if (state.closeTreeNode == node.index) {
        ImGui::SetNextItemOpen(false, ImGuiCond_Always);
        state.closeTreeNode = -1;
    }
    if (!treeNode(node.label)) return;
    if (state.openTreeNode == node.index) {
        if (const Panel* panel = findPanel(node.panel)) drawPanel(app, *panel);
    } else {
        state.closeTreeNode = state.openTreeNode;
        state.openTreeNode = node.index;
    }
    treePop();
}

void drawSubTabs(GuiApp& app, const BlockTab& tab) {
    if (!beginTabBar(tab.subTabBarId, tab.scrollingSubTabs ? ImGuiTabBarFlags_FittingPolicyScroll : 0)) return;
    for (const SubTab& sub : tab.subTabs) {
        if (!beginTabItem(sub.label)) continue;
        if (sub.header) sub.header(app);
        if (sub.panel) {
            if (const Panel* panel = findPanel(sub.panel)) drawPanel(app, *panel);
        }
        for (std::size_t i = 0; i < sub.nodes.size(); ++i) {
            if (i > 0) separator();
            drawTreeNode(app, sub.nodes[i]);
        }
        endTabItem();
    }
    endTabBar();
}

// A row of grey reset buttons; each calls its reset operations in the frame it is pressed.
struct ResetButton {
    const char* label;
    void (GuiApp::*first)();
    void (GuiApp::*second)();
};

void resetButton(GuiApp& app, const ResetButton& b) {
    if (!button(b.label)) return;
    (app.*b.first)();
    if (b.second) (app.*b.second)();
}

template <std::size_t N>
void resetButtonRow(GuiApp& app, const char* id, const ResetButton (&buttons)[N]) {
    pushScheme(resetButtonScheme());
    columns(int(N), id, false);
    for (const ResetButton& b : buttons) {
        if (&b != buttons) nextColumn();
        resetButton(app, b);
    }
    endColumns();
    popScheme(resetButtonScheme());
}

// The reset buttons of blocks 1 and 2: the whole block, then each of its two halves.
const ResetButton kBlock1Resets[] = {{"reset BLOCK_1", &GuiApp::resetFb1, &GuiApp::resetInputParameters},
                                     {"reset inputs", &GuiApp::resetInputParameters, nullptr},
                                     {"reset fb1", &GuiApp::resetFb1, nullptr}};
const ResetButton kBlock2Resets[] = {{"reset BLOCK_2", &GuiApp::resetFb2, &GuiApp::resetBlock2InputParameters},
                                     {"reset input", &GuiApp::resetBlock2InputParameters, nullptr},
                                     {"reset fb2", &GuiApp::resetFb2, nullptr}};

void drawBlockHeader(GuiApp& app, int block) {
    ControlFrameState& state = controlFrameState();
    switch (block) {
        case 1:
            spacing();
            state.currentBlockTab = 1;
            resetButtonRow(app, "BLOCK_1 resets", kBlock1Resets);
            spacing();
            break;
        case 2:
            state.currentBlockTab = 2;
            resetButtonRow(app, "block2bools", kBlock2Resets);
            separator();
            break;
        case 3: {
            static const std::vector<const char*> kFinalOrder = {"BLOCK_1->BLOCK_2", "BLOCK_2->BLOCK_1"};
            state.currentBlockTab = 3;
            columns(2, "BLOCK3misd", false);
            combo(" final mix order", &app.finalKeyOrder, kFinalOrder);
            nextColumn();
            pushScheme(resetButtonScheme());
            resetButton(app, {"reset BLOCK_3", &GuiApp::resetBlock3Parameters, nullptr});
            popScheme(resetButtonScheme());
            endColumns();
            break;
        }
    }
}

}  // namespace

void drawPanel(GuiApp& app, const Panel& panel) { panel.draw(app); }

void drawBlockTabs(GuiApp& app) {
    for (const BlockTab& tab : blockTabs()) {
        // The block's colours cover its own tab header and everything inside it.
        pushScheme(blockScheme(tab.number));
        if (beginTabItem(tab.label)) {
            drawBlockHeader(app, tab.number);
            drawSubTabs(app, tab);
            endTabItem();
        }
        popScheme(blockScheme(tab.number));
    }
}

}  // namespace gui
