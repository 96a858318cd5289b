// The macro assignment menu: the body of a macro's "select ##macro<k>" popup, in which the macro
// chooses the parameter entry or feedback delay time it drives.
//
// One menu serves all 16 macros. It walks a constant tree (three top menus, seven block menus,
// 45 group menus) and differs between macros only in the hidden " ##macro<k>" suffix of its menu
// labels and in the macro whose 47 selections it reads and writes.
#pragma once

class GuiApp;

namespace gui {

// Draws macro k's assignment menu (k in 0..15) inside its open popup, between the popup's begin
// and end. While a group menu is open, every other selection of macro k is 0; a radio stores its
// value in its own slot and closes nothing; each "dunzo" button closes the popup. Touches nothing
// but macro k's selections.
void drawMacroAssignmentMenu(GuiApp& app, int macro);

}  // namespace gui
