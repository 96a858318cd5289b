// The mirrored program at a given processing size (see PacedProgram.h).
#include "PacedProgram.h"

#include <chrono>
#include <cstdio>

#include "E2eTools.h"

using namespace std::chrono_literals;

void PacedProgramTest::start(int processingWidth, int processingHeight) {
    ASSERT_TRUE(hasScreenTools()) << "needs xdotool and ImageMagick (import, convert)";
    makePresetFolders(program, {"presets/0live"});
    {
        // This model only writes the files: it works in the mirror's data folder, which is why
        // they are copied to the program's afterwards. It and the capture end with this block,
        // before the program starts.
        GuiApp maker;
        StdoutCapture quiet;
        maker.indexPresetDirectories();
        maker.indexPresets();
        maker.savePreset(0, 0, "start");
        maker.guiWidth = kControlWidth;
        maker.guiHeight = kControlHeight;
        maker.guiScale = 1;
        maker.appWidth = 320;
        maker.appHeight = 180;
        maker.appXPosition = 1300;
        maker.appYPosition = 40;
        maker.processingXRes = processingWidth;
        maker.processingYRes = processingHeight;
        maker.saveInitFile("e2e", true);
    }
    // Must come before startMirrored, as the program reads these files when it starts.
    copyToProgram(mirrorData, program, {"presets/0live/slot_0_start.json", "initFiles/e2e.json"});
    program.copySourceData("shadersGL3");
    startMirrored("presets/0live/slot_0_start.json");
    // waitForLine searches the whole output so far, so the line also counts if it was printed
    // while startMirrored was still waiting.
    ASSERT_TRUE(program.waitForLine("F I N I S H E D changing processing resolution", 120s));
}

void PacedProgramTest::printFrameRate(const char* when) {
    WindowFrames frames(output);
    // Waiting for one frame first starts the clock at a drawn frame, so the twelve counted next
    // span about twelve whole frame times: 12 in 0.5 s prints 24.0.
    ASSERT_TRUE(frames.waitForFrames(1, 60s)) << "the output window drew no frame within 60 s";
    const auto start = std::chrono::steady_clock::now();
    constexpr int kCounted = 12;
    ASSERT_TRUE(frames.waitForFrames(kCounted, 120s)) << "the output window drew no 12 frames within 120 s";
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%s, the program draws %.1f frames a second\n", when, kCounted / seconds);
}
