// A MIDI port that goes away and comes back, on a real JACK dummy server: its sender, a process of
// its own (tests/midi/visitor --stay), is opened through the settings tab's MIDI row, then closes;
// the control frames say once that the port went away, and once a sender of the same name is back,
// choosing it again in the row ("select midi input", the row, "Change Midi input") opens it and
// its control changes reach midiCC.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "JackDummyServer.h"
#include "MidiVisitorProcess.h"
#include "TempDataFolder.h"
#include "UiHarness.h"

using gui::ItemKind;
using Clock = std::chrono::steady_clock;

namespace {

const char* const kSender = "vsynth knobs";
const std::string kPort = std::string(kSender) + ":out";

// Control window frames as the main loop runs them (the update hook, then the frame) until done()
// holds, within 20 s.
template <typename Done>
bool framesUntil(UiHarness& ui, Done done) {
    for (const auto end = Clock::now() + std::chrono::seconds(20); Clock::now() < end;) {
        ui.app().update();
        ui.frame();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return done();
}

// The sender, up and listed by the input, sending controller 17 at `value`.
std::unique_ptr<VisitorProcess> startSender(GuiApp& app, int value) {
    auto sender =
        std::make_unique<VisitorProcess>(kSender, std::vector<std::string>{"--stay", kSender, std::to_string(value)});
    const auto end = Clock::now() + std::chrono::seconds(20);
    while (Clock::now() < end) {
        const std::vector<std::string> ports = app.midiIn.getInPortList();
        if (sender->visits() > 0 && std::find(ports.begin(), ports.end(), kPort) != ports.end()) return sender;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ADD_FAILURE() << "the sender's port " << kPort << " did not come up within 20 s";
    return sender;
}

// The settings tab's MIDI row: the port list made anew, the sender's row chosen and opened.
void chooseSender(UiHarness& ui) {
    StdoutCapture out;  // the listing prints one line per port
    ui.click(ItemKind::Button, "select midi input");
    ui.click(ItemKind::Button, "reset midi devices");
    ui.frame();
    ui.click(ItemKind::Selectable, kPort, "select midi input #popup");
    ui.click(ItemKind::Button, "Change Midi input");
}

}  // namespace

TEST(SettingsMidiPortGone, APortThatGoesIsSaidOnceAndChosenAgainOnceBackItDelivers) {
    ASSERT_TRUE(JackDummyServer::installed()) << JackDummyServer::kMissing;
    JackDummyServer server;
    ASSERT_TRUE(server.running()) << server.error();
    midiCC.fill(0.0f);
    UiHarness ui(1280, 2400);
    GuiApp& app = ui.app();
    ASSERT_EQ(app.midiIn.getApi(), MIDI_API_JACK) << "the input did not start on the JACK server";
    app.guiScale = 1;
    ui.frame();
    ui.open({{ItemKind::TabItem, "settings"}});

    std::unique_ptr<VisitorProcess> sender = startSender(app, 127);
    chooseSender(ui);
    ASSERT_EQ(app.midiIn.getName(), kPort);
    EXPECT_TRUE(framesUntil(ui, [] { return midiCC[1] == 1.0f; })) << "nothing arrived through " << kPort;

    const std::string gone = "[warning] ofxMidiIn: port \"" + kPort + "\" went away; choose it again once it is back";
    {
        StdoutCapture out;
        bool killed = false;
        EXPECT_EQ(sender->finish(std::chrono::seconds(10), killed), "");
        sender.reset();
        EXPECT_TRUE(framesUntil(ui, [&] { return out.text().find(gone) != std::string::npos; }))
            << "no line said that the port went away; printed: " << out.text();
        int more = 0;
        framesUntil(ui, [&] { return ++more == 10; });
        EXPECT_EQ(out.lines(), std::vector<std::string>{gone});
    }
    EXPECT_FALSE(app.midiIn.isOpen());
    EXPECT_EQ(app.selectedMidiDeviceName, kPort) << "the row still names the port chosen";

    // Back under the same name, sending another value: chosen again, it delivers.
    sender = startSender(app, 0);
    chooseSender(ui);
    EXPECT_EQ(app.midiIn.getName(), kPort);
    EXPECT_TRUE(framesUntil(ui, [] { return midiCC[1] == -1.0f; })) << "nothing arrived through " << kPort << " again";
    bool killed = false;
    EXPECT_EQ(sender->finish(std::chrono::seconds(10), killed), "");
    midiCC.fill(0.0f);
}
