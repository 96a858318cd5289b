// The list and chooser widgets. Rows hold outside names (devices, files, presets): they are drawn
// as text, never as a format string, and each row has its own hidden identifier (its index), so
// that rows of equal text ("dummy name", "no preset found") can each be chosen.
#include "gui/ListWidgets.h"

#include <algorithm>

#include "gui/Widgets.h"
#include "model/GuiApp.h"

namespace gui {

void selectFromListPopup(int& selected, std::vector<std::string> items, std::string label) {
    const std::string buttonLabel = "select " + label;
    const std::string popupId = buttonLabel + "#popup";
    if (button(buttonLabel.c_str())) openPopup(popupId);
    if (!beginPopup(popupId)) return;
    separator();
    if (items.empty()) {
        text("no " + label + " detected");
    } else {
        for (int i = 0; i < int(items.size()); ++i) {
            if (selectableRow(std::to_string(i) + ":--" + items[i], i, i == selected)) {
                selected = i;
                separator();
            }
        }
    }
    endPopup();
}

}  // namespace gui

int GuiApp::chooseDirectory(int count, const std::array<std::string, 3>& names, int current) {
    int result = current;
    count = std::min(count, int(names.size()));
    ImGui::PushID("directory rows");  // rows are told apart by index; keep them apart from other lists
    for (int i = 0; i < count; ++i) {
        if (gui::selectableRow(names[i], i, i == result)) result = i;
    }
    ImGui::PopID();
    return result;
}

int GuiApp::choosePresetSlot(int count, int directoryIndex,
                             const std::array<std::array<std::string, 128>, 3>& presetNameTable, int current) {
    int result = current;
    if (directoryIndex < 0 || directoryIndex >= int(presetNameTable.size())) return result;
    const auto& names = presetNameTable[directoryIndex];
    count = std::min(count, int(names.size()));
    ImGui::PushID("slot rows");
    for (int i = 0; i < count; ++i) {
        if (gui::selectableRow("slot " + std::to_string(i) + ":-- " + names[i], i, i == result)) result = i;
    }
    ImGui::PopID();
    return result;
}
