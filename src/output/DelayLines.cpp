// Framebuffer allocation, delay-line addressing, the slots' storage as the line reaches them, the
// end-of-frame index advance and clears.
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
ofFbo unwrittenDelayFrame;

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
// Whether a delay frame could not get storage since the lines were last allocated: from then on
// neither line asks for more.
bool delayStorageExhausted = false;

int nextWriteSlot(int delayIndex) { return writeSlot((delayIndex + 1) % kDelayLineLength); }

// A framebuffer without storage is skipped: clearing it would clear the current target instead.
void clearToBlack(ofFbo& fbo) {
    if (!fbo.isAllocated()) return;
    fbo.begin();
    ofClear(0, 0, 0, 255);
    fbo.end();
}
}  // namespace

// ---- the delay line --------------------------------------------------------------------------

const ofFbo& DelayLine::feedbackFrame(int delayTime, float macro) const {
    const int slot = feedbackSlot(delayTime, macro);
    return written_[slot] ? frames_[slot] : unwrittenDelayFrame;
}

void DelayLine::allocate(int w, int h) {
    width_ = w;
    height_ = h;
    for (ofFbo& frame : frames_) frame.allocateLater(w, h);
    clear();
}

bool DelayLine::makeWriteSlots() { return frames_[writeSlot()].realize() && frames_[nextWriteSlot(index)].realize(); }

bool DelayLine::prepare() {
    const int current = writeSlot(), next = nextWriteSlot(index);
    const bool currentHas = provide(current, next);
    return provide(next, current) && currentHas;
}

bool DelayLine::provide(int slot, int keep) {
    ofFbo& frame = frames_[slot];
    if (frame.isAllocated()) return true;
    if (delayStorageExhausted) return reuseOldest(slot, keep);
    if (frame.realize()) return true;
    // The failed allocation has said its own line; neither line asks for more until the next
    // allocation of the framebuffers, and both leave a reserve.
    delayStorageExhausted = true;
    const uint64_t frameBytes = uint64_t(std::max(width_, 1)) * uint64_t(std::max(height_, 1)) * 4u;
    const int reserveFrames =
        int(std::min<uint64_t>(kDelayLineLength, (kDelayMemoryReserveBytes + frameBytes - 1) / frameBytes));
    fb1DelayLine.releaseOldest(reserveFrames);
    fb2DelayLine.releaseOldest(reserveFrames);
    const bool reused = reuseOldest(slot, keep);
    std::cout << "couldn't allocate more delay frames at " << width_ << " x " << height_
              << "; the delay lines go on with " << framesWithStorage() << " of their " << kDelayLineLength << " frames"
              << std::endl;
    return reused;
}

bool DelayLine::reuseOldest(int slot, int keep) {
    // The frame written right after a slot is the one written longest ago when the slot comes round again.
    for (int back = 1; back < kDelayLineLength; ++back) {
        const int oldest = (slot - back + kDelayLineLength) % kDelayLineLength;
        if (oldest == keep || !frames_[oldest].isAllocated()) continue;
        frames_[slot] = std::move(frames_[oldest]);
        written_[slot] = written_[oldest] = false;
        return true;
    }
    return false;
}

void DelayLine::releaseOldest(int count) {
    // Kept: this frame's slot, the one written before it (the feedback of one frame back, which the
    // next frame still reads) and the one before that, whose storage the next slot takes over.
    const int current = writeSlot(), next = nextWriteSlot(index);
    for (int back = 1; back < kDelayLineLength && count > 0; ++back) {
        const int oldest = (next - back + kDelayLineLength) % kDelayLineLength;
        const int newer = (oldest - current + kDelayLineLength) % kDelayLineLength;  // frames before this one
        if (newer <= 2 || !frames_[oldest].isAllocated()) continue;
        frames_[oldest].clear();
        written_[oldest] = false;
        --count;
    }
}

int DelayLine::framesWithStorage() const {
    return int(std::count_if(frames_.begin(), frames_.end(), [](const ofFbo& frame) { return frame.isAllocated(); }));
}

void DelayLine::prepareAll() {
    for (ofFbo& frame : frames_) frame.realize();
}

void DelayLine::markWritten() { written_[writeSlot()] = writeFrame().isAllocated(); }

void DelayLine::clear() {
    for (int slot = 0; slot < kDelayLineLength; ++slot) {
        if (written_[slot]) clearToBlack(frames_[slot]);
        written_[slot] = false;
    }
}

void DelayLine::release() {
    for (ofFbo& frame : frames_) frame.clear();
    written_.fill(false);
}

// ---- the engine's framebuffers -----------------------------------------------------------------

bool ofApp::allocateFbos(float w, float h) {
    const int wi = int(w), hi = int(h);
    delayStorageExhausted = false;
    // Blocks 1 and 2 draw into their delay slots; their own framebuffers take a copy of a feedback
    // frame only when it is the slot being drawn (drawFeedbackPass), so they get storage then.
    block1Fbo.allocateLater(wi, hi);
    block2Fbo.allocateLater(wi, hi);
    if (block1Fbo.getWidth() <= 0.0f || block2Fbo.getWidth() <= 0.0f) return false;
    // The delay lines first: at a new size they give back all their storage before any frame of
    // that size is made. The first failure ends the allocation, so it is said once.
    fb1DelayLine.allocate(wi, hi);
    fb2DelayLine.allocate(wi, hi);
    if (!fb1DelayLine.makeWriteSlots() || !fb2DelayLine.makeWriteSlots()) return false;
    for (ofFbo* fbo : {&block3Fbo, &unwrittenDelayFrame}) {
        fbo->allocate(wi, hi, 0, 0);
        if (!fbo->isAllocated()) return false;
        clearToBlack(*fbo);
    }
    return true;
}

void ofApp::endFrame() {
    // Passes 1 and 2 drew this frame's block pictures straight into the slots written now.
    // The two lines share one index.
    fb2DelayLine.index = (fb2DelayLine.index + 1) % kDelayLineLength;
    fb1DelayLine.index = fb2DelayLine.index;
    fb1DelayLine.prepare();
    fb2DelayLine.prepare();

    if (gui->fb1FramebufferClear) fb1DelayLine.clear();
    if (gui->fb2FramebufferClear) fb2DelayLine.clear();
}

void ofApp::releaseDelayLines() {
    fb1DelayLine.release();
    fb2DelayLine.release();
    block3QuadTexture.clear();
    unwrittenDelayFrame.clear();
}
