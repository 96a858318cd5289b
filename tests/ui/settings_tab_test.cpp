// The settings tab in real control frames: every request it raises and who lowers it, the media and
// camera rows over empty, short and full lists, the decimal fields, the MIDI row without ports,
// the text scale, both windows' layout, the start-up settings files on a real data folder, the
// merge panel's choices and the mutation tool.
#include <gtest/gtest.h>
#include <imgui.h>

#include <cctype>
#include <climits>
#include <cmath>
#include <functional>
#include <tuple>

#include "TempDataFolder.h"
#include "UiHarness.h"
#include "gui/ControlFrameState.h"
#include "gui/SettingsTab.h"
#include "platform/ofAppRunner.h"
#include "platform/ofJson.h"

using gui::ItemKind;

namespace {

// A harness with the settings tab open, its text at 100 % so that the whole page fits the window.
class SettingsTab : public ::testing::Test {
protected:
    // The frame before the click lets the new scale take effect and draws the tab bar, and the one
    // after it draws the page, so a test can look up items of the tab at once.
    void SetUp() override {
        app().guiScale = 1;
        ui.frame();
        ui.open({{ItemKind::TabItem, "settings"}});
        ui.frame();
    }
    GuiApp& app() { return ui.app(); }
    // The texts of the last frame, in drawing order.
    std::vector<std::string> texts() const {
        std::vector<std::string> result;
        for (const gui::DrawnItem& item : ui.drawn().items)
            if (item.kind == ItemKind::Text) result.push_back(item.label);
        return result;
    }
    bool showsText(const std::string& text) const { return ui.find(ItemKind::Text, text) != nullptr; }
    // The text that starts with prefix, or "(none)".
    std::string textStartingWith(const std::string& prefix) const {
        // The first match in drawing order wins, so a prefix must not also begin an earlier text.
        // The fallback string makes a failed comparison print something readable where a lookup by
        // pointer would have to be checked for null.
        for (const std::string& text : texts())
            if (text.rfind(prefix, 0) == 0) return text;
        return "(none)";
    }
    std::string fieldText(const std::string& label) const {
        const gui::DrawnItem* field = ui.find(ItemKind::InputText, label);
        return field ? field->text : "(no field)";
    }
    // A click outside every popup closes them.
    void closePopups() {
        // ImGui needs to see the button down in one frame and up in a later one. The last frame
        // also redraws the page, so that a check right after this call no longer finds the popup's
        // items. The point must stay clear of popups and of controls.
        ui.moveMouse(5, 5);
        ui.setMouseDown(true);
        ui.frame();
        ui.setMouseDown(false);
        ui.frames(2);
    }
    // A popup counts as shown when some drawn item's scope ends with its name, so a popup without
    // items would count as closed. The size test must come first: for a shorter scope the
    // subtraction would wrap round and compare would throw std::out_of_range.
    bool popupShows(const std::string& popup) const {
        for (const gui::DrawnItem& item : ui.drawn().items)
            if (item.scope.size() >= popup.size() &&
                item.scope.compare(item.scope.size() - popup.size(), popup.size(), popup) == 0)
                return true;
        return false;
    }

    // Tests that resize the window compare with these numbers and set them again at the end, so
    // change them together.
    UiHarness ui{1280, 2400};
};

// ---- requests -------------------------------------------------------------------------------------

struct RequestCase {
    // Becomes the test's name through requestName, so two names must still differ once their
    // blanks and punctuation have turned into underscores.
    const char* name;
    const char* button;
    // Reads the flag from the app after a step. It takes a const app so that a check cannot raise
    // or lower anything itself.
    std::function<bool(const GuiApp&)> raised;
    std::function<void(GuiApp&)> raise;  // as a start-up settings file or the constructor raises it
    bool loweredByOtherFrames;           // lowered at the start of every control frame too, not only by this tab
};
// GoogleTest finds this by argument type and prints the name in failure messages, where it would
// otherwise dump the bytes of the struct.
void PrintTo(const RequestCase& c, std::ostream* out) { *out << c.name; }

// GoogleTest takes only letters, digits and underscores in the name of a parameterised test, so
// "load media1" becomes "load_media1". The cast is needed because isalnum is undefined for a
// negative char.
std::string requestName(const ::testing::TestParamInfo<RequestCase>& info) {
    std::string name = info.param.name;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

class SettingsTabRequests : public SettingsTab, public ::testing::WithParamInterface<RequestCase> {};

// Every request of the tab: raised in the frame of the press, lowered by the next frame that draws
// the tab; and, raised while another tab is shown, left for the output window unless the control
// frame lowers it itself.
TEST_P(SettingsTabRequests, IsRaisedByItsButtonForOneFrame) {
    const RequestCase& c = GetParam();
    // Camera 2's row, with its "change input 2" button, is drawn only when two devices are listed.
    app().videoDeviceNames = {"camera a", "camera b"};
    // With both cameras on device 0 the change buttons would open the collision popup and raise
    // nothing, so camera 2 gets the other device.
    app().input2DeviceId = 1;
    // The list must not be empty, or the load buttons would raise nothing.
    app().mediaFileNames = {"movies/a.mp4", "images/b.png"};
    TempDataFolder data;  // the rescans list this empty folder
    ui.frame();
    // A flag that was already up would let the check after the press pass without the button doing
    // anything, so the test stops here in that case.
    ASSERT_FALSE(c.raised(app())) << "raised before the press";
    ui.click(ItemKind::Button, c.button);
    EXPECT_TRUE(c.raised(app())) << "not raised in the frame of the press";
    ui.frame();
    EXPECT_FALSE(c.raised(app())) << "still raised in the next frame";

    ui.open({{ItemKind::TabItem, "BLOCK_1"}});
    // The buttons are out of reach while BLOCK_1 is shown, so the flag is set on the app directly.
    // Two frames give the control frame every chance to lower it.
    c.raise(app());
    ui.frames(2);
    // For changeInput1 the case says true, so the flag must be down by now. For reloadMedia1 it
    // says false, so the flag must have survived both frames.
    EXPECT_EQ(c.raised(app()), !c.loweredByOtherFrames) << "while another tab is drawn";
    ui.open({{ItemKind::TabItem, "settings"}});
    // No frame is asked for here: opening the tab already draws it, and that drawing has to lower
    // the flag.
    EXPECT_FALSE(c.raised(app())) << "once the tab is drawn again";
}

// "rescan video inputs" has two rows, one for each flag it raises, so that a failure tells which
// flag is wrong. "sync medias" is one row that asks for both reload flags at once, as each of them
// has a row of its own under its load button.
INSTANTIATE_TEST_SUITE_P(
    Every, SettingsTabRequests,
    ::testing::Values(
        RequestCase{"rescan video inputs raises changeInput1", "rescan video inputs",
                    [](const GuiApp& a) { return a.changeInput1 == 1; }, [](GuiApp& a) { a.changeInput1 = 1; }, true},
        RequestCase{"rescan video inputs raises changeInput2", "rescan video inputs",
                    [](const GuiApp& a) { return a.changeInput2 == 1; }, [](GuiApp& a) { a.changeInput2 = 1; }, true},
        RequestCase{"change input 1", "change input 1", [](const GuiApp& a) { return a.changeInput1 == 1; },
                    [](GuiApp& a) { a.changeInput1 = 1; }, true},
        RequestCase{"change input 2", "change input 2", [](const GuiApp& a) { return a.changeInput2 == 1; },
                    [](GuiApp& a) { a.changeInput2 = 1; }, true},
        RequestCase{"rescan media folders", "rescan media folders",
                    [](const GuiApp& a) { return a.rescanMediaFolders; },
                    [](GuiApp& a) { a.rescanMediaFolders = true; }, false},
        RequestCase{"load media1", "load media1", [](const GuiApp& a) { return a.reloadMedia1; },
                    [](GuiApp& a) { a.reloadMedia1 = true; }, false},
        RequestCase{"load media2", "load media2", [](const GuiApp& a) { return a.reloadMedia2; },
                    [](GuiApp& a) { a.reloadMedia2 = true; }, false},
        RequestCase{"sync medias raises both reloads", "sync medias",
                    [](const GuiApp& a) { return a.reloadMedia1 && a.reloadMedia2; },
                    [](GuiApp& a) { a.reloadMedia1 = a.reloadMedia2 = true; }, false},
        RequestCase{"change processing resolution", "change processing resolution",
                    [](const GuiApp& a) { return a.changeProcessingResolution; },
                    [](GuiApp& a) { a.changeProcessingResolution = true; }, true},
        RequestCase{"change app width and position", "change app width and position",
                    [](const GuiApp& a) { return a.changeAppWindow; }, [](GuiApp& a) { a.changeAppWindow = true; },
                    true},
        RequestCase{"change gui width and position", "change gui width and position",
                    [](const GuiApp& a) { return a.changeGuiWindow; }, [](GuiApp& a) { a.changeGuiWindow = true; },
                    false}),
    requestName);

// A change raised elsewhere (the start-up settings file) is lowered by the tab before its button,
// so the control window does not move by it.
TEST_F(SettingsTab, AControlWindowChangeRaisedElsewhereIsLoweredBeforeItActs) {
    // The shape is set to a known size first, and guiWidth differs from it, so a width of 1280 at
    // the end shows that the raised request did not resize the window.
    ofSetWindowShape(1280, 2400);
    app().guiWidth = 700;
    app().changeGuiWindow = true;
    ui.frame();
    EXPECT_FALSE(app().changeGuiWindow);
    EXPECT_EQ(ofGetWindowWidth(), 1280);
}

// ---- media and camera rows ------------------------------------------------------------------------

TEST_F(SettingsTab, RescanMediaFoldersListsTheDataFolderAndAnEmptyListLoadsNothing) {
    // The folder must exist before the press, because the rescan reads the data folder in the
    // frame of the click.
    TempDataFolder data;
    // A name without a file behind it: the rescan has to replace the list, not add to it.
    app().mediaFileNames = {"movies/gone.mp4"};
    app().media1Index = 0;
    ui.click(ItemKind::Button, "rescan media folders");
    EXPECT_TRUE(app().mediaFileNames.empty());
    ui.frame();
    // Index 0 lies outside an empty list, so the line ends after its trailing blank with no name.
    EXPECT_EQ(textStartingWith("media 1 currently selected"), "media 1 currently selected ");
    ui.click(ItemKind::Button, "load media1");
    EXPECT_FALSE(app().reloadMedia1) << "nothing to load";
    ui.click(ItemKind::Button, "select media1");
    ui.frame();
    EXPECT_NE(ui.find(ItemKind::Text, "no media1 detected"), nullptr);
    closePopups();

    // The files are written in another order than the one expected below: movies come before
    // images, and within images "photo.jpg" sorts before "still.png" although it was written
    // later.
    data.write("movies/clip.mp4", "x");
    data.write("images/still.png", "x");
    data.write("images/photo.jpg", "x");
    ui.frame();
    ui.click(ItemKind::Button, "rescan media folders");
    EXPECT_EQ(app().mediaFileNames,
              (std::vector<std::string>{"movies/clip.mp4", "images/photo.jpg", "images/still.png"}));
    // Index 2 is the last valid one in the list of three, and it belongs to player 2, so the two
    // players' indices are shown to be separate.
    app().media2Index = 2;
    ui.frame();
    EXPECT_EQ(textStartingWith("media 2 currently selected"), "media 2 currently selected images/still.png");
}

TEST_F(SettingsTab, AMediaIndexOutsideTheListShowsNoName) {
    app().mediaFileNames = {"movies/a.mp4"};
    // One index lies past the end of a list of one and the other below zero. Each has to be caught
    // before the list is read, as indexing a vector out of range is undefined.
    app().media1Index = 4;
    app().media2Index = -1;
    ui.frame();
    EXPECT_EQ(textStartingWith("media 1 currently selected"), "media 1 currently selected ");
    EXPECT_EQ(textStartingWith("media 2 currently selected"), "media 2 currently selected ");
}

TEST_F(SettingsTab, MuteHidesTheVolumeSliderAndKeepsTheVolume) {
    // Player 1 is unmuted by hand, while player 2 keeps its starting state and so shows the muted
    // row in the same frame.
    app().media1Mute = false;
    app().media1Volume = 0.6f;
    ui.frame();
    ASSERT_NE(ui.find(ItemKind::SliderFloat, "vol cntrl ##media1"), nullptr);
    EXPECT_EQ(ui.find(ItemKind::SliderFloat, "vol cntrl ##media2"), nullptr) << "player 2 starts muted";
    ui.click(ItemKind::Checkbox, "mute ##media1");
    EXPECT_TRUE(app().media1Mute);
    // The box changes the flag during the frame of the click, so the slider's absence is checked
    // one frame later, when the whole row has been drawn with the new value.
    ui.frame();
    EXPECT_EQ(ui.find(ItemKind::SliderFloat, "vol cntrl ##media1"), nullptr);
    EXPECT_FLOAT_EQ(app().media1Volume, 0.6f);
}

// Camera rows over 0, 1 and 2 listed devices: the chosen names, camera 2's row or the notice, and
// the collision test, which applies only while two devices are listed.
TEST_F(SettingsTab, CameraRowsFollowTheNumberOfListedDevices) {
    // The text is looked up as a whole, so it has to match the drawn one character for character,
    // double blanks included.
    const std::string notice =
        "you don't have more than 1 video input identified rn.  plug another usb video device in or install some "
        "kind of virtual camera device & reset video inputs to use multiple inputs";
    struct Case {
        std::vector<std::string> devices;
        int input1, input2;
        // Empty where the id points outside the device list.
        const char* input1Name;
        bool row2;
        bool change1Raises;  // "change input 1" raises changeInput1 (else it opens the collision popup)
    };
    // Equal ids matter only from two devices on. The first two cases have both ids at 0 and still
    // raise the request, the fourth has the same ids with two devices listed and collides, and the
    // fifth moves camera 1 to device 1, which frees both buttons.
    for (const Case& c : {
             Case{{}, 0, 0, "", false, true},
             Case{{"usb cam"}, 0, 0, "usb cam", false, true},
             Case{{"usb cam"}, 3, 0, "", false, true},  // an index from a settings file, outside the list
             Case{{"usb cam", "virtual cam"}, 0, 0, "usb cam", true, false},
             Case{{"usb cam", "virtual cam"}, 1, 0, "virtual cam", true, true},
         }) {
        SCOPED_TRACE(std::to_string(c.devices.size()) + " devices, ids " + std::to_string(c.input1) + " and " +
                     std::to_string(c.input2));
        // The cases share one app, so each sets the list and both ids anew and closes its popups
        // at the end. A popup left open would take the next case's first click.
        app().videoDeviceNames = c.devices;
        app().input1DeviceId = c.input1;
        app().input2DeviceId = c.input2;
        ui.frame();
        EXPECT_EQ(app().input1DeviceName, c.input1Name);
        EXPECT_TRUE(showsText(std::string("input1 = ") + c.input1Name));
        EXPECT_EQ(ui.find(ItemKind::Button, "change input 2") != nullptr, c.row2);
        EXPECT_EQ(showsText(notice), !c.row2);
        ui.click(ItemKind::Button, "change input 1");
        // Read straight after the click, because the next control frame lowers the request again.
        // The popup's text, on the other hand, is looked for one frame later.
        EXPECT_EQ(app().changeInput1 == 1, c.change1Raises);
        ui.frame();
        EXPECT_EQ(showsText("input collision, try again"), !c.change1Raises);
        // The collision test is the same for both buttons, so button 2 is expected to raise its
        // request exactly when button 1 did.
        if (c.row2) {
            EXPECT_EQ(app().input2DeviceName, c.devices[c.input2]);
            ui.click(ItemKind::Button, "change input 2");
            EXPECT_EQ(app().changeInput2 == 1, c.change1Raises);
        }
        closePopups();
        EXPECT_FALSE(showsText("input collision, try again"));
    }
}

TEST_F(SettingsTab, CameraPickerRowsChooseTheDevice) {
    app().videoDeviceNames = {"usb cam", "usb cam"};  // two devices of one model share a name
    ui.click(ItemKind::Button, "select input 2");
    ui.frame();
    // A row's label is the device index, ":--" and the name. The index keeps the rows of two equal
    // names apart, so this picks the second device and not the first.
    ui.click(ItemKind::Selectable, "1:--usb cam", "select input 2#popup");
    EXPECT_EQ(app().input2DeviceId, 1);
    EXPECT_EQ(app().input1DeviceId, 0);
}

TEST_F(SettingsTab, ChoosingCustomShowsTheCustomSizeAndTypingSetsItAtOnce) {
    // The size fields are drawn only while "custom" is chosen, so they are absent at the start.
    EXPECT_EQ(ui.find(ItemKind::InputText, "x res ##input1"), nullptr);
    const gui::DrawnItem* combo = ui.find(ItemKind::Combo, "##input1 resolution");
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->items, (std::vector<std::string>{"320 x 240", "640 x 480", "800 x 600", "1280 x 720",
                                                      "1920 x 1080", "2304 x 1296", "3840 x 2160", "custom"}));
    ui.click(ItemKind::Combo, "##input1 resolution");
    ui.frame();
    ui.click(ItemKind::Selectable, "custom", "##input1 resolution");
    // "custom" is the last of the eight entries and so has index 7. Tests that need the size
    // fields set this number directly, and a new resolution in the list would shift it.
    EXPECT_EQ(app().input1ResSelect, 7);
    ui.frame();
    EXPECT_TRUE(showsText("input resolution Selection"));
    EXPECT_EQ(fieldText("x res ##input1"), "640");
    EXPECT_EQ(fieldText("y res ##input1"), "480");
    // The member follows the typing without a button press, while the request to re-open the
    // camera stays down.
    ui.typeInto("x res ##input1", "1024");
    EXPECT_EQ(app().input1CustomXRes, 1024);
    EXPECT_EQ(app().changeInput1, 0) << "the camera takes the size only when it is re-opened";
}

// ---- decimal fields -------------------------------------------------------------------------------

struct Field {
    // The full ImGui label. The part after "##" is not displayed but counts for the item's
    // identity, which keeps the equal "x res" fields of the two inputs apart.
    const char* label;
    // A pointer to member lets one loop write and read every field's int on the app, as
    // app().*f.member.
    int GuiApp::*member;
};
// A decimal field added to the tab needs a row here to be covered by the test that follows.
const Field kFields[] = {
    {"x res ##input1", &GuiApp::input1CustomXRes},          {"y res ##input1", &GuiApp::input1CustomYRes},
    {"x res ##input2", &GuiApp::input2CustomXRes},          {"y res ##input2", &GuiApp::input2CustomYRes},
    {"##x resolution processing", &GuiApp::processingXRes}, {"##y resolution ##processing", &GuiApp::processingYRes},
    {"##gui width windowsize", &GuiApp::guiWidth},          {"##gui Height windowsize", &GuiApp::guiHeight},
    {"##gui x position windowsize", &GuiApp::guiXPosition}, {"##gui y position windowsize", &GuiApp::guiYPosition},
    {"##app width windowsize", &GuiApp::appWidth},          {"##app Height windowsize", &GuiApp::appHeight},
    {"##app x position windowsize", &GuiApp::appXPosition}, {"##app y position windowsize", &GuiApp::appYPosition},
};

// Showing a field never changes its member, whatever the member holds.
TEST_F(SettingsTab, DecimalFieldsShowAndKeepAnyValue) {
    // Two listed devices bring up camera 2's row, and index 7, "custom", in both combos brings up
    // the four size fields. Without either, some labels of the table would not be drawn and would
    // read "(no field)".
    app().videoDeviceNames = {"a", "b"};
    app().input1ResSelect = app().input2ResSelect = 7;
    // The values cover negative positions and both ends of int. INT_MIN has the longest text,
    // eleven characters with its sign, so a field that cut its text short would fail on it.
    for (int value : {-1280, 12345, -99999, INT_MAX, INT_MIN, 0}) {
        for (const Field& f : kFields) app().*f.member = value;
        // Had the first frame written a shortened or altered number back, the second would show
        // it.
        ui.frames(2);
        for (const Field& f : kFields) {
            EXPECT_EQ(app().*f.member, value) << f.label;
            EXPECT_EQ(fieldText(f.label), std::to_string(value)) << f.label;
        }
    }
}

TEST_F(SettingsTab, TypingIntoADecimalFieldSetsTheLeadingInteger) {
    struct Case {
        const char* typed;
        int value;
        const char* shownAfter;
    };
    // The field takes digits and the signs of arithmetic, and the value is the integer at the
    // start of what was taken. "7x5" loses its letter and becomes 75, whereas "*5" keeps the star,
    // has no leading digit and gives 0. "12-3" stops at the minus and gives 12, and "99999999999"
    // is held at INT_MAX.
    for (const Case& c : {Case{"1920", 1920, "1920"}, Case{"-1280", -1280, "-1280"}, Case{"", 0, "0"},
                          Case{"12 34", 1234, "1234"},  // blanks are not taken
                          Case{"7x5", 75, "75"},        // nor letters
                          Case{"12-3", 12, "12"}, Case{"*5", 0, "0"}, Case{"99999999999", INT_MAX, "2147483647"}}) {
        SCOPED_TRACE(std::string("typed \"") + c.typed + "\"");
        // Each case starts from 640, which is none of the expected values, so typing that had no
        // effect cannot pass.
        app().processingXRes = 640;
        ui.typeInto("##x resolution processing", c.typed);
        EXPECT_EQ(app().processingXRes, c.value);
        // After the typing has ended the field shows the member again and not what was typed, so
        // "12-3" turns into "12".
        ui.frame();
        EXPECT_EQ(fieldText("##x resolution processing"), c.shownAfter);
        // 720 is the height's starting value, which nothing in this test sets.
        EXPECT_EQ(app().processingYRes, 720) << "the other field is untouched";
    }
}

TEST(DecimalFieldText, LeadingIntegerReadsLikeAtoiWithinTheRangeOfInt) {
    struct Case {
        const char* text;
        int value;
    };
    // Reading stops at the first character that does not fit: "12.5" gives 12, "1/2" gives 1, and
    // "--1" gives 0 because a second sign is no digit. Leading zeros do not make a number octal,
    // so "0012" is 12. 2147483648 is one above INT_MAX and is held there, while -2147483648 still
    // fits exactly.
    for (const Case& c : {Case{"", 0}, Case{"-", 0}, Case{"+12", 12}, Case{"-2147483648", INT_MIN},
                          Case{"-99999999999", INT_MIN}, Case{"2147483648", INT_MAX}, Case{"12.5", 12}, Case{".5", 0},
                          Case{"0012", 12}, Case{"1/2", 1}, Case{"--1", 0}})
        EXPECT_EQ(gui::leadingInteger(c.text), c.value) << "\"" << c.text << "\"";
}

// ---- MIDI row, text scale, window layout ----------------------------------------------------------

TEST_F(SettingsTab, WithoutMidiPortsTheRowSaysSoAndOpensNothing) {
    // The whole first half depends on an empty port list, so the test ends here if there is one.
    ASSERT_TRUE(app().midiDeviceNameString.empty());
    EXPECT_TRUE(showsText("current midi controller is default midi device name"));
    ui.click(ItemKind::Button, "select midi input");
    ui.frame();
    EXPECT_TRUE(showsText("no midi devices detected"));
    EXPECT_TRUE(showsText("current Detected midi inputs"));
    closePopups();
    // Pressing the button with no ports replaces the default name by a fixed notice, which the row
    // then shows as the current controller.
    ui.click(ItemKind::Button, "Change Midi input");
    EXPECT_EQ(app().selectedMidiDeviceName, "no midi nothing detected");
    ui.frame();
    EXPECT_TRUE(showsText("current midi controller is no midi nothing detected"));

    // A row chosen before the list became shorter opens nothing and keeps the name.
    app().midiDeviceNameString = {"only port"};
    // The count is stored beside the list of names, so a test that fills the list has to set both.
    app().midiPortCount = 1;
    // Row 3 does not exist in a list of one. The name "earlier" shows that the press left the
    // selection alone.
    app().selectedMidiPortIndex = 3;
    app().selectedMidiDeviceName = "earlier";
    ui.click(ItemKind::Button, "Change Midi input");
    EXPECT_EQ(app().selectedMidiDeviceName, "earlier");
}

TEST_F(SettingsTab, PortRowsOfEqualNamesAreDistinctItems) {
    app().midiDeviceNameString = {"twin", "twin"};
    app().midiPortCount = 2;
    ui.click(ItemKind::Button, "select midi input");
    ui.frame();
    // ImGui tells items apart by id and not by their visible text, so two ports of one name need
    // different ids for each row to be clickable on its own.
    std::vector<ImGuiID> ids;
    for (const gui::DrawnItem& item : ui.drawn().items)
        if (item.kind == ItemKind::Selectable && item.label == "twin") ids.push_back(item.id);
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_NE(ids[0], ids[1]);
}

TEST_F(SettingsTab, MidiLatchSwitchesTheCatchThresholdInTheSameFrame) {
    app().midiCatchThreshold = 0.3f;  // whatever it was, the drawn tab sets it from the box
    ui.frame();
    EXPECT_FLOAT_EQ(app().midiCatchThreshold, 0.05f);
    // The latch starts switched on, which gives 0.05, and this click switches it off, which gives
    // 1. The threshold is read without a further frame, so the tab must derive it after handling
    // the box.
    ui.click(ItemKind::Checkbox, "midi latch");
    EXPECT_FALSE(app().midiLatch);
    EXPECT_FLOAT_EQ(app().midiCatchThreshold, 1.0f);
    ui.click(ItemKind::Checkbox, "midi latch");
    EXPECT_FLOAT_EQ(app().midiCatchThreshold, 0.05f);
    // On the other tabs the threshold last set stays.
    ui.open({{ItemKind::TabItem, "BLOCK_1"}});
    // With the latch off the settings tab would set 1, so a threshold still at 0.05 shows that the
    // value is derived only while that tab is drawn.
    app().midiLatch = false;
    ui.frames(2);
    EXPECT_FLOAT_EQ(app().midiCatchThreshold, 0.05f);
}

TEST_F(SettingsTab, TextScaleRadioButtonsSetGuiScale) {
    // guiScale is a step and not a factor: step n gives a font scale of 0.5 + n * 0.5, so step 3
    // gives 2.0. The fixture starts at 100 %, so that button comes last, where pressing it makes a
    // change and brings the page back to its first size.
    for (const auto& [label, scale, fontScale] :
         {std::tuple{"150 %", 2, 1.5f}, std::tuple{"200 %", 3, 2.0f}, std::tuple{"100 %", 1, 1.0f}}) {
        ui.click(ItemKind::RadioButton, label);
        EXPECT_EQ(app().guiScale, scale) << label;
        // The button sets the member in the frame of the click, and the font scale and the lit
        // button are checked after the next one.
        ui.frame();
        EXPECT_FLOAT_EQ(ImGui::GetIO().FontGlobalScale, fontScale) << label;
        EXPECT_TRUE(ui.find(ItemKind::RadioButton, label)->value) << label;
    }
}

TEST_F(SettingsTab, TheGuiWindowChangesInTheFrameOfThePress) {
    // All four members differ from the window's present state, so each getter below can tell
    // whether its own value was used.
    app().guiWidth = 1100;
    app().guiHeight = 2300;
    app().guiXPosition = 40;
    app().guiYPosition = 30;
    ui.frame();
    EXPECT_EQ(ofGetWindowWidth(), 1280) << "nothing moves before the press";
    ui.click(ItemKind::Button, "change gui width and position");
    EXPECT_EQ(ofGetWindowWidth(), 1100);
    EXPECT_EQ(ofGetWindowHeight(), 2300);
    EXPECT_EQ(ofGetWindowPositionX(), 40);
    EXPECT_EQ(ofGetWindowPositionY(), 30);
    // The window is reached through free functions and not through the app, so its size is put
    // back to the one the fixture asks for.
    ofSetWindowShape(1280, 2400);
}

// ---- start-up settings files ----------------------------------------------------------------------

class StartupSettings : public SettingsTab {
protected:
    // The files appear after the app was built, so the list has to be indexed again. It then holds
    // "first" in row 0, which is the row chosen at the start, and "second" in row 1.
    void SetUp() override {
        SettingsTab::SetUp();
        data.write("initFiles/first.json", "{}");
        data.write("initFiles/second.json", "{}");
        app().indexInitFiles();
    }
    // The last argument turns parse exceptions off: text that is not JSON gives a discarded value,
    // which equals no object.
    ofJson file(const std::string& path) const { return ofJson::parse(data.read(path), nullptr, false); }
    // A failed ASSERT leaves only this helper and not the test that called it, so the test's later
    // checks can fail as well.
    void openSavePopup() {
        ui.click(ItemKind::Button, "save initial settings");
        ui.frame();
        ASSERT_TRUE(popupShows("save initial settings"));
    }
    // The first click opens the list, and its rows can be clicked once a frame has drawn them.
    // They are looked up in the scope named after the combo.
    void chooseSaveRow(const std::string& row) {
        ui.click(ItemKind::Combo, "##select an initial setting");
        ui.frame();
        ui.click(ItemKind::Selectable, row, "##select an initial setting");
    }
    // The popup's name is passed with each click because "ok" stands in more than one popup. This
    // confirms the new name in the app, and the tests expect the files to change with confirmSave.
    void rename(const std::string& name) {
        ui.click(ItemKind::Button, "rename", "save initial settings");
        ui.frame();
        ui.typeInto("new name ##initSettings", name, "rename initial setting");
        ui.click(ItemKind::Button, "ok", "rename initial setting");
        ui.frame();
    }
    // "save ##initSettings", then "ok" in its confirmation; returns the confirmation's text.
    std::string confirmSave() {
        ui.click(ItemKind::Button, "save ##initSettings");
        ui.frame();
        // Taken before "ok", because the confirmation is gone afterwards. Buttons are not texts,
        // so "save initial settings" does not match the prefix, and the result has the form "save
        // first as live-set".
        std::string shown = textStartingWith("save ");
        ui.click(ItemKind::Button, "ok", "confirm save ##initSettings");
        ui.frame();
        EXPECT_FALSE(popupShows("confirm save ##initSettings"));
        EXPECT_TRUE(popupShows("save initial settings")) << "the save popup stays open";
        return shown;
    }

    // As a member the folder exists before SetUp runs and until the test is over, so every file
    // access in between goes to it.
    TempDataFolder data;
};

TEST_F(StartupSettings, SavingARowBacksItUpAndWritesOverIt) {
    app().processingXRes = 1024;
    openSavePopup();
    chooseSaveRow("second");
    EXPECT_EQ(confirmSave(), "save second as second");
    // The fixture wrote "{}", so an empty object here proves that the copy was made before the new
    // settings were written.
    EXPECT_EQ(file("initFiles/backup/secondbackup.json"), ofJson::object()) << "the file as it was";
    EXPECT_EQ(file("initFiles/second.json")["processing x res"], 1024);
    EXPECT_EQ(file("initFiles/second.json")["load on default"], false);
    EXPECT_TRUE(data.exists("initFiles/first.json"));
}

TEST_F(StartupSettings, SavingWithARenameWritesTheNewFileThenDeletesTheOldOne) {
    openSavePopup();
    // No row is chosen first, so the rename applies to "first", the row selected at the start.
    rename("live-set");
    EXPECT_TRUE(app().initFileRenameConfirmed);
    EXPECT_TRUE(showsText("live-set")) << "shown after \"new name = \"";
    ui.click(ItemKind::Checkbox, "set as default");
    EXPECT_EQ(confirmSave(), "save first as live-set");
    // The backup carries the old name, not the new one.
    EXPECT_TRUE(data.exists("initFiles/backup/firstbackup.json"));
    EXPECT_FALSE(data.exists("initFiles/first.json"));
    EXPECT_EQ(file("initFiles/live-set.json")["load on default"], true);
    // A save that went through lowers the flag, so the next save would not rename again.
    EXPECT_FALSE(app().initFileRenameConfirmed);
    EXPECT_EQ(app().currentDefaultInit, "live-set");
    ui.frame();
    EXPECT_TRUE(showsText("current default init is live-set"));
    // Both combos offer the new name and no longer the old one.
    const gui::DrawnItem* combo = ui.find(ItemKind::Combo, "##select an initial setting");
    ASSERT_NE(combo, nullptr);
    // Only the first two entries are compared, as rows without a file follow them under a
    // placeholder name.
    EXPECT_EQ(std::vector<std::string>(combo->items.begin(), combo->items.begin() + 2),
              (std::vector<std::string>{"live-set", "second"}));
}

TEST_F(StartupSettings, ARenameRefusedOrToTheOwnNameDeletesNothing) {
    struct Case {
        const char* name;
        bool stillConfirmed;  // a name with a slash is only refused: the rename stays confirmed
    };
    // "sub/dir" is refused, so neither file nor flag changes. "first" is a valid name and is
    // saved, which lowers the flag, but here the old and the new file are the same one, and
    // deleting the old would remove what was just written.
    for (const Case& c : {Case{"sub/dir", true}, Case{"first", false}}) {
        SCOPED_TRACE(std::string("renamed to \"") + c.name + "\"");
        openSavePopup();
        rename(c.name);
        {
            StdoutCapture out;
            confirmSave();
        }
        EXPECT_TRUE(data.exists("initFiles/first.json"));
        EXPECT_EQ(app().initFileRenameConfirmed, c.stillConfirmed);
        EXPECT_FALSE(data.exists("initFiles/sub/dir.json"));
        // The refused case leaves the flag up, and "exit" closes the save popup, so the second
        // case starts as the first did.
        app().initFileRenameConfirmed = false;
        ui.click(ItemKind::Button, "exit");
    }
    EXPECT_FALSE(data.exists("initFiles/backup/subbackup.json"));
}

// Renamed to nothing, the set-up would go to a file the list never shows: the save is refused in
// one line, the old file stays as it was, nothing is backed up and the row still shows it.
TEST_F(StartupSettings, ARenameToAnEmptyNameWritesAndDeletesNothing) {
    openSavePopup();
    rename("");
    EXPECT_TRUE(app().initFileRenameConfirmed);
    std::string shown;
    {
        StdoutCapture out;
        shown = confirmSave();
        // Comparing the whole list of lines also proves that nothing else was printed.
        EXPECT_EQ(out.lines(), std::vector<std::string>{"the start-up settings name \"\" cannot be used as a file "
                                                        "name (it is empty); nothing was saved"});
    }
    EXPECT_EQ(shown, "save first as ");
    EXPECT_EQ(data.read("initFiles/first.json"), "{}");
    EXPECT_FALSE(data.exists("initFiles/.json"));
    // Not even the backup folder is created, so the name has to be checked before the backup is
    // made.
    EXPECT_FALSE(data.exists("initFiles/backup"));
    EXPECT_EQ(app().initFileNames[0], "first");
}

// The new name's place is taken by a folder, so the file cannot be written: the old file stays.
TEST_F(StartupSettings, ARenameWhoseFileCannotBeWrittenKeepsTheOldFile) {
    // Writing a file below it makes "moved.json" a folder, and a folder cannot be opened as a file
    // for writing.
    data.write("initFiles/moved.json/blocker", "");
    openSavePopup();
    rename("moved");
    {
        StdoutCapture out;
        confirmSave();
        EXPECT_NE(out.text().find("ofSaveJson"), std::string::npos) << "the writer reports the failure";
    }
    EXPECT_TRUE(data.exists("initFiles/first.json"));
    // The order is backup, write, delete: the backup is already there when the write fails, and
    // the delete is not reached.
    EXPECT_TRUE(data.exists("initFiles/backup/firstbackup.json"));
}

TEST_F(StartupSettings, SavingIntoAnEmptyRowWritesAFileOfThePlaceholderNameWithoutBackup) {
    openSavePopup();
    // Rows without a file carry this name. There is no earlier file to copy, hence no backup.
    chooseSaveRow("blah blah");
    EXPECT_EQ(confirmSave(), "save blah blah as blah blah");
    EXPECT_TRUE(data.exists("initFiles/blah blah.json"));
    EXPECT_FALSE(data.exists("initFiles/backup/blah blahbackup.json"));
}

TEST_F(StartupSettings, SavingWithTwoCamerasOnOneDeviceOpensTheCollisionPopupInstead) {
    // Both cameras still have device id 0, which collides as soon as two devices are listed.
    app().videoDeviceNames = {"a", "b"};
    ui.click(ItemKind::Button, "save initial settings");
    ui.frame();
    EXPECT_FALSE(popupShows("save initial settings"));
    EXPECT_TRUE(showsText("input collision, try again"));
}

TEST_F(StartupSettings, LoadingAppliesTheChosenFile) {
    // A second app writes the file into the same data folder, so the values are not in the app
    // under test and can reach it only by loading.
    GuiApp source;
    source.processingXRes = 400;
    source.guiXPosition = -1280;
    source.saveInitFile("second", false);
    // Lowered by hand, so that finding it raised below is the work of the load.
    app().changeProcessingResolution = false;
    ui.click(ItemKind::Button, "load initial settings");
    ui.frame();
    ui.click(ItemKind::Combo, "##select an initial load setting");
    ui.frame();
    ui.click(ItemKind::Selectable, "second", "##select an initial load setting");
    ui.click(ItemKind::Button, "load", "load initial settings");
    ui.frame();
    EXPECT_TRUE(showsText("loading second"));
    ui.click(ItemKind::Button, "ok ##loadInit");
    EXPECT_EQ(app().processingXRes, 400);
    EXPECT_EQ(app().guiXPosition, -1280);
    // Checked before the next frame, because each control frame lowers this request at its start.
    EXPECT_TRUE(app().changeProcessingResolution);
    ui.frame();
    EXPECT_FALSE(popupShows("confirm load"));
    EXPECT_EQ(fieldText("##gui x position windowsize"), "-1280");
}

// A modal keeps no size from an earlier opening: a confirmation whose text grew since shows it
// whole, and the rename modal shows its title and its field's label.
TEST_F(StartupSettings, ItsModalsShowTheirWholeContentAtEveryOpening) {
    // Much longer than "first", so a confirmation that kept the size of its first opening could
    // not hold it.
    const std::string longName = "the-evening-set-for-the-second-hall-with-both-cameras";
    data.write("initFiles/" + longName + ".json", "{}");
    app().indexInitFiles();
    openSavePopup();
    chooseSaveRow("first");
    ui.click(ItemKind::Button, "save ##initSettings");
    ui.frame();
    // An empty result means that nothing in the popup is cut off.
    EXPECT_EQ(ui.cutOffIn("confirm save ##initSettings"), "") << "first opening";
    ui.click(ItemKind::Button, "Cancel", "confirm save ##initSettings");
    ui.click(ItemKind::Button, "rename", "save initial settings");
    ui.frame();
    EXPECT_EQ(ui.cutOffIn("rename initial setting"), "");
    ui.typeInto("new name ##initSettings", "a-renamed-set-with-a-much-longer-name", "rename initial setting");
    ui.click(ItemKind::Button, "ok", "rename initial setting");
    ui.click(ItemKind::Button, "save ##initSettings");
    ui.frame();
    // Makes sure the confirmation really holds the longer text, as the size check after it would
    // prove nothing with the short one.
    ASSERT_EQ(textStartingWith("save "), "save first as a-renamed-set-with-a-much-longer-name");
    EXPECT_EQ(ui.cutOffIn("confirm save ##initSettings"), "") << "second opening, longer text";
    ui.click(ItemKind::Button, "Cancel", "confirm save ##initSettings");
    closePopups();

    ui.click(ItemKind::Button, "load initial settings");
    ui.frame();
    // The short name has to come first: a size kept from an earlier opening shows only when the
    // text grows.
    for (const std::string& row : {std::string("first"), longName}) {
        SCOPED_TRACE("loading " + row);
        ui.click(ItemKind::Combo, "##select an initial load setting");
        ui.frame();
        ui.click(ItemKind::Selectable, row, "##select an initial load setting");
        ui.click(ItemKind::Button, "load", "load initial settings");
        ui.frame();
        ASSERT_TRUE(showsText("loading " + row));
        EXPECT_EQ(ui.cutOffIn("confirm load"), "");
        ui.click(ItemKind::Button, "cancel ##loadInit");
    }
}

// A file name holding "##" is a name like any other: both combos show it whole, as their
// preview and as their row.
TEST_F(StartupSettings, ANameHoldingHashesShowsWholeInBothCombos) {
    const std::string name = "a##b";
    data.write("initFiles/" + name + ".json", "{}");
    app().indexInitFiles();
    // ImGui normally hides a label from "##" on. The false asks for the width of the whole text,
    // so a box that showed just "a" would fall short by the width of "##b", more than the
    // tolerance of 3 pixels.
    const float width = ImGui::CalcTextSize(name.c_str(), nullptr, false).x;
    for (const char* popup : {"save initial settings", "load initial settings"}) {
        SCOPED_TRACE(popup);
        // One side is made a std::string because comparing two char pointers would compare
        // addresses and not text.
        const std::string combo = popup == std::string("save initial settings") ? "##select an initial setting"
                                                                                : "##select an initial load setting";
        ui.click(ItemKind::Button, popup);
        ui.click(ItemKind::Combo, combo);
        ui.frame();
        const gui::DrawnItem* row = ui.find(ItemKind::Selectable, name, combo);
        ASSERT_NE(row, nullptr);
        EXPECT_NEAR(ui.drawnTextWidth(*row), width, 3.0f) << "the row";
        ui.clickItem(*row);
        ui.frame();
        const gui::DrawnItem* box = ui.find(ItemKind::Combo, combo);
        ASSERT_NE(box, nullptr);
        EXPECT_NEAR(ui.drawnTextWidth(*box), width, 3.0f) << "the preview";
        closePopups();
    }
}

// ---- preset tools ---------------------------------------------------------------------------------

class PresetTools : public SettingsTab {
protected:
    // The names are set in memory with no files behind them, and each tells its place: "p2_127" is
    // slot 127 of directory 2. Two slots in different directories share the name "same", to test
    // equal labels. Tests that read or write presets bring their own data folder.
    void SetUp() override {
        SettingsTab::SetUp();
        app().presetDirectoryNames = {"live", "studio", "spare"};
        for (int d = 0; d < 3; ++d)
            for (int s = 0; s < 128; ++s) app().presetNames[d][s] = "p" + std::to_string(d) + "_" + std::to_string(s);
        app().presetNames[1][5] = "same";
        app().presetNames[2][9] = "same";
        ui.frame();
    }
    // The popup's scope is the button's label followed by " ##merge", so one helper serves all six
    // choices.
    void choose(const std::string& button, const std::string& row) {
        ui.click(ItemKind::Button, button);
        ui.frame();
        ui.click(ItemKind::Selectable, row, button + " ##merge");
    }
    std::string summary() const { return textStartingWith("you are merging "); }
};

TEST_F(PresetTools, TheSummaryStartsAtSlot0OfDirectory0AndFollowsEveryChoice) {
    EXPECT_EQ(summary(), "you are merging p0_0 with p0_0 and saving as p0_0 in directory live and slot 0");
    // The directory comes before its slot, because the slot rows show the names of the chosen
    // directory: slot 5 is called "same" in "studio" but "p0_5" in "live".
    choose("choose preset1 directory", "studio");
    choose("choose preset1", "slot 5:-- same");
    choose("choose preset2 directory", "spare");
    choose("choose preset2", "slot 9:-- same");
    choose("choose destination directory", "spare");
    choose("choose destination", "slot 127:-- p2_127");
    ui.frame();
    // A reference and not a copy, so the check at the end of the test sees the macro source chosen
    // after this line.
    const gui::SettingsTabState& state = gui::controlFrameState().settings;
    EXPECT_EQ(std::vector<int>({state.mergeDirectory1, state.mergeSlot1, state.mergeDirectory2, state.mergeSlot2,
                                state.mergeDestinationDirectory, state.mergeDestinationSlot}),
              std::vector<int>({1, 5, 2, 9, 2, 127}));
    EXPECT_EQ(summary(), "you are merging same with same and saving as p2_127 in directory spare and slot 127");

    // The macro sources are labelled with the two (equal) names and stay two distinct buttons.
    std::vector<const gui::DrawnItem*> radios;
    // The pointers lead into the items of the last frame, so they are used up before another frame
    // is drawn.
    for (const gui::DrawnItem& item : ui.drawn().items)
        if (item.kind == ItemKind::RadioButton && item.label == "same") radios.push_back(&item);
    ASSERT_EQ(radios.size(), 2u);
    EXPECT_NE(radios[0]->id, radios[1]->id);
    EXPECT_TRUE(radios[0]->value);
    // A click by label could not tell the two equal buttons apart, so the mouse goes to the middle
    // of the second one, and press and release each get a frame.
    ui.moveMouse((radios[1]->min.x + radios[1]->max.x) / 2, (radios[1]->min.y + radios[1]->max.y) / 2);
    ui.frame();
    ui.setMouseDown(true);
    ui.frame();
    ui.setMouseDown(false);
    ui.frame();
    EXPECT_EQ(state.mergeMacroSource, 1);
}

// A preset file named with "##" labels the macro sources whole.
TEST_F(PresetTools, APresetNameHoldingHashesShowsWholeOnTheMacroSources) {
    // Indexing reads real files, so the three directories are created here, and the file's name
    // carries its slot and preset name. Indexing then replaces the names that SetUp put in memory.
    TempDataFolder data;
    for (const std::string& d : app().presetDirectoryNames) data.write("presets/" + d + "/.keep", "");
    data.write("presets/live/slot_0_a##b.json", R"({"NAME":"a##b","slot":0})");
    {
        StdoutCapture out;
        app().indexPresets();
    }
    ui.frame();
    const std::vector<gui::DrawnItem> radios = ui.findAll(ItemKind::RadioButton, "a##b");
    // Both sources start at slot 0 of directory 0, so the one file labels both buttons.
    ASSERT_EQ(radios.size(), 2u);
    for (const gui::DrawnItem& radio : radios)
        EXPECT_NEAR(ui.drawnTextWidth(radio), ImGui::CalcTextSize("a##b", nullptr, false).x, 3.0f);
    EXPECT_NE(radios[0].id, radios[1].id);
    ui.clickItem(radios[1]);
    EXPECT_EQ(gui::controlFrameState().settings.mergeMacroSource, 1);
}

TEST_F(PresetTools, AConfirmedRenameNamesTheDestinationUntilTheMerge) {
    EXPECT_EQ(fieldText("##renameMerge"), "type_here_to_rename");
    ui.click(ItemKind::Button, "confirm rename ##merge");
    EXPECT_TRUE(app().mergeRenameConfirmed);
    EXPECT_EQ(summary(),
              "you are merging p0_0 with p0_0 and saving as type_here_to_rename in directory live and slot 0");
    // The text is typed step by step because the summary is checked while the field is still being
    // edited, before Enter ends it. Selecting everything first makes "blend" replace the old text.
    ui.click(ItemKind::InputText, "##renameMerge");
    ui.pressKey(ImGuiKey_A, true);
    ui.type("blend");
    EXPECT_EQ(summary(), "you are merging p0_0 with p0_0 and saving as blend in directory live and slot 0")
        << "in the frame of the typing";
    ui.pressKey(ImGuiKey_Enter);
    ui.click(ItemKind::Button, "merge em ##merge");
    // The merge uses up the confirmation, so the summary goes back to the name of the destination
    // slot.
    EXPECT_FALSE(app().mergeRenameConfirmed);
    ui.frame();
    EXPECT_EQ(summary(), "you are merging p0_0 with p0_0 and saving as p0_0 in directory live and slot 0");
}

TEST_F(PresetTools, MutationAtProbability0ChangesNothingAndAt1ChangesEveryEntry) {
    // The probability and the amount are set through this reference, without moving the sliders.
    gui::SettingsTabState& state = gui::controlFrameState().settings;
    EXPECT_FLOAT_EQ(state.mutateProbability, 0.25f);
    EXPECT_FLOAT_EQ(state.mutateAmount, 0.25f);
    // Copies the values of all groups in a fixed order, so index i means the same entry before and
    // after a press.
    auto entries = [&] {
        std::vector<float> values;
        for (int g = 0; g < kGroupCount; ++g)
            for (float v : app().group(g).values) values.push_back(v);
        return values;
    };
    struct Case {
        float probability, amount;
        bool changesEveryEntry;
    };
    // In the first case no entry is picked, however large the amount. In the second every entry is
    // picked but moved by nothing. In the third every entry has to move, by at most 0.25.
    for (const Case& c : {Case{0.0f, 1.0f, false}, Case{1.0f, 0.0f, false}, Case{1.0f, 0.25f, true}}) {
        SCOPED_TRACE("probability " + std::to_string(c.probability) + ", amount " + std::to_string(c.amount));
        state.mutateProbability = c.probability;
        state.mutateAmount = c.amount;
        const std::vector<float> before = entries();
        // An int setting outside the groups' float values, which the mutation must leave alone.
        const int discreteBefore = app().ch1InputSelect;
        ui.click(ItemKind::Button, "mutate controls!");
        const std::vector<float> after = entries();
        int changed = 0;
        for (std::size_t i = 0; i < before.size(); ++i) {
            if (after[i] != before[i]) ++changed;
            // The amount bounds the move in either direction, and the small extra allows for float
            // rounding in the subtraction.
            EXPECT_LE(std::abs(after[i] - before[i]), c.amount + 1e-6f);
        }
        EXPECT_EQ(changed, c.changesEveryEntry ? int(before.size()) : 0);
        EXPECT_EQ(app().ch1InputSelect, discreteBefore);
    }
}

// The merge panel hands its choices to the store's merge: on real preset files, the destination
// receives the merge of the two sources under the chosen name, with the chosen macros.
TEST_F(PresetTools, MergeWritesTheChosenSourcesIntoTheDestination) {
    TempDataFolder data;
    app().presetDirectoryNames = {"live", "studio", "spare"};
    for (const std::string& d : app().presetDirectoryNames) data.write("presets/" + d + "/.keep", "");
    // savePreset stores what the app holds at that moment, so the values are set before each save:
    // 0.25 and macro 0.5 for "alpha", 0.5 and macro -0.5 for "beta".
    app().ch1Adjust.values[0] = 0.25f;
    app().macros[0].value = 0.5f;
    app().savePreset(0, 1, "alpha");
    app().ch1Adjust.values[0] = 0.5f;
    app().macros[0].value = -0.5f;
    app().savePreset(1, 2, "beta");
    app().indexPresets();
    ui.frame();
    // The first source needs no directory, as the choice starts at directory 0, where "alpha" was
    // saved.
    choose("choose preset1", "slot 1:-- alpha");
    choose("choose preset2 directory", "studio");
    choose("choose preset2", "slot 2:-- beta");
    choose("choose destination directory", "spare");
    // The slot is empty, so the name in its row is taken from the app as indexing left it.
    choose("choose destination", "slot 7:-- " + app().presetNames[2][7]);
    // 1 stands for the second source, so the macro of "beta" is expected in the result.
    gui::controlFrameState().settings.mergeMacroSource = 1;
    ui.typeInto("##renameMerge", "mixed");
    ui.click(ItemKind::Button, "confirm rename ##merge");
    {
        StdoutCapture out;
        ui.click(ItemKind::Button, "merge em ##merge");
    }
    ASSERT_TRUE(data.exists("presets/spare/slot_7_mixed.json"));
    // Zeroed, so that the values checked below can come only from the loaded file: 0.25 + 0.5 =
    // 0.75, and -0.5 for the macro.
    app().ch1Adjust.values[0] = 0.0f;
    app().macros[0].value = 0.0f;
    {
        StdoutCapture out;
        ASSERT_TRUE(app().loadPreset(2, 7));
    }
    EXPECT_FLOAT_EQ(app().ch1Adjust.values[0], 0.75f) << "the sum of the two sources";
    EXPECT_FLOAT_EQ(app().macros[0].value, -0.5f) << "the macros of the second source";
    ui.frame();
    // The test does not index again after the merge, so the new name must have reached the list
    // without its help.
    EXPECT_EQ(app().presetNames[2][7], "mixed");
}

}  // namespace
