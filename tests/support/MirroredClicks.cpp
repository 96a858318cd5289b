// Real actions on the program's control window, aimed by a mirror (see MirroredClicks.h).
#include "MirroredClicks.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "E2eTools.h"
#include "ProgramRunner.h"
#include "TempDataFolder.h"
#include "imgui.h"
#include "platform/ofFileUtils.h"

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
    raiseAndFocus("mousemove --window " + window_ + " " + std::to_string(x) + " " + std::to_string(y) + " sleep 0.7");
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
