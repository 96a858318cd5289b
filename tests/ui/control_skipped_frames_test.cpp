// The control frames the main loop does not draw: the soft takeover, the panel resets and the
// one-shot request handshake act in them as in drawn frames. Frames run as the window layer runs
// them (update, then a draw only when one is needed); the draws are counted, never timed.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "MidiValues.h"
#include "UiHarness.h"
#include "gui/ControlFrameState.h"
#include "model/MidiCC.h"

using gui::ItemKind;
using gui::RedrawState;

namespace {

// One frame of the window layer; true when it was drawn.
bool loopFrame(UiHarness& ui) {
    const uint64_t before = gui::controlFrameState().redraw.drawnFrames;
    ui.app().update();
    if (ui.app().drawNeeded()) ui.frame();
    return gui::controlFrameState().redraw.drawnFrames > before;
}

// Loop frames until a change has settled and a frame was not drawn.
void settle(UiHarness& ui) {
    for (int i = 0; i < RedrawState::kFramesAfterChange; ++i) loopFrame(ui);
    for (int i = 0; i < 2 * RedrawState::kIdleRedrawFrames && loopFrame(ui); ++i) {
    }
}

TEST(SkippedControlFrames, SoftTakeoverCatchesFollowsAndReleasesInFramesThatAreNotDrawn) {
    MidiValues restore;
    UiHarness ui;
    GuiApp& app = ui.app();
    ParameterGroup& group = app.ch1Adjust;  // the panel BLOCK_1 shows first
    app.midiCatchThreshold = 0.05f;
    group.midiGui = true;
    midiCC[0] = 0.6f;
    midiCC[1] = -0.3f;
    settle(ui);
    ASSERT_FALSE(group.caught[0]) << "0 is far from 0.6";
    ASSERT_FLOAT_EQ(group.values[0], 0.0f);

    // An entry moved near its control value without any event (as a load or a macro would): the
    // next frame is not drawn, yet it catches the entry and sets it to the control value.
    group.values[0] = 0.58f;
    EXPECT_FALSE(loopFrame(ui));
    EXPECT_TRUE(group.caught[0]);
    EXPECT_FLOAT_EQ(group.values[0], 0.6f);
    // A caught entry written meanwhile follows its control value again in the next undrawn frame.
    group.values[0] = 0.1f;
    EXPECT_FALSE(loopFrame(ui));
    EXPECT_FLOAT_EQ(group.values[0], 0.6f);
    EXPECT_FALSE(group.caught[1]) << "entry 1 was never near -0.3";
    EXPECT_FLOAT_EQ(group.values[1], 0.0f);

    // A moved control value is drawn, and the entry goes on following it in the undrawn frames after.
    midiCC[0] = -0.2f;
    EXPECT_TRUE(loopFrame(ui));
    EXPECT_FLOAT_EQ(group.values[0], -0.2f);
    settle(ui);
    group.values[0] = 0.9f;
    EXPECT_FALSE(loopFrame(ui));
    EXPECT_FLOAT_EQ(group.values[0], -0.2f);

    // The MIDI switch turned off without an event: released in the next undrawn frame, values kept.
    group.midiGui = false;
    EXPECT_FALSE(loopFrame(ui));
    EXPECT_FALSE(group.caught[0]);
    EXPECT_FLOAT_EQ(group.values[0], -0.2f);
    midiCC[0] = 0.7f;
    loopFrame(ui);
    settle(ui);
    EXPECT_FLOAT_EQ(group.values[0], -0.2f) << "not driven once released";
}

TEST(SkippedControlFrames, APanelResetActsInTheFirstFrameWhetherDrawnOrNotAndOnlyWhileItsPanelIsShown) {
    MidiValues restore;
    UiHarness ui;
    GuiApp& app = ui.app();
    app.midiCatchThreshold = 0.05f;
    app.ch1Adjust.midiGui = true;
    midiCC[0] = 0.5f;
    midiCC[2] = 0.004f;  // within the dead zone of 0
    app.ch1Adjust.values[0] = 0.5f;
    app.ch1Adjust.values[3] = 0.7f;
    app.ch1HMirror = true;  // a setting the ch1 adjust panel's reset covers
    app.ch2Adjust.values[3] = 0.7f;
    settle(ui);
    ASSERT_TRUE(app.ch1Adjust.caught[0]);

    // Raised without an event (not by its checkbox): the next frame is not drawn and resets.
    app.ch1Adjust.reset = true;
    app.ch2Adjust.reset = true;  // its panel is on another sub-tab
    EXPECT_FALSE(loopFrame(ui));
    EXPECT_FALSE(app.ch1Adjust.reset) << "never raised beyond the frame that acts on it";
    EXPECT_FLOAT_EQ(app.ch1Adjust.values[3], 0.0f);
    EXPECT_FALSE(app.ch1HMirror);
    // The reset comes before the takeover: the entries are released and taken over again only
    // where the control value lies within the threshold of 0.
    EXPECT_FALSE(app.ch1Adjust.caught[0]);
    EXPECT_FLOAT_EQ(app.ch1Adjust.values[0], 0.0f);
    EXPECT_TRUE(app.ch1Adjust.caught[2]);
    EXPECT_EQ(app.ch1Adjust.values[2], 0.0f);
    EXPECT_TRUE(app.ch2Adjust.reset) << "a panel that is not shown does not reset";
    EXPECT_FLOAT_EQ(app.ch2Adjust.values[3], 0.7f);

    for (int n = 0; n < 2 * RedrawState::kIdleRedrawFrames; ++n) loopFrame(ui);
    EXPECT_FLOAT_EQ(app.ch1Adjust.values[0], 0.0f) << "0.5 is not within the threshold of 0";
    EXPECT_TRUE(app.ch2Adjust.reset);
    ui.openSubTab("BLOCK_1", "ch2 adjust");
    EXPECT_FALSE(app.ch2Adjust.reset);
    EXPECT_FLOAT_EQ(app.ch2Adjust.values[3], 0.0f);
}

// Each request raised by its control is seen raised by exactly one output update (the one between
// the frame of the press and the next control frame), and stays lowered through the frames after,
// drawn or not.
TEST(SkippedControlFrames, ARequestIsSeenByOneOutputUpdateAndStaysLoweredThroughUndrawnFrames) {
    struct Request {
        const char* name;
        std::function<bool(const GuiApp&)> raised;
        std::vector<std::pair<ItemKind, std::string>> path;  // where its button is
        const char* button;
    };
    const Request requests[] = {
        {"fullScreenOutputToggle",
         [](const GuiApp& a) { return a.fullScreenOutputToggle; },
         {},
         "full screen output toggle"},
        {"fb1FramebufferClear",
         [](const GuiApp& a) { return a.fb1FramebufferClear; },
         {{ItemKind::TabItem, "BLOCK_1"}, {ItemKind::TabItem, "fb1 parameters"}},
         "fb1 framebuffer clear"},
        {"changeProcessingResolution",
         [](const GuiApp& a) { return a.changeProcessingResolution; },
         {{ItemKind::TabItem, "settings"}},
         "change processing resolution"},
        {"changeAppWindow",
         [](const GuiApp& a) { return a.changeAppWindow; },
         {{ItemKind::TabItem, "settings"}},
         "change app width and position"},
    };
    for (const Request& r : requests) {
        SCOPED_TRACE(r.name);
        UiHarness ui;
        ui.frame();
        if (!r.path.empty()) ui.open(r.path);
        settle(ui);
        ASSERT_FALSE(r.raised(ui.app()));
        ui.click(ItemKind::Button, r.button);
        int sightings = 0, undrawn = 0;
        for (int n = 0; n < 3 * RedrawState::kIdleRedrawFrames; ++n) {
            sightings += r.raised(ui.app()) ? 1 : 0;  // what the output window's update sees now
            undrawn += loopFrame(ui) ? 0 : 1;
        }
        EXPECT_EQ(sightings, 1);
        EXPECT_GT(undrawn, 0) << "the window went idle meanwhile";
        EXPECT_FALSE(r.raised(ui.app()));
    }
}

}  // namespace
