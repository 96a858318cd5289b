// Test helper: a raw MIDI sender on libjack (see JackMidiSender.h).
#include "JackMidiSender.h"

#include <jack/jack.h>
#include <jack/midiport.h>

JackMidiSender::JackMidiSender(const std::string& clientName) {
    jack_status_t status{};
    client_ = jack_client_open(clientName.c_str(), JackNoStartServer, &status);
    if (client_ == nullptr) return;
    jack_port_t* port = jack_port_register(client_, "out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
    if (port == nullptr || jack_set_process_callback(client_, &JackMidiSender::process, this) != 0) return;
    port_ = port;
    if (jack_activate(client_) != 0) port_ = nullptr;
}

JackMidiSender::~JackMidiSender() {
    if (client_ != nullptr) {
        jack_deactivate(client_);
        jack_client_close(client_);
    }
}

std::string JackMidiSender::portName() const { return port_ ? jack_port_name(port_) : ""; }

bool JackMidiSender::connectTo(const std::string& inputPort) {
    return port_ != nullptr && jack_connect(client_, jack_port_name(port_), inputPort.c_str()) == 0;
}

void JackMidiSender::send(const Bytes& bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(bytes);
}

std::size_t JackMidiSender::pending() {
    std::lock_guard<std::mutex> lock(mutex_);
    return queue_.size();
}

std::size_t JackMidiSender::maxEventSize() {
    if (port_ == nullptr) return 0;
    return jack_midi_max_event_size(jack_port_get_buffer(port_, jack_get_buffer_size(client_)));
}

std::vector<std::string> JackMidiSender::inputPortsStartingWith(const std::string& prefix) const {
    std::vector<std::string> names;
    const char** ports = jack_get_ports(client_, nullptr, JACK_DEFAULT_MIDI_TYPE, JackPortIsInput);
    if (ports == nullptr) return names;
    for (std::size_t i = 0; ports[i] != nullptr; ++i)
        if (std::string(ports[i]).rfind(prefix, 0) == 0) names.emplace_back(ports[i]);
    jack_free(ports);
    return names;
}

// The sender's process thread. A test sender may take a lock here (try_lock: it never waits).
int JackMidiSender::process(unsigned int frames, void* self) {
    auto* sender = static_cast<JackMidiSender*>(self);
    void* buffer = jack_port_get_buffer(sender->port_, frames);
    if (buffer == nullptr) return 0;
    jack_midi_clear_buffer(buffer);
    std::unique_lock<std::mutex> lock(sender->mutex_, std::try_to_lock);
    if (!lock.owns_lock()) return 0;
    for (int written = 0; written < 64 && !sender->queue_.empty(); ++written) {
        const Bytes& event = sender->queue_.front();
        // An event that does not fit what is left of this cycle's buffer waits for the next cycle;
        // one that does not even fit an empty buffer is dropped.
        if (event.size() > jack_midi_max_event_size(buffer)) {
            if (written == 0) sender->queue_.pop_front();
            break;
        }
        if (jack_midi_event_write(buffer, 0, event.data(), event.size()) != 0) break;
        sender->queue_.pop_front();
    }
    return 0;
}
