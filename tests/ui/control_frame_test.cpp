// The control frame: the first two frames, the one-shot requests and who lowers them, the header
// row, the text scale and the window background that follows the block tab drawn last.
#include <gtest/gtest.h>
#include <imgui.h>

#include <functional>

#include "UiHarness.h"
#include "gui/ColourSchemes.h"
#include "platform/ofAppRunner.h"

using gui::ItemKind;

namespace {

// Red, green and blue may differ by up to 0.01, which absorbs rounding in converted colours; alpha
// has to match almost exactly and is taken as opaque unless the caller passes another value.
void expectColour(const ImVec4& actual, float r, float g, float b, const std::string& what, float a = 1.0f) {
    EXPECT_NEAR(actual.x, r, 0.01f) << what;
    EXPECT_NEAR(actual.y, g, 0.01f) << what;
    EXPECT_NEAR(actual.z, b, 0.01f) << what;
    EXPECT_FLOAT_EQ(actual.w, a) << what;
}

// Returns the first window in the record of the last frame, or null when it holds none. The
// pointer leads into the harness's own record, so the tests look the window up again after each
// frame they draw.
const gui::DrawnItem* controlWindow(const UiHarness& ui) {
    for (const auto& item : ui.drawn().items)
        if (item.kind == ItemKind::Window) return &item;
    return nullptr;
}

}  // namespace

TEST(ControlFrame, TheFirstFramePlacesTheWindowAndKeepsTheStartRequestsTheSecondLowersThem) {
    UiHarness ui(900, 700);
    GuiApp& app = ui.app();
    app.guiXPosition = 25;
    app.guiYPosition = 60;
    // The start value has to differ from the 2 expected after the first frame, or that check would
    // prove nothing.
    ASSERT_EQ(app.outputSelect, 3);
    app.changeProcessingResolution = false;  // the first frame raises these two again
    app.changeAppWindow = false;

    ui.frame();
    EXPECT_EQ(ofGetWindowWidth(), 900);
    EXPECT_EQ(ofGetWindowHeight(), 700);
    EXPECT_EQ(ofGetWindowPositionX(), 25);
    EXPECT_EQ(ofGetWindowPositionY(), 60);
    // These requests are still raised when the first frame ends, so code that runs between two
    // control frames can see them; the second frame lowers them.
    EXPECT_EQ(app.changeInput1, 1);
    EXPECT_EQ(app.changeInput2, 1);
    EXPECT_TRUE(app.changeProcessingResolution);
    EXPECT_TRUE(app.changeAppWindow);
    EXPECT_FALSE(app.firstFrame);
    EXPECT_EQ(app.outputSelect, 2) << "the output shows \"draw BLOCK3\" from the first frame on";
    EXPECT_FLOAT_EQ(ImGui::GetIO().FontGlobalScale, 2.0f) << "guiScale 3 is 200 %";
    // With a null file name ImGui neither loads nor saves window settings, so no earlier layout
    // can override the position and size checked here.
    EXPECT_EQ(ImGui::GetIO().IniFilename, nullptr);
    EXPECT_TRUE(ImGui::GetIO().ConfigFlags & ImGuiConfigFlags_NavEnableKeyboard);
    const gui::DrawnItem* window = controlWindow(ui);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->label,
              "*--++--++--++--++--++--++--++-M*O*R*V*A*N*E**Q*U*I*L*L*O*S K V X v 1.19-++--++--++--++--++--++--*");
    EXPECT_TRUE(window->open);

    // The stored geometry is applied once only.
    app.guiWidth = 500;
    // The stored values now differ from the real window: applying them again would give width 500
    // and x 300, where the checks below expect 800 and the earlier 25.
    app.guiXPosition = 300;
    ofSetWindowShape(800, 600);
    ui.frame();
    EXPECT_EQ(ofGetWindowWidth(), 800);
    EXPECT_EQ(ofGetWindowPositionX(), 25);
    EXPECT_EQ(app.changeInput1, 0);
    EXPECT_EQ(app.changeInput2, 0);
    EXPECT_FALSE(app.changeProcessingResolution);
    EXPECT_FALSE(app.changeAppWindow);
    // The ImGui window follows the control window's size in the same frame.
    window = controlWindow(ui);
    ASSERT_NE(window, nullptr);
    EXPECT_FLOAT_EQ(window->max.x - window->min.x, 800.0f);
    EXPECT_FLOAT_EQ(window->max.y - window->min.y, 600.0f);
    EXPECT_FLOAT_EQ(window->min.x, 0.0f);
    EXPECT_FLOAT_EQ(window->min.y, 0.0f);
}

// One harness serves all the cases because each ignored value must inherit the scale set just
// before it. The order tells keeping from clamping: 4 clamped to 3 would give 2.0 instead of 1.5,
// and -1 clamped to 1 would give 1.0 instead of 2.0.
TEST(ControlFrame, TextScaleFollowsGuiScaleAndKeepsItForOtherValues) {
    UiHarness ui(640, 480);
    struct Case {
        int guiScale;
        float scale;
    };
    // 0 and 4 (a hand-edited settings file) keep the scale of the frame before.
    for (const Case& c : {Case{1, 1.0f}, Case{0, 1.0f}, Case{2, 1.5f}, Case{4, 1.5f}, Case{3, 2.0f}, Case{-1, 2.0f}}) {
        ui.app().guiScale = c.guiScale;
        ui.frame();
        EXPECT_FLOAT_EQ(ImGui::GetIO().FontGlobalScale, c.scale) << "guiScale " << c.guiScale;
    }
}

// Every one-shot request of the control frame and the block tabs: the control that raises it, and
// that it is raised in exactly the frame of the press and lowered by the next frame that draws it.
TEST(ControlFrame, OneShotRequestsAreRaisedInTheFrameOfThePressAndLoweredInTheNextFrame) {
    struct Request {
        const char* name;
        std::function<bool(GuiApp&)> raised;
        const char* blockTab;  // where its control is ("" for the header row)
        const char* subTab;
        const char* button;
    };
    const Request requests[] = {
        {"fullScreenOutputToggle", [](GuiApp& a) { return a.fullScreenOutputToggle; }, "", "",
         "full screen output toggle"},
        {"fb1FramebufferClear", [](GuiApp& a) { return a.fb1FramebufferClear; }, "BLOCK_1", "fb1 parameters",
         "fb1 framebuffer clear"},
        {"fb2FramebufferClear", [](GuiApp& a) { return a.fb2FramebufferClear; }, "BLOCK_2", "fb2 parameters",
         "fb2 framebuffer clear"},
    };
    for (const Request& r : requests) {
        SCOPED_TRACE(r.name);
        // A new harness for each request keeps raised flags and open tabs from carrying over to
        // the next one.
        UiHarness ui;
        ui.frames(2);
        // An empty tab name starts with the terminating zero, so nothing is opened for a control
        // in the header row.
        if (*r.blockTab) ui.openSubTab(r.blockTab, r.subTab);
        ui.frame();
        EXPECT_FALSE(r.raised(ui.app())) << "not raised before the press";
        const gui::DrawnItem* item = ui.find(ItemKind::Button, r.button);
        ASSERT_NE(item, nullptr);
        // The click ends with the release frame, in which the button acts, so the flag is read
        // before another frame can lower it.
        ui.click(ItemKind::Button, r.button);
        EXPECT_TRUE(r.raised(ui.app())) << "raised in the frame of the press";
        ui.frame();
        EXPECT_FALSE(r.raised(ui.app())) << "lowered in the next frame";
    }
}

// A clear request is lowered by the drawing of its own sub-tab, not by the control frame as a
// whole. Both flags are set directly because the buttons that raise them are not on the sub-tab
// shown.
TEST(ControlFrame, AFramebufferClearRequestStaysRaisedWhileItsSubTabIsNotDrawn) {
    UiHarness ui;
    ui.frame();
    ui.openSubTab("BLOCK_1", "fb1 lfo");
    ui.app().fb1FramebufferClear = true;
    ui.app().fb2FramebufferClear = true;
    ui.frames(2);
    EXPECT_TRUE(ui.app().fb1FramebufferClear);
    EXPECT_TRUE(ui.app().fb2FramebufferClear);
    // Opening the sub-tab already draws it, so the fb1 request is down without a further frame.
    ui.openSubTab("BLOCK_1", "fb1 parameters");
    EXPECT_FALSE(ui.app().fb1FramebufferClear);
    EXPECT_TRUE(ui.app().fb2FramebufferClear) << "the BLOCK_2 sub-tab was not drawn";
}

TEST(ControlFrame, TheOutputSelectionComboSetsOutputSelectEveryFrame) {
    UiHarness ui;
    ui.frame();
    const gui::DrawnItem* combo = ui.find(ItemKind::Combo, "##what gets drawn");
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->items, (std::vector<std::string>{"draw BLOCK1", "draw BLOCK2", "draw BLOCK3", "drawAllBLOCKS"}));
    ui.click(ItemKind::Combo, "##what gets drawn");
    // The click only opens the list; this frame records its entries so that the next click can
    // find one. The scope suffix limits that search to this combo.
    ui.frame();
    ui.click(ItemKind::Selectable, "drawAllBLOCKS", "##what gets drawn");
    // The first frame had set 2, so 3, the index of the fourth entry, can only come from this
    // choice.
    EXPECT_EQ(ui.app().outputSelect, 3);
    // Whatever else writes outputSelect, the combo's choice is copied in again the next frame.
    ui.app().outputSelect = 0;
    ui.frame();
    EXPECT_EQ(ui.app().outputSelect, 3);
}

TEST(ControlFrame, TheWindowBackgroundFollowsTheBlockTabDrawnLast) {
    UiHarness ui;
    struct Case {
        const char* tab;
        float r, g, b;  // the background of the frames after the tab was drawn
    };
    ui.frame();
    const gui::DrawnItem* window = controlWindow(ui);
    ASSERT_NE(window, nullptr);
    expectColour(window->colours[ImGuiCol_WindowBg], 0.12f, 0.0f, 0.15f, "BLOCK_1 at start");
    // The order matters: settings brings no background of its own and is expected to keep the one
    // BLOCK_3 left.
    for (const Case& c : {Case{"BLOCK_2", 0.0f, 0.088f, 0.10f}, Case{"BLOCK_3", 0.0f, 0.017f, 0.17f},
                          Case{"settings", 0.0f, 0.017f, 0.17f}, Case{"BLOCK_1", 0.12f, 0.0f, 0.15f}}) {
        ui.open({{ItemKind::TabItem, c.tab}});
        // A tab's background shows only in frames after the one that drew the tab, hence one more
        // frame before the window is read.
        ui.frame();
        window = controlWindow(ui);
        ASSERT_NE(window, nullptr);
        expectColour(window->colours[ImGuiCol_WindowBg], c.r, c.g, c.b, c.tab);
    }
}

TEST(ControlFrame, TheHeaderRowKeepsTheDarkSchemeAndEachBlockTabTakesItsOwnColours) {
    UiHarness ui;
    ui.frame();
    ImVec4 dark[ImGuiCol_COUNT];
    ImGuiStyle darkStyle;
    // Filling a separate style gives the reference colours without touching the context's current
    // style, which the block tabs change.
    ImGui::StyleColorsDark(&darkStyle);
    for (int c = 0; c < ImGuiCol_COUNT; ++c) dark[c] = darkStyle.Colors[c];
    const gui::DrawnItem* toggle = ui.find(ItemKind::Button, "full screen output toggle");
    ASSERT_NE(toggle, nullptr);
    // The dark scheme's button colour is translucent, so its alpha is passed along instead of the
    // opaque default.
    expectColour(toggle->colours[ImGuiCol_Button], dark[ImGuiCol_Button].x, dark[ImGuiCol_Button].y,
                 dark[ImGuiCol_Button].z, "header button", dark[ImGuiCol_Button].w);

    struct Case {
        const char* tab;
        const char* resetButton;
        float textHue, textSaturation;
        float frameHue, frameSaturation, frameValue;
    };
    for (const Case& c : {Case{"BLOCK_1", "reset BLOCK_1", 0.2f, 0.25f, 0.8f, 0.5f, 0.5f},
                          Case{"BLOCK_2", "reset BLOCK_2", 0.83f, 0.2f, 0.52f, 0.6f, 0.5f},
                          Case{"BLOCK_3", "reset BLOCK_3", 0.5f, 0.3f, 0.65f, 0.5f, 0.5f}}) {
        ui.open({{ItemKind::TabItem, c.tab}});
        ui.frame();
        const gui::DrawnItem* tab = ui.find(ItemKind::TabItem, c.tab);
        ASSERT_NE(tab, nullptr);
        // For BLOCK_1 the usual conversion of hue 0.2, saturation 0.25 and value 1 gives about
        // (0.95, 1.0, 0.75), a pale yellow-green; its frame colour, from 0.8, 0.5 and 0.5, comes
        // to about (0.45, 0.25, 0.5).
        ImVec4 text = gui::hsv(c.textHue, c.textSaturation, 1.0f);
        expectColour(tab->colours[ImGuiCol_Text], text.x, text.y, text.z, std::string(c.tab) + " text");
        ImVec4 frame = gui::hsv(c.frameHue, c.frameSaturation, c.frameValue);
        expectColour(tab->colours[ImGuiCol_FrameBg], frame.x, frame.y, frame.z, std::string(c.tab) + " frame");
        // The reset buttons are grey with black text.
        const gui::DrawnItem* reset = ui.find(ItemKind::Button, c.resetButton);
        ASSERT_NE(reset, nullptr);
        expectColour(reset->colours[ImGuiCol_Button], 0.7f, 0.7f, 0.7f, c.resetButton);
        expectColour(reset->colours[ImGuiCol_Text], 0.0f, 0.0f, 0.0f, c.resetButton);
    }
}
