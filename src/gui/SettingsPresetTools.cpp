// The settings tab's last rows: the preset merge panel (two stored presets, a destination
// directory and slot, an optional new name, whose macros to keep) and the mutation tool.
//
// The choices live in SettingsTabState for the whole run; the merge and the mutation themselves are
// GuiApp's (mergePresets in src/store/, mutateParameters in src/midi/). Preset and directory names
// are drawn as text.
#include <string>

#include "gui/SettingsTab.h"
#include "gui/Widgets.h"
#include "model/GuiApp.h"

namespace gui {
namespace {

constexpr int kDirectoryCount = 3;
constexpr int kSlotCount = 128;

// One preset address row: a directory chooser, a slot chooser over that directory, and a name.
struct AddressRow {
    const char* columnsId;
    const char* directoryButton;
    const char* directoryPopup;
    const char* slotButton;
    const char* slotPopup;
    int SettingsTabState::*directory;
    int SettingsTabState::*slot;
};

const AddressRow kAddressRows[] = {
    {"mergePreset1", "choose preset1 directory", "choose preset1 directory ##merge", "choose preset1",
     "choose preset1 ##merge", &SettingsTabState::mergeDirectory1, &SettingsTabState::mergeSlot1},
    {"mergePreset2", "choose preset2 directory", "choose preset2 directory ##merge", "choose preset2",
     "choose preset2 ##merge", &SettingsTabState::mergeDirectory2, &SettingsTabState::mergeSlot2},
    {"mergeDestination", "choose destination directory", "choose destination directory ##merge", "choose destination",
     "choose destination ##merge", &SettingsTabState::mergeDestinationDirectory,
     &SettingsTabState::mergeDestinationSlot},
};

const std::string& presetName(const GuiApp& app, int directory, int slot) { return app.presetNames[directory][slot]; }

void drawAddressRow(GuiApp& app, SettingsTabState& state, const AddressRow& row) {
    int& directory = state.*row.directory;
    int& slot = state.*row.slot;
    columns(3, row.columnsId, true);
    if (button(row.directoryButton)) openPopup(row.directoryPopup);
    if (beginPopup(row.directoryPopup)) {
        directory = app.chooseDirectory(kDirectoryCount, app.presetDirectoryNames, directory);
        endPopup();
    }
    nextColumn();
    if (button(row.slotButton)) openPopup(row.slotPopup);
    if (beginPopup(row.slotPopup)) {
        slot = app.choosePresetSlot(kSlotCount, directory, app.presetNames, slot);
        endPopup();
    }
    nextColumn();
    textWrapped(presetName(app, directory, slot));
    columns(1, nullptr, true);
    separator();
    spacing();
}

void drawMergePanel(GuiApp& app, SettingsTabState& state) {
    text("merge Presets!");
    for (const AddressRow& row : kAddressRows) drawAddressRow(app, state, row);

    columns(3, "renameMerge", true);
    text("rename");
    nextColumn();
    inputText("##renameMerge", state.mergeRenameText.data(), state.mergeRenameText.size(),
              ImGuiInputTextFlags_CharsNoBlank);
    nextColumn();
    if (button("confirm rename ##merge")) app.mergeRenameConfirmed = true;
    columns(1, nullptr, true);
    separator();
    spacing();

    const std::string& name1 = presetName(app, state.mergeDirectory1, state.mergeSlot1);
    const std::string& name2 = presetName(app, state.mergeDirectory2, state.mergeSlot2);
    const std::string destinationName =
        app.mergeRenameConfirmed ? std::string(state.mergeRenameText.data())
                                 : presetName(app, state.mergeDestinationDirectory, state.mergeDestinationSlot);

    columns(3, "macrosMerging", true);
    textWrapped("choose macros to copy");
    nextColumn();
    // Both buttons show preset names, whole and possibly equal: each has its own identifier.
    radioButtonRow(name1, 0, &state.mergeMacroSource, 0);
    nextColumn();
    radioButtonRow(name2, 1, &state.mergeMacroSource, 1);
    columns(1, nullptr, true);
    separator();
    spacing();

    textWrapped("you are merging " + name1 + " with " + name2 + " and saving as " + destinationName + " in directory " +
                app.presetDirectoryNames[state.mergeDestinationDirectory] + " and slot " +
                std::to_string(state.mergeDestinationSlot));
    spacing();
    if (button("merge em ##merge")) {
        app.mergePresets(state.mergeDirectory1, state.mergeSlot1, state.mergeDirectory2, state.mergeSlot2,
                         state.mergeDestinationDirectory, state.mergeDestinationSlot, destinationName,
                         state.mergeMacroSource);
        app.mergeRenameConfirmed = false;
    }
    separator();
    for (int i = 0; i < 4; ++i) spacing();
    separator();
    spacing();
}

void drawMutationTool(GuiApp& app, SettingsTabState& state) {
    text("mutate parameters!");
    spacing();
    columns(2, "mutate", false);
    sliderFloat("mutate probability", &state.mutateProbability, 0.0f, 1.0f, "%.3f");
    nextColumn();
    sliderFloat("mutate amount", &state.mutateAmount, 0.0f, 1.0f, "%.3f");
    columns(1, nullptr, true);
    spacing();
    if (button("mutate controls!")) app.mutateParameters(state.mutateProbability, state.mutateAmount);
    spacing();
}

}  // namespace

void drawPresetTools(GuiApp& app, SettingsTabState& state) {
    drawMergePanel(app, state);
    drawMutationTool(app, state);
}

}  // namespace gui
