// The pointer as the hand moved it, in the running program under Xvfb, by real pointer events
// (xdotool), at the program's 30 frames a second and at about 3 (the slow reference software
// renderer drawing the frames): a slider let go while the pointer moves on stops where its button
// went up, a double click on a text field selects its whole text, and clicks queued faster than
// frames come act in frames drawn back to back.
//
// Where to act, and what each field shows, are found by a mirror (MirroredClicks): the same
// control frame drawn by the UI harness on a copy of the program's data folder at the same window
// size. Every wait is on the program's frames or on its window's pixels, never on a span of time.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "E2eTools.h"
#include "PacedProgram.h"
#include "UiHarness.h"

using gui::ItemKind;
using namespace std::chrono_literals;

namespace {

constexpr std::chrono::seconds kFramesTimeout(120);

std::string at(float x, float y) { return std::to_string(int(x)) + " " + std::to_string(int(y)); }

class PointerE2e : public PacedProgramTest {
protected:
    // Starts the program at about 30 frames a second, or at about 3 with Mesa's softpipe, the slow
    // reference software renderer, drawing a processing size of 640 x 360.
    void startAt(bool slow) {
        if (slow) program.setEnv("GALLIUM_DRIVER", "softpipe");
        start(slow ? 640 : 320, slow ? 360 : 180);
        if (HasFatalFailure()) return;
        printFrameRate("at start");
        controlFrames = std::make_unique<WindowFrames>(control);
    }

    // xdotool commands on the control window, raised and focused first, then a few of its frames.
    void act(const std::string& commands, const std::string& what) {
        runCommand("xdotool windowraise " + control + " windowfocus " + control + " " + commands);
        EXPECT_TRUE(controlFrames->waitForFrames(6, kFramesTimeout))
            << "the control window drew no 6 frames within " << kFramesTimeout.count() << " s after " << what;
    }

    // Where the program's window shows the slider's grab: the middle of the columns of the
    // slider's top grab row in the grab's colour; -1 when none.
    float grabCentre(const gui::DrawnItem& slider) {
        const ImVec4 colour = slider.colours[ImGuiCol_SliderGrab];
        const std::array<int, 3> grab{int(colour.x * 255 + 0.5f), int(colour.y * 255 + 0.5f),
                                      int(colour.z * 255 + 0.5f)};
        gui::DrawnItem row = slider;
        row.min.y = std::floor(slider.min.y) + 2;
        row.max.y = row.min.y + 1;
        const std::string pixels = clicks->rgbOf(row, "");
        int first = -1, last = -1;
        for (std::size_t i = 0; 3 * i + 2 < pixels.size(); ++i) {
            int distance = 0;
            for (int c = 0; c < 3; ++c)
                distance += std::abs(int(static_cast<unsigned char>(pixels[3 * i + c])) - grab[c]);
            if (distance > 12) continue;
            if (first < 0) first = int(i);
            last = int(i);
        }
        return first < 0 ? -1.0f : int(slider.min.x) + (first + last + 1) / 2.0f;
    }

    // The mirror's slider "x <-> " of BLOCK_1's first panel ("ch1 adjust").
    gui::DrawnItem xSlider() {
        clicks->itemOf(ItemKind::TabItem, "BLOCK_1");
        for (const gui::DrawnItem& item : mirror->drawn().items)
            if (item.kind == ItemKind::SliderFloat && item.label.rfind("x <-> ", 0) == 0) return item;
        ADD_FAILURE() << "the mirror draws no slider \"x <-> \"";
        return {};
    }

    // kTries drags of the slider, each from 0.8 of its width to 0.2 by six moves 50 ms apart, the
    // button let go at the last move and the pointer moved off the slider at once; printed and
    // checked: each left the grab where the button went up.
    void dragAndLetGo() {
        const gui::DrawnItem slider = xSlider();
        if (HasFailure()) return;
        const float y = (slider.min.y + slider.max.y) / 2;
        const auto xAt = [&slider](float share) { return slider.min.x + share * (slider.max.x - slider.min.x); };
        const float releaseX = std::floor(xAt(0.2f));
        constexpr int kTries = 12;
        int stopped = 0;
        for (int i = 0; i < kTries; ++i) {
            std::string drag = "mousemove --window " + control + " " + at(xAt(0.8f), y) + " sleep 0.6 mousedown 1";
            for (float share : {0.7f, 0.6f, 0.5f, 0.4f, 0.3f, 0.2f})
                drag += " sleep 0.05 mousemove --window " + control + " " + at(xAt(share), y);
            drag += " mouseup 1 mousemove --window " + control + " " + at(slider.max.x + 100, y + 300);
            act(drag, "a drag of the slider");
            const float centre = grabCentre(slider);
            const bool there = std::abs(centre - releaseX) <= 2.0f;
            if (there) ++stopped;
            EXPECT_TRUE(there) << "try " << i + 1 << ": the grab shows at x " << centre << ", the button went up at x "
                               << releaseX << " (the slider spans " << slider.min.x << " to " << slider.max.x << ")";
        }
        std::printf("%d of %d drags stopped where the button went up\n", stopped, kTries);
    }

    // kTries double clicks on the settings tab's "x resolution" field, each followed by a digit
    // typed: the digit replaces the whole text (the mirror selects all with Ctrl+A). Each try
    // types another digit than the last, so that a digit added to the last one's shows.
    void doubleClickAndType() {
        clicks->click(ItemKind::TabItem, "settings");
        const gui::DrawnItem field = clicks->itemOf(ItemKind::InputText, "##x resolution processing");
        if (HasFailure()) return;
        const float x = (field.min.x + field.max.x) / 2, y = (field.min.y + field.max.y) / 2;
        constexpr int kTries = 4;
        // Digits unlike the field's first one ("3"), so that a digit typed into the text shows.
        const char* const digits[kTries] = {"7", "1", "4", "1"};
        for (int i = 0; i < kTries; ++i) {
            SCOPED_TRACE(std::string("try ") + std::to_string(i + 1));
            {
                StdoutCapture quiet;
                mirror->clickItem(field);
                mirror->pressKey(ImGuiKey_A, true);
            }
            act("mousemove --window " + control + " " + at(x, y), "the pointer moved onto the field");
            act("click --repeat 2 --delay 80 1", "a double click on the field");
            clicks->type(digits[i]);
            StdoutCapture quiet;
            mirror->pressKey(ImGuiKey_Enter);
            act("key Return", "Return");
        }
    }

    std::unique_ptr<WindowFrames> controlFrames;
};

}  // namespace

TEST_F(PointerE2e, ASliderLetGoWhileThePointerMovesOnStopsThereAtThirtyFramesASecond) {
    startAt(false);
    if (HasFatalFailure()) return;
    dragAndLetGo();
}

TEST_F(PointerE2e, ASliderLetGoWhileThePointerMovesOnStopsThereAtThreeFramesASecond) {
    startAt(true);
    if (HasFatalFailure()) return;
    dragAndLetGo();
}

TEST_F(PointerE2e, ADoubleClickSelectsAllOfAFieldAtThirtyFramesASecond) {
    startAt(false);
    if (HasFatalFailure()) return;
    doubleClickAndType();
}

TEST_F(PointerE2e, ADoubleClickSelectsAllOfAFieldAtThreeFramesASecond) {
    startAt(true);
    if (HasFatalFailure()) return;
    doubleClickAndType();
}

// 20 clicks in one xdotool command, jumping over the checkboxes of BLOCK_1's first panel (19 over
// four of them in turn, the last on a fifth), all sent at once (as presses and releases: xdotool's
// own click waits 100 ms after each), drain in control frames drawn back to back: while
// they wait, every turn of the main loop (counted on the output window, drawn in every turn) draws
// the control window too, and then each checkbox clicked an odd number of times shows changed and
// the one clicked four times shows as it was.
TEST_F(PointerE2e, TwentyQueuedClicksActInControlFramesDrawnBackToBack) {
    startAt(false);
    if (HasFatalFailure()) return;
    clicks->itemOf(ItemKind::TabItem, "BLOCK_1");
    std::vector<gui::DrawnItem> boxes;
    for (const gui::DrawnItem& item : mirror->drawn().items)
        if (item.kind == ItemKind::Checkbox && item.max.y < kControlHeight && item.label.rfind("reset", 0) != 0 &&
            item.label.rfind("midi", 0) != 0)
            boxes.push_back(item);
    ASSERT_GE(boxes.size(), 5u) << "the first panel shows five checkboxes";
    boxes.resize(5);
    constexpr int kClicks = 20;
    act("mousemove --window " + control + " 5 " + std::to_string(kControlHeight - 5), "the pointer moved away");
    std::vector<std::string> before;
    for (const gui::DrawnItem& box : boxes) before.push_back(clicks->pixelsOf(box));
    std::string command;
    std::vector<int> clicked(boxes.size(), 0);
    for (int i = 0; i < kClicks; ++i) {
        const std::size_t box = i + 1 < kClicks ? i % 4 : 4;
        ++clicked[box];
        const gui::DrawnItem& item = boxes[box];
        command += " mousemove --window " + control + " " +
                   at((item.min.x + item.max.x) / 2, (item.min.y + item.max.y) / 2) + " mousedown 1 mouseup 1";
    }
    command += " mousemove --window " + control + " 5 " + std::to_string(kControlHeight - 5);
    WindowFrames outputFrames(output);
    runCommand("xdotool windowraise " + control + " windowfocus " + control + command);
    // Fewer control frames than the clicks need (a move, a press and a release each), so that all
    // of them come while input waits.
    constexpr int kControlFrames = kClicks;
    const std::optional<std::vector<int>> counts =
        WindowFrames::framesWhile({controlFrames.get(), &outputFrames}, kControlFrames, kFramesTimeout);
    ASSERT_TRUE(counts) << "the control window drew no " << kControlFrames << " frames within "
                        << kFramesTimeout.count() << " s";
    std::printf("while the control window drew %d frames, the output window drew %d\n", (*counts)[0], (*counts)[1]);
    EXPECT_LE((*counts)[1], (*counts)[0] + kControlFrames / 4) << "turns of the main loop that did not draw the "
                                                                  "control window while clicks waited";
    act("", "the clicks");
    EXPECT_TRUE(controlFrames->waitForFrames(3 * kClicks, kFramesTimeout));
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        SCOPED_TRACE(boxes[i].label);
        EXPECT_EQ(clicks->pixelsOf(boxes[i]) != before[i], clicked[i] % 2 == 1) << "clicked " << clicked[i] << " times";
    }
}
