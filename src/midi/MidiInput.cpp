// The control window's MIDI input: port listing and opening, the message intake on the MIDI input
// thread, the per-frame look whether the open port went away, the per-frame mapping of control changes to midiCC (the
// update hook, which then lets the control frame decide whether it is drawn) and the port shutdown (the exit hook).
//
// Lock order: ofxMidiIn's registration lock, then midiMessagesMutex. newMidiMessage runs under the
// first and takes the second; nothing here holds midiMessagesMutex while it calls midiIn.
#include <iostream>

#include "model/GuiApp.h"
#include "platform/ofLog.h"

namespace {
// The two banks of eight controllers and the midiCC entry of their first controller.
struct ControllerBank {
    int firstController;
    int lastController;
    int firstEntry;
};
constexpr ControllerBank kControllerBanks[] = {{16, 23, 0}, {120, 127, 8}};
}  // namespace

void GuiApp::update() {
    midiIn.checkPort();
    processMidiMessages();
    updateControlFrame();
}

void GuiApp::exit() {
    midiIn.closePort();
    midiIn.removeListener(this);
}

void GuiApp::newMidiMessage(const ofxMidiMessage& message) {
    std::lock_guard<std::mutex> lock(midiMessagesMutex);
    midiMessages.push_back(message);
    while (midiMessages.size() > maxMidiMessages) midiMessages.pop_front();
}

// Oldest to newest, so each control value ends at the newest stored change of its controller.
// The records stay for the next frame.
void GuiApp::processMidiMessages() {
    std::lock_guard<std::mutex> lock(midiMessagesMutex);
    for (const ofxMidiMessage& message : midiMessages) {
        if (message.status != MIDI_CONTROL_CHANGE) continue;
        for (const ControllerBank& bank : kControllerBanks) {
            if (message.control < bank.firstController || message.control > bank.lastController) continue;
            midiCC[bank.firstEntry + message.control - bank.firstController] =
                (static_cast<float>(message.value) - 63.5f) / 63.5f;
        }
    }
}

void GuiApp::listMidiPorts() {
    std::cout << "B E G I N indexing Midi devices" << std::endl;
    midiPortCount = midiIn.getNumInPorts();
    for (int i = 0; i < midiPortCount; ++i) {
        const std::string name = midiIn.getInPortName(static_cast<unsigned int>(i));
        midiDeviceNameString.push_back(name);
        std::cout << "adding " << ofPrintable(name) << " to midiDeviceNameString" << std::endl;
    }
}

void GuiApp::openMidiPort(std::string portName) {
    midiIn.listInPorts();
    midiIn.openPort(portName);
    midiIn.ignoreTypes(false, false, false);
    midiIn.addListener(this);
    midiIn.setVerbose(true);
}
