// The platform's own JACK MIDI reader on a real JACK dummy server: malformed and oversize events
// reach the listener as sent or are dropped with one line, and senders that connect and disconnect
// during a flood, while the port is reopened, crash nothing and leave the input delivering. Run
// under ThreadSanitizer by the test command.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "JackDummyServer.h"
#include "JackMidiSender.h"
#include "MidiVisitorProcess.h"
#include "TempDataFolder.h"
#include "platform/ofxMidi.h"
#include "platform/ofxMidiJack.h"

namespace {
using Clock = std::chrono::steady_clock;
using Bytes = std::vector<unsigned char>;

const char* const kReaderClient = "vsynth reader";

class Collector : public ofxMidiListener {
public:
    void newMidiMessage(const ofxMidiMessage& message) override {
        std::lock_guard<std::mutex> lock(mutex_);
        received_.push_back(message);
    }
    std::vector<ofxMidiMessage> received() {
        std::lock_guard<std::mutex> lock(mutex_);
        return received_;
    }
    void clear() {
        std::lock_guard<std::mutex> lock(mutex_);
        received_.clear();
    }
    bool has(const Bytes& bytes) {
        std::lock_guard<std::mutex> lock(mutex_);
        return std::any_of(received_.begin(), received_.end(),
                           [&](const ofxMidiMessage& m) { return m.bytes == bytes; });
    }

private:
    std::mutex mutex_;
    std::vector<ofxMidiMessage> received_;
};

Bytes sysex(std::size_t length) {
    Bytes bytes(length, 0x11);
    bytes.front() = 0xF0;
    bytes.back() = 0xF7;
    return bytes;
}

class JackReader : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(JackDummyServer::installed()) << JackDummyServer::kMissing;
        server = std::make_unique<JackDummyServer>(periodFrames());
        ASSERT_TRUE(server->running()) << server->error();
        sender = std::make_unique<JackMidiSender>("vsynth raw sender");
        ASSERT_TRUE(sender->ok());
        makeInput();
        ASSERT_EQ(input->getApi(), MIDI_API_JACK);
    }
    // A test that captures what the reader prints makes the input anew under the capture, so that
    // the input's delivery thread starts after it.
    void makeInput() {
        if (input) input->removeListener(&collector);
        input.reset();
        input = std::make_unique<ofxMidiIn>(kReaderClient, MIDI_API_JACK);
        input->ignoreTypes(false, false, false);
        input->addListener(&collector);
    }
    void TearDown() override {
        if (input) input->removeListener(&collector);
        input.reset();
        sender.reset();
        server.reset();
    }

    // The period of the test server's process cycle, in frames.
    virtual int periodFrames() const { return 256; }

    static bool waitUntil(const std::function<bool()>& condition, double seconds) {
        const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
        while (Clock::now() < deadline) {
            if (condition()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    bool waitFor(const Bytes& bytes, double seconds = 10.0) {
        return waitUntil([&] { return collector.has(bytes); }, seconds);
    }
    std::string readerPort() {
        const auto ports = sender->inputPortsStartingWith(std::string(kReaderClient) + ":");
        return ports.empty() ? "" : ports.front();
    }

    std::unique_ptr<JackDummyServer> server;
    std::unique_ptr<JackMidiSender> sender;
    std::unique_ptr<ofxMidiIn> input;
    Collector collector;
};

TEST_F(JackReader, MalformedEventsArriveAsSentAndOversizeOnesAreDroppedAndReported) {
    const std::size_t oversize = JackMidiReader::kMaxEventBytes + 1;
    if (sender->maxEventSize() < oversize) GTEST_SKIP() << "the port carries no event of " << oversize << " bytes";
    const auto names = input->getInPortList();
    ASSERT_NE(std::find(names.begin(), names.end(), sender->portName()), names.end());
    ASSERT_TRUE(input->openPort(sender->portName()));
    EXPECT_EQ(input->getName(), sender->portName());

    struct Case {
        const char* what;
        Bytes bytes;
        int status;
    };
    const std::vector<Case> cases = {
        {"lone note-on status", {0x90}, MIDI_UNKNOWN},
        {"lone sysex start", {0xF0}, MIDI_SYSEX},
        {"data byte without status", {0x45}, MIDI_UNKNOWN},
        {"control change cut short", {0xB3, 0x10}, MIDI_UNKNOWN},
        {"control change with a status byte as value", {0xB0, 0x10, 0x90}, MIDI_UNKNOWN},
        {"sysex without its end", {0xF0, 0x7E, 0x00}, MIDI_SYSEX},
        {"long sysex", sysex(JackMidiReader::kMaxEventBytes), MIDI_SYSEX},
        {"control change", {0xB1, 21, 99}, MIDI_CONTROL_CHANGE},
    };
    // Each event is sent on its own and waited for: on a loaded machine a late cycle can cost the
    // reader a cycle's events (reported as overwritten), and then the event is sent again.
    auto deliver = [&](const Bytes& bytes) {
        for (int attempt = 0; attempt < 5; ++attempt) {
            sender->send(bytes);
            if (waitFor(bytes, 2.0)) return true;
        }
        return false;
    };
    StdoutCapture out;
    makeInput();
    ASSERT_TRUE(input->openPort(sender->portName()));
    bool allArrived = true;
    for (const Case& c : cases) {
        allArrived = deliver(c.bytes) && allArrived;
        if (&c == &cases[5]) sender->send(sysex(oversize));
    }
    input->closePort();
    input->removeListener(&collector);
    input.reset();  // the delivery thread has ended: its lines are all written
    ASSERT_TRUE(allArrived) << out.text();

    std::vector<ofxMidiMessage> received;  // each event once, in the order of arrival
    for (const ofxMidiMessage& m : collector.received()) {
        if (received.empty() || received.back().bytes != m.bytes) received.push_back(m);
    }
    ASSERT_EQ(received.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_EQ(received[i].bytes, cases[i].bytes);
        EXPECT_EQ(received[i].status, cases[i].status);
        EXPECT_EQ(received[i].portName, sender->portName());
    }
    const std::string prefix = "[warning] ofxMidiIn: dropped MIDI events:";
    const std::string oversizeDrop = " 1 longer than " + std::to_string(JackMidiReader::kMaxEventBytes) + " bytes";
    const auto lines = out.lines();
    EXPECT_TRUE(std::all_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }))
        << out.text();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
        return l.find(oversizeDrop) != std::string::npos;
    })) << out.text();
}

// Four senders, each a process of its own, come and go on the reader's port (connecting
// themselves, then vanishing) while the opened sender floods and the main thread reopens the port,
// until every visitor has come and gone at least once, and then stop (or are killed); afterwards
// the input still delivers, and every message it delivered is one that was sent whole.
TEST_F(JackReader, SendersComingAndGoingDuringAFloodLeaveTheInputDelivering) {
    ASSERT_TRUE(input->openPort(sender->portName()));
    const std::string target = readerPort();
    ASSERT_FALSE(target.empty());

    std::vector<std::unique_ptr<VisitorProcess>> visitors;
    for (int v = 0; v < 4; ++v) {
        const std::string name = "vsynth visitor " + std::to_string(v);
        visitors.push_back(std::make_unique<VisitorProcess>(name, std::vector<std::string>{name, target}));
        ASSERT_TRUE(visitors.back()->started()) << "visitor " << v << " could not be started";
    }
    std::atomic<bool> stop{false};
    std::thread flood([&] {
        const auto end = Clock::now() + std::chrono::seconds(120);
        for (int i = 0; !stop && Clock::now() < end; ++i) {
            sender->send({static_cast<unsigned char>(0xB0 | (i % 16)), static_cast<unsigned char>(16 + i % 8),
                          static_cast<unsigned char>(i % 128)});
            if (i % 3 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));  // about 3000 a second
        }
    });
    // At least six seconds of reopening, and on until every visitor has come and gone (bounded).
    auto everyVisitorCame = [&] {
        return std::all_of(visitors.begin(), visitors.end(), [](auto& v) { return v->visits() > 0; });
    };
    const auto start = Clock::now();
    std::string failure;
    for (int round = 0; failure.empty(); ++round) {
        if (!input->openPort(sender->portName()))
            failure = "round " + std::to_string(round) + ": the port did not open";
        input->getInPortList();
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        const auto elapsed = Clock::now() - start;
        if (elapsed > std::chrono::seconds(6) && everyVisitorCame()) break;
        if (elapsed > std::chrono::seconds(90)) failure = "not every visitor came and went within 90 s";
    }
    stop = true;
    flood.join();
    int visits = 0, killed = 0;
    for (auto& visitor : visitors) {
        bool wasKilled = false;
        const std::string ended = visitor->finish(std::chrono::seconds(10), wasKilled);
        EXPECT_TRUE(ended.empty()) << ended;
        visits += visitor->visits();
        killed += wasKilled;
    }
    ASSERT_TRUE(failure.empty()) << failure << " (" << visits << " visits)";
    RecordProperty("visits", visits);
    RecordProperty("visitorsKilled", killed);

    // The marker is sent again every half second: on a busy machine one late cycle can lose it.
    collector.clear();
    const Bytes marker = {0xBF, 127, 42};
    bool arrived = false;
    for (int attempt = 0; attempt < 20 && !arrived; ++attempt) {
        sender->send(marker);
        arrived = waitFor(marker, 0.5);
    }
    EXPECT_TRUE(arrived) << "the input stopped delivering: the marker did not arrive within 10 s ("
                         << collector.received().size() << " other messages came)";
    for (const ofxMidiMessage& m : collector.received()) {
        ASSERT_FALSE(m.bytes.empty());
        ASSERT_LE(m.bytes.size(), 300u);
    }
}
// A server with a process cycle of 32 frames (0.67 ms): on a busy machine this reader's cycles
// often run late, while the sender is already in its next one.
class JackReaderShortCycles : public JackReader {
protected:
    int periodFrames() const override { return 32; }
};

// Control change number n of a flood: its channel and two data bytes hold n, so that every one
// delivered can be told apart.
Bytes numberedControlChange(int n) {
    return {static_cast<unsigned char>(0xB0 | ((n >> 14) & 15)), static_cast<unsigned char>((n >> 7) & 127),
            static_cast<unsigned char>(n & 127)};
}
int numberOf(const Bytes& cc) { return (cc[0] & 15) << 14 | cc[1] << 7 | cc[2]; }

// Valid control changes, 5000 a second for four seconds: every message delivered is one of them,
// and an event that is lost is reported by its cause, never as unreadable.
TEST_F(JackReaderShortCycles, AFloodOfValidControlChangesIsNeverCountedUnreadable) {
    StdoutCapture out;
    makeInput();
    ASSERT_TRUE(input->openPort(sender->portName()));
    int sent = 0;
    for (const auto end = Clock::now() + std::chrono::seconds(4); Clock::now() < end;) {
        for (int k = 0; k < 5; ++k) sender->send(numberedControlChange(sent++));
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const bool drained = waitUntil([&] { return sender->pending() == 0; }, 10.0);
    input->closePort();
    input->removeListener(&collector);
    input.reset();  // the reader's last report of drops is written as it closes
    ASSERT_TRUE(drained) << "the sender still held " << sender->pending() << " events after 10 s";

    const auto received = collector.received();
    EXPECT_GT(received.size(), 0u);
    int foreign = 0;
    for (const ofxMidiMessage& m : received)
        if (m.bytes.size() != 3 || (m.bytes[0] & 0xF0) != 0xB0 || numberOf(m.bytes) >= sent) ++foreign;
    EXPECT_EQ(foreign, 0) << "messages delivered that were not sent";
    const std::regex report(
        R"(\[warning\] ofxMidiIn: dropped MIDI events:( \d+ (while the input queue was full|)"
        R"(overwritten before they were read \(a late JACK cycle\)|lost in an overflow of the JACK port buffer))+)");
    for (const std::string& line : out.lines()) EXPECT_TRUE(std::regex_match(line, report)) << line;
    RecordProperty("sent", sent);
    RecordProperty("delivered", int(received.size()));
}
}  // namespace

namespace {
// A device name is an outside string: its control bytes are printed escaped, so a name holding an
// escape sequence cannot clear the terminal or forge a line.
TEST_F(JackReader, ADeviceNameWithAnEscapeSequenceIsPrintedEscaped) {
    JackMidiSender hostile("vsynth \x1b[2J\x1b[Hsender");
    if (!hostile.ok()) GTEST_SKIP() << "the JACK server refused the client name";
    const std::string raw = hostile.portName();
    StdoutCapture out;
    input->listInPorts();
    const std::string text = out.text();
    EXPECT_EQ(text.find('\x1b'), std::string::npos) << text;
    EXPECT_NE(text.find(": vsynth \\x1b[2J\\x1b[Hsender:out"), std::string::npos) << text;
    EXPECT_TRUE(input->openPort(raw)) << "opening by name still takes the name as it is";
}
}  // namespace
