// Keys typed into a text field through the window's own callbacks: an interface set up with its
// back ends on the UI tests' hidden control window, fed by calling the key and character callbacks
// it installed, as GLFW calls them when events arrive, and drawn in real frames.
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>
#include <imgui.h>

#include <string>
#include <utility>
#include <vector>

#include "UiHarness.h"
#include "platform/ofAppRunner.h"
#include "platform/ofxImGui.h"

namespace {

// A window holding one text field that has the keyboard focus and a button below it, fed through
// the window's callbacks.
class WindowFedField {
public:
    explicit WindowFedField(const std::string& text) {
        window_ = ofGetGLFWWindow(ofGetCurrentWindow());
        gui_.setup(false);
        // The callbacks the interface installed, read by setting them again.
        keyCallback_ = glfwSetKeyCallback(window_, nullptr);
        glfwSetKeyCallback(window_, keyCallback_);
        charCallback_ = glfwSetCharCallback(window_, nullptr);
        glfwSetCharCallback(window_, charCallback_);
        mouseButtonCallback_ = glfwSetMouseButtonCallback(window_, nullptr);
        glfwSetMouseButtonCallback(window_, mouseButtonCallback_);
        cursorCallback_ = glfwSetCursorPosCallback(window_, nullptr);
        glfwSetCursorPosCallback(window_, cursorCallback_);
        buffer_.assign(64, '\0');
        text.copy(buffer_.data(), text.size());
        // Focus asked for in one frame takes hold in the next, with the whole text selected; End,
        // held over a frame, puts the cursor after the text.
        frames(2);
        key(GLFW_KEY_END, GLFW_PRESS);
        frames(1);
        key(GLFW_KEY_END, GLFW_RELEASE);
        frames(1);
    }
    bool fed() const { return window_ && keyCallback_ && charCallback_ && mouseButtonCallback_ && cursorCallback_; }

    // A key GLFW does not know comes with its scancode only (any will do here).
    void key(int glfwKey, int action) {
        const int scancode = glfwKey == GLFW_KEY_UNKNOWN ? 0 : glfwGetKeyScancode(glfwKey);
        keyCallback_(window_, glfwKey, scancode, action, 0);
    }
    void tap(int glfwKey) {
        key(glfwKey, GLFW_PRESS);
        key(glfwKey, GLFW_RELEASE);
    }
    void character(char c) { charCallback_(window_, static_cast<unsigned char>(c)); }
    // A key that types c: its press, the character, its release, as GLFW reports them.
    void typeKey(int glfwKey, char c) {
        key(glfwKey, GLFW_PRESS);
        character(c);
        key(glfwKey, GLFW_RELEASE);
    }

    // The pointer moved onto the button, then its left button pressed and released there.
    void clickButton() {
        cursorCallback_(window_, (buttonMin_.x + buttonMax_.x) / 2, (buttonMin_.y + buttonMax_.y) / 2);
        mouseButtonCallback_(window_, GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS, 0);
        mouseButtonCallback_(window_, GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE, 0);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            gui_.begin();
            ImGui::SetNextWindowPos(ImVec2(0, 0));
            ImGui::Begin("text field keys");
            if (!focused_) ImGui::SetKeyboardFocusHere();
            focused_ = true;
            ImGui::InputText("##field", buffer_.data(), buffer_.size());
            if (ImGui::Button("done")) textsAtClicks_.push_back(buffer_.data());
            buttonMin_ = ImGui::GetItemRectMin();
            buttonMax_ = ImGui::GetItemRectMax();
            ImGui::End();
            gui_.end();
        }
    }
    std::string text() const { return buffer_.data(); }
    // The field's text at each click of the button.
    const std::vector<std::string>& textsAtClicks() const { return textsAtClicks_; }

private:
    GLFWwindow* window_ = nullptr;
    ofxImGui::Gui gui_;
    GLFWkeyfun keyCallback_ = nullptr;
    GLFWcharfun charCallback_ = nullptr;
    GLFWmousebuttonfun mouseButtonCallback_ = nullptr;
    GLFWcursorposfun cursorCallback_ = nullptr;
    std::vector<char> buffer_;
    ImVec2 buttonMin_, buttonMax_;
    std::vector<std::string> textsAtClicks_;
    bool focused_ = false;
};

// Enough frames for every queued event to reach the field (each frame takes at least one).
constexpr int kSettleFrames = 12;

}  // namespace

// Each press and each release reaches ImGui in a frame of its own, however short the tap: taps
// made between two frames each take effect, and characters keep their place among the keys.
TEST(TextFieldKeys, TapsBetweenTwoFramesEachTakeEffect) {
    UiHarness ui;  // the hidden control window, made current
    struct Case {
        const char* name;
        std::vector<std::pair<int, char>> events;  // a key tapped (char 0), or a key typing the char
        std::string expected;
    };
    const Case cases[] = {
        {"one Backspace tap", {{GLFW_KEY_BACKSPACE, 0}}, "abcde"},
        {"two Backspace taps", {{GLFW_KEY_BACKSPACE, 0}, {GLFW_KEY_BACKSPACE, 0}}, "abcd"},
        {"a tap, then a character", {{GLFW_KEY_BACKSPACE, 0}, {GLFW_KEY_X, 'x'}}, "abcdex"},
        {"a character, then a tap", {{GLFW_KEY_X, 'x'}, {GLFW_KEY_BACKSPACE, 0}}, "abcdef"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WindowFedField field("abcdef");
        ASSERT_TRUE(field.fed()) << "the interface installs key and character callbacks";
        field.frames(1);
        for (const auto& [key, character] : c.events) {
            if (character)
                field.typeKey(key, character);
            else
                field.tap(key);
        }
        field.frames(kSettleFrames);
        EXPECT_EQ(field.text(), c.expected);
    }
}

// Typing keeps pace with any frame rate: letters typed between two frames, a capital among them,
// all show after the next frame.
TEST(TextFieldKeys, LettersTypedBetweenTwoFramesAllShowInTheNextFrame) {
    UiHarness ui;
    WindowFedField field("");
    ASSERT_TRUE(field.fed());
    field.key(GLFW_KEY_LEFT_SHIFT, GLFW_PRESS);
    field.typeKey(GLFW_KEY_D, 'D');
    field.key(GLFW_KEY_LEFT_SHIFT, GLFW_RELEASE);
    field.typeKey(GLFW_KEY_A, 'a');
    field.typeKey(GLFW_KEY_W, 'w');
    field.typeKey(GLFW_KEY_N, 'n');
    field.typeKey(GLFW_KEY_N, 'n');
    field.frames(1);
    EXPECT_EQ(field.text(), "Dawnn");
}

// A chord typed between two frames keeps its modifier: Ctrl+A selects all, then one Backspace
// empties the field.
TEST(TextFieldKeys, AChordPressedBetweenTwoFramesStillActs) {
    UiHarness ui;
    WindowFedField field("abcdef");
    ASSERT_TRUE(field.fed());
    field.key(GLFW_KEY_LEFT_CONTROL, GLFW_PRESS);
    field.tap(GLFW_KEY_A);
    field.key(GLFW_KEY_LEFT_CONTROL, GLFW_RELEASE);
    field.tap(GLFW_KEY_BACKSPACE);
    field.frames(kSettleFrames);
    EXPECT_EQ(field.text(), "");
}

// A chord split by a frame keeps its modifier: with Ctrl pressed in one frame and A down, Ctrl up
// and A up coming before the next, A is still seen with Ctrl held (select all), and the Backspace
// that follows empties the field. Also with more frames at other places in the chord.
TEST(TextFieldKeys, AChordSplitByFramesKeepsItsModifier) {
    UiHarness ui;
    struct Step {
        int key;  // 0: frames drawn
        int action;
    };
    constexpr int kFrame = 0;
    const Step ctrlDown{GLFW_KEY_LEFT_CONTROL, GLFW_PRESS}, ctrlUp{GLFW_KEY_LEFT_CONTROL, GLFW_RELEASE};
    const Step aDown{GLFW_KEY_A, GLFW_PRESS}, aUp{GLFW_KEY_A, GLFW_RELEASE};
    const Step frame{kFrame, 0};
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"ctrl, a frame, then a down, ctrl up, a up", {ctrlDown, frame, aDown, ctrlUp, aUp, frame}},
        {"ctrl, a frame, then a down, ctrl up, a up, two frames", {ctrlDown, frame, aDown, ctrlUp, aUp, frame, frame}},
        {"ctrl and a down, a frame, then ctrl up, a up", {ctrlDown, aDown, frame, ctrlUp, aUp, frame}},
        {"ctrl, a frame, a down, a frame, ctrl up, a up", {ctrlDown, frame, aDown, frame, ctrlUp, aUp}},
        {"right ctrl, a frame, then a down, right ctrl up, a up",
         {{GLFW_KEY_RIGHT_CONTROL, GLFW_PRESS}, frame, aDown, {GLFW_KEY_RIGHT_CONTROL, GLFW_RELEASE}, aUp, frame}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WindowFedField field("abcde");
        ASSERT_TRUE(field.fed());
        for (const Step& step : c.steps) {
            if (step.key == kFrame)
                field.frames(1);
            else
                field.key(step.key, step.action);
        }
        field.tap(GLFW_KEY_BACKSPACE);
        field.frames(kSettleFrames);
        EXPECT_EQ(field.text(), "");
    }
}

// A key GLFW does not know (GLFW_KEY_UNKNOWN) is dropped: it holds back none of the keys after
// it, so two Backspace taps around it take the frames they take without it.
TEST(TextFieldKeys, UnknownKeysAreDropped) {
    UiHarness ui;
    WindowFedField field("abcdef");
    ASSERT_TRUE(field.fed());
    field.tap(GLFW_KEY_BACKSPACE);
    field.tap(GLFW_KEY_UNKNOWN);
    field.tap(GLFW_KEY_BACKSPACE);
    // Press, release, press: three frames reach the second Backspace's press.
    field.frames(3);
    EXPECT_EQ(field.text(), "abcd");
    field.frames(kSettleFrames);
    EXPECT_EQ(field.text(), "abcd");
}

// A click waits its turn behind the keys typed before it: keys and a click on the button below
// the field, all between two frames, reach the field first, and the button acts once, seeing
// the edited text.
TEST(TextFieldKeys, AClickAfterTypingComesAfterTheKeys) {
    UiHarness ui;
    struct Case {
        const char* name;
        std::vector<std::pair<int, char>> events;  // a key tapped (char 0), or a key typing the char
        std::string expected;
    };
    const Case cases[] = {
        {"a character and two Backspace taps",
         {{GLFW_KEY_X, 'x'}, {GLFW_KEY_BACKSPACE, 0}, {GLFW_KEY_BACKSPACE, 0}},
         "abcde"},
        {"a Backspace tap and a character", {{GLFW_KEY_BACKSPACE, 0}, {GLFW_KEY_Y, 'y'}}, "abcdey"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WindowFedField field("abcdef");
        ASSERT_TRUE(field.fed());
        for (const auto& [key, character] : c.events) {
            if (character)
                field.typeKey(key, character);
            else
                field.tap(key);
        }
        field.clickButton();
        field.frames(kSettleFrames);
        EXPECT_EQ(field.text(), c.expected);
        EXPECT_EQ(field.textsAtClicks(), std::vector<std::string>{c.expected});
    }
}
