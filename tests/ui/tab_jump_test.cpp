// Tab clicks, and clicks queued faster than frames come, through the window's own callbacks: the
// control frame of a program whose interface is set up with its back ends on the UI tests' hidden
// control window, fed by calling the cursor and mouse button callbacks it installed, as GLFW calls
// them when events arrive, and drawn in real frames.
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>
#include <imgui.h>

#include <string>
#include <vector>

#include "UiHarness.h"
#include "gui/ControlFrameState.h"
#include "gui/Widgets.h"
#include "model/GuiApp.h"
#include "platform/ofAppRunner.h"

namespace {

// The control frame at text scale 1 in a 1280 x 1000 window (its first frame gives the window that
// size), fed through the window's callbacks.
class WindowFedControlFrame {
public:
    WindowFedControlFrame() {
        gui::controlFrameState() = gui::ControlFrameState{};
        window_ = ofGetGLFWWindow(ofGetCurrentWindow());
        app_.guiWidth = 1280;
        app_.guiHeight = 1000;
        app_.guiScale = 1;
        app_.imGui.setup(false);
        // The callbacks the interface installed, read by setting them again.
        mouseButtonCallback_ = glfwSetMouseButtonCallback(window_, nullptr);
        glfwSetMouseButtonCallback(window_, mouseButtonCallback_);
        cursorCallback_ = glfwSetCursorPosCallback(window_, nullptr);
        glfwSetCursorPosCallback(window_, cursorCallback_);
        // The window takes its size in the first frame, the tab bar places its tabs in the next.
        frames(2);
    }
    bool fed() const { return window_ && mouseButtonCallback_ && cursorCallback_; }

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            drawn_.items.clear();
            gui::setDrawnItemLog(&drawn_);
            app_.draw();
            gui::setDrawnItemLog(nullptr);
        }
    }

    // One turn of the window layer's loop: the update, then a draw only when one is needed; true
    // when it drew.
    bool loopFrame() {
        app_.update();
        if (!app_.drawNeeded()) return false;
        frames(1);
        return true;
    }
    // Tells the program that events arrived on its window, as the window layer does.
    void eventArrived() { app_.windowEvent(); }
    bool inputQueued() const { return app_.imGui.hasQueuedInput(); }
    // The last frame's checkboxes that lie wholly inside the window and stay as clicked (not a
    // reset, which lowers itself, nor the MIDI switch).
    std::vector<gui::DrawnItem> checkboxesShown() const {
        std::vector<gui::DrawnItem> shown;
        for (const gui::DrawnItem& item : drawn_.items)
            if (item.kind == gui::ItemKind::Checkbox && item.min.y >= 0 && item.max.y < app_.guiHeight &&
                item.label.rfind("reset", 0) != 0 && item.label.rfind("midi", 0) != 0)
                shown.push_back(item);
        return shown;
    }
    const gui::DrawnItem* item(const gui::DrawnItem& like) const {
        for (const gui::DrawnItem& item : drawn_.items)
            if (item.id == like.id) return &item;
        return nullptr;
    }

    // The last frame's tab with this label inside the tab whose label ends the scope ("" for the
    // main tabs); null when it drew none.
    const gui::DrawnItem* tab(const std::string& label, const std::string& scope) const {
        for (const gui::DrawnItem& item : drawn_.items)
            if (item.kind == gui::ItemKind::TabItem && item.label == label && item.scope == scope) return &item;
        return nullptr;
    }

    // The pointer moved onto the item's centre, then its left button pressed and released there,
    // all between two frames.
    void clickOn(const gui::DrawnItem& item) {
        cursorCallback_(window_, (item.min.x + item.max.x) / 2, (item.min.y + item.max.y) / 2);
        mouseButtonCallback_(window_, GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS, 0);
        mouseButtonCallback_(window_, GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE, 0);
    }

    // Frames, one at a time, up to the one in which ImGui sees the left button go up after it saw
    // it down; false when that does not come within a few frames.
    bool framesToRelease() {
        bool seenDown = false;
        for (int i = 0; i < 8; ++i) {
            frames(1);
            const bool down = ImGui::GetIO().MouseDown[ImGuiMouseButton_Left];
            if (seenDown && !down) return true;
            seenDown = seenDown || down;
        }
        return false;
    }

private:
    GLFWwindow* window_ = nullptr;
    GuiApp app_;
    GLFWmousebuttonfun mouseButtonCallback_ = nullptr;
    GLFWcursorposfun cursorCallback_ = nullptr;
    gui::DrawnItemLog drawn_;
};

// Enough frames for every queued event to reach ImGui and for a selected tab to show.
constexpr int kSettleFrames = 6;

}  // namespace

// A click that jumps from one tab onto another selects it: with the last frame having seen the
// pointer on one tab (the frame that took the release of a click on it), the pointer moved onto
// another tab and clicked there before the next frame, on the main tabs and on the sub-tabs of
// each block. (ImGui takes a press on a tab only when the frame before saw the pointer on that
// tab or on no item.)
TEST(TabJump, AClickJumpingFromOneTabOntoAnotherSelectsIt) {
    UiHarness ui;  // the hidden control window, made current
    struct Case {
        const char* block;  // the block tab whose sub-tabs are clicked; "" for the main tabs
        const char* from;
        const char* to;
    };
    const Case cases[] = {
        {"", "BLOCK_1", "BLOCK_2"},
        {"", "BLOCK_2", "BLOCK_3"},
        {"", "BLOCK_3", "settings"},
        {"", "settings", "BLOCK_1"},
        {"", "BLOCK_3", "BLOCK_2"},
        {"BLOCK_1", "ch1 adjust", "ch2 mix and key"},
        {"BLOCK_1", "ch1 and ch2 lfo", "ch2 adjust"},
        {"BLOCK_2", "BLOCK_2 input adjust", "BLOCK_2 input adjust lfo"},
        {"BLOCK_2", "fb2 parameters", "fb2 lfo"},
        {"BLOCK_3", "B_1 parameters", "B_1 lfo"},
        {"BLOCK_3", "B_2 lfo", "B_2 parameters"},
    };
    // One program for all cases: each begins with a click on its first tab from no item.
    WindowFedControlFrame frame;
    ASSERT_TRUE(frame.fed()) << "the interface installs cursor and mouse button callbacks";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(*c.block ? c.block : "main tabs") + ": from \"" + c.from + "\" to \"" + c.to + "\"");
        if (*c.block) {
            const gui::DrawnItem* block = frame.tab(c.block, "");
            ASSERT_NE(block, nullptr);
            frame.clickOn(*block);
            frame.frames(kSettleFrames);
            ASSERT_TRUE(frame.tab(c.block, "") && frame.tab(c.block, "")->open) << "the block tab did not open";
        }
        const gui::DrawnItem* from = frame.tab(c.from, c.block);
        ASSERT_NE(from, nullptr);
        frame.clickOn(*from);
        ASSERT_TRUE(frame.framesToRelease()) << "ImGui never saw the click on \"" << c.from << "\"";
        ASSERT_TRUE(frame.tab(c.from, c.block) && frame.tab(c.from, c.block)->open)
            << "a click from no item did not select \"" << c.from << "\"";
        const gui::DrawnItem* to = frame.tab(c.to, c.block);
        ASSERT_NE(to, nullptr);
        frame.clickOn(*to);
        frame.frames(kSettleFrames);
        const gui::DrawnItem* shown = frame.tab(c.to, c.block);
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(shown->open) << "\"" << c.to << "\" is not selected";
        const gui::DrawnItem* left = frame.tab(c.from, c.block);
        EXPECT_TRUE(left && !left->open) << "\"" << c.from << "\" is still selected";
    }
}

// Clicks queued faster than frames come drain in frames drawn back to back: 20 clicks jumping
// over four checkboxes, all between two frames, each act (every checkbox is clicked five times,
// so each ends toggled), and every turn of the loop draws until the queue is empty, in no more
// turns than the clicks need (a move, a press and a release each, at most).
TEST(QueuedClicks, TwentyClicksQueuedAtOnceDrainInFramesDrawnBackToBack) {
    UiHarness ui;
    WindowFedControlFrame frame;
    ASSERT_TRUE(frame.fed());
    std::vector<gui::DrawnItem> boxes = frame.checkboxesShown();
    ASSERT_GE(boxes.size(), 4u) << "the first panel shows checkboxes";
    boxes.resize(4);
    constexpr int kClicks = 20;
    for (int i = 0; i < kClicks; ++i) frame.clickOn(boxes[i % boxes.size()]);
    frame.eventArrived();
    int turns = 0, undrawn = 0;
    while (frame.inputQueued() && turns < 4 * kClicks) {
        ++turns;
        if (!frame.loopFrame()) ++undrawn;
    }
    EXPECT_FALSE(frame.inputQueued()) << "still queued after " << turns << " turns";
    EXPECT_EQ(undrawn, 0) << "turns of the loop that drew nothing while input waited, of " << turns;
    EXPECT_LE(turns, 3 * kClicks);
    frame.frames(2);
    for (const gui::DrawnItem& box : boxes) {
        SCOPED_TRACE(box.label);
        const gui::DrawnItem* now = frame.item(box);
        ASSERT_NE(now, nullptr);
        EXPECT_NE(now->value, box.value) << "clicked five times";
    }
}
