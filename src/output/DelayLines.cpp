// Framebuffer allocation, delay-line addressing, the end-of-frame write, index advance and clears.
#include "output/DelayLines.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>

#include "output/ofApp.h"
#include "platform/ofGraphics.h"

DelayLine fb1DelayLine;
DelayLine fb2DelayLine;
ofTexture block3QuadTexture;

int64_t delayFrames(int delayTime, float macro) {
    // A delay-time macro holds 0..1; a hand-edited preset can bring its knob anywhere, so the value
    // is clamped before it becomes frames (a non-number adds none).
    double m = std::isfinite(macro) ? std::clamp(double(macro), 0.0, 1.0) : 0.0;
    return int64_t(delayTime) + int64_t(m * 119.0);
}

int feedbackSlot(int delayIndex, int delayTime, float macro) {
    int64_t k = delayFrames(delayTime, macro);
    return int(std::llabs(int64_t(delayIndex) - k - 119) % kDelayLineLength);
}

int writeSlot(int delayIndex) { return std::abs(kDelayLineLength - delayIndex) - 1; }

bool processingSizeAllowed(int width, int height, int maxSide, std::string& reason) {
    if (width < 1 || height < 1 || width > maxSide || height > maxSide) {
        reason = "each side must be 1 to " + std::to_string(maxSide) + " pixels";
        return false;
    }
    uint64_t bytes = uint64_t(width) * uint64_t(height) * 4u * (2u * kDelayLineLength + 4u);
    if (bytes > kFramebufferMemoryBudget) {
        reason = "its framebuffers would take " + std::to_string(bytes >> 20) + " MB, more than the budget of " +
                 std::to_string(kFramebufferMemoryBudget >> 20) + " MB";
        return false;
    }
    return true;
}

namespace {
void clearToBlack(ofFbo& fbo) {
    fbo.begin();
    ofClear(0, 0, 0, 255);
    fbo.end();
}
}  // namespace

// ---- the delay line --------------------------------------------------------------------------

bool DelayLine::allocate(int w, int h) {
    bool ok = true;
    for (ofFbo& frame : frames_) {
        frame.allocate(w, h, 0, 0);
        ok = ok && frame.isAllocated();
        clearToBlack(frame);
    }
    return ok;
}

void DelayLine::write(const ofFbo& picture) {
    ofFbo& frame = frames_[writeSlot()];
    frame.begin();
    picture.draw(0, 0);
    frame.end();
}

void DelayLine::clear() {
    for (ofFbo& frame : frames_) clearToBlack(frame);
}

void DelayLine::release() {
    for (ofFbo& frame : frames_) frame.clear();
}

// ---- the engine's framebuffers -----------------------------------------------------------------

bool ofApp::allocateFbos(float w, float h) {
    int wi = int(w), hi = int(h);
    bool ok = true;
    for (ofFbo* fbo : {&block1Fbo, &block2Fbo, &block3Fbo}) {
        fbo->allocate(wi, hi, 0, 0);
        ok = ok && fbo->isAllocated();
    }
    for (ofFbo* fbo : {&block1Fbo, &block2Fbo, &block3Fbo}) clearToBlack(*fbo);
    const bool fb1Allocated = fb1DelayLine.allocate(wi, hi);
    const bool fb2Allocated = fb2DelayLine.allocate(wi, hi);
    return ok && fb1Allocated && fb2Allocated;
}

void ofApp::endFrame() {
    ofSetColor(255);  // the copies are exact: no colour left from the animations tints them
    fb1DelayLine.write(block1Fbo);
    fb2DelayLine.write(block2Fbo);

    // The two lines share one index.
    fb2DelayLine.index = (fb2DelayLine.index + 1) % kDelayLineLength;
    fb1DelayLine.index = fb2DelayLine.index;

    clearToBlack(block1Fbo);
    clearToBlack(block2Fbo);  // block 3 keeps its picture
    if (gui->fb1FramebufferClear) fb1DelayLine.clear();
    if (gui->fb2FramebufferClear) fb2DelayLine.clear();
}

void ofApp::releaseDelayLines() {
    fb1DelayLine.release();
    fb2DelayLine.release();
    block3QuadTexture.clear();
}
