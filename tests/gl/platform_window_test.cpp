// The window layer: key codes as applications receive them, Escape ending the main loop, the
// exit hooks running once, and the window functions acting on the current window.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ProgramRunner.h"
#include "platform/ofMain.h"

namespace {
class KeyRecorder : public ofBaseApp {
public:
    std::vector<int> keys;
    int setups = 0, exits = 0, draws = 0;
    int widthInSetup = 0;
    void setup() override {
        ++setups;
        ofSetFrameRate(30);
        widthInSetup = ofGetWindowWidth();
    }
    void draw() override { ++draws; }
    void keyPressed(int key) override { keys.push_back(key); }
    void exit() override { ++exits; }
};
}  // namespace

TEST(WindowLayer, KeysArriveWithTheFrameworksCodesAndEscapeEndsTheLoop) {
    ofGLFWWindowSettings settings;
    settings.setSize(320, 200);
    settings.setPosition(0, 0);
    ofWindowPtr first = ofCreateWindow(settings);
    ASSERT_TRUE(first) << "no display: run under xvfb-run";
    settings.setPosition(400, 0);
    ofWindowPtr second = ofCreateWindow(settings);
    ASSERT_TRUE(second);
    auto a = std::make_shared<KeyRecorder>();
    auto b = std::make_shared<KeyRecorder>();
    ofRunApp(first, a);
    ofRunApp(second, b);
    EXPECT_EQ(a->setups, 1);  // setup runs at once, with the window current
    EXPECT_EQ(a->widthInSetup, 320);

    // The keys go to the second window from another thread while the loop runs.
    std::thread sender([] {
        std::string pid = std::to_string(getpid());
        std::vector<std::string> ids;
        for (int tries = 0; tries < 100 && ids.size() < 2; ++tries) {
            ids.clear();
            std::istringstream in(runCommand("xdotool search --onlyvisible --pid " + pid + " 2>/dev/null"));
            for (std::string id; std::getline(in, id);) ids.push_back(id);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        if (ids.size() < 2) return;
        runCommand("xdotool key --window " + ids[1] + " f shift+f 2>&1");
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        runCommand("xdotool key --window " + ids[1] + " Escape 2>&1");
    });
    int status = ofRunMainLoop();
    sender.join();

    EXPECT_EQ(status, 0);
    EXPECT_EQ(b->keys, (std::vector<int>{'f', 'F', OF_KEY_ESC}));
    EXPECT_TRUE(a->keys.empty());
    EXPECT_EQ(a->exits, 1);
    EXPECT_EQ(b->exits, 1);
    EXPECT_GT(a->draws, 0);
    EXPECT_GT(b->draws, 0);
}
