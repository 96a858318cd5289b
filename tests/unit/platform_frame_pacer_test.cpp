// The main loop's frame pacing, on a clock of its own: the frames a window gets out of a run of
// frame lengths, with and without slow ones.
#include <gtest/gtest.h>

#include <vector>

#include "platform/ofAppRunner.h"

namespace {

using Clock = ofFramePacer::Clock;
using std::chrono::milliseconds;

// Runs frames of the given lengths (ms) one after another at 30 fps, as the loop does (work,
// then wait until the pacer says), and returns when each frame started, in ms from the first.
std::vector<double> startTimes(const std::vector<int>& lengths) {
    ofFramePacer pacer;
    Clock::time_point t{};
    pacer.restart(t);
    std::vector<double> starts;
    for (int length : lengths) {
        starts.push_back(std::chrono::duration<double, std::milli>(t - Clock::time_point{}).count());
        t += milliseconds(length);
        const Clock::time_point due = pacer.next(t, 30.0f);
        EXPECT_GE(due, t) << "never earlier than the frame's end";
        t = due;
    }
    return starts;
}

std::vector<int> repeated(std::vector<int> pattern, int times) {
    std::vector<int> out;
    for (int i = 0; i < times; ++i) out.insert(out.end(), pattern.begin(), pattern.end());
    return out;
}

}  // namespace

TEST(FramePacing, FramesComeAtTheRateOnAverageWhenTheWorkFitsOnAverage) {
    struct Case {
        const char* label;
        std::vector<int> lengths;
    };
    const Case cases[] = {
        {"every frame short", repeated({10}, 90)},
        {"a slow frame between short ones", repeated({10, 45}, 45)},
        {"one long frame among short ones",
         [] {
             std::vector<int> l = repeated({20}, 90);
             l[30] = 60;
             return l;
         }()},
    };
    for (const Case& c : cases) {
        const std::vector<double> starts = startTimes(c.lengths);
        // 90 frames at 30 fps: the last one starts 89 periods after the first.
        EXPECT_NEAR(starts.back(), 89 * 1000.0 / 30.0, 1.0) << c.label;
        for (size_t i = 1; i < starts.size(); ++i)
            EXPECT_GE(starts[i] - starts[i - 1], double(c.lengths[i - 1]) - 1e-9) << c.label << ", frame " << i;
    }
}

TEST(FramePacing, FramesSlowerThanTheRateRunBackToBackAndNoBurstFollows) {
    // 20 frames of 50 ms, then short ones: the short ones come one period apart, not at once to
    // make up for the slow stretch.
    std::vector<int> lengths = repeated({50}, 20);
    const std::vector<int> fast = repeated({5}, 10);
    lengths.insert(lengths.end(), fast.begin(), fast.end());
    const std::vector<double> starts = startTimes(lengths);
    for (size_t i = 1; i <= 20; ++i) EXPECT_NEAR(starts[i] - starts[i - 1], 50.0, 1e-6) << "frame " << i;
    for (size_t i = 22; i < starts.size(); ++i)
        EXPECT_NEAR(starts[i] - starts[i - 1], 1000.0 / 30.0, 0.01) << "frame " << i;
}

TEST(FramePacing, ARateOfZeroDoesNotWait) {
    ofFramePacer pacer;
    const Clock::time_point t = Clock::time_point{} + milliseconds(5);
    pacer.restart(Clock::time_point{});
    EXPECT_EQ(pacer.next(t, 0.0f), t);
}
