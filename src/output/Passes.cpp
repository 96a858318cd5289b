// The three shader passes. Each pass draws its quad through its shader first and hands over this
// frame's values and textures after: a program keeps its uniforms and the context its texture
// bindings, so every pass draws with what it set in the previous frame (the one-frame lag), and
// the delay slot bound as a temporal filter holds the previous frame's picture when it is sampled.
// Before each draw the pass's shader switches to the variant built for the features those values
// use (ShaderVariants.h).
#include "output/DelayLines.h"
#include "output/ShaderVariants.h"
#include "output/ofApp.h"

void ofApp::advanceLfoPhases() { ::advanceLfoPhases(*gui, lfoRateScale, lfoPhases); }

void ofApp::computeShaderValues() {
    computeLfoSines(lfoPhases, lfoSines);
    PassInputs in;
    in.width = processingDim[0];
    in.height = processingDim[1];
    in.scales = &parameterScales;
    in.sines = &lfoSines;
    in.camera1 = {&input1.getTexture(), input1.getWidth(), input1.getHeight(), input1Scaler, input1Crib[0],
                  input1Crib[1]};
    in.camera2 = {&input2.getTexture(), input2.getWidth(), input2.getHeight(), input2Scaler, input2Crib[0],
                  input2Crib[1]};
    in.media1 = {&media1.getTexture(), float(media1.getWidth()), float(media1.getHeight()), media1.scaler,
                 media1.crib[0], media1.crib[1]};
    in.media2 = {&media2.getTexture(), float(media2.getWidth()), float(media2.getHeight()), media2.scaler,
                 media2.crib[0], media2.crib[1]};
    const ofFbo& fb1Written = fb1DelayLine.writeFrame();
    const ofFbo& fb2Written = fb2DelayLine.writeFrame();
    in.block1Picture = {&block1Fbo.getTexture(), processingDim[0], processingDim[1], 1.0f, 0.0f, 0.0f};
    in.block2Picture = {&fb2Written.getTexture(), processingDim[0], processingDim[1], 1.0f, 0.0f, 0.0f};
    in.fb1TemporalFilter = &fb1Written.getTexture();
    in.fb2TemporalFilter = &fb2Written.getTexture();
    in.block1Output = &block1Fbo.getTexture();
    in.block2Output = &block2Fbo.getTexture();
    computePass1Values(*gui, in, pass1Values);
    computePass2Values(*gui, in, pass2Values);
    computePass3Values(*gui, in, pass3Values);
}

void ofApp::drawPass1() {
    block1Fbo.begin();
    ofSetColor(255);
    applier1.selectVariant(shader1, pass1Features);
    shader1.begin();
    fb1DelayLine.feedbackFrame(gui->fb1DelayTime, gui->fb1DelayTimeMacro).draw(0, 0);
    applier1.apply(shader1, pass1Values);
    shader1.end();
    drawAnimations(block1Fbo, gui->fb1DancingLine, gui->fb1Septagram, gui->fb1LissajousBall, gui->fb1Hypercube);
    block1Fbo.end();
}

void ofApp::drawPass2() {
    block2Fbo.begin();
    ofSetColor(255);
    applier2.selectVariant(shader2, pass2Features);
    shader2.begin();
    fb2DelayLine.feedbackFrame(gui->fb2DelayTime, gui->fb2DelayTimeMacro).draw(0, 0);
    applier2.apply(shader2, pass2Values);
    shader2.end();
    drawAnimations(block2Fbo, gui->fb2DancingLine, gui->fb2Septagram, gui->fb2LissajousBall, gui->fb2Hypercube);
    block2Fbo.end();
}

void ofApp::drawPass3() {
    block3Fbo.begin();
    ofSetColor(255);
    applier3.selectVariant(shader3, pass3Features);
    shader3.begin();
    block3QuadTexture.draw(0, 0);
    applier3.apply(shader3, pass3Values);
    shader3.end();
    block3Fbo.end();
}

// The animations switched on for a block, in their order, each around the framebuffer's centre.
void ofApp::drawAnimations(const ofFbo& target, bool dancingLineOn, bool septagramOn, bool lissajousBallOn,
                           bool hypercubeOn) {
    auto around = [&](auto& animation) {
        ofPushMatrix();
        ofTranslate(target.getWidth() * 0.5f, target.getHeight() * 0.5f, 0.0f);
        animation.draw();
        ofPopMatrix();
    };
    if (dancingLineOn) around(dancingLine);
    if (septagramOn) around(septagram);
    if (lissajousBallOn) around(lissajousBall);
    if (hypercubeOn) around(hypercube);
}
