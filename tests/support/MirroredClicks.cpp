// Real actions on the program's control window, aimed by a mirror (see MirroredClicks.h).
#include "MirroredClicks.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "E2eTools.h"
#include "ProgramRunner.h"
#include "TempDataFolder.h"
#include "imgui.h"
#include "platform/ofFileUtils.h"

namespace {
// Frames the program is given after an action: the one being drawn when the action came may have
// missed it, the next ones have seen it (and a popup it opened is placed).
constexpr int kFramesAfterAction = 5;
constexpr std::chrono::seconds kFramesTimeout(60);

std::string at(int x, int y) { return std::to_string(x) + " " + std::to_string(y); }
}  // namespace

void MirroredClicks::act(const std::string& then, const std::string& what) {
    runCommand("xdotool windowraise " + window_ + " windowfocus " + window_ + " " + then);
    EXPECT_TRUE(frames_.waitForFrames(kFramesAfterAction, kFramesTimeout))
        << "the control window drew no " << kFramesAfterAction << " frames within " << kFramesTimeout.count()
        << " s after " << what;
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
    const std::string name = gui::itemKindName(kind) + std::string(" \"") + label + "\"";
    act("mousemove --window " + window_ + " " + at(x, y), "the pointer moved onto " + name);
    act("click 1", "a click on " + name);
}

void MirroredClicks::pointAt(const std::string& menu, const std::string& scope) {
    const gui::DrawnItem item = itemOf(gui::ItemKind::Menu, menu, scope);
    mirror_.moveMouse((item.min.x + item.max.x) / 2, (item.min.y + item.max.y) / 2);
    const int x = int((item.min.x + item.max.x) / 2);
    const int y = int((item.min.y + item.max.y) / 2);
    {
        StdoutCapture quiet;
        mirror_.frames(3);
    }
    const gui::DrawnItem* opened = mirror_.find(gui::ItemKind::Menu, menu, scope);
    EXPECT_TRUE(opened && opened->open) << "menu \"" << menu << "\" did not open in the mirror";
    act("mousemove --window " + window_ + " " + at(x, y), "the pointer moved onto menu \"" + menu + "\"");
}

void MirroredClicks::type(const std::string& text) {
    mirror_.type(text);
    act("type --delay 80 " + text, "typing \"" + text + "\"");
}

void MirroredClicks::replaceText(const std::string& text) {
    mirror_.pressKey(ImGuiKey_A, true);
    // The keys are held for a few frames: the interface reads the keys held once per frame.
    act("keydown ctrl+a", "ctrl+a pressed");
    act("keyup ctrl+a", "ctrl+a released");
    type(text);
}

void MirroredClicks::scroll(int notches, int x, int y) {
    StdoutCapture quiet;
    mirror_.moveMouse(float(x), float(y));
    mirror_.frame();
    act("mousemove --window " + window_ + " " + at(x, y), "the pointer moved to " + at(x, y));
    // One notch per frame of the program, as in the mirror.
    const std::string button = notches < 0 ? "5" : "4";  // X11's wheel down and up
    for (int i = 0; i < (notches < 0 ? -notches : notches); ++i) {
        mirror_.scrollWheel(notches < 0 ? -1.0f : 1.0f);
        mirror_.frame();
        runCommand("xdotool click " + button);
        EXPECT_TRUE(frames_.waitForFrames(1, kFramesTimeout))
            << "the control window drew no frame within " << kFramesTimeout.count() << " s after a wheel notch";
    }
    mirror_.frames(2);
    act("", "the wheel turned " + std::to_string(notches) + " notches");
}

void makePresetFolders(const ProgramRunner& program, std::initializer_list<const char*> folders) {
    for (const char* folder : folders) {
        ofDirectory(folder).create();
        std::filesystem::create_directories(program.data() + folder);
    }
}

void copyToProgram(const TempDataFolder& mirrorData, const ProgramRunner& program,
                   std::initializer_list<const char*> files) {
    for (const char* file : files) program.writeData(file, mirrorData.read(file));
}

void loadAtStart(UiHarness& mirror) {
    StdoutCapture quiet;
    GuiApp& app = mirror.app();
    app.indexPresetDirectories();
    app.indexPresets();
    app.indexInitFiles();
    app.loadDefaultInitFile();
    mirror.frames(2);
}
