// The settings tab's camera rows over a real device: a user-space PipeWire camera found by
// "rescan video inputs", shown as input 1 with the one-camera notice, and opened on request.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "PipeWireCamera.h"
#include "TempDataFolder.h"
#include "UiHarness.h"

using gui::ItemKind;
using namespace std::chrono_literals;

TEST(SettingsCameraRows, ARescanListsTheRealCameraAsInput1AndItsChangeIsRequested) {
    PipeWireCamera camera("Settings Camera", 320, 240, 0x2080ff);
    ASSERT_TRUE(camera.running()) << camera.logs();
    UiHarness ui(1280, 2400);
    GuiApp& app = ui.app();
    app.guiScale = 1;
    ui.frame();
    ui.open({{ItemKind::TabItem, "settings"}});

    // The device monitor may need a moment to see the new camera.
    const auto deadline = std::chrono::steady_clock::now() + 15s;
    while (app.videoDeviceNames.empty() && std::chrono::steady_clock::now() < deadline) {
        StdoutCapture quiet;
        ui.click(ItemKind::Button, "rescan video inputs");
        if (app.videoDeviceNames.empty()) std::this_thread::sleep_for(200ms);
    }
    ASSERT_EQ(app.videoDeviceNames, std::vector<std::string>{"Settings Camera"}) << camera.logs();
    EXPECT_EQ(app.changeInput1, 1);
    EXPECT_EQ(app.changeInput2, 1) << "a rescan re-opens both cameras";

    ui.frame();
    EXPECT_EQ(app.changeInput1, 0);
    EXPECT_EQ(app.input1DeviceName, "Settings Camera");
    EXPECT_NE(ui.find(ItemKind::Text, "input1 = Settings Camera"), nullptr);
    EXPECT_EQ(ui.find(ItemKind::Button, "change input 2"), nullptr) << "one camera: no row for input 2";
    ui.click(ItemKind::Button, "select input 1");
    ui.frame();
    EXPECT_NE(ui.find(ItemKind::Selectable, "0:--Settings Camera", "select input 1#popup"), nullptr);

    // Both inputs name device 0, but with one camera listed nothing collides.
    ui.click(ItemKind::Selectable, "0:--Settings Camera", "select input 1#popup");
    ui.click(ItemKind::Button, "change input 1");
    EXPECT_EQ(app.changeInput1, 1);

    camera.unplug();
    const auto gone = std::chrono::steady_clock::now() + 15s;
    while (!app.videoDeviceNames.empty() && std::chrono::steady_clock::now() < gone) {
        StdoutCapture quiet;
        ui.click(ItemKind::Button, "rescan video inputs");
        if (!app.videoDeviceNames.empty()) std::this_thread::sleep_for(200ms);
    }
    EXPECT_TRUE(app.videoDeviceNames.empty());
    ui.frame();
    EXPECT_EQ(app.input1DeviceName, "") << "the chosen index lies outside the empty list";
    EXPECT_NE(ui.find(ItemKind::Text, "input1 = "), nullptr);
}
