// Framebuffer allocation, delay-line addressing, the end-of-frame write, index advance and clears.
#include "output/DelayLines.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>

#include "output/ofApp.h"
#include "platform/ofGraphics.h"

std::array<ofFbo, kDelayLineLength> fb1DelayLine;
std::array<ofFbo, kDelayLineLength> fb2DelayLine;
int fb1DelayIndex = 0;
int fb2DelayIndex = 0;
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

bool ofApp::allocateFbos(float w, float h) {
    int wi = int(w), hi = int(h);
    bool ok = true;
    for (ofFbo* fbo : {&block1Fbo, &block2Fbo, &block3Fbo}) {
        fbo->allocate(wi, hi, 0, 0);
        ok = ok && fbo->isAllocated();
    }
    for (ofFbo* fbo : {&block1Fbo, &block2Fbo, &block3Fbo}) clearToBlack(*fbo);
    for (int s = 0; s < kDelayLineLength; ++s) {
        fb1DelayLine[s].allocate(wi, hi, 0, 0);
        fb2DelayLine[s].allocate(wi, hi, 0, 0);
        ok = ok && fb1DelayLine[s].isAllocated() && fb2DelayLine[s].isAllocated();
        clearToBlack(fb1DelayLine[s]);
        clearToBlack(fb2DelayLine[s]);
    }
    return ok;
}

void ofApp::endFrame() {
    ofSetColor(255);  // the copies are exact: no colour left from the animations tints them
    ofFbo& fb1Slot = fb1DelayLine[writeSlot(fb1DelayIndex)];
    fb1Slot.begin();
    block1Fbo.draw(0, 0);
    fb1Slot.end();
    ofFbo& fb2Slot = fb2DelayLine[writeSlot(fb2DelayIndex)];
    fb2Slot.begin();
    block2Fbo.draw(0, 0);
    fb2Slot.end();

    fb2DelayIndex = (fb2DelayIndex + 1) % kDelayLineLength;
    fb1DelayIndex = fb2DelayIndex;

    clearToBlack(block1Fbo);
    clearToBlack(block2Fbo);  // block 3 keeps its picture
    if (gui->fb1FramebufferClear)
        for (ofFbo& fbo : fb1DelayLine) clearToBlack(fbo);
    if (gui->fb2FramebufferClear)
        for (ofFbo& fbo : fb2DelayLine) clearToBlack(fbo);
}

void ofApp::releaseDelayLines() {
    for (ofFbo& fbo : fb1DelayLine) fbo.clear();
    for (ofFbo& fbo : fb2DelayLine) fbo.clear();
    block3QuadTexture.clear();
}
