// The preset panel and the preset queue.
//
// The panel chooses directory, slot and name, asks for confirmation and keeps the current preset
// in step; the store does the file work (load, save, index). A load or a queue recall whose file
// is missing or faulty leaves the current preset as it was, and so does a save whose file could
// not be written. Directory and preset names come from disk and are drawn as text.
#include "gui/PresetPanel.h"

#include <iostream>

#include "gui/ColourSchemes.h"
#include "gui/ControlFrameState.h"
#include "gui/ListWidgets.h"
#include "gui/Widgets.h"
#include "model/GuiApp.h"
#include "platform/ofFileUtils.h"
#include "platform/ofLog.h"

namespace gui {
namespace {

constexpr float kDialogButtonWidth = 120;
constexpr float kSaveDialogItemWidth = 256;

// A place may hold any address a start-up settings file gave it; one outside the tables shows the
// empty slot's placeholder.
const std::string& queuedName(const GuiApp& app, int place) {
    const std::pair<int, int>& queued = app.presetQueue[place];
    return app.presetNameAt(queued.first, queued.second);
}

void makeCurrent(GuiApp& app, int directory, int slot) {
    app.currentPresetDirectoryIndex = directory;
    app.currentPresetIndex = slot;
}

// The save sequence of "ok! ##confirmSave". The store writes the new file and only then removes
// the file the slot held before, so nothing is removed here; the two lines say which case this is.
void saveFromDialog(GuiApp& app, int directory, int slot, const std::string& name, const std::string& directoryName) {
    if (!app.canSavePresetAs(slot, name)) {
        app.savePreset(directory, slot, name);  // refuses the name and says so
        return;
    }
    if (directory == app.currentPresetDirectoryIndex && slot == app.currentPresetIndex)
        std::cout << "we are deleting the save file..." << std::endl;
    else
        std::cout << "hey we shouldn't delete the original" << std::endl;
    const bool written = app.savePreset(directory, slot, name);

    std::cout << " RE INDEXING THE PRESETS AFTER SAVING" << std::endl;
    app.indexPresetNames(directoryName);
    std::cout << "loooking in directory " << ofPrintable(directoryName) << std::endl;
    for (int i = 0; i < int(app.presetNamesBySlot.size()); ++i) {
        app.presetNames[directory][i] = app.presetNamesBySlot[i];
        std::cout << "added " << ofPrintable(app.presetNamesBySlot[i]) << " to (directory , slot )  = " << directory
                  << " , " << i << std::endl;
    }
    if (!written) return;
    app.currentPresetName = name;
    makeCurrent(app, directory, slot);
}

// A dialog's slot list: the directory it looks in, then the 128 slot rows; a click chooses a slot.
void drawSlotPopup(GuiApp& app, const std::string& popupId, int directory, const std::string& directoryName,
                   int& slotChoice) {
    if (!beginPopup(popupId)) return;
    text("looking in directory named ");
    sameLine();
    text(directoryName);
    separator();
    separator();
    slotChoice = app.choosePresetSlot(128, directory, app.presetNames, slotChoice);
    endPopup();
}

// The modal "add to queue ##newPresets": eight places in two rows of four; a press stores the load
// dialog's current choice in that place.
void drawQueueDialog(GuiApp& app, const PresetDialogState& dialog) {
    if (!beginPopupModal("add to queue ##newPresets")) return;
    for (int i = 0; i < int(app.presetQueue.size()); ++i) {
        if (button(("queue " + std::to_string(i)).c_str()))
            app.presetQueue[i] = {dialog.loadDirectoryChoice, dialog.loadSlotChoice};
        sameLine();
        text(queuedName(app, i));
        if (i != 3) sameLine();
    }
    text("");
    if (button("exit ##newPresetsqueue", kDialogButtonWidth)) closeCurrentPopup();
    endPopup();
}

void drawLoadDialog(GuiApp& app, PresetDialogState& dialog) {
    setNextWindowPos(40, 40);
    if (button("load preset ##newPresets")) openPopup("load preset ##newPresets");
    if (!beginPopup("load preset ##newPresets")) return;

    if (button("choose directory ##buttonLoad")) openPopup("choose load directory ##newPresetsLoad");
    if (beginPopup("choose load directory ##newPresetsLoad")) {
        dialog.loadDirectoryChoice = app.chooseDirectory(3, app.presetDirectoryNames, dialog.loadDirectoryChoice);
        endPopup();
    }
    app.newDirectoryLoadName = app.presetDirectoryNames[dialog.loadDirectoryChoice];
    sameLine();
    text(app.newDirectoryLoadName);

    if (button("choose preset to load ##button")) openPopup("choose preset to load ##newPresets");
    drawSlotPopup(app, "choose preset to load ##newPresets", dialog.loadDirectoryChoice, app.newDirectoryLoadName,
                  dialog.loadSlotChoice);
    const std::string name = app.presetNames[dialog.loadDirectoryChoice][dialog.loadSlotChoice];
    sameLine();
    text("selected " + name);

    if (button("ok ##newPresetsload", kDialogButtonWidth)) openPopup("confirm load ##newPresets");
    if (beginPopupModal("confirm load ##newPresets", ImGuiWindowFlags_AlwaysAutoResize)) {
        text("we are loading preset " + name + " in directory " + app.newDirectoryLoadName);
        if (button("ok ##newPresetsload", kDialogButtonWidth)) {
            const std::string path = "presets/" + app.newDirectoryLoadName + "/slot_" +
                                     std::to_string(dialog.loadSlotChoice) + "_" + name + ".json";
            if (ofFile::doesFileExist(path)) {
                if (app.loadPreset(dialog.loadDirectoryChoice, dialog.loadSlotChoice))
                    makeCurrent(app, dialog.loadDirectoryChoice, dialog.loadSlotChoice);
                closeCurrentPopup();
            } else {
                std::cout << "i don't think this file exists" << std::endl;
            }
        }
        if (button("cancel ##newPresetsload", kDialogButtonWidth)) closeCurrentPopup();
        endPopup();
    }

    if (button("add to queue ##newPresetsload")) openPopup("add to queue ##newPresets");
    drawQueueDialog(app, dialog);

    if (button("exit ##newPresetsload", kDialogButtonWidth)) closeCurrentPopup();
    endPopup();
}

void drawSaveDialog(GuiApp& app, PresetDialogState& dialog) {
    if (app.firstFrame) dialog.saveDirectoryChoice = 1;
    if (button("save preset ##newPresets")) openPopup("save preset ##newPresets");
    if (!beginPopup("save preset ##newPresets")) return;

    text("Current Preset = " + app.currentPresetName);
    ImGui::PushItemWidth(kSaveDialogItemWidth);
    dialog.renameSwitch = true;
    checkbox("check to rename", &dialog.renameSwitch);
    text("make sure to enter something in rename every time for now");
    inputText("rename ##newPresets", dialog.renameBuffer.data(), dialog.renameBuffer.size(),
              ImGuiInputTextFlags_CharsNoBlank);
    app.presetSaveName = dialog.renameSwitch ? std::string(dialog.renameBuffer.data()) : app.currentPresetName;

    // Directory 0 is never offered for saving.
    if (button("choose directory ##button")) openPopup("choose directory ##newPresets");
    if (beginPopup("choose directory ##newPresets")) {
        for (int i = 1; i < int(app.presetDirectoryNames.size()); ++i)
            if (selectableRow(app.presetDirectoryNames[i], i, i == dialog.saveDirectoryChoice))
                dialog.saveDirectoryChoice = i;
        endPopup();
    }
    app.newDirectorySaveName = app.presetDirectoryNames[dialog.saveDirectoryChoice];
    sameLine();
    text(app.newDirectorySaveName);

    if (button("choose preset slot ##button")) openPopup("choose preset slot ##newPresets");
    drawSlotPopup(app, "choose preset slot ##newPresets", dialog.saveDirectoryChoice, app.newDirectorySaveName,
                  dialog.saveSlotChoice);
    sameLine();
    text("slot number ");
    sameLine();
    text(std::to_string(dialog.saveSlotChoice));

    if (button("ok ##newPresets", kDialogButtonWidth)) openPopup("confirm save ##newPresets");
    if (beginPopup("confirm save ##newPresets")) {
        const int directory = dialog.saveDirectoryChoice;
        const int slot = dialog.saveSlotChoice;
        text("you are saving " + app.presetSaveName + " in slot # " + std::to_string(slot) + " in directory " +
             app.newDirectorySaveName);
        text(", overwriting " + app.presetNames[directory][slot]);
        if (button("ok! ##confirmSave")) {
            saveFromDialog(app, directory, slot, app.presetSaveName, app.newDirectorySaveName);
            closeCurrentPopup();
        }
        if (button("exit ##confirmSave")) closeCurrentPopup();
        endPopup();
    }

    if (button("exit ##newPresets", kDialogButtonWidth)) closeCurrentPopup();
    ImGui::PopItemWidth();
    endPopup();
}

}  // namespace

void drawPresetPanel(GuiApp& app) {
    PresetDialogState& dialog = controlFrameState().presets;
    app.currentPresetName = app.presetNameAt(app.currentPresetDirectoryIndex, app.currentPresetIndex);
    textWrapped("current preset is " + app.currentPresetName);

    columns(3, "presets", false);
    drawLoadDialog(app, dialog);
    nextColumn();
    drawSaveDialog(app, dialog);
    nextColumn();
    // "reset all" is grey with black text, like the block reset buttons.
    pushScheme(resetButtonScheme());
    if (button("reset all")) app.resetAll();
    popScheme(resetButtonScheme());
    columns(1, nullptr, true);
}

void drawPresetQueue(GuiApp& app) {
    if (collapsingHeader("preset queue")) {
        for (int row = 0; row < 2; ++row) {
            columns(4, nullptr, true);
            for (int place = row * 4; place < row * 4 + 4; ++place) {
                separator();
                if (button(("queue " + std::to_string(place + 1)).c_str())) {
                    const auto [directory, slot] = app.presetQueue[place];
                    if (app.loadPreset(directory, slot)) makeCurrent(app, directory, slot);
                }
                textWrapped(queuedName(app, place));
                nextColumn();
            }
            columns(1, nullptr, true);
        }
    }
    separator();
    spacing();
}

}  // namespace gui
