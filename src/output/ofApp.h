// ofApp: the output window's application. It owns everything the output picture is made from and
// reads GuiApp's members directly every frame, never writing them.
//
// Where the behaviour lives (src/output/):
//   OutputFrame.cpp   setup, update (the control window's requests, in order), keyPressed, draw
//   Passes.cpp        the three shader passes and the animations drawn into blocks 1 and 2
//   DelayLines.cpp    allocateFbos, the delay lines' storage, end-of-frame index advance and clears
//   Lfo.cpp           the LFO phases, their advance and the parameter scales
//   ShaderValues.cpp  each pass's uniform values as data, and the applier
//   OutputLayout.cpp  the output layout and the fitted draws
//   AspectCrib.cpp    computeAspectCrib
#pragma once
#include <array>
#include <memory>
#include <optional>

#include "model/GuiApp.h"
#include "output/Animations.h"
#include "output/CameraInput.h"
#include "output/Lfo.h"
#include "output/MediaInput.h"
#include "output/ShaderValues.h"
#include "platform/ofMain.h"
#include "platform/ofVideoGrabber.h"

class DelayLine;

// Set by the output window's key handler ('f'), acted on and cleared by the next update.
extern bool fullscreenToggleRequested;

class ofApp : public ofBaseApp {
public:
    ofApp() = default;
    ~ofApp() override;

    void setup() override;
    void update() override;
    void draw() override;
    void keyPressed(int key) override;

    std::shared_ptr<const GuiApp> gui;  // the parameter model, read-only here; set once by the entry

    MediaInput media1;      // source "media player 1"
    MediaInput media2;      // source "media player 2"
    ofVideoGrabber input1;  // camera 1, source "input1"; opened on request
    ofVideoGrabber input2;  // camera 2, source "input2"

    std::array<float, 2> processingDim{1280.0f, 720.0f};  // processing size in pixels
    std::array<float, 2> input1Crib{0.0f, 0.0f};          // camera 1's crop offsets
    float input1Scaler = 1.0f;                            // camera 1's input pixels per processing pixel
    std::array<float, 2> input2Crib{0.0f, 0.0f};
    float input2Scaler = 1.0f;

    // Pass 3's target. Passes 1 and 2 draw into their delay slots; block1Fbo and block2Fbo hold a
    // copy of a feedback frame that is the slot being drawn (storage made at the first such copy).
    ofFbo block1Fbo, block2Fbo, block3Fbo;
    // Set before setup to build the variants of later changes off the frame, on a thread of their
    // own, while the current ones keep drawing (ofShaderBuilder); otherwise each is built in the
    // frame that needs it. Declared before the shaders, which hand it their builds, so that it outlives them.
    bool variantsOffFrame = false;
    ofShaderBuilder variantBuilder;
    ofShader shader1, shader2, shader3;

    ParameterScales parameterScales;  // the scale of every shader parameter
    float lfoRateScale = 0.15f;       // multiplier of every LFO rate
    LfoPhases lfoPhases{};            // one phase per LFO-modulated parameter

    Hypercube hypercube;
    DancingLine dancingLine;
    Septagram septagram;
    LissajousBall lissajousBall;

    // ---- per frame (Lfo.cpp, ShaderValues.cpp) ----
    void advanceLfoPhases();
    // The draw's first part: every pass's values from GuiApp, the scales and this frame's phases.
    void computeShaderValues();
    LfoSines lfoSines{};
    ShaderValueTable pass1Values, pass2Values, pass3Values;

    // ---- framebuffers and delay lines (DelayLines.cpp) ----
    // Allocates (or keeps, at an unchanged size) the block framebuffers and the delay frames at
    // w x h, the delay frames' storage as the lines reach them (DelayLine); block 3 and every
    // delay frame read black afterwards. False when any needed now could not be allocated.
    bool allocateFbos(float w, float h);
    // allocateFbos at processingDim, or at halved sides until memory holds them (processingDim
    // becomes that size).
    void allocateFbosOrSmaller();
    void endFrame();

    // ---- output layout (OutputLayout.cpp) ----
    void drawFboFitted(const ofFbo& fbo, float boxWidth, float boxHeight);
    void drawFboInBox(const ofFbo& fbo, float boxWidth, float boxHeight, int x, int y);

private:
    // At setup: the variants the loaded parameters need, built before the first frame.
    void prepareShaderVariants();
    void changeProcessingResolution();
    // The size last refused while the processing-size request has stayed raised (it stays so over
    // the first output frames of a start), so that its refusal is said once; forgotten once the
    // request is lowered, so that a new request of that size is answered again.
    std::optional<std::array<int, 2>> refusedProcessingSize;
    void reloadMedia(MediaInput& media, int index, float volume, bool muted, bool reload, const char* banner);
    void drawPass1();
    void drawPass2();
    void drawFeedbackPass(DelayLine& line, ofFbo& copy, int delayTime, float delayMacro, ofShader& shader,
                          ShaderValueApplier& applier, ShaderValueApplier::FeatureFunction features,
                          const ShaderValueTable& values, const std::array<bool, 4>& animations);
    void drawPass3();
    void drawAnimations(const ofFbo& target, bool dancingLineOn, bool septagramOn, bool lissajousBallOn,
                        bool hypercubeOn);
    void drawOutput();
    void releaseDelayLines();

    ShaderValueApplier applier1, applier2, applier3;
};
