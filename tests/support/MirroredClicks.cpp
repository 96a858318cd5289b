// Real actions on the program's control window, aimed by a mirror (see MirroredClicks.h).
#include "MirroredClicks.h"

#include <gtest/gtest.h>

#include <chrono>

#include "E2eTools.h"
#include "ProgramRunner.h"
#include "TempDataFolder.h"
#include "imgui.h"

void MirroredClicks::raiseAndFocus(const std::string& then) {
    runCommand("xdotool windowraise " + window_ + " windowfocus " + window_ + " " + then);
}

gui::DrawnItem MirroredClicks::itemOf(gui::ItemKind kind, const std::string& label, const std::string& scope) {
    StdoutCapture quiet;  // the mirror's own store lines
    mirror_.frame();
    const gui::DrawnItem* item = mirror_.find(kind, label, scope);
    EXPECT_NE(item, nullptr) << "the mirror draws no " << gui::itemKindName(kind) << " \"" << label << "\"";
    return item ? *item : gui::DrawnItem{};
}

void MirroredClicks::click(gui::ItemKind kind, const std::string& label, const std::string& scope) {
    const gui::DrawnItem item = itemOf(kind, label, scope);
    StdoutCapture quiet;
    mirror_.clickItem(item);
    const int x = int((item.min.x + item.max.x) / 2);
    const int y = int((item.min.y + item.max.y) / 2);
    raiseAndFocus("mousemove --window " + window_ + " " + std::to_string(x) + " " + std::to_string(y) +
                  " sleep 0.8 click 1 sleep 1");
}

void MirroredClicks::type(const std::string& text) {
    mirror_.type(text);
    raiseAndFocus("type --delay 80 " + text + " && sleep 1");
}

void MirroredClicks::replaceText(const std::string& text) {
    mirror_.pressKey(ImGuiKey_A, true);
    // The key is held for several frames: the window layer samples key states once per frame.
    raiseAndFocus("keydown ctrl+a sleep 0.3 keyup ctrl+a sleep 0.5");
    type(text);
}

void MirroredClicks::scroll(int notches, int x, int y) {
    StdoutCapture quiet;
    mirror_.moveMouse(float(x), float(y));
    mirror_.frame();
    raiseAndFocus("mousemove --window " + window_ + " " + std::to_string(x) + " " + std::to_string(y) + " sleep 0.5");
    const int button = notches < 0 ? 5 : 4;  // X11's wheel down and up
    for (int i = 0; i < (notches < 0 ? -notches : notches); ++i) {
        mirror_.scrollWheel(notches < 0 ? -1.0f : 1.0f);
        mirror_.frame();
        runCommand("xdotool click " + std::to_string(button) + " sleep 0.1");
    }
    mirror_.frames(2);
    runCommand("sleep 1");
}

bool MirroredClicks::waitForSize(int width, int height) {
    const std::string expected = "WIDTH=" + std::to_string(width) + "\\|HEIGHT=" + std::to_string(height);
    return waitFor(
        [&] {
            return runCommand("xdotool getwindowgeometry --shell " + window_ + " | grep -c '" + expected + "'") ==
                   "2\n";
        },
        std::chrono::seconds(60));
}
