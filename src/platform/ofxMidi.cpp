// MIDI input: message decoding, the choice of MIDI system (RtMidi for ALSA, our own reader for
// JACK), port listing and opening, and the delivery of messages to listeners under the
// registration lock.
#include "platform/ofxMidi.h"

#include <RtMidi.h>

#include <algorithm>
#include <sstream>

#include "platform/ofLog.h"
#include "platform/ofxMidiJack.h"

namespace {
// Turns raw MIDI bytes from one input port into decoded messages and calls every registered
// listener with them. The constructor settles on one back end, our JACK reader or an RtMidi
// object, and the port methods branch on which of the two exists. Bytes arrive on the back end's
// input thread, pass the type filter, are decoded, then are stamped with the port's number and
// name. One mutex guards the port fields, the opening count and the listener list, which the
// caller's threads share with the input thread. That mutex is held while listeners run.
const char* const kModule = "ofxMidiIn";

// Number of bytes of a channel message of this type (status with the channel bits cleared).
std::size_t channelMessageLength(int status) {
    // The length counts the status byte. 0xC3 reaches here as 0xC0, a program change, and gives 2;
    // 0x93 reaches here as 0x90, a note on, and gives 3.
    return (status == MIDI_PROGRAM_CHANGE || status == MIDI_AFTERTOUCH) ? 2 : 3;
}

// Number of bytes of a system message other than system exclusive.
std::size_t systemMessageLength(int status) {
    switch (status) {
        case MIDI_TIME_CODE:
        case MIDI_SONG_SELECT:
            return 2;
        case MIDI_SONG_POS_POINTER:
            return 3;
        // Covers the real-time messages and also status bytes with no name here, such as 0xF4,
        // which therefore decode only when they stand alone.
        default:
            return 1;
    }
}

// Needs at least the status byte, since the range starts one past begin(). For a message of one
// byte the range is empty and the result is true.
bool dataBytesValid(const std::vector<unsigned char>& bytes) {
    return std::all_of(bytes.begin() + 1, bytes.end(), [](unsigned char b) { return b < 0x80; });
}

RtMidi::Api rtApi(ofxMidiApi api) {
    switch (api) {
        case MIDI_API_ALSA:
            return RtMidi::LINUX_ALSA;
        case MIDI_API_JACK:
            return RtMidi::UNIX_JACK;
        default:
            return RtMidi::UNSPECIFIED;
    }
}

ofxMidiApi ourApi(RtMidi::Api api) {
    switch (api) {
        case RtMidi::LINUX_ALSA:
            return MIDI_API_ALSA;
        case RtMidi::UNIX_JACK:
            return MIDI_API_JACK;
        // A system that RtMidi knows but ofxMidiApi is not mapped to here is reported as the
        // default one.
        default:
            return MIDI_API_DEFAULT;
    }
}

// RtMidi reports through this once a port object exists, so none of its errors throws. Its
// warnings (a JACK server that is not running, at every look for ports) go to the verbose level;
// failures that matter here are logged where they happen.
void logRtMidiError(RtMidiError::Type type, const std::string& text, void*) {
    if (type == RtMidiError::WARNING || type == RtMidiError::DEBUG_WARNING) {
        ofLogVerbose(kModule) << text;
    } else {
        ofLogError(kModule) << text;
    }
}
}  // namespace

// ---- ofxMidiMessage ------------------------------------------------------------------------------

ofxMidiMessage::ofxMidiMessage(const std::vector<unsigned char>& rawBytes) : bytes(rawBytes) {
    // Each early return leaves the raw bytes in place and the decoded fields at their initial
    // values. deliver() still passes such a message on, so listeners must be ready for one that
    // was not decoded.
    if (bytes.empty() || bytes[0] < 0x80) return;  // no status byte
    const int first = bytes[0];
    if (first < 0xF0) {
        const int type = first & 0xF0;
        // The length must match exactly: a message cut short, or two run together, is not decoded.
        // This check also makes the indexing of bytes[1] and bytes[2] below valid.
        if (bytes.size() != channelMessageLength(type) || !dataBytesValid(bytes)) return;
        status = type;
        // Channels count from 1 to 16: status byte 0x92 gives type 0x90 and channel 3. toString()
        // prints a channel only when it is above 0.
        channel = (first & 0x0F) + 1;
        switch (type) {
            case MIDI_NOTE_OFF:
            case MIDI_NOTE_ON:
                pitch = bytes[1];
                velocity = bytes[2];
                break;
            case MIDI_POLY_AFTERTOUCH:
                pitch = bytes[1];
                value = bytes[2];
                break;
            case MIDI_CONTROL_CHANGE:
                control = bytes[1];
                value = bytes[2];
                break;
            case MIDI_PITCH_BEND:
                // Two 7-bit halves, the low one first, make a range of 0 to 16383. Data bytes 0x00
                // and 0x40 give 64 << 7 = 8192, the wheel's centre.
                value = bytes[1] | (bytes[2] << 7);
                break;
            default:
                // These two types have a single data byte, so bytes[2] must not be read here.
                value = bytes[1];
                break;  // program change, channel aftertouch
        }
        return;
    }
    // Has to come before the length check, which would expect a single byte. System exclusive is
    // accepted at any length without looking at its data or its end; the content is found only in
    // bytes.
    if (first == MIDI_SYSEX) {
        status = MIDI_SYSEX;
        return;
    }
    if (bytes.size() != systemMessageLength(first) || !dataBytesValid(bytes)) return;
    status = first;
    if (first == MIDI_SONG_POS_POINTER) {
        // The low half comes first here too: data bytes 0x10 and 0x02 give 16 + 256 = 272.
        value = bytes[1] | (bytes[2] << 7);
    } else if (bytes.size() == 2) {
        value = bytes[1];
    }
}

// Expects the status with its channel bits cleared, as the constructor stores it: 0x90 is "Note
// On", but a raw 0x95 would be "Unknown".
std::string ofxMidiMessage::getStatusString(int status) {
    switch (status) {
        case MIDI_NOTE_OFF:
            return "Note Off";
        case MIDI_NOTE_ON:
            return "Note On";
        case MIDI_POLY_AFTERTOUCH:
            return "Poly Aftertouch";
        case MIDI_CONTROL_CHANGE:
            return "Control Change";
        case MIDI_PROGRAM_CHANGE:
            return "Program Change";
        case MIDI_AFTERTOUCH:
            return "Aftertouch";
        case MIDI_PITCH_BEND:
            return "Pitch Bend";
        case MIDI_SYSEX:
            return "Sysex";
        case MIDI_TIME_CODE:
            return "Time Code";
        case MIDI_SONG_POS_POINTER:
            return "Song Pos";
        case MIDI_SONG_SELECT:
            return "Song Select";
        case MIDI_TUNE_REQUEST:
            return "Tune Request";
        case MIDI_SYSEX_END:
            return "Sysex End";
        case MIDI_TIME_CLOCK:
            return "Time Clock";
        case MIDI_START:
            return "Start";
        case MIDI_CONTINUE:
            return "Continue";
        case MIDI_STOP:
            return "Stop";
        case MIDI_ACTIVE_SENSING:
            return "Active Sensing";
        case MIDI_SYSTEM_RESET:
            return "System Reset";
        default:
            return "Unknown";
    }
}

std::string ofxMidiMessage::toString() const {
    std::ostringstream out;
    out << ofPrintable(portName) << ": " << getStatusString(status);
    if (channel > 0) out << " channel " << channel;
    switch (status) {
        case MIDI_NOTE_OFF:
        case MIDI_NOTE_ON:
            out << " pitch " << pitch << " velocity " << velocity;
            break;
        case MIDI_POLY_AFTERTOUCH:
            out << " pitch " << pitch << " value " << value;
            break;
        case MIDI_CONTROL_CHANGE:
            out << " control " << control << " value " << value;
            break;
        case MIDI_PROGRAM_CHANGE:
        case MIDI_AFTERTOUCH:
        case MIDI_PITCH_BEND:
        case MIDI_TIME_CODE:
        case MIDI_SONG_POS_POINTER:
        case MIDI_SONG_SELECT:
            out << " value " << value;
            break;
        default:
            // System exclusive, the messages without data and undecoded ones show only their size,
            // so a long dump still fits on one log line.
            out << " bytes " << bytes.size();
            break;
    }
    out << " delta " << deltatime;
    return out.str();
}

// ---- ofxMidiIn -----------------------------------------------------------------------------------

ofxMidiIn::ofxMidiIn(const std::string& clientName, ofxMidiApi api) : clientName_(clientName) {
    std::vector<RtMidi::Api> candidates;
    if (api == MIDI_API_DEFAULT) {
        // Candidates keep RtMidi's own order. JACK is appended when RtMidi was built without it,
        // because our reader does not go through RtMidi: a build with ALSA alone tries ALSA, then
        // JACK.
        RtMidi::getCompiledApi(candidates);
        if (std::find(candidates.begin(), candidates.end(), RtMidi::UNIX_JACK) == candidates.end())
            candidates.push_back(RtMidi::UNIX_JACK);
    } else {
        // An explicit choice is the only candidate, so there is no fall-back to another system
        // when it fails.
        candidates.push_back(rtApi(api));
    }
    // The first candidate that opens wins and ends the constructor, so at most one of jack_ and
    // midi_ is ever set. The other methods rely on this when they test jack_ first.
    for (RtMidi::Api candidate : candidates) {
        if (candidate == RtMidi::UNIX_JACK) {
            // RtMidi's own JACK input reads events without checking that they could be read.
            std::string reason;
            jack_ = JackMidiReader::open(clientName_, &ofxMidiIn::receiveJack, this, reason);
            if (jack_) {
                api_ = MIDI_API_JACK;
                return;
            }
            ofLogVerbose(kModule) << "JACK unavailable: " << reason;
            continue;
        }
        try {
            auto midi = std::make_unique<RtMidiIn>(candidate, clientName_);
            midi->setErrorCallback(&logRtMidiError, nullptr);
            midi->setCallback(&ofxMidiIn::receive, this);
            // Filtering is done here, the same way for every MIDI system.
            midi->ignoreTypes(false, false, false);
            // Stored only after the steps that may throw, so a failed candidate is freed with the
            // local pointer and midi_ stays empty for the next one.
            midi_ = std::move(midi);
            api_ = ourApi(candidate);
            return;
        } catch (const RtMidiError& error) {
            ofLogVerbose(kModule) << RtMidi::getApiDisplayName(candidate) << " unavailable: " << error.getMessage();
        } catch (const std::exception& error) {
            ofLogVerbose(kModule) << RtMidi::getApiDisplayName(candidate) << " unavailable: " << error.what();
        }
    }
    // The object stays usable with both back ends null: port lists are empty and openPort()
    // returns false.
    ofLogWarning(kModule) << "no MIDI system available, no ports will be found";
}

ofxMidiIn::~ofxMidiIn() {
    closePort();
    {
        // The lock is released again before the back ends are destroyed. An input thread waiting
        // for it in deliver() could otherwise never finish, and stopping that thread would hang.
        std::lock_guard<std::mutex> lock(registrationMutex_);
        listeners_.clear();
    }
    // Destroying the RtMidi object or the JACK reader stops its input thread before this object goes.
    jack_.reset();
    try {
        midi_.reset();
    } catch (...) {
    }
}

std::vector<std::string> ofxMidiIn::portNames() {
    if (jack_) return jack_->sourcePorts();
    std::vector<std::string> names;
    const int count = getNumInPorts();
    // A name that can't be read is added as an empty string, not skipped, so an index in this list
    // remains the port number that openPort() takes.
    for (int i = 0; i < count; ++i) names.push_back(getInPortName(static_cast<unsigned int>(i)));
    return names;
}

int ofxMidiIn::getNumInPorts() {
    if (jack_) return static_cast<int>(jack_->sourcePorts().size());
    if (!midi_) return 0;
    try {
        return static_cast<int>(midi_->getPortCount());
    } catch (const RtMidiError& error) {
        ofLogError(kModule) << "couldn't count ports: " << error.getMessage();
        return 0;
    }
}

std::string ofxMidiIn::getInPortName(unsigned int portNumber) {
    if (jack_) {
        // The range check and the lookup use the same copy of the list, so a port that disappears
        // in between can't make the index invalid.
        const std::vector<std::string> names = jack_->sourcePorts();
        if (portNumber < names.size()) return names[portNumber];
        ofLogError(kModule) << "couldn't get name of port " << portNumber << ": no such port";
        return "";
    }
    if (!midi_) return "";
    try {
        if (portNumber >= midi_->getPortCount()) {
            ofLogError(kModule) << "couldn't get name of port " << portNumber << ": no such port";
            return "";
        }
        return midi_->getPortName(portNumber);
    } catch (const RtMidiError& error) {
        ofLogError(kModule) << "couldn't get name of port " << portNumber << ": " << error.getMessage();
        return "";
    }
}

std::vector<std::string> ofxMidiIn::getInPortList() { return portNames(); }

void ofxMidiIn::listInPorts() {
    const std::vector<std::string> names = getInPortList();
    ofLogNotice(kModule) << names.size() << " ports available";
    for (std::size_t i = 0; i < names.size(); ++i) ofLogNotice(kModule) << i << ": " << ofPrintable(names[i]);
}

bool ofxMidiIn::openPort(unsigned int portNumber) {
    if (jack_) {
        const std::vector<std::string> names = jack_->sourcePorts();
        if (portNumber >= names.size()) {
            ofLogError(kModule) << "port " << portNumber << " is not available";
            return false;
        }
        // Refers to the local list, not to portName_, so it stays valid when closePort() clears
        // that member.
        const std::string& name = names[portNumber];
        // Reached only with a valid number: a request for a port that does not exist leaves the
        // current one open.
        closePort();
        std::uint32_t opening = 0;
        {
            std::lock_guard<std::mutex> lock(registrationMutex_);
            // The port is recorded before connecting, so that the first messages already pass the
            // test in deliver(). If opening_ was 4, closePort() made it 5 and this makes it 6; a
            // late message tagged 4 is then dropped.
            opening = ++opening_;
            portNumber_ = static_cast<int>(portNumber);
            portName_ = name;
        }
        std::string reason;
        if (!jack_->connect(name, opening, reason)) {
            {
                std::lock_guard<std::mutex> lock(registrationMutex_);
                // Undoes the record made above. The new count also rejects anything tagged with
                // the failed attempt. The port that was open before is not restored.
                ++opening_;
                portNumber_ = -1;
                portName_.clear();
            }
            ofLogError(kModule) << "couldn't open port " << portNumber << " \"" << ofPrintable(name)
                                << "\": " << reason;
            return false;
        }
        ofLogVerbose(kModule) << "opened port " << portNumber << " \"" << ofPrintable(name) << "\"";
        return true;
    }
    if (!midi_ || static_cast<int>(portNumber) >= getNumInPorts()) {
        ofLogError(kModule) << "port " << portNumber << " is not available";
        return false;
    }
    const std::string name = getInPortName(portNumber);
    closePort();
    try {
        midi_->openPort(portNumber, "ofxMidi Input " + std::to_string(portNumber));
    } catch (const RtMidiError& error) {
        ofLogError(kModule) << "couldn't open port " << portNumber << " \"" << ofPrintable(name)
                            << "\": " << error.getMessage();
        return false;
    }
    // With logRtMidiError installed, RtMidi reports a failure there instead of throwing, so
    // openPort() can return normally without an open port. Only this test notices that.
    if (!midi_->isPortOpen()) {
        ofLogError(kModule) << "couldn't open port " << portNumber << " \"" << ofPrintable(name) << "\"";
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(registrationMutex_);
        portNumber_ = static_cast<int>(portNumber);
        portName_ = name;
    }
    ofLogVerbose(kModule) << "opened port " << portNumber << " \"" << ofPrintable(name) << "\"";
    return true;
}

bool ofxMidiIn::openPort(const std::string& deviceName) {
    const std::vector<std::string> names = getInPortList();
    // The whole name must match exactly. When several ports share a name, the first is taken.
    const auto found = std::find(names.begin(), names.end(), deviceName);
    if (found == names.end()) {
        ofLogError(kModule) << "port \"" << ofPrintable(deviceName) << "\" is not available";
        return false;
    }
    return openPort(static_cast<unsigned int>(found - names.begin()));
}

void ofxMidiIn::closePort() {
    // The back end is disconnected before the lock is taken, because deliver() needs the same lock
    // on the input thread and must be able to finish meanwhile.
    if (jack_) jack_->disconnectAll();
    if (midi_) {
        try {
            midi_->closePort();
        } catch (const RtMidiError& error) {
            ofLogError(kModule) << "couldn't close port: " << error.getMessage();
        }
    }
    std::lock_guard<std::mutex> lock(registrationMutex_);
    // A number of -1 means no port is open. Openings and the destructor call this method
    // regardless, and the test keeps the log quiet when there was nothing to close.
    if (portNumber_ >= 0)
        ofLogVerbose(kModule) << "closed port " << portNumber_ << " \"" << ofPrintable(portName_) << "\"";
    portNumber_ = -1;
    // Messages still on their way from the old JACK connection carry the earlier count, and
    // deliver() drops them.
    ++opening_;
    portName_.clear();
}

void ofxMidiIn::checkPort() {
    // Only the JACK reader is asked whether its source is gone; with RtMidi this does nothing. The
    // caller has to call it repeatedly to notice a loss.
    if (!jack_ || !jack_->sourceWentAway()) return;
    // The name must be logged before closePort() clears it. Both calls take the lock themselves,
    // so it must not be held here.
    ofLogWarning(kModule) << "port \"" << ofPrintable(getName()) << "\" went away; choose it again once it is back";
    closePort();
}

bool ofxMidiIn::isOpen() const {
    std::lock_guard<std::mutex> lock(registrationMutex_);
    return portNumber_ >= 0;
}

int ofxMidiIn::getPort() const {
    std::lock_guard<std::mutex> lock(registrationMutex_);
    return portNumber_;
}

std::string ofxMidiIn::getName() const {
    std::lock_guard<std::mutex> lock(registrationMutex_);
    return portName_;
}

void ofxMidiIn::ignoreTypes(bool midiSysex, bool midiTiming, bool midiSense) {
    // True drops that kind of message. RtMidi was told to pass everything on, so a change here
    // needs no reopening of the port.
    ignoreSysex_ = midiSysex;
    ignoreTiming_ = midiTiming;
    ignoreSense_ = midiSense;
}

void ofxMidiIn::addListener(ofxMidiListener* listener) {
    if (listener == nullptr) return;
    std::lock_guard<std::mutex> lock(registrationMutex_);
    // Removing an earlier entry first keeps each listener in the list once, so it gets a message
    // once. Adding it again moves it to the end of the calling order.
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
    listeners_.push_back(listener);
}

void ofxMidiIn::removeListener(ofxMidiListener* listener) {
    // Waits for a delivery in progress, so after the return the listener is no longer called and
    // may be destroyed. The list does not own its listeners; each must be removed before it goes.
    std::lock_guard<std::mutex> lock(registrationMutex_);
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

// MIDI input thread.
void ofxMidiIn::receive(double deltatime, std::vector<unsigned char>* bytes, void* self) {
    if (bytes == nullptr || self == nullptr) return;
    // RtMidi's callback does not say which opening a message belongs to, so kAnyOpening skips that
    // test in deliver().
    static_cast<ofxMidiIn*>(self)->deliver(deltatime, *bytes, kAnyOpening);
}

// MIDI input thread (the JACK reader's delivery thread).
void ofxMidiIn::receiveJack(void* self, double deltatime, const std::vector<unsigned char>& bytes,
                            std::uint32_t opening) {
    static_cast<ofxMidiIn*>(self)->deliver(deltatime, bytes, opening);
}

bool ofxMidiIn::ignored(const std::vector<unsigned char>& bytes) const {
    // An empty message has no first byte to test and is let through; it then reaches listeners
    // undecoded.
    if (bytes.empty()) return false;
    switch (bytes[0]) {
        case MIDI_SYSEX:
            return ignoreSysex_;
        case MIDI_TIME_CODE:
        // Time code and clock share one flag. Start, continue and stop are not covered by it and
        // still get through.
        case MIDI_TIME_CLOCK:
            return ignoreTiming_;
        case MIDI_ACTIVE_SENSING:
            return ignoreSense_;
        default:
            return false;
    }
}

// MIDI input thread: decodes outside the lock, then hands the message to every listener under it.
void ofxMidiIn::deliver(double deltatime, const std::vector<unsigned char>& bytes, std::uint32_t opening) {
    // Filtering comes first, so a stream of unwanted clock messages costs neither decoding nor the
    // lock.
    if (ignored(bytes)) return;
    ofxMidiMessage message(bytes);
    message.deltatime = deltatime;
    std::lock_guard<std::mutex> lock(registrationMutex_);
    // A message of a port that has been closed (or reopened) since it came in is not delivered.
    if (opening != kAnyOpening && (opening != opening_ || portNumber_ < 0)) return;
    // Number and name are read under the same lock, so they belong to the same opening.
    message.portNum = portNumber_;
    message.portName = portName_;
    // The level is checked before toString(), so no text is built for a line that would not be
    // shown.
    if (verbose_ && ofGetLogLevel() <= OF_LOG_VERBOSE) ofLogVerbose(kModule) << message.toString();
    // Listeners run on the input thread in the order they were added, with the lock held. One that
    // calls addListener(), removeListener(), closePort() or getName() on this object from here
    // would deadlock, and a slow one delays later messages.
    for (ofxMidiListener* listener : listeners_) listener->newMidiMessage(message);
}
