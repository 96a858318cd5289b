// The control window's MIDI input on a real port: a JACK dummy server, a virtual output port of
// RtMidi sending control changes, and GuiApp listing, opening, reading and closing that port.
#include <RtMidi.h>
#include <gtest/gtest.h>
#include <jack/jack.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "JackDummyServer.h"
#include "TempDataFolder.h"
#include "model/GuiApp.h"

namespace {
using Clock = std::chrono::steady_clock;
using Bytes = std::vector<unsigned char>;

const char* const kSenderClient = "vsynth test sender";

Bytes controlChange(int channel, int controller, int value) {
    return {static_cast<unsigned char>(0xB0 | (channel - 1)), static_cast<unsigned char>(controller),
            static_cast<unsigned char>(value)};
}

// Counts what a second input, independent of GuiApp, receives from the same port.
class CountingListener : public ofxMidiListener {
public:
    void newMidiMessage(const ofxMidiMessage& message) override {
        std::lock_guard<std::mutex> lock(mutex);
        received.push_back(message);
    }
    bool has(int controller, int value) {
        std::lock_guard<std::mutex> lock(mutex);
        return std::any_of(received.begin(), received.end(),
                           [&](const ofxMidiMessage& m) { return m.control == controller && m.value == value; });
    }
    std::mutex mutex;
    std::vector<ofxMidiMessage> received;
};

RtMidi::Api rtApiOf(ofxMidiApi api) { return api == MIDI_API_ALSA ? RtMidi::LINUX_ALSA : RtMidi::UNIX_JACK; }

class MidiPort : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(JackDummyServer::installed()) << JackDummyServer::kMissing;
        server = std::make_unique<JackDummyServer>();
        ASSERT_TRUE(server->running()) << server->error();
        midiCC.fill(0.0f);
        app = std::make_unique<GuiApp>();
        ASSERT_NE(app->midiIn.getApi(), MIDI_API_DEFAULT) << "no MIDI system started";
        // The sender uses the MIDI system the input chose, so that the input sees its port. On a
        // busy machine the server may refuse a new client for a moment: try again, bounded.
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        while (!sender && Clock::now() < deadline) {
            bool failed = false;
            auto candidate = std::make_unique<RtMidiOut>(rtApiOf(app->midiIn.getApi()), kSenderClient);
            // Under a flood a full send buffer drops messages with a warning: expected, and kept quiet.
            candidate->setErrorCallback(
                [](RtMidiError::Type type, const std::string&, void* flag) {
                    if (type != RtMidiError::WARNING) *static_cast<bool*>(flag) = true;
                },
                &failed);
            candidate->openVirtualPort("control out");
            if (!failed) {
                sender = std::move(candidate);
                sender->setErrorCallback([](RtMidiError::Type, const std::string&, void*) {}, nullptr);
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        }
        ASSERT_TRUE(sender) << "no virtual output port could be made";
    }

    void TearDown() override {
        if (app) app->exit();
        app.reset();
        sender.reset();
        server.reset();
        midiCC.fill(0.0f);
    }

    // Lists the ports into the model and returns the sender's row.
    std::string listAndFindSender() {
        app->midiDeviceNameString.clear();
        app->listMidiPorts();
        for (const std::string& name : app->midiDeviceNameString) {
            if (name.find(kSenderClient) != std::string::npos) return name;
        }
        return "";
    }

    void send(const Bytes& bytes) { sender->sendMessage(&bytes); }

    // Runs control frames until the condition holds, sending `repeat` every 100 ms meanwhile.
    bool frameUntil(const std::function<bool()>& condition, const Bytes& repeat = {}, double seconds = 10.0) {
        const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
        auto nextSend = Clock::now();
        while (Clock::now() < deadline) {
            if (!repeat.empty() && Clock::now() >= nextSend) {
                send(repeat);
                nextSend = Clock::now() + std::chrono::milliseconds(100);
            }
            app->update();
            if (condition()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

    std::vector<ofxMidiMessage> stored() {
        std::lock_guard<std::mutex> lock(app->midiMessagesMutex);
        return {app->midiMessages.begin(), app->midiMessages.end()};
    }
    bool storedHas(int controller, int value) {
        const auto messages = stored();
        return std::any_of(messages.begin(), messages.end(),
                           [&](const ofxMidiMessage& m) { return m.control == controller && m.value == value; });
    }
    // Opens the port and waits until a message of it has come through.
    void openAndConnect(const std::string& name) {
        app->openMidiPort(name);
        ASSERT_TRUE(frameUntil([&] { return storedHas(23, 1); }, controlChange(1, 23, 1))) << "no message arrived";
        std::lock_guard<std::mutex> lock(app->midiMessagesMutex);
        app->midiMessages.clear();
    }

    std::unique_ptr<JackDummyServer> server;
    std::unique_ptr<GuiApp> app;
    std::unique_ptr<RtMidiOut> sender;
};

TEST_F(MidiPort, ListsOpensAndFollowsTheSender) {
    std::string name;
    {
        StdoutCapture capture;
        name = listAndFindSender();
        const auto lines = capture.lines();
        ASSERT_FALSE(name.empty()) << capture.text();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.front(), "B E G I N indexing Midi devices");
        EXPECT_NE(std::find(lines.begin(), lines.end(), "adding " + name + " to midiDeviceNameString"), lines.end())
            << capture.text();
        EXPECT_EQ(app->midiPortCount, static_cast<int>(app->midiDeviceNameString.size()));
    }
    app->openMidiPort(name);
    EXPECT_TRUE(app->midiIn.isOpen());
    EXPECT_EQ(app->midiIn.getName(), name);

    EXPECT_TRUE(frameUntil([] { return midiCC[1] == 1.0f; }, controlChange(1, 17, 127)));
    EXPECT_TRUE(frameUntil([] { return midiCC[8] == -1.0f; }, controlChange(12, 120, 0)));
    EXPECT_TRUE(frameUntil([] { return midiCC[1] == -1.0f; }, controlChange(16, 17, 0)));
    EXPECT_EQ(midiCC[8], -1.0f);
    for (int i : {0, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15}) EXPECT_EQ(midiCC[i], 0.0f) << i;
}

TEST_F(MidiPort, ReopeningTheSamePortDeliversEachMessageOnce) {
    const std::string name = listAndFindSender();
    ASSERT_FALSE(name.empty());
    app->openMidiPort(name);
    openAndConnect(name);  // the second opening: closed and opened again
    // A JACK cycle the reader misses on a loaded machine loses that cycle's messages (the server's
    // asynchronous mode, not the port): a batch that did not come through is sent again with values
    // of its own, and the batch that came through must have come once, in order.
    int batch = 0;
    bool arrived = false;
    for (; batch < 5 && !arrived; ++batch) {
        for (int value = 1; value <= 5; ++value) send(controlChange(1, 21, 10 * batch + value));
        send(controlChange(1, 22, batch));
        arrived = frameUntil([&] { return storedHas(22, batch); }, {}, 4.0);
    }
    --batch;
    ASSERT_TRUE(arrived) << "none of 5 batches of control changes came through";
    std::vector<int> values;
    for (const ofxMidiMessage& m : stored()) {
        if (m.control == 21 && m.value > 10 * batch && m.value <= 10 * batch + 5)
            values.push_back(m.value - 10 * batch);
    }
    EXPECT_EQ(values, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(stored().back().portName, name);
}

TEST_F(MidiPort, MissingNameLeavesTheOpenPortDelivering) {
    const std::string name = listAndFindSender();
    ASSERT_FALSE(name.empty());
    openAndConnect(name);
    {
        StdoutCapture capture;
        app->openMidiPort("no such controller");
        const auto lines = capture.lines();
        EXPECT_NE(
            std::find(lines.begin(), lines.end(), "[ error ] ofxMidiIn: port \"no such controller\" is not available"),
            lines.end())
            << capture.text();
    }
    EXPECT_EQ(app->midiIn.getName(), name);
    EXPECT_TRUE(frameUntil([] { return midiCC[0] == -1.0f; }, controlChange(1, 16, 0)));
}

TEST_F(MidiPort, NothingArrivesAfterExit) {
    const std::string name = listAndFindSender();
    ASSERT_FALSE(name.empty());
    openAndConnect(name);
    CountingListener witness;
    ofxMidiIn witnessIn("vsynth witness", app->midiIn.getApi());
    ASSERT_TRUE(witnessIn.openPort(name));
    witnessIn.addListener(&witness);

    app->exit();
    EXPECT_FALSE(app->midiIn.isOpen());
    app->exit();  // a second call changes nothing
    const auto before = stored();
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (!witness.has(22, 42) && Clock::now() < deadline) {
        send(controlChange(1, 16, 5));
        send(controlChange(1, 22, 42));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_TRUE(witness.has(22, 42)) << "the witness input received nothing";
    app->update();
    EXPECT_EQ(stored().size(), before.size());
    EXPECT_FALSE(storedHas(22, 42));
    witnessIn.closePort();
    witnessIn.removeListener(&witness);
}

// libjack reports every message that a full port buffer drops with one error line. Under the flood
// that is expected: those reports are counted, any other libjack error is printed as usual.
std::atomic<int> droppedReports{0};
void countDropsPrintOthers(const char* message) {
    if (std::strstr(message, "not enough room"))
        ++droppedReports;
    else
        std::fprintf(stderr, "%s\n", message);
}
void printJackError(const char* message) { std::fprintf(stderr, "%s\n", message); }

// The MIDI thread delivers a flood while the main thread reopens the port, maps the list and
// finally closes it. Run under ThreadSanitizer in CI.
TEST_F(MidiPort, ReopeningUnderAFloodOfMessagesIsSafe) {
    jack_set_error_function(countDropsPrintOthers);
    const std::string name = listAndFindSender();
    ASSERT_FALSE(name.empty());
    openAndConnect(name);

    std::atomic<bool> stop{false};
    std::atomic<int> sent{0};
    std::thread flood([&] {
        const auto end = Clock::now() + std::chrono::seconds(60);
        for (int i = 0; !stop && Clock::now() < end; ++i) {
            const Bytes cc = controlChange(1 + i % 16, (i % 2 ? 120 : 16) + i % 8, i % 128);
            sender->sendMessage(&cc);
            sent = i + 1;
            if (i % 32 == 31) std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    {
        StdoutCapture portListings;  // every open lists the ports: 30 times the same lines
        for (int round = 0; round < 30; ++round) {
            app->openMidiPort(round % 5 == 4 ? std::string("no such controller") : name);
            for (int frame = 0; frame < 3; ++frame) app->update();
        }
    }
    // The port opened last still delivers: the list fills up again.
    {
        std::lock_guard<std::mutex> lock(app->midiMessagesMutex);
        app->midiMessages.clear();
    }
    const bool flowing = frameUntil([&] { return stored().size() == app->maxMidiMessages; });
    app->exit();
    stop = true;
    flood.join();

    sender.reset();  // no more reports from its process callback
    jack_set_error_function(printJackError);
    RecordProperty("messagesSent", sent.load());
    RecordProperty("dropReports", droppedReports.load());
    EXPECT_TRUE(flowing);
    EXPECT_GT(sent.load(), 0);
    EXPECT_LE(stored().size(), app->maxMidiMessages);
    for (float value : midiCC) {
        EXPECT_GE(value, -1.0f);
        EXPECT_LE(value, 1.0f);
    }
}
}  // namespace
