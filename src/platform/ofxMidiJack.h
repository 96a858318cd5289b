// The JACK side of the platform's MIDI input: one JACK client with one MIDI input port, which the
// input connects to the source port it opens. Used by ofxMidiIn (ofxMidi.h) only.
//
// Threads:
// - Every member is called on the main thread (the owning ofxMidiIn's).
// - JACK's process thread runs process(): it copies each event of the cycle out of the port buffer
//   into a bounded single-producer single-consumer queue and wakes the delivery thread. It checks
//   every libjack result, never allocates, never locks and never blocks; an event that does not fit
//   (queue full, larger than kMaxEventBytes, overwritten by its sender before a late cycle read it,
//   lost in an overflow of the JACK port buffer, or empty) is counted by its cause and dropped.
// - JACK's notification thread only marks that some port was unregistered; the main thread then
//   looks whether it was the connected source (sourceWentAway).
// - The reader's own delivery thread takes events off the queue and hands each to the Delivery
//   function with its tag; this is the "MIDI input thread" of ofxMidi.h. Dropped events are
//   reported there, at most once a second, and what is left once more when the reader closes.
#pragma once
#include <semaphore.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

struct _jack_client;
struct _jack_port;

// Single producer, single consumer: records of a header and the event's bytes in one ring of bytes;
// a record never wraps (the rest of the ring is skipped instead).
class MidiEventQueue {
public:
    static constexpr std::size_t kCapacityBytes = std::size_t(1) << 17;

    struct Event {
        std::uint64_t frame = 0;  // JACK frame time of the event
        std::uint32_t tag = 0;    // what the producer was told to tag events with
        std::vector<unsigned char> bytes;
    };

    MidiEventQueue();
    // Producer only. False when the record does not fit now.
    bool push(std::uint32_t tag, std::uint64_t frame, const unsigned char* bytes, std::uint32_t size);
    // Consumer only. False when empty; `event.bytes` is reused, so a steady consumer allocates nothing.
    bool pop(Event& event);

private:
    struct Header {
        std::uint32_t size;
        std::uint32_t tag;
        std::uint64_t frame;
    };
    static constexpr std::uint32_t kSkipToStart = 0xFFFFFFFFu;

    std::unique_ptr<unsigned char[]> ring_;
    alignas(64) std::atomic<std::uint64_t> head_{0};  // bytes ever written; the producer's
    alignas(64) std::atomic<std::uint64_t> tail_{0};  // bytes ever read; the consumer's
};

class JackMidiReader {
public:
    static constexpr std::uint32_t kMaxEventBytes = 8192;
    using Delivery = void (*)(void* owner, double deltatime, const std::vector<unsigned char>& bytes,
                              std::uint32_t tag);

    // Opens a client of that name on the default server (never starting one) with its input port and
    // starts it. Null (with the reason) when there is no server or any step fails.
    static std::unique_ptr<JackMidiReader> open(const std::string& clientName, Delivery delivery, void* owner,
                                                std::string& reason);
    ~JackMidiReader();
    JackMidiReader(const JackMidiReader&) = delete;
    JackMidiReader& operator=(const JackMidiReader&) = delete;

    // The MIDI output ports of the server ("client:port"), in the server's order; empty once the
    // server has gone.
    std::vector<std::string> sourcePorts() const;
    // Tags every later event (the caller's way to tell one opening from the next), then connects
    // the source port to the input port, after dropping every earlier connection.
    bool connect(const std::string& sourcePort, std::uint32_t tag, std::string& reason);
    // Drops every connection of the input port.
    void disconnectAll();
    // Whether the source port connected last has gone away (its sender unregistered it or closed)
    // since this was last asked; it then counts as not connected. Cheap while no port came or went.
    bool sourceWentAway();
    // The input port's full name.
    std::string inputPortName() const;

private:
    JackMidiReader(Delivery delivery, void* owner);
    static int process(std::uint32_t frames, void* self);
    static void portsChanged(std::uint32_t port, int registered, void* self);
    void serverWentAway();
    void deliverLoop();
    void reportDrops(bool closing);

    Delivery delivery_;
    void* owner_;
    _jack_client* client_ = nullptr;
    _jack_port* port_ = nullptr;
    double sampleRate_ = 48000.0;
    bool active_ = false;

    MidiEventQueue queue_;
    std::atomic<std::uint32_t> tag_{0};
    std::atomic<bool> serverGone_{false};
    // Set by JACK's notification thread when any port is unregistered; main thread otherwise.
    std::atomic<bool> portGone_{false};
    std::string source_;  // the source port connected last, empty when none
    std::atomic<std::uint64_t> droppedFull_{0};
    std::atomic<std::uint64_t> droppedOversize_{0};
    std::atomic<std::uint64_t> droppedLate_{0};
    std::atomic<std::uint64_t> droppedOverflow_{0};
    std::atomic<std::uint64_t> droppedUnreadable_{0};

    sem_t wake_;
    bool wakeMade_ = false;
    std::atomic<bool> stopping_{false};
    std::chrono::steady_clock::time_point nextDropReport_{};  // delivery thread only
    std::thread deliveryThread_;
};
