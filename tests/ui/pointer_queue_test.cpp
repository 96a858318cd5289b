// The pointer and the mouse buttons through the window's own callbacks: an interface set up with
// its back ends on the UI tests' hidden control window, fed by calling the cursor and mouse button
// callbacks it installed, as GLFW calls them when events arrive, and drawn in real frames. The
// frames' clock is GLFW's, which the tests step by a frame's length before each frame, so that a
// frame rate is a count of frames, never a wait.
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>
#include <imgui.h>

#include <string>
#include <vector>

#include "UiHarness.h"
#include "platform/ofAppRunner.h"
#include "platform/ofxImGui.h"

namespace {

// A window holding a slider from -1 to 1 and a text field below it, fed through the window's
// callbacks.
class WindowFedPointer {
public:
    WindowFedPointer() {
        window_ = ofGetGLFWWindow(ofGetCurrentWindow());
        gui_.setup(false);
        // The callbacks the interface installed, read by setting them again.
        mouseButtonCallback_ = glfwSetMouseButtonCallback(window_, nullptr);
        glfwSetMouseButtonCallback(window_, mouseButtonCallback_);
        cursorCallback_ = glfwSetCursorPosCallback(window_, nullptr);
        glfwSetCursorPosCallback(window_, cursorCallback_);
        text_.assign(64, '\0');
        std::string("320").copy(text_.data(), 3);
        frames(2);
    }
    bool fed() const { return window_ && mouseButtonCallback_ && cursorCallback_; }

    // n frames, each secondsPerFrame long on the frames' clock.
    void frames(int n, double secondsPerFrame = 1.0 / 30) {
        for (int i = 0; i < n; ++i) {
            glfwSetTime(glfwGetTime() + secondsPerFrame);
            gui_.begin();
            ImGui::SetNextWindowPos(ImVec2(0, 0));
            ImGui::SetNextWindowSize(ImVec2(500, 200));
            ImGui::Begin("pointer", nullptr, ImGuiWindowFlags_NoMove);
            ImGui::PushItemWidth(400);
            ImGui::SliderFloat("##slider", &value_, -1.0f, 1.0f);
            sliderMin_ = ImGui::GetItemRectMin();
            sliderMax_ = ImGui::GetItemRectMax();
            ImGui::InputText("##field", text_.data(), text_.size());
            fieldMin_ = ImGui::GetItemRectMin();
            fieldMax_ = ImGui::GetItemRectMax();
            ImGui::PopItemWidth();
            ImGui::End();
            gui_.end();
        }
    }
    // Settles every queued event, then ends editing by a click outside the window.
    void settle() {
        frames(8);
        click(700, 500);
        frames(8);
    }

    // A place on the slider, by its share of the slider's width from the left.
    ImVec2 onSlider(float share) const {
        return ImVec2(sliderMin_.x + share * (sliderMax_.x - sliderMin_.x), (sliderMin_.y + sliderMax_.y) / 2);
    }
    ImVec2 onField() const { return ImVec2((fieldMin_.x + fieldMax_.x) / 2, (fieldMin_.y + fieldMax_.y) / 2); }

    void move(ImVec2 place) { cursorCallback_(window_, place.x, place.y); }
    void press() { mouseButtonCallback_(window_, GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS, 0); }
    void release() { mouseButtonCallback_(window_, GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE, 0); }
    void click(float x, float y) {
        move(ImVec2(x, y));
        press();
        release();
    }
    // The pointer left the window, as GLFW reports it.
    void leave() {
        GLFWcursorenterfun enterCallback = glfwSetCursorEnterCallback(window_, nullptr);
        glfwSetCursorEnterCallback(window_, enterCallback);
        enterCallback(window_, GLFW_FALSE);
    }
    void type(const std::string& characters) {
        GLFWcharfun charCallback = glfwSetCharCallback(window_, nullptr);
        glfwSetCharCallback(window_, charCallback);
        for (char c : characters) charCallback(window_, static_cast<unsigned char>(c));
    }

    float value() const { return value_; }
    void setValue(float value) { value_ = value; }
    std::string text() const { return text_.data(); }
    bool queueEmpty() const { return !gui_.hasQueuedInput(); }

private:
    GLFWwindow* window_ = nullptr;
    ofxImGui::Gui gui_;
    GLFWmousebuttonfun mouseButtonCallback_ = nullptr;
    GLFWcursorposfun cursorCallback_ = nullptr;
    float value_ = 0.0f;
    std::vector<char> text_;
    ImVec2 sliderMin_, sliderMax_, fieldMin_, fieldMax_;
};

}  // namespace

// A slider let go while the pointer moves on stops where the button was let go, and a quick drag
// keeps its last step, however the drag's events fall between frames: the frames see the pointer
// where the events they have taken left it. Each case drags from 0.8 of the slider's width to 0.2;
// the value where the button goes up is first read from the same drag made one event a frame.
TEST(PointerQueue, ASliderStopsWhereItsButtonWasLetGo) {
    UiHarness ui;  // the hidden control window, made current
    const float steps[] = {0.8f, 0.7f, 0.6f, 0.5f, 0.4f, 0.3f, 0.2f};
    struct Case {
        const char* name;
        int framesAfterPress;    // frames between the press and the first move
        int framesBetweenMoves;  // frames after each move but the last
        bool moveAwayAfter;      // a move far to the right right after the release
    };
    const Case cases[] = {
        {"the whole drag between two frames, a move away after it", 0, 0, true},
        {"the whole drag between two frames", 0, 0, false},
        {"a frame after the press, the moves between two frames, a move away after", 1, 0, true},
        {"a frame after each move but the last (a quick drag)", 1, 1, false},
        {"a frame after each move but the last, a move away after", 1, 1, true},
    };
    WindowFedPointer pointer;
    ASSERT_TRUE(pointer.fed()) << "the interface installs cursor and mouse button callbacks";

    // The value at the release place, from the drag made one event a frame.
    pointer.move(pointer.onSlider(steps[0]));
    pointer.frames(1);
    pointer.press();
    pointer.frames(2);
    pointer.move(pointer.onSlider(steps[6]));
    pointer.frames(2);
    const float atRelease = pointer.value();
    pointer.release();
    pointer.frames(2);
    ASSERT_EQ(pointer.value(), atRelease);
    ASSERT_LT(atRelease, -0.3f) << "0.2 of the way from -1 to 1";
    ASSERT_GT(atRelease, -0.9f);
    pointer.settle();

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pointer.setValue(0.0f);
        pointer.frames(1);
        pointer.move(pointer.onSlider(steps[0]));
        pointer.press();
        pointer.frames(c.framesAfterPress);
        for (float step : steps) {
            pointer.move(pointer.onSlider(step));
            if (step != steps[6]) pointer.frames(c.framesBetweenMoves);
        }
        pointer.release();
        if (c.moveAwayAfter) pointer.move(pointer.onSlider(1.2f));
        pointer.frames(8);
        EXPECT_TRUE(pointer.queueEmpty());
        EXPECT_EQ(pointer.value(), atRelease);
        pointer.settle();
    }
}

// Two presses made within the double-click time are a double click at any frame rate, and two
// made further apart are not, whatever the frames between them: a double click on the field
// selects its whole text, which the typed "7" then replaces; a single click places the text
// cursor, and the "7" goes into the text. The presses' times are those the window reported them
// at (the GLFW clock in the callback, as no display stamped them here).
TEST(PointerQueue, ADoubleClickIsOneAtAnyFrameRate) {
    UiHarness ui;
    struct Case {
        const char* name;
        double secondsPerFrame;
        double secondsBetweenPresses;
        bool doubleClick;
    };
    const Case cases[] = {
        {"at 30 frames a second", 1.0 / 30, 0.08, true},
        {"at 3 frames a second", 1.0 / 3, 0.08, true},
        {"at 1.5 frames a second", 1.0 / 1.5, 0.2, true},
        {"at 30 frames a second, presses 0.5 s apart", 1.0 / 30, 0.5, false},
        {"at 3 frames a second, presses 0.5 s apart", 1.0 / 3, 0.5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WindowFedPointer pointer;
        ASSERT_TRUE(pointer.fed());
        pointer.frames(2, c.secondsPerFrame);
        pointer.move(pointer.onField());
        pointer.press();
        pointer.release();
        glfwSetTime(glfwGetTime() + c.secondsBetweenPresses);
        pointer.press();
        pointer.release();
        pointer.frames(8, c.secondsPerFrame);
        pointer.type("7");
        pointer.frames(2, c.secondsPerFrame);
        if (c.doubleClick)
            EXPECT_EQ(pointer.text(), "7");
        else
            EXPECT_EQ(pointer.text().size(), 4u) << pointer.text() << ": the 7 goes into the text";
    }
}

// A pointer that leaves the window is over none of its items; while a button is held it goes on
// dragging: a slider held while the pointer leaves past its right end stays at its end.
TEST(PointerQueue, APointerThatLeavesHoversNothingUnlessAButtonIsHeld) {
    UiHarness ui;
    WindowFedPointer pointer;
    ASSERT_TRUE(pointer.fed());
    pointer.move(pointer.onSlider(0.5f));
    pointer.frames(2);
    ASSERT_TRUE(ImGui::IsMousePosValid());
    pointer.leave();
    pointer.frames(2);
    EXPECT_FALSE(ImGui::IsMousePosValid()) << "the pointer left the window";

    pointer.move(pointer.onSlider(0.5f));
    pointer.press();
    pointer.frames(3);
    pointer.move(ImVec2(pointer.onSlider(1.0f).x + 40, pointer.onSlider(1.0f).y));
    pointer.leave();
    pointer.frames(3);
    EXPECT_TRUE(ImGui::IsMousePosValid()) << "a drag goes on outside the window";
    EXPECT_EQ(pointer.value(), 1.0f);
    pointer.release();
    pointer.frames(3);
    EXPECT_EQ(pointer.value(), 1.0f);
}
