// The two feedback delay lines: 120 framebuffers each of block 1's and block 2's past pictures,
// with their frame indexes, and the pass-3 quad texture. Program-wide objects of the output
// engine; ofApp allocates, writes and clears them (DelayLines.cpp).
//
// Each output frame writes slot 119 - i of both lines (i the frame's delay index) and then
// advances both indexes; a pass's feedback frame is the slot k = D + trunc(m * 119) frames back.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "platform/ofFbo.h"
#include "platform/ofTexture.h"

constexpr int kDelayLineLength = 120;

extern std::array<ofFbo, kDelayLineLength> fb1DelayLine;
extern std::array<ofFbo, kDelayLineLength> fb2DelayLine;
extern int fb1DelayIndex;
extern int fb2DelayIndex;
extern ofTexture block3QuadTexture;

// k: the delay time D plus the macro's extra frames, m * 119 in double precision truncated.
int64_t delayFrames(int delayTime, float macro);
// The slot that a pass reads as its feedback frame: |i - k - 119| mod 120.
int feedbackSlot(int delayIndex, int delayTime, float macro);
// The slot that the frame with this delay index writes: |120 - i| - 1.
int writeSlot(int delayIndex);

// Memory budget for the 243 framebuffers and the pass-3 quad texture at 4 bytes per pixel:
// 8 GiB, which admits 3840 x 2160.
constexpr uint64_t kFramebufferMemoryBudget = 8ull << 30;
// Whether a processing size can be allocated: each side 1 to maxSide pixels and all frames within
// the budget. When not, `reason` says why.
bool processingSizeAllowed(int width, int height, int maxSide, std::string& reason);
