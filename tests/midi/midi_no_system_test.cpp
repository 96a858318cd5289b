// Start-up of the MIDI input on a machine without a MIDI system: no JACK server to connect to and
// no ALSA sequencer. Listing finds zero ports, opening reports the missing port, and the control
// window goes on.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "TempDataFolder.h"
#include "model/GuiApp.h"

namespace {
class NoMidiSystem : public ::testing::Test {
protected:
    void SetUp() override {
        if (access("/dev/snd/seq", F_OK) == 0) GTEST_SKIP() << "this machine has an ALSA sequencer";
        setenv("JACK_NO_START_SERVER", "1", 1);
        setenv("JACK_DEFAULT_SERVER", ("vsynth-no-server-" + std::to_string(getpid())).c_str(), 1);
    }
};

TEST_F(NoMidiSystem, StartUpListsZeroPortsAndGoesOn) {
    GuiApp app;
    StdoutCapture capture;
    app.listMidiPorts();
    app.openMidiPort(app.selectedMidiDeviceName);
    EXPECT_EQ(capture.lines(), (std::vector<std::string>{
                                   "B E G I N indexing Midi devices",
                                   "[notice ] ofxMidiIn: 0 ports available",
                                   "[ error ] ofxMidiIn: port \"default midi device name\" is not available",
                               }));
    EXPECT_EQ(app.midiPortCount, 0);
    EXPECT_TRUE(app.midiDeviceNameString.empty());
    EXPECT_FALSE(app.midiIn.isOpen());
    app.update();
    app.exit();
    app.exit();
}

TEST_F(NoMidiSystem, AnInputWithoutAnySystemHasNoPorts) {
    ofxMidiIn in("vsynth alsa only", MIDI_API_ALSA);
    EXPECT_EQ(in.getApi(), MIDI_API_DEFAULT);
    EXPECT_EQ(in.getNumInPorts(), 0);
    EXPECT_EQ(in.getInPortName(0), "");
    EXPECT_FALSE(in.openPort(0u));
    EXPECT_FALSE(in.openPort(std::string("anything")));
    EXPECT_FALSE(in.isOpen());
    in.closePort();
}
}  // namespace
