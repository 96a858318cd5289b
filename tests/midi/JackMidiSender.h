// Test helper: a JACK client with one MIDI output port that sends whatever bytes it is given, well
// formed or not, on its next process cycles. Unlike RtMidi's output it takes any event size the
// port can carry, so a test can send lone status bytes and oversize system exclusive messages.
#pragma once
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

struct _jack_client;
struct _jack_port;

class JackMidiSender {
public:
    using Bytes = std::vector<unsigned char>;

    // Opens the client on the default server (JACK_DEFAULT_SERVER) and activates it; ok() tells.
    explicit JackMidiSender(const std::string& clientName);
    ~JackMidiSender();
    JackMidiSender(const JackMidiSender&) = delete;
    JackMidiSender& operator=(const JackMidiSender&) = delete;

    bool ok() const { return port_ != nullptr; }
    // The output port's full name ("client:out").
    std::string portName() const;
    // Connects the output port to another client's input port.
    bool connectTo(const std::string& inputPort);
    // Queues one event; the process thread writes it (up to 64 a cycle), in order.
    void send(const Bytes& bytes);
    // Events queued but not written yet.
    std::size_t pending();
    // The largest event the port can carry in one cycle.
    std::size_t maxEventSize();

    // The full names of the MIDI input ports whose names start with the prefix.
    std::vector<std::string> inputPortsStartingWith(const std::string& prefix) const;

private:
    static int process(unsigned int frames, void* self);

    _jack_client* client_ = nullptr;
    _jack_port* port_ = nullptr;
    std::mutex mutex_;
    std::deque<Bytes> queue_;
};
