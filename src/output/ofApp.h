// ofApp: the output window's application. It owns everything the output picture is made from and
// reads GuiApp's members directly every frame, never writing them.
//
// Setup, update and key handling, the passes, delay lines, LFOs and layout are src/output/'s.
#pragma once
#include <array>
#include <memory>

#include "model/GuiApp.h"
#include "platform/ofMain.h"

class ofApp : public ofBaseApp {
public:
    ofApp() = default;
    ~ofApp() override = default;

    std::shared_ptr<GuiApp> gui;  // the parameter model, read-only here; set once by the entry

    std::array<float, 2> processingDim{1280.0f, 720.0f};  // processing size in pixels
    std::array<float, 2> input1Crib{0.0f, 0.0f};           // camera 1's crop offsets
    float input1Scaler = 1.0f;                              // camera 1's input pixels per processing pixel
    std::array<float, 2> input2Crib{0.0f, 0.0f};
    float input2Scaler = 1.0f;
    float lfoRateScale = 0.15f;                             // multiplier of every LFO rate
    std::array<float, 117> lfoPhases{};                     // one phase per LFO-modulated parameter
};
