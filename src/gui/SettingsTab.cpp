// The settings tab: one long page of rows, top to bottom: rescans, the two media players, the two
// cameras, the MIDI input, the processing size, the text scale, both windows' size and position,
// the start-up settings files, then the preset tools (SettingsPresetTools.cpp).
//
// The page raises the one-shot requests the output window acts on in its next update, and lowers
// them again in the next frame that draws it: the camera and media reloads when the tab starts, the
// others just before their own buttons. Device, file and port names are drawn as text.
#include "gui/SettingsTab.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "gui/ControlFrameState.h"
#include "gui/ListWidgets.h"
#include "gui/Widgets.h"
#include "model/DeviceLists.h"
#include "model/GuiApp.h"
#include "model/Requests.h"
#include "platform/ofAppRunner.h"

namespace gui {

int leadingInteger(const char* text) {
    const char* digits = text;
    if (*digits == '+' || *digits == '-') ++digits;
    if (*digits < '0' || *digits > '9') return 0;
    errno = 0;
    long long value = std::strtoll(text, nullptr, 10);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return int(value);
}

namespace {

const char* const kCollisionPopup = "video input collision";
const std::vector<const char*> kResolutionItems = {"320 x 240",   "640 x 480",   "800 x 600",   "1280 x 720",
                                                   "1920 x 1080", "2304 x 1296", "3840 x 2160", "custom"};
constexpr int kCustomResolution = 7;

void spacingLines(int n) {
    for (int i = 0; i < n; ++i) spacing();
}

// A field for an integer member: shows the member in decimal in every frame it is drawn, takes
// decimal characters only, and sets the member to the text's leading integer when the user edits
// it. The buffer holds any int ("-2147483648"), so showing a value never changes it.
void decimalField(const char* label, int& member) {
    char buffer[12];
    std::snprintf(buffer, sizeof buffer, "%d", member);
    if (inputText(label, buffer, sizeof buffer, ImGuiInputTextFlags_CharsDecimal | ImGuiInputTextFlags_CharsNoBlank))
        member = leadingInteger(buffer);
}

// The list's entry at index, or "" when the index lies outside it.
std::string entryOr(const std::vector<std::string>& list, int index) {
    return index >= 0 && index < int(list.size()) ? list[index] : std::string();
}

// Two cameras are listed and both inputs name the same one: a change would open one device twice.
// With fewer than two listed there is nothing to collide with.
bool inputCollision(const GuiApp& app) {
    return app.videoDeviceNames.size() >= 2 && app.input1DeviceId == app.input2DeviceId;
}

// Row A: device and media rescans, and the reload of both players at once.
void drawRescanRow(GuiApp& app) {
    columns(3, "misc input media", false);
    if (button("rescan video inputs")) {
        app.changeInput1 = 1;
        app.changeInput2 = 1;
        app.videoDeviceNames = listVideoDevices();
    }
    nextColumn();
    if (button("rescan media folders")) {
        app.rescanMediaFolders = true;
        app.mediaFileNames = listMediaFiles();
    }
    nextColumn();
    if (button("sync medias")) {
        app.reloadMedia1 = true;
        app.reloadMedia2 = true;
    }
    columns(1, nullptr, true);
    separator();
    spacingLines(4);
    separator();
}

// One media player's row: the file picker, mute and volume, the load button, the chosen file.
struct MediaRow {
    const char* columnsId;
    const char* pickerLabel;
    const char* mute;
    const char* volume;
    const char* load;
    const char* selectedText;
    int GuiApp::*index;
    bool GuiApp::*muted;
    float GuiApp::*level;
    bool GuiApp::*reload;
    int gapSpacing;  // spacing lines after the row's separator
    bool gapClosed;  // a second separator after them
};

const MediaRow kMediaRows[] = {
    {"media player 1 ", "media1", "mute ##media1", "vol cntrl ##media1", "load media1", "media 1 currently selected ",
     &GuiApp::media1Index, &GuiApp::media1Mute, &GuiApp::media1Volume, &GuiApp::reloadMedia1, 2, false},
    {"media player 2", "media2", "mute ##media2", "vol cntrl ##media2", "load media2", "media 2 currently selected ",
     &GuiApp::media2Index, &GuiApp::media2Mute, &GuiApp::media2Volume, &GuiApp::reloadMedia2, 8, true},
};

void drawMediaRow(GuiApp& app, const MediaRow& row) {
    columns(3, row.columnsId, false);
    selectFromListPopup(app.*row.index, app.mediaFileNames, row.pickerLabel);
    checkbox(row.mute, &(app.*row.muted));
    if (!(app.*row.muted)) sliderFloat(row.volume, &(app.*row.level), 0.0f, 1.0f, "%.3f");
    nextColumn();
    if (button(row.load) && !app.mediaFileNames.empty()) app.*row.reload = true;
    nextColumn();
    textWrapped(row.selectedText + entryOr(app.mediaFileNames, app.*row.index));
    columns(1, nullptr, true);
    separator();
    spacingLines(row.gapSpacing);
    if (row.gapClosed) separator();
}

// One camera's row: the device picker, the resolution combo with the custom size, the change
// button, the chosen device.
struct CameraRow {
    const char* columnsId;
    const char* pickerLabel;
    const char* resolutionCombo;
    const char* customX;
    const char* customY;
    const char* change;
    const char* chosenText;
    int GuiApp::*deviceId;
    std::string GuiApp::*deviceName;
    int GuiApp::*resolution;
    int GuiApp::*customXRes;
    int GuiApp::*customYRes;
    int GuiApp::*changeRequest;
};

const CameraRow kCameraRows[] = {
    {"input1select", "input 1", "##input1 resolution", "x res ##input1", "y res ##input1", "change input 1",
     "input1 = ", &GuiApp::input1DeviceId, &GuiApp::input1DeviceName, &GuiApp::input1ResSelect,
     &GuiApp::input1CustomXRes, &GuiApp::input1CustomYRes, &GuiApp::changeInput1},
    {"input2select", "input 2", "##input2 resolution", "x res ##input2", "y res ##input2", "change input 2",
     "input2 = ", &GuiApp::input2DeviceId, &GuiApp::input2DeviceName, &GuiApp::input2ResSelect,
     &GuiApp::input2CustomXRes, &GuiApp::input2CustomYRes, &GuiApp::changeInput2},
};

// The popup that a change or a save opens instead of acting while both inputs name one device.
void drawCollisionPopup() {
    if (!beginPopup(kCollisionPopup)) return;
    ImGui::SetWindowFontScale(1.25f);
    text("input collision, try again");
    endPopup();
}

void drawCameraRow(GuiApp& app, const CameraRow& row, bool withCollisionPopup) {
    columns(3, row.columnsId, false);
    selectFromListPopup(app.*row.deviceId, app.videoDeviceNames, row.pickerLabel);
    app.*row.deviceName = entryOr(app.videoDeviceNames, app.*row.deviceId);
    combo(row.resolutionCombo, &(app.*row.resolution), kResolutionItems);
    if (app.*row.resolution == kCustomResolution) {
        text("input resolution Selection");
        decimalField(row.customX, app.*row.customXRes);
        decimalField(row.customY, app.*row.customYRes);
    }
    nextColumn();
    if (button(row.change)) {
        if (inputCollision(app))
            openPopup(kCollisionPopup);
        else
            app.*row.changeRequest = 1;
    }
    if (withCollisionPopup) drawCollisionPopup();
    nextColumn();
    textWrapped(row.chosenText + app.*row.deviceName);
    columns(1, nullptr, true);
}

// Rows D and E: camera 2's row only while a second camera is listed.
void drawCameraRows(GuiApp& app) {
    drawCameraRow(app, kCameraRows[0], false);
    separator();
    spacing();
    if (app.videoDeviceNames.size() >= 2) {
        drawCameraRow(app, kCameraRows[1], true);
    } else {
        textWrapped(
            "you don't have more than 1 video input identified rn.  plug another usb video device in or install some "
            "kind of virtual camera device & reset video inputs to use multiple inputs");
    }
    separator();
    spacingLines(4);
    separator();
}

// The MIDI input: the port popup, opening the chosen port, and how strict soft takeover is.
void drawMidiRow(GuiApp& app) {
    spacingLines(2);
    textWrapped("current midi controller is " + app.selectedMidiDeviceName);
    spacingLines(2);
    columns(3, "midiinputs", false);
    if (button("select midi input")) openPopup("select midi input #popup");
    if (beginPopup("select midi input #popup")) {
        text("current Detected midi inputs");
        if (button("reset midi devices")) {
            app.midiDeviceNameString.clear();
            app.listMidiPorts();
        }
        separator();
        if (app.midiDeviceNameString.empty()) {
            text("no midi devices detected");
        } else {
            const int rows = std::min(app.midiPortCount, int(app.midiDeviceNameString.size()));
            for (int i = 0; i < rows; ++i) {
                if (selectableRow(app.midiDeviceNameString[i], i, i == app.selectedMidiPortIndex)) {
                    app.selectedMidiPortIndex = i;
                    closeCurrentPopup();
                }
            }
        }
        for (int i = 0; i < 3; ++i) text("");
        endPopup();
    }
    nextColumn();
    if (button("Change Midi input")) {
        if (app.midiDeviceNameString.empty()) {
            app.selectedMidiDeviceName = "no midi nothing detected";
        } else if (app.selectedMidiPortIndex >= 0 && app.selectedMidiPortIndex < int(app.midiDeviceNameString.size())) {
            // A row chosen before "reset midi devices" shortened the list opens nothing.
            app.selectedMidiDeviceName = app.midiDeviceNameString[app.selectedMidiPortIndex];
            app.openMidiPort(app.selectedMidiDeviceName);
        }
    }
    nextColumn();
    checkbox("midi latch", &app.midiLatch);
    app.midiCatchThreshold = app.midiLatch ? 0.05f : 1.0f;
    columns(1, nullptr, true);
    separator();
    spacingLines(4);
    separator();
    spacingLines(2);
}

// Row F: the processing (framebuffer) size.
void drawProcessingRow(GuiApp& app) {
    textWrapped("internal processing resolution selection");
    spacingLines(2);
    columns(3, "internalprocessingresolution", false);
    decimalField("##x resolution processing", app.processingXRes);
    textWrapped("x resolution");
    nextColumn();
    decimalField("##y resolution ##processing", app.processingYRes);
    textWrapped("y resolution");
    nextColumn();
    if (button("change processing resolution")) app.changeProcessingResolution = true;
    columns(1, nullptr, true);
    separator();
    spacingLines(4);
    separator();
}

void drawTextScaleRow(GuiApp& app) {
    struct Scale {
        const char* label;
        int guiScale;
    };
    static const Scale kScales[] = {{"100 %", 1}, {"150 %", 2}, {"200 %", 3}};
    textWrapped("gui text scaling");
    for (const Scale& scale : kScales) {
        if (&scale != kScales) sameLine();
        radioButton(scale.label, &app.guiScale, scale.guiScale);
    }
    separator();
    spacingLines(4);
    separator();
}

// Four size and position fields of one window, one per column, each with its wrapped text.
struct WindowField {
    const char* label;
    int GuiApp::*member;
    const char* caption;
};
using WindowFields = std::array<WindowField, 4>;

const WindowFields kGuiWindowFields = {{
    {"##gui width windowsize", &GuiApp::guiWidth, "gui width"},
    {"##gui Height windowsize", &GuiApp::guiHeight, "gui height"},
    {"##gui x position windowsize", &GuiApp::guiXPosition, "gui x position"},
    {"##gui y position windowsize", &GuiApp::guiYPosition, "gui y position"},
}};
const WindowFields kAppWindowFields = {{
    {"##app width windowsize", &GuiApp::appWidth, "app width"},
    {"##app Height windowsize", &GuiApp::appHeight, "app height"},
    {"##app x position windowsize", &GuiApp::appXPosition, "app x position"},
    {"##app y position windowsize", &GuiApp::appYPosition, "app y position"},
}};

void drawWindowFields(GuiApp& app, const char* columnsId, const WindowFields& fields) {
    columns(4, columnsId, false);
    for (const WindowField& field : fields) {
        if (&field != fields.data()) nextColumn();
        decimalField(field.label, app.*field.member);
        textWrapped(field.caption);
    }
    columns(1, nullptr, true);
}

// The control window's size and position take effect in the frame of the press; the output
// window's in the output window's next update.
void drawWindowRows(GuiApp& app) {
    pushItemWidth(float(app.settingsItemWidth));
    text("set gui size & position");
    spacing();
    drawWindowFields(app, "guiSizeAndPosition", kGuiWindowFields);
    spacing();
    if (button("change gui width and position")) app.changeGuiWindow = true;
    if (app.changeGuiWindow) {
        ofSetWindowShape(app.guiWidth, app.guiHeight);
        ofSetWindowPosition(app.guiXPosition, app.guiYPosition);
    }
    spacingLines(2);
    text("Set app Size and position");
    spacingLines(2);
    drawWindowFields(app, "appSizeAndPosition", kAppWindowFields);
    spacingLines(2);
    if (button("change app width and position")) app.changeAppWindow = true;
    popItemWidth();
    spacingLines(2);
    separator();
    spacingLines(4);
}

// The 8 rows of the start-up settings list, for the combos.
std::vector<const char*> initFileItems(const GuiApp& app) {
    std::vector<const char*> items;
    for (const std::string& name : app.initFileNames) items.push_back(name.c_str());
    return items;
}

constexpr float kWide = 120.0f;

// Saving: the row, a rename, the default mark, then a confirmation that runs the save.
void drawInitSaveColumn(GuiApp& app, SettingsTabState& state) {
    if (button("save initial settings")) openPopup(inputCollision(app) ? kCollisionPopup : "save initial settings");
    if (!beginPopup("save initial settings")) return;
    combo("##select an initial setting", &state.initFileSaveChoice, initFileItems(app));
    if (button("rename")) openPopup("rename initial setting");
    if (beginPopupModal("rename initial setting", ImGuiWindowFlags_AlwaysAutoResize)) {
        inputText("new name ##initSettings", state.initFileRenameText.data(), state.initFileRenameText.size(),
                  ImGuiInputTextFlags_CharsNoBlank);
        app.initFileNewName = state.initFileRenameText.data();
        if (button("ok", kWide)) {
            app.initFileRenameConfirmed = true;
            closeCurrentPopup();
        }
        sameLine();
        if (button("cancel", kWide)) closeCurrentPopup();
        endPopup();
    }
    text("new name = ");
    sameLine();
    text(app.initFileNewName);
    separator();
    checkbox("set as default", &app.initFileSetAsDefault);
    if (button("save ##initSettings", kWide)) openPopup("confirm save ##initSettings");
    sameLine();
    if (button("exit", kWide)) closeCurrentPopup();
    if (beginPopupModal("confirm save ##initSettings", ImGuiWindowFlags_AlwaysAutoResize)) {
        const std::string oldName = app.initFileNames[state.initFileSaveChoice];
        const std::string target = app.initFileRenameConfirmed ? app.initFileNewName : oldName;
        text("save " + oldName + " as " + target);
        if (button("ok", kWide)) {
            if (app.saveInitFileWithBackup(oldName, target, app.initFileRenameConfirmed, app.initFileSetAsDefault)) {
                app.initFileRenameConfirmed = false;
                app.indexInitFiles();
            }
            closeCurrentPopup();
        }
        if (button("Cancel", kWide)) closeCurrentPopup();
        endPopup();
    }
    endPopup();
}

void drawInitLoadColumn(GuiApp& app, SettingsTabState& state) {
    if (button("load initial settings")) openPopup("load initial settings");
    if (!beginPopup("load initial settings")) return;
    combo("##select an initial load setting", &state.initFileLoadChoice, initFileItems(app));
    if (button("load", kWide)) openPopup("confirm load");
    if (beginPopupModal("confirm load", ImGuiWindowFlags_AlwaysAutoResize)) {
        const std::string name = app.initFileNames[state.initFileLoadChoice];
        text("loading " + name);
        if (button("ok ##loadInit", kWide)) {
            app.loadInitFile(name);
            closeCurrentPopup();
        }
        if (button("cancel ##loadInit", kWide)) closeCurrentPopup();
        endPopup();
    }
    endPopup();
}

void drawInitFilesRow(GuiApp& app, SettingsTabState& state) {
    text("current default init is " + app.currentDefaultInit);
    spacingLines(2);
    columns(2, "initFiles", false);
    drawInitSaveColumn(app, state);
    nextColumn();
    drawInitLoadColumn(app, state);
    columns(1, nullptr, true);
    separator();
    spacingLines(4);
}

}  // namespace

void drawSettingsTab(GuiApp& app) {
    if (!beginTabItem("settings")) return;
    SettingsTabState& state = controlFrameState().settings;
    spacingLines(2);
    // The tab's requests live until it is drawn next (Requests.cpp).
    everyFrame([&app] { lowerRequests(app, RequestPoint::SettingsTab); });
    drawRescanRow(app);
    for (const MediaRow& row : kMediaRows) drawMediaRow(app, row);
    drawCameraRows(app);
    drawMidiRow(app);
    drawProcessingRow(app);
    drawTextScaleRow(app);
    drawWindowRows(app);
    drawInitFilesRow(app, state);
    drawPresetTools(app, state);
    endTabItem();
}

}  // namespace gui
