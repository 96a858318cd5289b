// Test helper program: a MIDI sender that comes and goes on another client's input port, run by the
// JACK reader tests as a process of its own (JACK clients of one process that close at the same
// moment can deadlock inside libjack).
//
//   midi_visitor NAME TARGET_PORT
//   midi_visitor --stay NAME VALUE
//
// On the default server (JACK_DEFAULT_SERVER): opens a client (NAME plus a round number), connects
// its output to TARGET_PORT, sends a burst of control changes with lone status bytes and system
// exclusive messages among them, and closes the client again; then the next round. Writes one "v"
// to standard output for each finished visit. With --stay: one client NAME whose port "out" stays
// (connected by the reader) and sends controller 17 at VALUE every 20 ms, and one "v" once it is
// up. Ends when its standard input closes (its parent closed it, or died), and after two minutes
// in any case.
#include <jack/jack.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "JackMidiSender.h"

namespace {
using Clock = std::chrono::steady_clock;

// Whether standard input has closed (or failed); never waits.
bool inputClosed() {
    pollfd in{STDIN_FILENO, POLLIN, 0};
    if (poll(&in, 1, 0) <= 0) return false;
    char byte = 0;
    return read(STDIN_FILENO, &byte, 1) <= 0;
}

JackMidiSender::Bytes sysex(std::size_t length) {
    JackMidiSender::Bytes bytes(length, 0x11);
    bytes.front() = 0xF0;
    bytes.back() = 0xF7;
    return bytes;
}

// A visitor's client may fail to connect while the reader reopens its port: expected, kept quiet.
void ignoreJackMessage(const char*) {}
}  // namespace

int main(int argc, char** argv) {
    const bool stay = argc == 4 && std::string(argv[1]) == "--stay";
    if (argc != 3 && !stay) {
        fprintf(stderr, "usage: midi_visitor NAME TARGET_PORT | midi_visitor --stay NAME VALUE\n");
        return 2;
    }
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    signal(SIGPIPE, SIG_IGN);
    jack_set_error_function(ignoreJackMessage);
    jack_set_info_function(ignoreJackMessage);
    const auto end = Clock::now() + std::chrono::minutes(2);
    auto stopped = [&] { return inputClosed() || Clock::now() > end; };
    if (stay) {
        JackMidiSender sender(argv[2]);
        if (!sender.ok()) return 1;
        const auto value = static_cast<unsigned char>(std::atoi(argv[3]) & 0x7F);
        if (write(STDOUT_FILENO, "v", 1) != 1) return 1;
        while (!stopped()) {
            sender.send({0xB0, 17, value});
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return 0;
    }
    const std::string name = argv[1], target = argv[2];
    for (int round = 0; !stopped(); ++round) {
        JackMidiSender visitor(name + "-" + std::to_string(round % 3));
        if (!visitor.ok() || !visitor.connectTo(target)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            continue;
        }
        for (int i = 0; i < 200; ++i) {
            visitor.send({static_cast<unsigned char>(0xB0 | (i % 16)), static_cast<unsigned char>(i % 120),
                          static_cast<unsigned char>(round % 128)});
            if (i % 50 == 0) visitor.send({0x90});
            if (i % 70 == 0) visitor.send(sysex(300));
            if (i % 20 == 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                if (stopped()) break;
            }
        }
        if (write(STDOUT_FILENO, "v", 1) != 1) break;
    }
    return 0;
}
