// Delay-line addressing, the processing-size check, the output layout and the key handler.
#include <gtest/gtest.h>

#include "output/DelayLines.h"
#include "output/OutputLayout.h"
#include "output/ofApp.h"

namespace {

// How many frames back the feedback frame lies: the frame that wrote slot s at index j is the
// one with writeSlot(j) == s, so count back from the current index i until then.
int framesBack(int i, int slot) {
    // The remainder of a negative number is negative in C++, so 120 is added before the second
    // remainder: i = 0 and back = 1 give -1, then 119, whose write slot is 0. Counting starts at
    // 1, so the slot that the current frame is about to overwrite counts as 120 frames back, not
    // 0.
    for (int back = 1; back <= 120; ++back)
        if (writeSlot(((i - back) % 120 + 120) % 120) == slot) return back;
    // Reached only if no index writes the slot. No case expects -1, so the comparison fails.
    return -1;
}

TEST(OutputDelayLine, FeedbackFramesLieTheNamedNumberOfFramesBack) {
    struct Case {
        int delayTime;
        float macro;
        int back;
    };
    // The macro adds up to 119 frames to the delay time, and the sum wraps within 1 to 120. Delay
    // 1 with macro 0.5 gives 1 + 59 = 60; delay 2 with macro 1 gives 121, which wraps to 1; delay
    // 120 with macro 1 gives 239, which wraps to 119.
    const Case cases[] = {{1, 0.0f, 1}, {7, 0.0f, 7},     {120, 0.0f, 120}, {1, 1.0f, 120},
                          {2, 1.0f, 1}, {120, 1.0f, 119}, {1, 0.5f, 60},    {1, 0.999f, 119}};
    for (const Case& c : cases)
        for (int i : {0, 1, 59, 118, 119}) {
            int slot = feedbackSlot(i, c.delayTime, c.macro);
            ASSERT_GE(slot, 0);
            ASSERT_LT(slot, 120);
            EXPECT_EQ(framesBack(i, slot), c.back) << "D " << c.delayTime << " m " << c.macro << " i " << i;
        }
}

TEST(OutputDelayLine, MacroFramesAreTruncatedAndTheFirstFrameWritesSlot119) {
    // 0.999 * 119 is 118.88 and 0.5 * 119 is 59.5; the fraction is dropped, not rounded. The
    // result is not wrapped yet, which is why 122 is allowed below.
    EXPECT_EQ(delayFrames(0, 0.999f), 118);
    EXPECT_EQ(delayFrames(0, 0.5f), 59);
    EXPECT_EQ(delayFrames(3, 1.0f), 122);
    // Macro values outside 0..1 are clamped before they become frames.
    EXPECT_EQ(delayFrames(3, 7.5f), 122);
    EXPECT_EQ(delayFrames(3, -2.0f), 3);
    // A macro that is not a number adds no frames, just like 0.
    EXPECT_EQ(delayFrames(3, std::numeric_limits<float>::quiet_NaN()), 3);
    EXPECT_EQ(writeSlot(0), 119);
    EXPECT_EQ(writeSlot(119), 0);
    EXPECT_EQ(feedbackSlot(0, 1, 0.0f), 0);      // (119 + 1) mod 120
    EXPECT_EQ(feedbackSlot(0, 120, 0.0f), 119);  // the slot this frame overwrites
    // Values no control gives stay inside the ring.
    for (int d : {0, -5, 100000, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()})
        for (float m : {0.0f, -1.0f, 1e30f, std::numeric_limits<float>::quiet_NaN()}) {
            // Only the range is checked, not which slot comes out. The extreme integers matter
            // because adding frames to the largest int would overflow, and a plain remainder of a
            // negative sum would be negative.
            int slot = feedbackSlot(7, d, m);
            EXPECT_GE(slot, 0);
            EXPECT_LT(slot, 120);
        }
}

TEST(OutputProcessingSize, RefusesSidesOutOfRangeAndSizesBeyondTheMemoryBudget) {
    std::string reason;
    EXPECT_TRUE(processingSizeAllowed(320, 180, 16384, reason));
    EXPECT_TRUE(processingSizeAllowed(3840, 2160, 16384, reason));
    EXPECT_TRUE(processingSizeAllowed(1, 1, 16384, reason));
    // Only the first pair spells out its type; the bare braces after it are converted to that
    // type.
    for (auto [w, h] : {std::pair{0, 720}, {1280, 0}, {-1, 720}, {16385, 10}, {10, 100000}}) {
        EXPECT_FALSE(processingSizeAllowed(w, h, 16384, reason)) << w << " x " << h;
        EXPECT_NE(reason.find("1 to 16384"), std::string::npos) << reason;
    }
    // Both sides are within the limit of 16384, so only the memory budget can refuse this size,
    // and the reason must say so.
    EXPECT_FALSE(processingSizeAllowed(8192, 8192, 16384, reason));
    EXPECT_NE(reason.find("budget"), std::string::npos) << reason;
    EXPECT_FALSE(processingSizeAllowed(320, 180, 0, reason)) << "no GL context: nothing can be allocated";
}

TEST(OutputLayoutTest, EachSelectionDrawsItsBlocksInTheirBoxes) {
    struct Case {
        int select, windowW, windowH;
        float blockW, blockH;
        // The order counts, since draws are compared by index: selection 3 expects block 2 first,
        // then 1, then 3.
        std::vector<LayoutDraw> draws;  // block, box, drawn rectangle
    };
    auto d = [](int block, float x, float y, float w, float h) {
        LayoutDraw r;
        r.block = block;
        r.x = x, r.y = y, r.width = w, r.height = h;
        return r;
    };
    // Selection 2 fits block 3 to the window's height and centres it, so x can be negative: 480 *
    // 1280 / 720 = 853.33 wide in a 640 window gives (640 - 853.33) / 2 = -106.67. In selection 3
    // an odd window of 1281 x 721 gives the same whole-pixel boxes as 1280 x 720. Selections 4 and
    // -1 match no view and draw nothing.
    const Case cases[] = {
        {0, 1280, 720, 1280, 720, {d(1, 0, 0, 1280, 720)}},
        {1, 1280, 720, 1280, 720, {d(2, 0, 0, 1280, 720)}},
        {3, 1280, 720, 1280, 720, {d(2, 640, 0, 640, 360), d(1, 0, 0, 640, 360), d(3, 320, 360, 640, 360)}},
        {3, 1281, 721, 1280, 720, {d(2, 640, 0, 640, 360), d(1, 0, 0, 640, 360), d(3, 320, 360, 640, 360)}},
        {2, 640, 480, 1280, 720, {d(3, -106.6667f, 0, 853.3333f, 480)}},
        {2, 1280, 1024, 1280, 720, {d(3, -270.2222f, 0, 1820.4445f, 1024)}},
        {2, 1280, 720, 960, 720, {d(3, 160, 0, 960, 720)}},  // 4:3 in 16:9: equal margins
        {4, 1280, 720, 1280, 720, {}},
        {-1, 1280, 720, 1280, 720, {}},
    };
    for (const Case& c : cases) {
        OutputLayout layout = computeOutputLayout(c.select, c.windowW, c.windowH, c.blockW, c.blockH);
        // Stops the test on a wrong count, because the loop below uses the same index for c.draws.
        ASSERT_EQ(layout.count, int(c.draws.size())) << "select " << c.select;
        for (int n = 0; n < layout.count; ++n) {
            const LayoutDraw& got = layout.draws[n];
            const LayoutDraw& want = c.draws[n];
            EXPECT_EQ(got.block, want.block) << "select " << c.select << " draw " << n;
            EXPECT_NEAR(got.x, want.x, 1e-3f) << "select " << c.select << " draw " << n;
            EXPECT_NEAR(got.y, want.y, 1e-3f) << "select " << c.select << " draw " << n;
            EXPECT_NEAR(got.width, want.width, 1e-3f) << "select " << c.select << " draw " << n;
            EXPECT_NEAR(got.height, want.height, 1e-3f) << "select " << c.select << " draw " << n;
        }
    }
}

TEST(OutputKeys, LowerCaseFTogglesTheRequestAndOtherKeysDoNothing) {
    ofApp app;
    // The flag lives outside ofApp and outlasts this test, so it is set to a known state before
    // the first key.
    fullscreenToggleRequested = false;
    app.keyPressed('f');
    EXPECT_TRUE(fullscreenToggleRequested);
    app.keyPressed('f');
    EXPECT_FALSE(fullscreenToggleRequested) << "twice before the next update leaves the window as it was";
    app.keyPressed('F');
    app.keyPressed(' ');
    EXPECT_FALSE(fullscreenToggleRequested);
}

}  // namespace
