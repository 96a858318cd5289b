// The program with a real user-space PipeWire camera of the test's own (a solid orange picture):
// the shipped start-up settings (both inputs on device 0 at 320 x 240) and one with input 2 on a
// device that does not exist, each started 20 times, showing the camera in block 1 and ending on
// Escape with status 0; camera changes by clicks in the settings tab, round after round; the
// camera's producer stopped and started again under the running program; and a camera at a size
// the resolution table lacks. No start may print a GLib or GStreamer warning.
//
// The preset loaded at start is the default state saved in the shipped preset's place, so that
// channel 1 shows camera 1 and block 1 (top left of the output window) shows the camera as it is.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "E2eTools.h"
#include "MirroredClicks.h"
#include "PipeWireCamera.h"
#include "ProgramRunner.h"
#include "TempDataFolder.h"
#include "UiHarness.h"
#include "model/DeviceLists.h"

using gui::ItemKind;
using namespace std::chrono_literals;

namespace {
constexpr unsigned kOrange = 0xff8000;
constexpr int kStarts = 20;
constexpr int kStallsTolerated = 2;  // starts or clicks made again, in a test, after the camera stalled

// The shipped data for the program (and its start-up settings, preset folder and preset for the
// mirror), with the default state saved as the preset the start-up file loads.
void prepareData(const TempDataFolder& mirrorData, ProgramRunner& program, const nlohmann::json& initChanges) {
    for (const char* folder : {"shadersGL3", "movies", "images"}) program.copySourceData(folder);
    makePresetFolders(program, {"presets/demo"});
    {
        GuiApp maker;
        StdoutCapture quiet;
        maker.indexPresetDirectories();
        maker.indexPresets();
        maker.savePreset(0, 0, "tunnel");
    }
    mirrorData.write("initFiles/demo.json", shippedInitFile(initChanges));
    copyToProgram(mirrorData, program, {"presets/demo/slot_0_tunnel.json", "initFiles/demo.json"});
}

bool near(const std::array<int, 3>& rgb, unsigned colour, int tolerance = 40) {
    const int want[3] = {int(colour >> 16 & 0xff), int(colour >> 8 & 0xff), int(colour & 0xff)};
    for (int i = 0; i < 3; ++i)
        if (std::abs(rgb[i] - want[i]) > tolerance) return false;
    return true;
}

std::string text(const std::array<int, 3>& rgb) {
    return std::to_string(rgb[0]) + ", " + std::to_string(rgb[1]) + ", " + std::to_string(rgb[2]);
}

// The centre of block 1's box in the output window (all three blocks shown: block 1 top left).
std::array<int, 3> block1Centre(const ProgramRunner& program, const std::string& output) {
    const WindowGeometry g = windowGeometry(output);
    return screenPixel(output, program.data() + "../output.png", g.width / 4, g.height / 4);
}

// Waits until block 1 shows the colour; a failure names what it showed last.
::testing::AssertionResult block1Shows(const ProgramRunner& program, const std::string& output, unsigned colour,
                                       std::chrono::milliseconds timeout = 60s) {
    std::array<int, 3> last{};
    if (waitFor(
            [&] {
                last = block1Centre(program, output);
                return near(last, colour, colour == 0 ? 8 : 40);
            },
            timeout))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "block 1 showed " << text(last) << " for " << timeout.count() << " ms";
}

int countLines(const ProgramRunner& program, const std::string& part) {
    int n = 0;
    for (const std::string& line : program.lines())
        if (line.find(part) != std::string::npos) ++n;
    return n;
}

// Starts a prepared program, waits for the camera in block 1 and ends it with Escape; a failure
// says which step failed.
::testing::AssertionResult startShowAndEscape(ProgramRunner& program) {
    const ProgramWindows windows = program.startWithWindows(60s);
    if (windows.control.empty()) return ::testing::AssertionFailure() << "the program did not open its two windows";
    if (!waitForWindowSize(windows.output, 960, 540, 60s))
        return ::testing::AssertionFailure() << "the output window did not take its size";
    // Escape ends the program whether block 1 showed the camera or not, and must end it with 0.
    ::testing::AssertionResult shown = block1Shows(program, windows.output, kOrange);
    program.sendKey(windows.control, "Escape");
    const std::optional<int> status = program.waitForExit(60s);
    if (!status) return ::testing::AssertionFailure() << "the program did not end within 60 s of Escape";
    if (*status != 0) return ::testing::AssertionFailure() << "the program ended with status " << *status;
    return shown;
}

// The lines of a camera open that did not start within its bound, in every wording: the
// pipeline's own wait, the open given up, the device not tried again while its last open has not
// returned, and the last capture's stop not over.
const std::vector<std::string> kOpenTimedOut = {
    "couldn't open \"Test Camera\": timed out waiting for the pipeline to start",
    "couldn't open \"Test Camera\": it did not start within 5 s; given up",
    "couldn't open \"Test Camera\": it did not answer its last open",
    "couldn't open \"Test Camera\": its last capture did not stop within 5 s; given up"};

bool saysOpenTimedOut(const std::string& line) {
    for (const std::string& wording : kOpenTimedOut)
        if (line.find(wording) != std::string::npos) return true;
    return false;
}

int countTimedOut(const ProgramRunner& program) {
    int n = 0;
    for (const std::string& line : program.lines()) n += saysOpenTimedOut(line);
    return n;
}

// Whether a start met a camera open that timed out and nothing else went wrong: the program said
// so in one line per open, nothing else went wrong with the camera (an input on a device that
// does not exist says so too, which each test checks on its own), and it ended on Escape with
// status 0.
bool openTimedOut(const ProgramRunner& program, const ::testing::AssertionResult& ran) {
    if (!ran && std::string(ran.message()).rfind("block 1 showed", 0) != 0) return false;
    int timedOut = 0, other = 0;
    for (const std::string& line : program.lines()) {
        if (line.rfind("[ error ] ofVideoGrabber", 0) != 0 || line.find("no video capture device") != std::string::npos)
            continue;
        if (saysOpenTimedOut(line))
            ++timedOut;
        else
            ++other;
    }
    return timedOut > 0 && other == 0;
}

class CameraE2e : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(hasScreenTools()) << "needs xdotool and ImageMagick (import, convert)"; }
    // Whether the camera is listed (in this process) within 30 s.
    static bool listed(const std::string& name) {
        return waitFor(
            [&] {
                StdoutCapture quiet;
                return listVideoDevices() == std::vector<std::string>{name};
            },
            30s);
    }
    // Whether the camera, not the program, failed an open that timed out: a fresh consumer of
    // another process gets no frame from it either. The camera is then started afresh (as one
    // unplugged and plugged in again) and true returned, kStallsTolerated times in a test at most.
    bool cameraStalledAndCameBack(PipeWireCamera& camera) {
        if (stalls >= kStallsTolerated || camera.freshConsumerGetsFrames()) return false;
        ++stalls;
        camera.unplug();
        camera.plugIn();
        return listed("Test Camera");
    }
    int stalls = 0;
    // Whether the camera is listed (in this process) now.
    static bool listedNow() {
        StdoutCapture quiet;
        return !listVideoDevices().empty();
    }

    // Starts kStarts programs one after another on one camera, started once, as a performer's
    // starts meet it; each must show the camera in block 1 and end on Escape with status 0,
    // printing no GLib or GStreamer warning.
    void startRepeatedly(const nlohmann::json& initChanges, const std::function<void(ProgramRunner&)>& check) {
        StderrCapture errors;
        PipeWireCamera camera("Test Camera", 320, 240, kOrange);
        ASSERT_TRUE(camera.running()) << camera.logs();
        ASSERT_TRUE(listed("Test Camera")) << camera.logs();
        // Twenty starts took about a minute at load 30-60: the bound is under the camera tests' CTest
        // timeout of 15 minutes, so that a run out of time says how far it came.
        const auto deadline = std::chrono::steady_clock::now() + 780s;
        int good = 0;
        for (int n = 0; n < kStarts && std::chrono::steady_clock::now() < deadline; ++n) {
            TempDataFolder mirrorData;
            ProgramRunner program;
            prepareData(mirrorData, program, initChanges);
            ::testing::AssertionResult ran = startShowAndEscape(program);
            // A start whose camera open timed out is made again only when the camera stalled.
            if (openTimedOut(program, ran) && cameraStalledAndCameBack(camera)) {
                --n;
                continue;
            }
            EXPECT_TRUE(ran) << "start " << n + 1 << "; its last lines:\n" << lastLines(program);
            if (ran) ++good;
            check(program);
        }
        std::printf("starts made again after the camera stalled: %d\n", stalls);
        EXPECT_EQ(good, kStarts) << "starts that showed the camera and ended with status 0";
        EXPECT_EQ(glibWarnings(errors.text()), "");
    }
    // The camera lines the program printed, then its last 12 lines.
    static std::string lastLines(const ProgramRunner& program) {
        const std::vector<std::string> lines = program.lines();
        std::string tail;
        for (const std::string& line : lines)
            if (line.find("ofVideoGrabber") != std::string::npos || line.find("B E G I N") != std::string::npos)
                tail += line + "\n";
        tail += "...\n";
        for (std::size_t i = lines.size() > 12 ? lines.size() - 12 : 0; i < lines.size(); ++i) tail += lines[i] + "\n";
        return tail;
    }
};

TEST_F(CameraE2e, TheShippedStartUpShowsTheCameraInBlock1TwentyStartsInARow) {
    startRepeatedly(nlohmann::json::object(), [](ProgramRunner& program) {
        EXPECT_EQ(countLines(program, "[ error ] ofVideoGrabber"), 0) << lastLines(program);
        // Both inputs are opened in the first two output frames: four opens, each one capturing.
        EXPECT_EQ(countLines(program, "B E G I N changing input"), 4) << lastLines(program);
        EXPECT_EQ(countLines(program, "setup(): capturing 320 x 240"), 4) << lastLines(program);
    });
}

TEST_F(CameraE2e, Input2OnAMissingDeviceLeavesInput1ShowingTwentyStartsInARow) {
    startRepeatedly({{"input2 device id", 1}}, [](ProgramRunner& program) {
        EXPECT_GE(countLines(program, "[ error ] ofVideoGrabber: setup(): no video capture device 1 (1 found)"), 1);
        EXPECT_EQ(countLines(program, "[ error ] ofVideoGrabber"),
                  countLines(program, "setup(): no video capture device 1 (1 found)"))
            << lastLines(program);
    });
}

// A camera that hangs (listed, answering nothing) at the start: the first of the start's four
// opens waits out its bound and the other three fail at once, the device not tried again while its
// last open has not returned, so that the start costs one bound; Escape then ends the program with
// status 0.
TEST_F(CameraE2e, ASilentCameraCostsTheStartOneBoundAndEscapeEndsIt) {
    PipeWireCamera camera("Test Camera", 320, 240, kOrange);
    ASSERT_TRUE(camera.running()) << camera.logs();
    ASSERT_TRUE(listed("Test Camera")) << camera.logs();
    const std::string couldNotOpen = "[ error ] ofVideoGrabber: setup(): couldn't open \"Test Camera\": ";
    // The PipeWire server may drop a silenced producer (a client that reads nothing): the camera is
    // then gone, not silent, and no longer listed. It is started afresh and the start made again
    // then, twice in a test at most.
    int restarts = 0;
    for (;; ++restarts) {
        camera.silence();
        TempDataFolder mirrorData;
        ProgramRunner program;
        prepareData(mirrorData, program, nlohmann::json::object());
        const ProgramWindows windows = program.startWithWindows(60s);
        ASSERT_FALSE(windows.control.empty()) << "the program did not open its two windows";
        // Its four opens said why they failed (or that the camera went, or is no longer listed).
        ASSERT_TRUE(waitFor(
            [&] {
                return countLines(program, couldNotOpen) >= 4 ||
                       countLines(program, couldNotOpen + "the camera went away") > 0 ||
                       countLines(program, "no video capture devices found") > 0;
            },
            120s))
            << lastLines(program) << camera.logs();
        program.sendKey(windows.control, "Escape");
        const std::optional<int> status = program.waitForExit(60s);
        ASSERT_TRUE(status.has_value()) << "the program did not end within 60 s of Escape\n" << lastLines(program);
        EXPECT_EQ(*status, 0) << lastLines(program);
        if (restarts < 2 && !listedNow()) {
            std::printf("the silenced camera left the list:\n%s", camera.logs().c_str());
            camera.answerAgain();
            camera.unplug();
            camera.plugIn();
            ASSERT_TRUE(listed("Test Camera")) << camera.logs();
            continue;
        }
        EXPECT_EQ(countLines(program, "B E G I N changing input"), 4) << lastLines(program);
        EXPECT_EQ(countLines(program, couldNotOpen + "it did not start within 5 s; given up"), 1) << lastLines(program);
        EXPECT_EQ(countLines(program, couldNotOpen + "it did not answer its last open"), 3) << lastLines(program);
        break;
    }
    std::printf("starts made again after the server dropped the silenced camera: %d\n", restarts);
    camera.answerAgain();
}

// The running program with its mirror, for the tests that click.
class CameraClicksE2e : public CameraE2e {
protected:
    // A camera of width x height, listed, then the program with these start-up settings.
    void startWithCamera(int width, int height, const nlohmann::json& initChanges = nlohmann::json::object()) {
        camera = std::make_unique<PipeWireCamera>("Test Camera", width, height, kOrange);
        ASSERT_TRUE(camera->running()) << camera->logs();
        ASSERT_TRUE(listed("Test Camera")) << camera->logs();
        prepareData(mirrorData, program, initChanges);
        windows = program.startWithWindows(60s);
        ASSERT_FALSE(windows.control.empty()) << "the program did not open its two windows";
        ASSERT_TRUE(waitForWindowSize(windows.control, 900, 1000, 60s));
        ASSERT_TRUE(waitForWindowSize(windows.output, 960, 540, 60s));
        mirror = std::make_unique<UiHarness>(900, 1000);
        {
            StdoutCapture quiet;
            mirror->app().videoDeviceNames = listVideoDevices();
        }
        loadAtStart(*mirror);
        clicks = std::make_unique<MirroredClicks>(*mirror, windows.control);
        clicks->click(ItemKind::TabItem, "settings");
    }
    void chooseResolution(const std::string& label) {
        clicks->click(ItemKind::Combo, "##input1 resolution");
        clicks->click(ItemKind::Selectable, label, "##input1 resolution");
    }
    void escape() {
        program.sendKey(windows.control, "Escape");
        const std::optional<int> status = program.waitForExit(60s);
        ASSERT_TRUE(status.has_value()) << "the program did not end within 60 s of Escape";
        EXPECT_EQ(*status, 0);
        EXPECT_EQ(glibWarnings(errors.text()), "");
    }
    // Waits until the line has been printed `count` times.
    bool waitForCount(const std::string& line, int count) {
        return waitFor([&] { return countLines(program, line) >= count; }, 60s);
    }
    // Clicks the button and waits until `opened` has been printed `more` times more. A camera open
    // that timed out (said in one line; see openTimedOut) is asked again by the same click only when
    // the camera stalled (see cameraStalledAndCameBack).
    ::testing::AssertionResult clickAndWaitForOpens(const std::string& button, const std::string& opened, int more) {
        for (;;) {
            const int opens = countLines(program, opened), timeouts = countTimedOut(program);
            clicks->click(ItemKind::Button, button);
            const bool settled = waitFor(
                [&] { return countLines(program, opened) >= opens + more || countTimedOut(program) > timeouts; }, 60s);
            if (!settled) return ::testing::AssertionFailure() << "\"" << button << "\" opened nothing within 60 s";
            // Both opens of a rescan may still be under way when the first one times out.
            waitFor([&] { return countLines(program, opened) >= opens + more; }, 10s);
            if (countLines(program, opened) >= opens + more) return ::testing::AssertionSuccess();
            if (!cameraStalledAndCameBack(*camera))
                return ::testing::AssertionFailure()
                       << "a camera open timed out (camera restarts so far: " << stalls << ")\n"
                       << lastLines(program) << camera->logs();
        }
    }

    StderrCapture errors;
    std::unique_ptr<PipeWireCamera> camera;
    TempDataFolder mirrorData;
    ProgramRunner program;
    ProgramWindows windows;
    std::unique_ptr<UiHarness> mirror;
    std::unique_ptr<MirroredClicks> clicks;
};

// Round after round: "select input 1" and the camera, a size the camera lacks and "change input 1"
// (one line, block 1 black), back to 320 x 240 and "change input 1" (the camera again), then
// "rescan video inputs", which opens both inputs again on the one device.
TEST_F(CameraClicksE2e, TenRoundsOfCameraChangesByClicks) {
    startWithCamera(320, 240);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(block1Shows(program, windows.output, kOrange)) << lastLines(program);
    const std::string refused = "couldn't open \"Test Camera\": it can't capture 640 x 480";
    const std::string opened = "setup(): capturing 320 x 240";
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE("round " + std::to_string(round + 1));
        clicks->click(ItemKind::Button, "select input 1");
        clicks->click(ItemKind::Selectable, "0:--Test Camera", "select input 1#popup");
        chooseResolution("640 x 480");
        int before = countLines(program, refused);
        clicks->click(ItemKind::Button, "change input 1");
        ASSERT_TRUE(waitForCount(refused, before + 1)) << lastLines(program);
        EXPECT_TRUE(block1Shows(program, windows.output, 0x000000)) << "a camera that did not open shows black";

        chooseResolution("320 x 240");
        ASSERT_TRUE(clickAndWaitForOpens("change input 1", opened, 1)) << lastLines(program);
        EXPECT_TRUE(block1Shows(program, windows.output, kOrange)) << lastLines(program);

        ASSERT_TRUE(clickAndWaitForOpens("rescan video inputs", opened, 2)) << "both inputs reopened\n"
                                                                            << lastLines(program);
        EXPECT_TRUE(block1Shows(program, windows.output, kOrange)) << lastLines(program);
    }
    std::printf("clicks made again after the camera stalled: %d\n", stalls);
    escape();
}

// The producer stops under the running program: one line per input naming the camera, block 1
// black, the output still drawn at its frame rate; once it is back, "rescan video inputs" opens
// both inputs on it again.
TEST_F(CameraClicksE2e, TheCameraStoppedAndStartedAgainUnderTheRunningProgram) {
    startWithCamera(320, 240);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(block1Shows(program, windows.output, kOrange)) << lastLines(program);

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round + 1));
        const std::string gone = "[ error ] ofVideoGrabber: update(): \"Test Camera\" stopped: the camera went away";
        const int before = countLines(program, gone);
        camera->unplug();
        ASSERT_TRUE(waitForCount(gone, before + 2)) << "one line per input\n" << lastLines(program);
        EXPECT_TRUE(block1Shows(program, windows.output, 0x000000));
        WindowFrames frames(windows.output);
        EXPECT_TRUE(frames.waitForFrames(30, 60s)) << "the output goes on being drawn";

        camera->plugIn();
        ASSERT_TRUE(listed("Test Camera")) << "the camera did not come back\n" << camera->logs();
        const int opened = countLines(program, "setup(): capturing 320 x 240");
        clicks->click(ItemKind::Button, "rescan video inputs");
        ASSERT_TRUE(waitForCount("setup(): capturing 320 x 240", opened + 2)) << lastLines(program);
        EXPECT_TRUE(block1Shows(program, windows.output, kOrange)) << lastLines(program);
    }
    escape();
}

// A camera that delivers only 352 x 288: the shipped 320 x 240 is refused in one line per open and
// the program runs on; the custom choice at the camera's size shows it.
TEST_F(CameraClicksE2e, ACameraAtASizeTheTableLacksOpensAtTheCustomSize) {
    startWithCamera(352, 288, {{"input1 custom x res", 352}, {"input1 custom y res", 288}});
    if (HasFatalFailure()) return;
    const std::string refused =
        "[ error ] ofVideoGrabber: setup(): couldn't open \"Test Camera\": it can't capture "
        "320 x 240";
    ASSERT_TRUE(waitForCount(refused, 4)) << "both inputs, in both first frames\n" << lastLines(program);
    EXPECT_TRUE(block1Shows(program, windows.output, 0x000000));
    WindowFrames frames(windows.output);
    EXPECT_TRUE(frames.waitForFrames(30, 60s)) << "the output goes on being drawn";

    chooseResolution("custom");
    clicks->click(ItemKind::Button, "change input 1");
    ASSERT_TRUE(waitForCount("setup(): capturing 352 x 288", 1)) << lastLines(program);
    EXPECT_TRUE(block1Shows(program, windows.output, kOrange));
    EXPECT_EQ(countLines(program, refused), 4);
    escape();
}

}  // namespace
