// Clicks that jump from one tab onto another in the running program under Xvfb, by real clicks
// (xdotool): with the pointer resting on one tab, a move onto another tab and a click in the same
// instant, as a tap on a touchscreen or a quick flick and click makes them, select that tab, on the
// main tabs and on the sub-tabs of BLOCK_1, at the program's 30 frames a second and at about 3 (the
// slow reference software renderer drawing the frames).
//
// Where to click, and what each tab shows, are found by a mirror (MirroredClicks): the same control
// frame drawn by the UI harness on a copy of the program's data folder at the same window size.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "E2eTools.h"
#include "MirroredClicks.h"
#include "MirroredProgram.h"
#include "PacedProgram.h"
#include "ProgramRunner.h"
#include "TempDataFolder.h"
#include "UiHarness.h"
#include "gui/PanelTable.h"

using gui::ItemKind;
using namespace std::chrono_literals;

namespace {

constexpr int kJumps = 12;

class TabJumpE2e : public PacedProgramTest {
protected:
    // kJumps jumps from tab to tab in the order given (from the last back to the first), the
    // pointer resting on each before it jumps onto the next; printed and checked: each selected
    // the tab it landed on.
    void jumpAround(const std::vector<std::string>& tabs, const std::string& scope, const std::string& name) {
        int selected = 0;
        for (int i = 0; i < kJumps; ++i) {
            const std::string& from = tabs[i % tabs.size()];
            const std::string& to = tabs[(i + 1) % tabs.size()];
            if (clicks->jump(ItemKind::TabItem, from, to, scope)) ++selected;
        }
        std::printf("%s: %d of %d jumps selected their tab\n", name.c_str(), selected, kJumps);
        EXPECT_EQ(selected, kJumps) << "on the " << name;
    }

    // The main tabs, then BLOCK_1's sub-tabs, with the program's frame rate before and after.
    void jumpAroundTabs() {
        printFrameRate("before the jumps");
        jumpAround({"BLOCK_1", "BLOCK_2", "BLOCK_3", "settings"}, "", "main tabs");
        clicks->click(ItemKind::TabItem, "BLOCK_1");
        std::vector<std::string> subTabs;
        for (const gui::SubTab& sub : gui::blockTabs().front().subTabs) subTabs.emplace_back(sub.label);
        jumpAround(subTabs, "BLOCK_1", "sub-tabs of BLOCK_1");
        printFrameRate("after the jumps");
    }
};

}  // namespace

TEST_F(TabJumpE2e, AClickJumpingOntoATabSelectsItAtThirtyFramesASecond) {
    start(320, 180);
    if (HasFatalFailure()) return;
    jumpAroundTabs();
}

// Mesa's softpipe, the slow reference software renderer, drawing a processing size of 640 x 360
// makes each frame of the program last about a third of a second (at a size whose framebuffers
// take little memory).
TEST_F(TabJumpE2e, AClickJumpingOntoATabSelectsItAtThreeFramesASecond) {
    program.setEnv("GALLIUM_DRIVER", "softpipe");
    start(640, 360);
    if (HasFatalFailure()) return;
    jumpAroundTabs();
}
