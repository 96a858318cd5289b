// The program in a limited address space asked by its start-up settings for a processing size of
// 1920 x 1080, with the demo movie playing: framebuffers that cannot be had are said once for each
// request (the size it keeps, the delay frames it goes on without, once), it never draws with a
// framebuffer that has no storage, and it runs on, drawing, until Escape ends it with status 0.
// 3 GB is where a performer's start once ended in a crash; in 1.5 GB the delay lines run out.
// The test waits for the frames that bring the delay lines round, not for a span of time.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <map>
#include <string>

#include "E2eTools.h"
#include "ProgramRunner.h"
#include "output/DelayLines.h"

using namespace std::chrono_literals;

namespace {
// The demo start-up settings with this processing size, and windows small enough to start quickly.
std::string settingsAsking(int width, int height) {
    return shippedInitFile({{"processing x res", width},
                            {"processing y res", height},
                            {"app width", 640},
                            {"app height", 360},
                            {"gui width", 640},
                            {"gui height", 480}});
}
}  // namespace

struct Limit {
    unsigned long long bytes;
    bool delayLinesRunOut;  // whether the delay lines cannot have all their frames in it
};

void PrintTo(const Limit& limit, std::ostream* out) { *out << limit.bytes << " bytes"; }

class LowMemory : public ::testing::TestWithParam<Limit> {};

TEST_P(LowMemory, A1080pStartRunsOnAndSaysEachFailureOnce) {
    ProgramRunner program;
    for (const char* folder : {"shadersGL3", "movies", "images", "presets"}) program.copySourceData(folder);
    program.writeData("initFiles/demo.json", settingsAsking(1920, 1080));
    program.setAddressSpaceLimit(GetParam().bytes);
    const ProgramWindows windows = program.startWithWindows(60s);
    ASSERT_FALSE(windows.control.empty()) << "waited for the program's two windows";
    ASSERT_TRUE(program.waitForLine("F I N I S H E D changing processing resolution", 60s));
    // Each output frame writes one frame of each delay line: these frames bring both lines round
    // once and on past where they ran out, however slowly they come.
    constexpr int kFrames = kDelayLineLength + 30;
    WindowFrames outputFrames(windows.output);
    EXPECT_TRUE(outputFrames.waitForFrames(kFrames, 600s))
        << "the output window drew no " << kFrames << " frames within 600 s";
    ASSERT_TRUE(program.running()) << "the program ended before Escape";
    program.sendKey(windows.control, "Escape");
    EXPECT_EQ(program.waitForExit(60s), std::optional<int>(0));

    // Each failure, and each fallback, said once for each request of the size (the start raises
    // the request twice: the start-up settings, then the control window's first frame), never
    // again as the frames go on; running out of delay frames is said once.
    std::map<std::string, int> said;
    int requests = 0;
    for (const std::string& line : program.lines()) {
        if (line.find("couldn't allocate") != std::string::npos) ++said[line];
        requests += line == "B E G I N changing Processing Resolution";
    }
    for (const auto& [line, times] : said) {
        EXPECT_LE(times, line.rfind("couldn't allocate more delay frames", 0) == 0 ? 1 : requests) << line;
        std::cout << "said " << times << " time(s): " << line << std::endl;
    }
    if (GetParam().delayLinesRunOut) {
        const bool ranOut = std::any_of(said.begin(), said.end(), [](const auto& entry) {
            return entry.first.rfind("couldn't allocate more delay frames", 0) == 0;
        });
        EXPECT_TRUE(ranOut) << "the delay lines were expected to run out of frames in this limit";
    }
}

INSTANTIATE_TEST_SUITE_P(Limits, LowMemory, ::testing::Values(Limit{3000000000ull, false}, Limit{1500000000ull, true}),
                         [](const ::testing::TestParamInfo<Limit>& limit) {
                             return std::to_string(limit.param.bytes / 1000000) + "MB";
                         });
