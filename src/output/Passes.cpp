// The three shader passes. Each pass draws its quad through its shader first and hands over this
// frame's values and textures after: a program keeps its uniforms and the context its texture
// bindings, so every pass draws with what it set in the previous frame (the one-frame lag), and
// the delay slot bound as a temporal filter holds the previous frame's picture when it is sampled.
// Before each draw the pass's shader switches to the variant built for the features those values
// use (ShaderVariants.h).
//
// Passes 1 and 2 draw straight into the slot their delay line writes this frame, which is then
// block 1's or block 2's picture for the rest of the frame (pass 2, pass 3, the output layout).
#include "output/DelayLines.h"
#include "output/ShaderVariants.h"
#include "output/ofApp.h"

void ofApp::advanceLfoPhases() { ::advanceLfoPhases(*gui, lfoRateScale, lfoPhases); }

// The variants the first frames select (their values after one LFO step), built in place here so
// that no frame waits for them. Later changes build theirs in the frame that needs them or, with
// variantsOffFrame, on the variant builder's thread while the current ones keep drawing.
void ofApp::prepareShaderVariants() {
    const LfoPhases phases = lfoPhases;
    advanceLfoPhases();
    computeShaderValues();
    lfoPhases = phases;
    shader1.prepareVariant(pass1Features(pass1Values));
    shader2.prepareVariant(pass2Features(pass2Values));
    shader3.prepareVariant(pass3Features(pass3Values));
}

void ofApp::computeShaderValues() {
    computeLfoSines(lfoPhases, lfoSines);
    PassInputs in;
    in.width = processingDim[0];
    in.height = processingDim[1];
    in.scales = &parameterScales;
    in.sines = &lfoSines;
    in.camera1 = {&input1.getTexture(), input1.getWidth(), input1.getHeight(),
                  input1Scaler,         input1Crib[0],     input1Crib[1]};
    in.camera2 = {&input2.getTexture(), input2.getWidth(), input2.getHeight(),
                  input2Scaler,         input2Crib[0],     input2Crib[1]};
    in.media1 = {&media1.getTexture(), float(media1.getWidth()), float(media1.getHeight()),
                 media1.scaler,        media1.crib[0],           media1.crib[1]};
    in.media2 = {&media2.getTexture(), float(media2.getWidth()), float(media2.getHeight()),
                 media2.scaler,        media2.crib[0],           media2.crib[1]};
    // The slots written now are sampled in the next frame as the previous pictures; the current
    // pictures sampled in the next frame are the ones it writes.
    const ofFbo& fb1Written = fb1DelayLine.writeFrame();
    const ofFbo& fb2Written = fb2DelayLine.writeFrame();
    const ofFbo& fb1Next = fb1DelayLine.nextWriteFrame();
    const ofFbo& fb2Next = fb2DelayLine.nextWriteFrame();
    in.block1Picture = {&fb1Next.getTexture(), processingDim[0], processingDim[1], 1.0f, 0.0f, 0.0f};
    in.block2Picture = {&fb2Written.getTexture(), processingDim[0], processingDim[1], 1.0f, 0.0f, 0.0f};
    in.fb1TemporalFilter = &fb1Written.getTexture();
    in.fb2TemporalFilter = &fb2Written.getTexture();
    in.block1Output = &fb1Next.getTexture();
    in.block2Output = &fb2Next.getTexture();
    computePass1Values(*gui, in, pass1Values);
    computePass2Values(*gui, in, pass2Values);
    computePass3Values(*gui, in, pass3Values);
}

void ofApp::drawPass1() {
    drawFeedbackPass(fb1DelayLine, block1Fbo, gui->fb1DelayTime, gui->fb1DelayTimeMacro, shader1, applier1,
                     pass1Features, pass1Values,
                     {gui->fb1DancingLine, gui->fb1Septagram, gui->fb1LissajousBall, gui->fb1Hypercube});
}

void ofApp::drawPass2() {
    drawFeedbackPass(fb2DelayLine, block2Fbo, gui->fb2DelayTime, gui->fb2DelayTimeMacro, shader2, applier2,
                     pass2Features, pass2Values,
                     {gui->fb2DancingLine, gui->fb2Septagram, gui->fb2LissajousBall, gui->fb2Hypercube});
}

// Pass 1 or 2: the shader quad and the block's animations (dancing line, septagram, Lissajous
// ball, hypercube, each when on), drawn into the slot the line writes. Its quad is the feedback
// frame; when that is the very slot being drawn (a delay of 120 frames), which GL cannot sample
// while drawing into it, the block's own framebuffer takes a copy first and the quad is the copy.
// Every pass writes all its pixels with alpha 1, so no slot needs a clear before it is drawn.
void ofApp::drawFeedbackPass(DelayLine& line, ofFbo& copy, int delayTime, float delayMacro, ofShader& shader,
                             ShaderValueApplier& applier, ShaderValueApplier::FeatureFunction features,
                             const ShaderValueTable& values, const std::array<bool, 4>& animations) {
    ofFbo& target = line.writeFrame();
    // A slot without storage (memory ran out) is not drawn: its begin would leave the draws on
    // the window. It stays unwritten and reads black.
    if (!target.isAllocated()) return;
    const ofFbo* feedback = &line.feedbackFrame(delayTime, delayMacro);
    ofSetColor(255);
    if (feedback == &target && copy.realize()) {
        copy.begin();
        feedback->draw(0, 0);
        copy.end();
        feedback = &copy;
    }
    target.begin();
    applier.selectVariant(shader, features);
    shader.begin();
    feedback->draw(0, 0);
    applier.apply(shader, values);
    shader.end();
    drawAnimations(target, animations[0], animations[1], animations[2], animations[3]);
    target.end();
    line.markWritten();
}

void ofApp::drawPass3() {
    if (!block3Fbo.isAllocated()) return;  // as a delay slot without storage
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
