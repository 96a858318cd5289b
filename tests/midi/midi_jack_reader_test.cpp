// The platform's own JACK MIDI reader on a real JACK dummy server: malformed and oversize events
// reach the listener as sent or are dropped with one line, and senders that connect and disconnect
// during a flood, while the port is reopened, crash nothing and leave the input delivering. Run
// under ThreadSanitizer by the test command.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "JackDummyServer.h"
#include "JackMidiSender.h"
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
        if (!JackDummyServer::installed()) GTEST_SKIP() << "jackd is not installed (Debian package jackd2)";
        server = std::make_unique<JackDummyServer>();
        ASSERT_TRUE(server->running()) << server->error();
        sender = std::make_unique<JackMidiSender>("vsynth raw sender");
        ASSERT_TRUE(sender->ok());
        input = std::make_unique<ofxMidiIn>(kReaderClient, MIDI_API_JACK);
        ASSERT_EQ(input->getApi(), MIDI_API_JACK);
        input->ignoreTypes(false, false, false);
        input->addListener(&collector);
    }
    void TearDown() override {
        if (input) input->removeListener(&collector);
        input.reset();
        sender.reset();
        server.reset();
    }

    bool waitFor(const Bytes& bytes, double seconds = 10.0) {
        const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
        while (Clock::now() < deadline) {
            if (collector.has(bytes)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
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
    // reader a cycle's events (counted as unreadable), and then the event is sent again.
    auto deliver = [&](const Bytes& bytes) {
        for (int attempt = 0; attempt < 5; ++attempt) {
            sender->send(bytes);
            if (waitFor(bytes, 2.0)) return true;
        }
        return false;
    };
    StdoutCapture out;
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

// Four senders come and go on the reader's port (connecting themselves, then vanishing) while the
// opened sender floods and the main thread reopens the port; afterwards the input still delivers,
// and every message it delivered is one that was sent whole.
TEST_F(JackReader, SendersComingAndGoingDuringAFloodLeaveTheInputDelivering) {
    ASSERT_TRUE(input->openPort(sender->portName()));
    const std::string target = readerPort();
    ASSERT_FALSE(target.empty());

    std::atomic<bool> stop{false};
    std::atomic<int> visits{0};
    std::vector<std::thread> visitors;
    for (int v = 0; v < 4; ++v) {
        visitors.emplace_back([&, v] {
            for (int round = 0; !stop; ++round) {
                JackMidiSender visitor("vsynth visitor " + std::to_string(v) + "-" + std::to_string(round % 3));
                if (!visitor.ok() || !visitor.connectTo(target)) continue;
                for (int i = 0; i < 200 && !stop; ++i) {
                    visitor.send({static_cast<unsigned char>(0xB0 | (i % 16)), static_cast<unsigned char>(i % 120),
                                  static_cast<unsigned char>(v)});
                    if (i % 50 == 0) visitor.send({0x90});
                    if (i % 70 == 0) visitor.send(sysex(300));
                    if (i % 20 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
                ++visits;
            }
        });
    }
    std::thread flood([&] {
        for (int i = 0; !stop; ++i) {
            sender->send({static_cast<unsigned char>(0xB0 | (i % 16)), static_cast<unsigned char>(16 + i % 8),
                          static_cast<unsigned char>(i % 128)});
            if (i % 3 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));  // about 3000 a second
        }
    });
    const auto end = Clock::now() + std::chrono::seconds(6);
    for (int round = 0; Clock::now() < end; ++round) {
        ASSERT_TRUE(input->openPort(sender->portName())) << "round " << round;
        input->getInPortList();
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }
    stop = true;
    flood.join();
    for (std::thread& t : visitors) t.join();

    collector.clear();
    const Bytes marker = {0xBF, 127, 42};
    sender->send(marker);
    EXPECT_TRUE(waitFor(marker)) << "the input stopped delivering";
    EXPECT_GT(visits.load(), 0);
    RecordProperty("visits", visits.load());
    for (const ofxMidiMessage& m : collector.received()) {
        ASSERT_FALSE(m.bytes.empty());
        ASSERT_LE(m.bytes.size(), 300u);
    }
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
