// The settings tab's MIDI row on a real port: a JACK dummy server, an RtMidi virtual output port,
// and real control frames that list the ports, choose the sender's row, open it and switch the
// latch, after which the control changes it sends reach midiCC.
#include <RtMidi.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "JackDummyServer.h"
#include "TempDataFolder.h"
#include "UiHarness.h"

using gui::ItemKind;
using Clock = std::chrono::steady_clock;

namespace {

RtMidi::Api rtApiOf(ofxMidiApi api) { return api == MIDI_API_ALSA ? RtMidi::LINUX_ALSA : RtMidi::UNIX_JACK; }

// A virtual output port on the MIDI system the GuiApp's input chose; null when none could be made.
std::unique_ptr<RtMidiOut> makeSender(ofxMidiApi api) {
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < deadline) {
        bool failed = false;
        auto sender = std::make_unique<RtMidiOut>(rtApiOf(api), "settings row sender");
        sender->setErrorCallback(
            [](RtMidiError::Type type, const std::string&, void* flag) {
                if (type != RtMidiError::WARNING) *static_cast<bool*>(flag) = true;
            },
            &failed);
        sender->openVirtualPort("knobs");
        if (!failed) return sender;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return nullptr;
}

// The selectable rows of the MIDI popup in the last frame.
std::vector<std::string> portRows(const UiHarness& ui) {
    std::vector<std::string> rows;
    for (const gui::DrawnItem& item : ui.drawn().items)
        if (item.kind == ItemKind::Selectable && item.scope.find("select midi input #popup") != std::string::npos)
            rows.push_back(item.label);
    return rows;
}

}  // namespace

TEST(SettingsMidiRow, ChoosesAndOpensARealPortAndTheLatchSetsTheThresholdAtOnce) {
    ASSERT_TRUE(JackDummyServer::installed()) << JackDummyServer::kMissing;
    JackDummyServer server;
    ASSERT_TRUE(server.running()) << server.error();
    midiCC.fill(0.0f);
    UiHarness ui(1280, 2400);
    GuiApp& app = ui.app();
    ASSERT_NE(app.midiIn.getApi(), MIDI_API_DEFAULT) << "no MIDI system started";
    std::unique_ptr<RtMidiOut> sender = makeSender(app.midiIn.getApi());
    ASSERT_TRUE(sender) << "no virtual output port could be made";

    app.guiScale = 1;
    ui.frame();
    ui.open({{ItemKind::TabItem, "settings"}});
    ui.click(ItemKind::Button, "select midi input");
    ui.frame();
    ASSERT_NE(ui.find(ItemKind::Text, "no midi devices detected"), nullptr) << "nothing listed before the reset";
    {
        StdoutCapture out;  // the listing prints one line per port
        ui.click(ItemKind::Button, "reset midi devices");
        ui.click(ItemKind::Button, "reset midi devices");
    }
    ui.frame();
    const std::vector<std::string> rows = portRows(ui);
    std::string port;
    int senderRows = 0;
    for (const std::string& row : rows) {
        if (row.find("settings row sender") != std::string::npos) {
            port = row;
            ++senderRows;
        }
    }
    ASSERT_EQ(senderRows, 1) << "the sender's port, listed once after two resets";
    EXPECT_EQ(app.midiDeviceNameString, rows);
    EXPECT_EQ(app.midiPortCount, int(rows.size()));

    ui.click(ItemKind::Selectable, port, "select midi input #popup");
    EXPECT_EQ(app.midiDeviceNameString[app.selectedMidiPortIndex], port);
    ui.frame();
    EXPECT_TRUE(portRows(ui).empty()) << "a click on a row closes the popup";
    {
        StdoutCapture out;
        ui.click(ItemKind::Button, "Change Midi input");
    }
    EXPECT_EQ(app.selectedMidiDeviceName, port);
    ui.frame();
    EXPECT_NE(ui.find(ItemKind::Text, "current midi controller is " + port), nullptr);

    // Controller 17 at 127 reaches control value 1 through the opened port.
    const std::vector<unsigned char> message = {0xB0, 17, 127};
    bool arrived = false;
    for (auto end = Clock::now() + std::chrono::seconds(10); !arrived && Clock::now() < end;) {
        sender->sendMessage(&message);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        app.update();
        arrived = midiCC[1] == 1.0f;
    }
    EXPECT_TRUE(arrived) << "no control change arrived through " << port;

    ui.click(ItemKind::Checkbox, "midi latch");
    EXPECT_FLOAT_EQ(app.midiCatchThreshold, 1.0f);
    ui.click(ItemKind::Checkbox, "midi latch");
    EXPECT_FLOAT_EQ(app.midiCatchThreshold, 0.05f);
    midiCC.fill(0.0f);
}
