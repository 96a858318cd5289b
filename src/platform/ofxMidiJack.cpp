// MIDI input on libjack: the client and its input port, the process callback that copies events
// into the queue, and the delivery thread (see ofxMidiJack.h for which thread does what).
#include "platform/ofxMidiJack.h"

#include <jack/jack.h>
#include <jack/midiport.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "platform/ofLog.h"

namespace {
const char* const kModule = "ofxMidiIn";

constexpr std::size_t roundUp8(std::size_t n) { return (n + 7) & ~std::size_t(7); }
}  // namespace

// ---- MidiEventQueue ------------------------------------------------------------------------------

MidiEventQueue::MidiEventQueue() : ring_(new unsigned char[kCapacityBytes]) {}

bool MidiEventQueue::push(std::uint32_t tag, std::uint64_t frame, const unsigned char* bytes, std::uint32_t size) {
    const std::size_t need = sizeof(Header) + roundUp8(size);
    std::uint64_t head = head_.load(std::memory_order_relaxed);
    const std::uint64_t tail = tail_.load(std::memory_order_acquire);
    const std::size_t offset = std::size_t(head % kCapacityBytes);
    const std::size_t contiguous = kCapacityBytes - offset;
    const std::size_t skip = contiguous < need ? contiguous : 0;
    if (head + skip + need - tail > kCapacityBytes) return false;
    if (skip >= sizeof(Header)) {
        const Header marker{kSkipToStart, 0, 0};
        std::memcpy(&ring_[offset], &marker, sizeof marker);
    }
    head += skip;
    const std::size_t at = std::size_t(head % kCapacityBytes);
    const Header header{size, tag, frame};
    std::memcpy(&ring_[at], &header, sizeof header);
    std::memcpy(&ring_[at + sizeof header], bytes, size);
    head_.store(head + need, std::memory_order_release);
    return true;
}

bool MidiEventQueue::pop(Event& event) {
    std::uint64_t tail = tail_.load(std::memory_order_relaxed);
    const std::uint64_t head = head_.load(std::memory_order_acquire);
    while (tail != head) {
        const std::size_t offset = std::size_t(tail % kCapacityBytes);
        const std::size_t contiguous = kCapacityBytes - offset;
        Header header{};
        if (contiguous >= sizeof header) std::memcpy(&header, &ring_[offset], sizeof header);
        if (contiguous < sizeof header || header.size == kSkipToStart) {
            tail += contiguous;
            continue;
        }
        event.frame = header.frame;
        event.tag = header.tag;
        event.bytes.assign(&ring_[offset + sizeof header], &ring_[offset + sizeof header] + header.size);
        tail_.store(tail + sizeof header + roundUp8(header.size), std::memory_order_release);
        return true;
    }
    tail_.store(tail, std::memory_order_release);
    return false;
}

// ---- JackMidiReader ------------------------------------------------------------------------------

JackMidiReader::JackMidiReader(Delivery delivery, void* owner) : delivery_(delivery), owner_(owner) {}

std::unique_ptr<JackMidiReader> JackMidiReader::open(const std::string& clientName, Delivery delivery, void* owner,
                                                     std::string& reason) {
    std::unique_ptr<JackMidiReader> reader(new JackMidiReader(delivery, owner));
    if (sem_init(&reader->wake_, 0, 0) != 0) {
        reason = std::string("couldn't make a semaphore: ") + std::strerror(errno);
        return nullptr;
    }
    reader->wakeMade_ = true;

    jack_status_t status{};
    reader->client_ = jack_client_open(clientName.c_str(), JackNoStartServer, &status);
    if (reader->client_ == nullptr) {
        reason = (status & JackServerFailed) ? "no JACK server is running" : "the JACK server refused the client";
        return nullptr;
    }
    const jack_nframes_t rate = jack_get_sample_rate(reader->client_);
    if (rate > 0) reader->sampleRate_ = double(rate);
    if (jack_set_process_callback(reader->client_, &JackMidiReader::process, reader.get()) != 0) {
        reason = "couldn't set the process callback";
        return nullptr;
    }
    jack_on_info_shutdown(
        reader->client_,
        [](jack_status_t, const char*, void* self) { static_cast<JackMidiReader*>(self)->serverWentAway(); },
        reader.get());
    if (jack_set_port_registration_callback(reader->client_, &JackMidiReader::portsChanged, reader.get()) != 0) {
        reason = "couldn't set the port registration callback";
        return nullptr;
    }
    reader->port_ = jack_port_register(reader->client_, "input", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
    if (reader->port_ == nullptr) {
        reason = "couldn't register the input port";
        return nullptr;
    }
    // The delivery thread runs before the first event can come.
    reader->deliveryThread_ = std::thread([r = reader.get()] { r->deliverLoop(); });
    if (jack_activate(reader->client_) != 0) {
        reason = "couldn't activate the client";
        return nullptr;
    }
    reader->active_ = true;
    return reader;
}

JackMidiReader::~JackMidiReader() {
    // First the JACK side: after jack_deactivate no process cycle runs and none will.
    if (client_ != nullptr) {
        if (active_ && jack_deactivate(client_) != 0) ofLogVerbose(kModule) << "couldn't deactivate the JACK client";
        if (jack_client_close(client_) != 0) ofLogVerbose(kModule) << "couldn't close the JACK client";
        client_ = nullptr;
    }
    stopping_ = true;
    if (wakeMade_) sem_post(&wake_);
    if (deliveryThread_.joinable()) deliveryThread_.join();
    if (wakeMade_) sem_destroy(&wake_);
}

std::vector<std::string> JackMidiReader::sourcePorts() const {
    std::vector<std::string> names;
    if (client_ == nullptr || serverGone_) return names;
    const char** ports = jack_get_ports(client_, nullptr, JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput);
    if (ports == nullptr) return names;
    for (std::size_t i = 0; ports[i] != nullptr; ++i) names.emplace_back(ports[i]);
    jack_free(ports);
    return names;
}

std::string JackMidiReader::inputPortName() const {
    const char* name = port_ != nullptr ? jack_port_name(port_) : nullptr;
    return name != nullptr ? name : "";
}

bool JackMidiReader::connect(const std::string& sourcePort, std::uint32_t tag, std::string& reason) {
    if (client_ == nullptr || serverGone_) {
        reason = "the JACK server has gone";
        return false;
    }
    disconnectAll();
    tag_.store(tag, std::memory_order_release);
    const int result = jack_connect(client_, sourcePort.c_str(), jack_port_name(port_));
    if (result != 0 && result != EEXIST) {
        reason = "the JACK server refused the connection";
        return false;
    }
    source_ = sourcePort;
    return true;
}

void JackMidiReader::disconnectAll() {
    source_.clear();
    if (client_ == nullptr || serverGone_) return;
    if (jack_port_disconnect(client_, port_) != 0) ofLogVerbose(kModule) << "couldn't disconnect the input port";
}

// JACK's notification thread: a port came or went. Only a going one can be the source.
void JackMidiReader::portsChanged(std::uint32_t, int registered, void* self) {
    if (!registered) static_cast<JackMidiReader*>(self)->portGone_.store(true, std::memory_order_release);
}

bool JackMidiReader::sourceWentAway() {
    if (!portGone_.exchange(false, std::memory_order_acq_rel)) return false;
    if (client_ == nullptr || serverGone_ || source_.empty()) return false;
    // The server removes a port from its graph before it tells its clients.
    if (jack_port_by_name(client_, source_.c_str()) != nullptr) return false;
    source_.clear();
    return true;
}

// JACK's process thread: copies, counts, never allocates, locks or waits.
//
// With a single connection the port buffer is the sender's own. When this cycle runs late, the
// sender may already be in its next cycle, resetting and refilling that buffer while it is read
// here: an index past the buffer's new count fails, and an event caught while being written may
// read as empty. Those events were sent whole and are lost to the late cycle; only an empty event
// from a buffer that stayed as it was is counted as unreadable.
int JackMidiReader::process(std::uint32_t frames, void* self) {
    auto* reader = static_cast<JackMidiReader*>(self);
    void* buffer = jack_port_get_buffer(reader->port_, frames);
    if (buffer == nullptr) return 0;
    const std::uint32_t count = jack_midi_get_event_count(buffer);
    const std::uint64_t cycleStart = jack_last_frame_time(reader->client_);
    const std::uint32_t tag = reader->tag_.load(std::memory_order_acquire);
    bool pushed = false;
    std::uint32_t overwritten = 0, empty = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        jack_midi_event_t event{};
        if (jack_midi_event_get(&event, buffer, i) != 0) {
            overwritten = count - i;
            break;
        }
        if (event.buffer == nullptr || event.size == 0) {
            ++empty;
            continue;
        }
        if (event.size > kMaxEventBytes) {
            reader->droppedOversize_.fetch_add(1, std::memory_order_relaxed);
            continue;
        }
        if (!reader->queue_.push(tag, cycleStart + event.time, event.buffer, std::uint32_t(event.size))) {
            reader->droppedFull_.fetch_add(1, std::memory_order_relaxed);
            continue;
        }
        pushed = true;
    }
    if (empty > 0) {
        const bool rewritten = overwritten > 0 || jack_midi_get_event_count(buffer) != count ||
                               jack_last_frame_time(reader->client_) != cycleStart;
        if (rewritten)
            overwritten += empty;
        else
            reader->droppedUnreadable_.fetch_add(empty, std::memory_order_relaxed);
    }
    if (overwritten > 0) reader->droppedLate_.fetch_add(overwritten, std::memory_order_relaxed);
    // Events that JACK itself could not fit into the port buffer (the sender wrote more than it holds).
    const std::uint32_t overflowed = jack_midi_get_lost_event_count(buffer);
    if (overflowed > 0) reader->droppedOverflow_.fetch_add(overflowed, std::memory_order_relaxed);
    // The delivery thread also wakes for drops alone, so that they are reported.
    if (pushed || overwritten > 0 || empty > 0 || overflowed > 0) sem_post(&reader->wake_);
    return 0;
}

// A JACK thread, when the server goes away: later calls leave the server alone.
void JackMidiReader::serverWentAway() {
    serverGone_ = true;
    sem_post(&wake_);
}

// The delivery thread ("MIDI input thread").
void JackMidiReader::deliverLoop() {
    MidiEventQueue::Event event;
    event.bytes.reserve(kMaxEventBytes);
    std::uint64_t previousFrame = 0;
    std::uint32_t previousTag = 0;
    bool first = true;
    bool goneReported = false;
    while (true) {
        while (sem_wait(&wake_) != 0 && errno == EINTR) {
        }
        if (stopping_) {
            reportDrops(true);
            return;
        }
        while (queue_.pop(event)) {
            // Seconds since the previous event of the same opening; 0 for the first one.
            double deltatime = 0.0;
            if (!first && event.tag == previousTag && event.frame >= previousFrame)
                deltatime = double(event.frame - previousFrame) / sampleRate_;
            first = false;
            previousTag = event.tag;
            previousFrame = event.frame;
            delivery_(owner_, deltatime, event.bytes, event.tag);
        }
        reportDrops(false);
        if (serverGone_ && !goneReported) {
            goneReported = true;
            ofLogWarning(kModule) << "the JACK server has gone: no more MIDI input";
        }
    }
}

// At most one line a second, however many events were dropped; a last line for what is left when
// the reader closes.
void JackMidiReader::reportDrops(bool closing) {
    using Clock = std::chrono::steady_clock;
    if (!closing && Clock::now() < nextDropReport_) return;
    const std::uint64_t full = droppedFull_.exchange(0), oversize = droppedOversize_.exchange(0),
                        late = droppedLate_.exchange(0), overflow = droppedOverflow_.exchange(0),
                        unreadable = droppedUnreadable_.exchange(0);
    if (full + oversize + late + overflow + unreadable == 0) return;
    nextDropReport_ = Clock::now() + std::chrono::seconds(1);
    ofLog line(OF_LOG_WARNING, kModule);
    line << "dropped MIDI events:";
    if (full) line << " " << full << " while the input queue was full";
    if (oversize) line << " " << oversize << " longer than " << kMaxEventBytes << " bytes";
    if (late) line << " " << late << " overwritten before they were read (a late JACK cycle)";
    if (overflow) line << " " << overflow << " lost in an overflow of the JACK port buffer";
    if (unreadable) line << " " << unreadable << " unreadable";
}
