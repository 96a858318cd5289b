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
using Clock = std::chrono::steady_clock;

// Set by the test when the loop has to end without an Escape (no window found, no key arrived):
// the applications' update ends it from the main thread.
std::atomic<bool> endTheLoop{false};

class KeyRecorder : public ofBaseApp {
public:
    std::vector<int> keys;
    std::atomic<int> keyCount{0};
    int setups = 0, exits = 0, draws = 0;
    int widthInSetup = 0;
    void setup() override {
        ++setups;
        ofSetFrameRate(30);
        widthInSetup = ofGetWindowWidth();
    }
    void update() override {
        if (endTheLoop) ofExit();
    }
    void draw() override { ++draws; }
    void keyPressed(int key) override {
        keys.push_back(key);
        ++keyCount;
    }
    void exit() override { ++exits; }
};

// Polls until the condition holds or the bound passes; whether it held.
template <typename Condition>
bool within(std::chrono::seconds bound, Condition condition) {
    const auto deadline = Clock::now() + bound;
    while (!condition()) {
        if (Clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}
}  // namespace

TEST(WindowLayer, KeysArriveWithTheFrameworksCodesAndEscapeEndsTheLoop) {
    ofGLFWWindowSettings settings;
    settings.setSize(320, 200);
    settings.setPosition(0, 0);
    ofWindowPtr first = ofCreateWindow(settings);
    ASSERT_TRUE(first) << "no display: the GL tests run on a display of their own (tests/support/own-display.sh, as "
                          "ctest starts them)";
    settings.setPosition(400, 0);
    ofWindowPtr second = ofCreateWindow(settings);
    ASSERT_TRUE(second);
    auto a = std::make_shared<KeyRecorder>();
    auto b = std::make_shared<KeyRecorder>();
    ofRunApp(first, a);
    ofRunApp(second, b);
    EXPECT_EQ(a->setups, 1);  // setup runs at once, with the window current
    EXPECT_EQ(a->widthInSetup, 320);

    // The keys go to the second window from another thread while the loop runs. Whatever goes
    // wrong there, the loop ends: by the Escape it sends, or else by endTheLoop.
    std::atomic<bool> loopEnded{false};
    std::string trouble;  // what went wrong in the sender, read once it is joined
    std::thread sender([&] {
        const std::string pid = std::to_string(getpid());
        std::vector<std::string> ids;
        const bool found = within(std::chrono::seconds(60), [&] {
            ids.clear();
            std::istringstream in(runCommand("xdotool search --onlyvisible --pid " + pid + " 2>/dev/null"));
            for (std::string id; std::getline(in, id);) ids.push_back(id);
            return ids.size() >= 2;
        });
        if (!found) {
            trouble = "xdotool found " + std::to_string(ids.size()) + " of the 2 windows within 60 s";
            endTheLoop = true;
            return;
        }
        runCommand("xdotool key --window " + ids[1] + " f shift+f 2>&1");
        if (!within(std::chrono::seconds(60), [&] { return b->keyCount >= 2; }))
            trouble = "the keys f and F did not arrive within 60 s";
        runCommand("xdotool key --window " + ids[1] + " Escape 2>&1");
        if (!within(std::chrono::seconds(60), [&] { return loopEnded.load(); })) {
            trouble += trouble.empty() ? "" : "; ";
            trouble += "Escape did not end the loop within 60 s";
            endTheLoop = true;
        }
    });
    int status = ofRunMainLoop();
    loopEnded = true;
    sender.join();

    EXPECT_EQ(trouble, "");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(b->keys, (std::vector<int>{'f', 'F', OF_KEY_ESC}));
    EXPECT_TRUE(a->keys.empty());
    EXPECT_EQ(a->exits, 1);
    EXPECT_EQ(b->exits, 1);
    EXPECT_GT(a->draws, 0);
    EXPECT_GT(b->draws, 0);
}
