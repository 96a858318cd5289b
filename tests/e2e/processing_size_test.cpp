// A start-up settings file asking for a processing size no framebuffer can have: the program says
// so in one line, though its start keeps the request raised over two output frames (the start-up
// settings, then the control window's first frame), and runs on at the size it keeps until Escape.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "E2eTools.h"
#include "ProgramRunner.h"

using namespace std::chrono_literals;

TEST(ProcessingSize, ASizeRefusedAtStartIsSaidOnceAndTheProgramRunsOn) {
    ProgramRunner program;
    program.copySourceData("shadersGL3");
    program.writeData("initFiles/demo.json", shippedInitFile({{"processing x res", 100000},
                                                              {"processing y res", 100000},
                                                              {"app width", 640},
                                                              {"app height", 360},
                                                              {"gui width", 640},
                                                              {"gui height", 480}}));
    const ProgramWindows windows = program.startWithWindows(60s);
    ASSERT_FALSE(windows.control.empty()) << "waited for the program's two windows";
    // Frames drawn after the windows are up come after both output frames that see the request.
    {
        WindowFrames outputFrames(windows.output);
        ASSERT_TRUE(outputFrames.waitForFrames(10, 120s)) << "the output window drew no 10 frames within 120 s";
    }
    ASSERT_TRUE(program.running());
    program.sendKey(windows.control, "Escape");
    EXPECT_EQ(program.waitForExit(60s), std::optional<int>(0));

    const std::string refused = "processing resolution 100000 x 100000 refused: ";
    const std::string kept = "; keeping 1280 x 720";
    int said = 0;
    for (const std::string& line : program.lines()) {
        if (line.rfind(refused, 0) != 0) continue;
        ++said;
        EXPECT_EQ(line.substr(line.size() - kept.size()), kept) << line;
    }
    EXPECT_EQ(said, 1) << "the refusal of the start-up file's size should be said once";
}
