// Choosing one row of a list in the control window: the list-selection popup of the settings tab
// (camera devices, media files). The preset directory and slot choosers are GuiApp's
// (chooseDirectory, choosePresetSlot).
#pragma once
#include <string>
#include <vector>

namespace gui {

// A button "select " + label that opens a popup of the rows "i:--" + items[i]; a click on a row
// writes its index into selected. With no items the popup says "no " + label + " detected".
void selectFromListPopup(int& selected, std::vector<std::string> items, std::string label);

}  // namespace gui
