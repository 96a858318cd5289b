// MIDI intake and control values without a port: messages are handed to GuiApp::newMidiMessage as
// the MIDI thread would, and GuiApp::update maps them into midiCC.
#include <gtest/gtest.h>

#include <vector>

#include "model/GuiApp.h"

namespace {
using Bytes = std::vector<unsigned char>;

// Channels are counted from 1 here but from 0 in the low four bits of the status byte, so channel
// 16 gives 0xBF. Nothing is range-checked: channel 17 would come out as 0xB0 again, the same as
// channel 1.
Bytes controlChange(int channel, int controller, int value) {
    return {static_cast<unsigned char>(0xB0 | (channel - 1)), static_cast<unsigned char>(controller),
            static_cast<unsigned char>(value)};
}

// midiCC lives outside the GuiApp object, so a new app for each test does not reset it. It is
// zeroed before and after each test to keep values from leaking into others of the same run.
class MidiIntake : public ::testing::Test {
protected:
    void SetUp() override { midiCC.fill(0.0f); }
    void TearDown() override { midiCC.fill(0.0f); }
    // This only hands the message over, on the test's own thread. midiCC is checked after a
    // following app.update().
    void receive(const Bytes& bytes) { app.newMidiMessage(ofxMidiMessage(bytes)); }

    GuiApp app;
};

// The entry is an index into midiCC from 0, and expected follows (value - 63.5) / 63.5: 127 gives
// 1, 0 gives -1, and 63 gives -0.5 / 63.5, which is -1/127.
struct MappingCase {
    int channel;
    int controller;
    int value;
    int entry;
    float expected;
};

// Controllers 16 to 23 land in entries 0 to 7 and controllers 120 to 127 in entries 8 to 15, so
// 123 goes to 8 + 3 = 11. The channel plays no part in the choice.
TEST_F(MidiIntake, BanksOfControllersMapToTheirEntriesOnEveryChannel) {
    const MappingCase cases[] = {
        {1, 16, 127, 0, 1.0f},          {16, 16, 127, 0, 1.0f},
        {5, 17, 0, 1, -1.0f},           {1, 23, 0, 7, -1.0f},
        {1, 23, 63, 7, -1.0f / 127.0f}, {9, 23, 64, 7, 1.0f / 127.0f},
        {1, 120, 127, 8, 1.0f},         {16, 120, 63, 8, -1.0f / 127.0f},
        {2, 123, 0, 11, -1.0f},         {3, 123, 64, 11, 1.0f / 127.0f},
        {16, 127, 127, 15, 1.0f},       {1, 127, 0, 15, -1.0f},
    };
    for (const MappingCase& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "channel " << c.channel << " controller " << c.controller << " value " << c.value);
        // Update leaves its records in the list, so the list is emptied to make this case's
        // message the only possible source of a change.
        app.midiMessages.clear();
        // No case expects 0.5, so an entry that was not written can be told from one that was.
        midiCC.fill(0.5f);
        receive(controlChange(c.channel, c.controller, c.value));
        app.update();
        for (int i = 0; i < 16; ++i) EXPECT_EQ(midiCC[i], i == c.entry ? c.expected : 0.5f) << "entry " << i;
    }
}

// The centre of the range lies between two controller values: 63 gives -1/127 and 64 gives 1/127.
// A 0 in midiCC[0] therefore cannot come from a received change.
TEST_F(MidiIntake, NoControllerValueGivesExactlyZero) {
    for (int value = 0; value < 128; ++value) {
        // The list is not cleared between values, so each pass also relies on the newest record
        // deciding over the older ones.
        receive(controlChange(1, 16, value));
        app.update();
        EXPECT_NE(midiCC[0], 0.0f) << value;
        EXPECT_GE(midiCC[0], -1.0f);
        EXPECT_LE(midiCC[0], 1.0f);
    }
}

// Controllers 15, 24 and 119 sit directly beside the two mapped banks and catch a bound that is
// off by one. Many of the other messages carry a mapped number such as 16, so only their type or
// their malformed length or bytes can keep them out.
TEST_F(MidiIntake, OtherControllersAndMessagesChangeNothing) {
    const Bytes others[] = {
        controlChange(1, 15, 127),
        controlChange(1, 24, 127),
        controlChange(16, 119, 0),
        {0x90, 16, 127},               // note on with the number of a mapped controller
        {0x80, 17, 0},                 // note off
        {0xA0, 18, 127},               // polyphonic pressure
        {0xC0, 16},                    // program change
        {0xD0, 16},                    // channel pressure
        {0xE0, 16, 127},               // pitch bend
        {0xF8},                        // timing clock
        {0xFE},                        // active sensing
        {0xF0, 0x7E, 16, 0x7F, 0xF7},  // system exclusive
        {0xF2, 16, 127},               // song position
        {0xB0, 16},                    // control change cut short
        {0xB0},                        // status byte alone
        {0xB0, 16, 127, 0},            // trailing byte
        {0xB0, 0x90, 127},             // data byte with the high bit set
        {0xB0, 16, 0xFF},
        {16, 127},  // data bytes without status
        {},
    };
    for (const Bytes& bytes : others) {
        app.midiMessages.clear();
        midiCC.fill(0.25f);
        receive(bytes);
        app.update();
        // The index printed is the distance from the start of the array, which works only because
        // the loop variable is a reference to the element and not a copy.
        for (int i = 0; i < 16; ++i) EXPECT_EQ(midiCC[i], 0.25f) << "message " << (&bytes - others) << " entry " << i;
    }
}

TEST_F(MidiIntake, NothingReceivedLeavesEveryValueAtZero) {
    for (int frame = 0; frame < 3; ++frame) {
        app.update();
        for (float value : midiCC) EXPECT_EQ(value, 0.0f);
    }
}

TEST_F(MidiIntake, NewestStoredChangeOfAControllerWins) {
    receive(controlChange(1, 17, 0));
    receive(controlChange(1, 17, 127));
    app.update();
    EXPECT_EQ(midiCC[1], 1.0f);

    // A record still stored from an earlier frame never brings its value back.
    receive(controlChange(1, 19, 127));
    app.update();
    EXPECT_EQ(midiCC[3], 1.0f);
    // Both records for controller 19 are now stored, 127 before 0. The second update gets no new
    // message and must still end at -1, not go back to the 1 of the older record.
    receive(controlChange(1, 19, 0));
    app.update();
    app.update();
    EXPECT_EQ(midiCC[3], -1.0f);
}

TEST_F(MidiIntake, OnlyTheNewestTenMessagesAreKept) {
    // Nine newer messages leave the change in the list; ten push it out before it is mapped.
    receive(controlChange(1, 18, 0));
    // The change and nine clock messages make exactly ten records. Unmapped messages take up room
    // in the list like any other.
    for (int i = 0; i < 9; ++i) receive({0xF8});
    app.update();
    EXPECT_EQ(midiCC[2], -1.0f);

    // This value differs from the -1 and 1 that the two changes would give, so it survives only if
    // both records have been pushed out.
    midiCC[2] = 0.5f;
    receive(controlChange(1, 18, 127));
    for (int i = 0; i < 10; ++i) receive({0xF8});
    app.update();
    EXPECT_EQ(midiCC[2], 0.5f);

    for (int i = 0; i < 25; ++i) receive(controlChange(1, 20, i));
    // An assertion that ends the test is needed here, because front() and back() on an empty list
    // are undefined.
    ASSERT_EQ(app.midiMessages.size(), 10u);
    EXPECT_EQ(app.midiMessages.front().value, 15);
    EXPECT_EQ(app.midiMessages.back().value, 24);
    app.update();
    EXPECT_EQ(app.midiMessages.size(), 10u) << "mapping leaves the records in place";
}

// Fields that a message type does not use are expected to be 0, and system messages have channel 0
// because channels count from 1.
struct DecodeCase {
    Bytes bytes;
    int status, channel, pitch, velocity, control, value;
};

// Two-part values take the low seven bits first: the pitch bend is 0x01 + 0x40 * 128 = 0x2001 and
// the song position 0x7F + 1 * 128 = 0xFF. Polyphonic pressure goes to value, not velocity. A
// message of the wrong length becomes MIDI_UNKNOWN with all numbers 0.
TEST(MidiMessage, DecodesEachTypeFromItsBytes) {
    const DecodeCase cases[] = {
        {{0xB4, 121, 99}, MIDI_CONTROL_CHANGE, 5, 0, 0, 121, 99},
        {{0x9F, 60, 100}, MIDI_NOTE_ON, 16, 60, 100, 0, 0},
        {{0x80, 61, 0}, MIDI_NOTE_OFF, 1, 61, 0, 0, 0},
        {{0xA2, 62, 33}, MIDI_POLY_AFTERTOUCH, 3, 62, 0, 0, 33},
        {{0xC1, 7}, MIDI_PROGRAM_CHANGE, 2, 0, 0, 0, 7},
        {{0xD0, 90}, MIDI_AFTERTOUCH, 1, 0, 0, 0, 90},
        {{0xE0, 0x01, 0x40}, MIDI_PITCH_BEND, 1, 0, 0, 0, 0x2001},
        {{0xF2, 0x7F, 0x01}, MIDI_SONG_POS_POINTER, 0, 0, 0, 0, 0xFF},
        {{0xF8}, MIDI_TIME_CLOCK, 0, 0, 0, 0, 0},
        {{0xF0, 0x7E, 0xF7}, MIDI_SYSEX, 0, 0, 0, 0, 0},
        {{0xB0, 16}, MIDI_UNKNOWN, 0, 0, 0, 0, 0},
        {{0xC0}, MIDI_UNKNOWN, 0, 0, 0, 0, 0},
        {{0xF8, 0x00}, MIDI_UNKNOWN, 0, 0, 0, 0, 0},
    };
    for (const DecodeCase& c : cases) {
        const ofxMidiMessage m(c.bytes);
        SCOPED_TRACE(m.toString());
        EXPECT_EQ(m.status, c.status);
        EXPECT_EQ(m.channel, c.channel);
        EXPECT_EQ(m.pitch, c.pitch);
        EXPECT_EQ(m.velocity, c.velocity);
        EXPECT_EQ(m.control, c.control);
        EXPECT_EQ(m.value, c.value);
        // The raw bytes are kept even when the message could not be decoded.
        EXPECT_EQ(m.bytes, c.bytes);
    }
}
}  // namespace
