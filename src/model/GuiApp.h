// GuiApp: the control window's application and the single owner of the system's state.
//
// One class, but not one file: its member functions live in the folder of the subsystem they
// belong to, and each section below says which folder holds the behaviour of its members.
// All members are plain public data; the output engine (ofApp) reads them directly every frame
// and never writes them.
#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "model/GroupTable.h"
#include "model/MidiCC.h"
#include "model/ParameterGroup.h"
#include "model/StageSettings.h"
#include "platform/ofMain.h"
#include "platform/ofxImGui.h"
#include "platform/ofxMidi.h"

class GuiApp : public ofBaseApp, public ofxMidiListener {
public:
    GuiApp();
    ~GuiApp() override;

    // ---- application hooks (setup in src/app/, update in src/midi/, draw in src/gui/) --------
    void setup() override;
    void update() override;
    void draw() override;
    void exit() override;
    // The control window is drawn only in frames in which what it shows can have changed
    // (src/gui/ControlFrame.cpp): updateControlFrame, the update's last step, decides, and in a
    // frame not drawn runs the control frame's model work (takeover, macros, request handshake).
    void updateControlFrame();
    bool drawNeeded() override;
    void windowEvent() override;

    // ---- media inputs (consumed by src/output/, set by the settings tab) ------------------------
    bool rescanMediaFolders = false;          // request: rescan both media inputs' folders
    std::vector<std::string> mediaFileNames;  // movies/*.mp4, then images/*.jpg, then images/*.png
    int media1Index = 0;
    bool reloadMedia1 = false;  // request: reload media player 1 from media1Index
    float media1Volume = 0.0f;
    bool media1Mute = true;
    int media2Index = 0;
    bool reloadMedia2 = false;
    float media2Volume = 0.0f;
    bool media2Mute = true;

    // ---- MIDI settings (behaviour in src/midi/) ---------------------------------------------------
    float midiCatchThreshold = 0.05f;  // 0.05 while midiLatch is on, 1.0 while it is off
    bool midiLatch = true;
    int selectedMidiPortIndex = 0;
    int midiPortCount = 0;
    std::vector<std::string> midiDeviceNameString;
    std::string selectedMidiDeviceName = "default midi device name";
    // The MIDI input thread appends to midiMessages (newest last, at most maxMidiMessages) under
    // midiMessagesMutex; the main thread walks it under the same lock once per frame. Nothing may
    // hold midiMessagesMutex while calling midiIn. midiIn is declared after the list and its lock
    // so that it is destroyed first: its destructor stops delivery before they go.
    std::size_t maxMidiMessages = 10;
    std::mutex midiMessagesMutex;
    std::deque<ofxMidiMessage> midiMessages;
    ofxMidiIn midiIn{"ofxMidiIn Client"};

    // ---- cameras (consumed by src/output/) ------------------------------------------------------
    int input1ResSelect = 0;  // index into inputResolutions, 7 = custom
    int changeInput1 = 1;     // request flag: 1 raised, 0 lowered
    int input1DeviceId = 0;
    int input1CustomXRes = 640;
    int input1CustomYRes = 480;
    int input2ResSelect = 0;
    int changeInput2 = 1;
    int input2DeviceId = 0;
    int input2CustomXRes = 640;
    int input2CustomYRes = 480;
    std::vector<std::string> videoDeviceNames;
    std::string input1DeviceName;
    std::string input2DeviceName;

    // ---- processing resolution (consumed by src/output/) ----------------------------------------
    int processingXRes = 1280;
    int processingYRes = 720;
    bool changeProcessingResolution = true;  // request: reallocate the framebuffers at this size

    // ---- window geometry and text scale ---------------------------------------------------------
    int guiScale = 3;  // 1, 2, 3 = 100 %, 150 %, 200 %
    int guiXPosition = 0;
    int guiYPosition = 40;
    int guiWidth = 640;
    int guiHeight = 480;
    bool changeGuiWindow = true;  // request: apply the four values above to the control window
    int appXPosition = 0;
    int appYPosition = 40;
    int appWidth = 640;
    int appHeight = 480;
    bool changeAppWindow = true;  // request: apply the four values above to the output window
    int settingsItemWidth = 80;
    bool firstFrame = true;  // true until the end of the first control frame

    // ---- start-up settings files (behaviour in src/store/) ---------------------------------------
    ofJson initSettingsJson;                         // the document that saving fills and writes
    std::array<std::string, 8> initFileNames;        // names without folder and ".json"
    std::array<const char*, 8> initFileNameItems{};  // the same names as C strings, for the combos
    std::string initFileNewName;
    bool initFileRenameConfirmed = false;
    bool initFileSetAsDefault = false;
    std::string currentDefaultInit;

    // ---- output window toggle -------------------------------------------------------------------
    bool fullScreenOutputToggle = false;  // request: toggle the output window's full screen

    // ---- presets (behaviour in src/store/) --------------------------------------------------------
    std::string presetSaveName = "defaultName00";
    std::string currentPresetName = "defaultCurrentPresetName";
    std::string newDirectorySaveName = "defaultnewDirectorySaveName";
    std::string newDirectoryLoadName = "defaultNewDirectoryLoadName";
    std::array<std::string, 3> presetDirectoryNames;
    std::array<std::string, 128> presetNamesByFile;
    std::array<std::string, 128> presetNamesBySlot;
    std::array<std::array<std::string, 128>, 3> presetNames;
    int currentPresetDirectoryIndex = 0;
    int currentPresetIndex = 0;
    std::array<std::pair<int, int>, 8> presetQueue{};  // (directory, slot)
    bool mergeRenameConfirmed = false;

    // ---- output-engine switch -------------------------------------------------------------------
    bool fb1KeyOutlineSwitch = false;  // passed to the first pass; nothing changes it

    // ---- macros and labels (behaviour in src/midi/) -----------------------------------------------
    std::array<Macro, 16> macros;
    bool macrosOn = false;
    bool resetMacros = false;
    bool resetMacroAssignments = false;
    float fb1DelayTimeMacro = 0.0f;  // extra fb1 delay 0..1 driven by a macro; not stored
    float fb2DelayTimeMacro = 0.0f;
    std::array<int, kGroupCount> groupEntryCounts{};
    std::array<std::string, kLabelCount> parameterLabels;  // position p (1..722) at index p - 1

    // ---- control window (src/gui/) ------------------------------------------------------------------
    // The control window's Dear ImGui context: set up once by setup, begun and ended around every
    // control frame by draw. Choices only the control frame needs live in src/gui/, outside GuiApp.
    ofxImGui::Gui imGui;
    // Preset choosers drawn inside a caller's popup: count selectable rows (the directory names;
    // "slot " + i + ":-- " + name of the directory's slot i), the current one highlighted. Return
    // the clicked row in the frame of the click, current otherwise.
    int chooseDirectory(int count, const std::array<std::string, 3>& names, int current);
    int choosePresetSlot(int count, int directoryIndex,
                         const std::array<std::array<std::string, 128>, 3>& presetNameTable, int current);

    // ---- the parameter block: 45 groups with their discrete settings ------------------------------
    // The 45 groups, in model order (Groups.def).
#define VS_GROUP(member, block, count, mutationRank, labelPrefix, labels) ParameterGroup member;
#include "model/Groups.def"
#undef VS_GROUP

    // The discrete settings of the processing stages (Stages.def, StageSettings.h), all 0 / false.
#define VS_SETTING_MEMBER(prefix, name, type, flags) type prefix##name{};
#define VS_STAGE(prefix, settings, group) VS_##settings##_SETTINGS(VS_SETTING_MEMBER, prefix)
#include "model/Stages.def"
#undef VS_STAGE
#undef VS_SETTING_MEMBER

    // The input selectors: 0 input1, 1 input2, 2 BLOCK_2_output, 3 media player 1, 4 media player 2
    // for the two channels; 0 BLOCK_1, 1 input1, 2 input2, 3 media player 1, 4 media player 2 for
    // the block 2 input.
    int ch1InputSelect = 0;
    int ch2InputSelect = 1;
    int block2InputSelect = 2;
    int fb1DelayTime = 1;  // 1..120 frames back in the fb1 delay line
    int fb2DelayTime = 1;
    bool fb1Hypercube = false, fb1DancingLine = false, fb1Septagram = false, fb1LissajousBall = false;
    bool fb2Hypercube = false, fb2DancingLine = false, fb2Septagram = false, fb2LissajousBall = false;
    int outputSelect = 3;  // 0 block 1, 1 block 2, 2 block 3, 3 all three

    bool fb1FramebufferClear = false;  // request: clear every frame of the fb1 delay line
    bool fb2FramebufferClear = false;

    // ---- model access and resets (src/model/) -----------------------------------------------------
    ParameterGroup& group(int g) { return this->*groupTable()[g].member; }
    const ParameterGroup& group(int g) const { return this->*groupTable()[g].member; }

    void clearParameterGroups();
    void resetInputParameters();
    void resetFb1();
    void resetBlock2InputParameters();
    void resetFb2();
    void resetBlock3Parameters();
    void resetAll();
    // Clears every macro's selections.
    void clearMacroAssignments();
    // The reset switch of group g's panel, in a frame the panel is drawn: while it is ticked, the
    // group is cleared, the switch lowered and the stage settings the panel resets set to 0 / false.
    void applyPanelReset(int g);

    // ---- presets and start-up settings files (src/store/) -----------------------------------------
    // Every JSON file of the store is read through loadJsonFile: the parsed document, or null after
    // one line for a missing or unreadable file. Paths are relative to the data folder.
    ofJson loadJsonFile(const std::string& path);
    // The preset index: presetDirectoryNames from the folders of "presets", presetNames from the
    // "NAME" and "slot" of every preset file (indexPresetNames fills the two working tables).
    void indexPresetDirectories();
    void indexPresetNames(std::string directoryName);
    void indexPresets();
    // "presets/" + directory name + "/slot_" + slot + "_" + name + ".json"; presetSlotPath uses the
    // name the index holds for the slot. Both expect an address in 0..2 and 0..127.
    std::string presetFilePath(int directoryIndex, int slot, const std::string& name) const;
    std::string presetSlotPath(int directoryIndex, int slot) const;
    // The name the index holds for an address; for one outside 0..2, 0..127 (a start-up settings
    // file may hold any) the index's placeholder of an empty slot.
    const std::string& presetNameAt(int directoryIndex, int slot) const;
    // Writes the current model as the slot's preset under the name; the file the index holds for
    // the slot is removed only once the new one is written. True when the new file was written.
    bool savePreset(int directoryIndex, int slot, std::string name);
    // Whether savePreset takes the name for the slot: no slash, backslash or control character
    // (empty is fine), and every file name a save writes for it, its temporary's too, within the
    // file systems' 255 bytes.
    bool canSavePresetAs(int slot, const std::string& name) const;
    // Writes a preset document as the slot's file at path (a presetFilePath of that slot), then
    // removes the file the index holds for the slot when it is another one that still claims the
    // slot. False, with the writer's error line, when the write failed; nothing is removed then.
    bool writePresetFile(int directoryIndex, int slot, const std::string& path, const ofJson& document);
    // Applies the slot's preset whole and returns true, or prints one line, changes nothing and
    // returns false (missing or faulty file, address outside the tables).
    bool loadPreset(int directoryIndex, int slot);
    // The slot's preset document as parsed, or null (missing or unreadable file, address outside
    // the tables). Applies nothing and prints only loadJsonFile's line.
    ofJson loadPresetJson(int directoryIndex, int slot);
    // Merges two stored presets into the destination slot under the name (group entries summed and
    // limited to -1..1, the larger integer, switches or-ed, the macros of the first source for
    // macroSource 0 and of the second for 1), then indexes the destination directory again. A source
    // that cannot be read whole, a name that is not a file name, a placeholder directory or a failed
    // write leave every preset file as it was.
    void mergePresets(int preset1DirectoryIndex, int preset1Slot, int preset2DirectoryIndex, int preset2Slot,
                      int destinationDirectoryIndex, int destinationSlot, std::string name, int macroSource);
    // The start-up settings files of "initFiles": the list, the start-up default, loading, saving.
    void indexInitFiles();
    void loadDefaultInitFile();
    void loadInitFile(std::string name);
    // True when the file was written; an empty name, or one that cannot be a file name, is refused
    // with one line before anything is written. A name can be a file name when it holds no slash,
    // backslash or control character and every file the program writes for it (its file, its
    // backup, and the temporary each goes through) has a name within the file systems' 255 bytes.
    bool saveInitFile(std::string name, bool setAsDefault);
    // The settings tab's save: backs up "initFiles/" + oldName + ".json" as "initFiles/backup/" +
    // oldName + "backup.json" (when there is one), saves as targetName, and when renaming to another
    // name deletes the old file once the new one was written. A target that saveInitFile refuses is
    // only handed to it (which says so), nothing is backed up, and the result is false.
    bool saveInitFileWithBackup(std::string oldName, std::string targetName, bool renaming, bool setAsDefault);

    // ---- MIDI input, macros and mutation (src/midi/) ----------------------------------------------
    // MIDI input thread: stores a copy of the message, keeping the newest maxMidiMessages.
    void newMidiMessage(const ofxMidiMessage& message) override;
    // Main thread, from update: the stored control changes of controllers 16..23 and 120..127 to midiCC.
    void processMidiMessages();
    // Appends the port names to midiDeviceNameString and sets midiPortCount, printing each.
    void listMidiPorts();
    // Opens the port of exactly this name if there is one, lets every message type through and
    // registers this object as listener (once, however often it is called).
    void openMidiPort(std::string portName);
    // Soft takeover of one set of 16 entries by midiCC (switch on: catch within midiCatchThreshold,
    // then follow; switch off: release all). The second form takes the 16 macro values.
    void catchMidiValues(std::array<bool, 16>& caught, std::array<float, 16>& values, bool midiSwitch);
    void catchMidiValues(std::array<Macro, 16>& macroSet, bool midiSwitch);
    // Writes the 432 entry labels (and "null" at entry 16 of the three adjust groups) into parameterLabels.
    void fillMacroLabels();
    // Writes macro k's value into every target it selects and sets its targetLabel (k in 0..15).
    void applyMacro(int macroIndex);
    // Moves each of the 720 group entries, with the given probability, by up to +-amount.
    void mutateParameters(float probability, float amount);
    void mutateValue(float probability, float mutateAmount1, float* entry);
};
