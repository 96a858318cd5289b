// The two feedback delay lines, each a DelayLine of 120 framebuffers of block 1's or block 2's past
// pictures with its frame index, and the pass-3 quad texture. Program-wide objects of the output engine;
// ofApp allocates, writes and clears them (DelayLines.cpp).
//
// Each output frame writes slot 119 - i of both lines (i the frame's delay index) and then
// advances both indexes; a pass's feedback frame is the slot k = D + trunc(m * 119) frames back.
//
// Passes 1 and 2 draw straight into the slot their line writes this frame. A slot gets its GL
// storage only when the line first reaches it (one slot per frame and line, a frame ahead), and
// a slot not written since the line's allocation or last clear is read as black
// (unwrittenDelayFrame), so the program starts without filling 240 frames first.
//
// When memory runs out as the lines grow, they go on with the frames they have: the first slot that
// cannot get storage stops the growth of both lines, each gives back its frames written longest ago
// as a reserve for the rest of the program (the movie decoder's library ends the program when an
// allocation of its own fails), and from then on a slot without storage takes over the storage of
// the frame its line wrote longest ago (which then reads black). One line says so.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "platform/ofFbo.h"
#include "platform/ofTexture.h"

constexpr int kDelayLineLength = 120;

// k: the delay time D plus the macro's extra frames, m * 119 in double precision truncated.
int64_t delayFrames(int delayTime, float macro);
// The slot that a pass reads as its feedback frame: |i - k - 119| mod 120.
int feedbackSlot(int delayIndex, int delayTime, float macro);
// The slot that the frame with this delay index writes: |120 - i| - 1.
int writeSlot(int delayIndex);

// One delay line: its frames and the delay index of the frame being drawn.
class DelayLine {
public:
    int index = 0;  // 0..119

    ofFbo& operator[](int slot) { return frames_[slot]; }
    const ofFbo& operator[](int slot) const { return frames_[slot]; }
    ofFbo* begin() { return frames_.data(); }
    ofFbo* end() { return frames_.data() + frames_.size(); }

    // The slot this output frame writes, and the slot a pass reads as its feedback frame.
    int writeSlot() const { return ::writeSlot(index); }
    int feedbackSlot(int delayTime, float macro) const { return ::feedbackSlot(index, delayTime, macro); }
    ofFbo& writeFrame() { return frames_[writeSlot()]; }
    const ofFbo& writeFrame() const { return frames_[writeSlot()]; }
    // The frame the next output frame writes: a picture that the passes hand over this frame and
    // sample in the next one (the one-frame lag) is that frame's block picture there.
    const ofFbo& nextWriteFrame() const { return frames_[::writeSlot((index + 1) % kDelayLineLength)]; }
    // The feedback frame: that slot, or unwrittenDelayFrame while the slot holds no picture.
    const ofFbo& feedbackFrame(int delayTime, float macro) const;
    bool written(int slot) const { return written_[slot]; }

    // Sizes every frame at w x h: a frame keeps its storage at an unchanged size (and is cleared
    // to black when it was written), gives it back at another size.
    void allocate(int w, int h);
    // Gives this frame's slot and the next one new storage (nothing for a slot that has it); false
    // when one could not get it.
    bool makeWriteSlots();
    // Gives this frame's slot and the next one their storage (nothing for a slot that has it): new
    // storage while memory lasts (see above), then the storage of the frame written longest ago.
    // False when one has none.
    bool prepare();
    // How many frames have storage.
    int framesWithStorage() const;
    // Gives every slot its storage now, as the line has after its first 120 frames (a benchmark of
    // the steady frame); nothing is written, so the frames still read black.
    void prepareAll();
    // The slot this output frame writes now holds its picture.
    void markWritten();
    // Every frame to opaque black: the written ones are cleared, and all read as black until
    // written again.
    void clear();
    // Gives the frames' GL objects back.
    void release();

    // Gives back the storage of up to `count` frames, those written longest ago (never this
    // frame's slot, the two written before it or the next one).
    void releaseOldest(int count);

private:
    // Gives a slot without storage that of the frame written longest ago before it, other than `keep`.
    bool reuseOldest(int slot, int keep);
    // Gives a slot its storage as prepare() does.
    bool provide(int slot, int keep);
    int width_ = 0, height_ = 0;
    std::array<ofFbo, kDelayLineLength> frames_;
    std::array<bool, kDelayLineLength> written_{};
};

extern DelayLine fb1DelayLine;
extern DelayLine fb2DelayLine;
extern ofTexture block3QuadTexture;
// Opaque black at the processing size: what a pass reads as a feedback frame never written.
extern ofFbo unwrittenDelayFrame;

// What each delay line gives back when memory runs out as it grows: room for a thread's memory
// arena of 64 MB, which the allocator maps at twice that size to align it.
constexpr uint64_t kDelayMemoryReserveBytes = 64ull << 20;

// Memory budget for the 243 framebuffers and the pass-3 quad texture at 4 bytes per pixel:
// 8 GiB, which admits 3840 x 2160.
constexpr uint64_t kFramebufferMemoryBudget = 8ull << 30;
// Whether a processing size can be allocated: each side 1 to maxSide pixels and all frames within
// the budget. When not, `reason` says why.
bool processingSizeAllowed(int width, int height, int maxSide, std::string& reason);
