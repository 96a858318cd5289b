// MIDI input for the control window: port listing, opening a port by name, and the hand-over of
// every received message to registered listeners on the MIDI input thread. Built on RtMidi for
// ALSA and on our own libjack reader for JACK (ofxMidiJack.h), whose process callback only copies
// events into a bounded lock-free queue.
//
// Threads:
// - Every member of ofxMidiIn is called on the main thread.
// - ofxMidiListener::newMidiMessage is called on the MIDI input thread, once per received message,
//   in order of arrival, while ofxMidiIn holds its registration lock. addListener and
//   removeListener take that lock too, so once removeListener has returned no delivery to that
//   listener is in progress and none follows.
// - A listener must not call back into ofxMidiIn from newMidiMessage (it would wait on the lock it
//   is called under), and the main thread must not hold a lock that a listener takes while it calls
//   ofxMidiIn.
//
// A machine without a MIDI system (no ALSA sequencer, no JACK server) has zero ports: nothing here
// throws, every RtMidi and libjack error is caught and logged under the module "ofxMidiIn".
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class RtMidiIn;
class JackMidiReader;

// Message types: the status byte of a channel message with its channel bits cleared, or the whole
// first byte of a system message. MIDI_UNKNOWN marks an empty, short or malformed message.
enum MidiStatus {
    MIDI_UNKNOWN = 0x00,
    MIDI_NOTE_OFF = 0x80,
    MIDI_NOTE_ON = 0x90,
    MIDI_POLY_AFTERTOUCH = 0xA0,
    MIDI_CONTROL_CHANGE = 0xB0,
    MIDI_PROGRAM_CHANGE = 0xC0,
    MIDI_AFTERTOUCH = 0xD0,
    MIDI_PITCH_BEND = 0xE0,
    MIDI_SYSEX = 0xF0,
    MIDI_TIME_CODE = 0xF1,
    MIDI_SONG_POS_POINTER = 0xF2,
    MIDI_SONG_SELECT = 0xF3,
    MIDI_TUNE_REQUEST = 0xF6,
    MIDI_SYSEX_END = 0xF7,
    MIDI_TIME_CLOCK = 0xF8,
    MIDI_START = 0xFA,
    MIDI_CONTINUE = 0xFB,
    MIDI_STOP = 0xFC,
    MIDI_ACTIVE_SENSING = 0xFE,
    MIDI_SYSTEM_RESET = 0xFF,
};

// One received message, decoded from its raw bytes.
class ofxMidiMessage {
public:
    ofxMidiMessage() = default;
    // Decodes raw bytes. Fields that the message type does not carry stay 0; a message whose
    // length or data bytes do not fit its type gets status MIDI_UNKNOWN and keeps only its bytes.
    explicit ofxMidiMessage(const std::vector<unsigned char>& rawBytes);

    int status = MIDI_UNKNOWN;  // see MidiStatus
    int channel = 0;            // 1..16 for channel messages, 0 otherwise
    int pitch = 0;              // note number of note on/off and polyphonic aftertouch
    int velocity = 0;           // velocity of note on/off
    int control = 0;            // controller number of a control change
    int value = 0;              // controller value, program, pressure, pitch bend (0..16383), song position
    double deltatime = 0.0;     // seconds since the previous message of the port
    int portNum = -1;           // the input port it came from
    std::string portName;
    std::vector<unsigned char> bytes;  // the message as received

    // One line: type, channel and the fields of the type.
    std::string toString() const;
    static std::string getStatusString(int status);
};

// Receives the messages of an ofxMidiIn. Called on the MIDI input thread.
class ofxMidiListener {
public:
    virtual ~ofxMidiListener() = default;
    virtual void newMidiMessage(const ofxMidiMessage& message) = 0;
};

// Which MIDI system to use. The default tries each compiled one (ALSA, then JACK) and takes the
// first that starts.
enum ofxMidiApi { MIDI_API_DEFAULT, MIDI_API_ALSA, MIDI_API_JACK };

class ofxMidiIn {
public:
    explicit ofxMidiIn(const std::string& clientName = "ofxMidiIn Client", ofxMidiApi api = MIDI_API_DEFAULT);
    ~ofxMidiIn();
    ofxMidiIn(const ofxMidiIn&) = delete;
    ofxMidiIn& operator=(const ofxMidiIn&) = delete;

    // Ports present now; 0 without a MIDI system.
    int getNumInPorts();
    // Name of port i as opening by name matches it; empty (and logged) when it cannot be read.
    std::string getInPortName(unsigned int portNumber);
    std::vector<std::string> getInPortList();
    // Writes the ports to the log at notice level.
    void listInPorts();

    // Opens port i, closing the open port first. False (and logged) when there is no such port or
    // the system refuses it; the port open before is closed in the second case.
    bool openPort(unsigned int portNumber);
    // Opens the first port whose name equals deviceName byte for byte. When there is none, logs
    // 'port "<name>" is not available' at error level and leaves the open port open.
    bool openPort(const std::string& deviceName);
    // Closes the open port; nothing happens without one.
    void closePort();
    // Main thread, once a frame: when the open port has gone away (its sender closed), says so in
    // one line naming it and closes it; opening it again by name once it is back reopens it. On JACK
    // only: RtMidi does not tell an ALSA input that its source went.
    void checkPort();

    bool isOpen() const;
    int getPort() const;          // the open port's number, -1 when none is open
    std::string getName() const;  // the open port's name, empty when none is open
    // The MIDI system in use: MIDI_API_ALSA or MIDI_API_JACK, MIDI_API_DEFAULT when none started.
    ofxMidiApi getApi() const { return api_; }

    // true = drop that kind of message. Initially all three are dropped.
    void ignoreTypes(bool midiSysex = true, bool midiTiming = true, bool midiSense = true);

    // Registers a listener; adding one that is registered already replaces its registration, so
    // each message reaches it once.
    void addListener(ofxMidiListener* listener);
    // Removes a listener; waits for a delivery to it that is in progress.
    void removeListener(ofxMidiListener* listener);

    // Logs every received message at verbose level.
    void setVerbose(bool verbose) { verbose_ = verbose; }

private:
    static void receive(double deltatime, std::vector<unsigned char>* bytes, void* self);
    static void receiveJack(void* self, double deltatime, const std::vector<unsigned char>& bytes,
                            std::uint32_t opening);
    void deliver(double deltatime, const std::vector<unsigned char>& bytes, std::uint32_t opening);
    bool ignored(const std::vector<unsigned char>& bytes) const;
    std::vector<std::string> portNames();

    std::string clientName_;
    ofxMidiApi api_ = MIDI_API_DEFAULT;
    // At most one of the two is set; both null without a MIDI system. Main thread only.
    std::unique_ptr<RtMidiIn> midi_;        // ALSA
    std::unique_ptr<JackMidiReader> jack_;  // JACK

    // The registration lock: guards the listeners and the open port's number and name, and is held
    // while a message is delivered.
    mutable std::mutex registrationMutex_;
    std::vector<ofxMidiListener*> listeners_;
    int portNumber_ = -1;
    std::string portName_;
    // Counts the openings and closings of a port. Messages are tagged with the opening they came
    // in under, and those of an earlier one are dropped (kAnyOpening: RtMidi, which stops its own).
    std::uint32_t opening_ = 0;
    static constexpr std::uint32_t kAnyOpening = 0xFFFFFFFFu;

    std::atomic<bool> ignoreSysex_{true};
    std::atomic<bool> ignoreTiming_{true};
    std::atomic<bool> ignoreSense_{true};
    std::atomic<bool> verbose_{false};
};
