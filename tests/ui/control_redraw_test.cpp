// When the control window is drawn: an idle window only every few frames, an event, a changed MIDI
// control value and a raised request each bring a draw at once, and the control frame's model work
// (here the macros while their section is open) acts in the frames that are not drawn as well.
// Frames run as the window layer runs them (update, then a draw only when one is needed), and the
// draws are counted, never timed.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "MidiValues.h"
#include "UiHarness.h"
#include "gui/ControlFrameState.h"

using gui::ItemKind;
using gui::RedrawState;

namespace {

struct RedrawUi {
    UiHarness ui{1280, 2400};
    GuiApp& app = ui.app();

    // One frame of the window layer; true when it was drawn (the control frame's draw count moved).
    bool frame() {
        const uint64_t before = gui::controlFrameState().redraw.drawnFrames;
        app.update();
        if (app.drawNeeded()) ui.frame();
        return gui::controlFrameState().redraw.drawnFrames > before;
    }
    int frames(int n) {
        int drawn = 0;
        for (int i = 0; i < n; ++i) drawn += frame() ? 1 : 0;
        return drawn;
    }
    // Runs until a change has settled and a frame was not drawn.
    void idle() {
        frames(RedrawState::kFramesAfterChange);
        for (int i = 0; i < 2 * RedrawState::kIdleRedrawFrames && frame(); ++i) {
        }
    }
};

struct Trigger {
    const char* name;
    std::function<void(GuiApp&)> fire;
};

}  // namespace

TEST(ControlRedraw, AnIdleWindowIsDrawnOnlyEveryFewFrames) {
    MidiValues restore;
    RedrawUi r;
    EXPECT_TRUE(r.frame()) << "the first frame is drawn";
    r.idle();
    // Every kIdleRedrawFrames-th frame; the quarter-second fallback could add a draw or two only
    // on a machine so slow that eight of these frames took that long.
    const int frames = 10 * RedrawState::kIdleRedrawFrames;
    const int drawn = r.frames(frames);
    EXPECT_GE(drawn, 10);
    EXPECT_LE(drawn, 15);
}

TEST(ControlRedraw, AnEventAMidiChangeAndARequestEachBringDraws) {
    MidiValues restore;
    const Trigger triggers[] = {
        {"a mouse move on the window", [](GuiApp& app) { app.windowEvent(); }},
        {"a MIDI control change",
         [](GuiApp& app) {
             app.newMidiMessage(ofxMidiMessage({0xB0, 16, 127}));
         }},
        {"a raised request", [](GuiApp& app) { app.fullScreenOutputToggle = true; }},
    };
    RedrawUi r;
    for (const Trigger& t : triggers) {
        SCOPED_TRACE(t.name);
        r.idle();
        t.fire(r.app);
        EXPECT_TRUE(r.frame()) << "drawn in the frame after it";
        EXPECT_EQ(r.frames(RedrawState::kFramesAfterChange - 1), RedrawState::kFramesAfterChange - 1)
            << "and in the few frames ImGui needs to settle";
        EXPECT_FALSE(r.frame()) << "then idle again";
    }
    EXPECT_FALSE(r.app.fullScreenOutputToggle) << "the request lived one frame";
}

TEST(ControlRedraw, TheMacrosActInFramesThatAreNotDrawn) {
    MidiValues restore;
    RedrawUi r;
    GuiApp& app = r.app;
    app.fillMacroLabels();
    app.macros[0].selections[slotOfGroup(0)] = 1;  // macro 0 drives entry 1 of ch1Adjust
    r.frame();
    r.ui.open({{ItemKind::CollapsingHeader, "midi macro"}});
    r.idle();

    // A macro value set without any event (as a preset load or the store could): the next frame is
    // not drawn, yet the macro reaches its target in it.
    app.macros[0].value = 0.5f;
    EXPECT_FALSE(r.frame());
    EXPECT_FLOAT_EQ(app.ch1Adjust.values[0], 0.5f);

    // Closed, the section drives nothing, drawn or not.
    r.ui.click(ItemKind::CollapsingHeader, "midi macro");
    r.idle();
    app.macros[0].value = -0.25f;
    r.frames(2 * RedrawState::kIdleRedrawFrames);
    EXPECT_FLOAT_EQ(app.ch1Adjust.values[0], 0.5f);
}
