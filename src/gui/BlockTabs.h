// The three block tabs of the tab bar "GLOBALTAB": their colours, reset buttons, sub-tabs, tree
// nodes (one open at a time) and the parameter panels of the panel table.
#pragma once

class GuiApp;

namespace gui {

struct Panel;

// Draws the tab items "BLOCK_1", "BLOCK_2" and "BLOCK_3" inside an open tab bar.
void drawBlockTabs(GuiApp& app);

// Draws one panel: its widgets, and its reset, soft takeover and key-colour tie in drawing order.
void drawPanel(GuiApp& app, const Panel& panel);

}  // namespace gui
