// Cameras opened, closed and opened again, as the program's start-up and a performer's changes do:
// one grabber and two grabbers on one user-space PipeWire camera, 100 rounds each, every round
// delivering the camera's picture, with memory flat and no GLib or GStreamer warning; and a fast
// camera closed right after its frames, again and again.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <thread>

#include "GlContextFixture.h"
#include "MediaFixtures.h"
#include "PipeWireCamera.h"
#include "TempDataFolder.h"
#include "model/DeviceLists.h"
#include "platform/ofVideoGrabber.h"

using namespace std::chrono_literals;
using media_fixtures::updateUntil;

namespace {
constexpr unsigned kColour = 0xff8000;  // orange
const Rgba kOrange{0xff, 0x80, 0x00, 0xff};

// Resident memory of this process in MB.
double residentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Lists the devices until the camera is there (true) or 30 s pass.
bool waitUntilListed(const std::string& name) {
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (std::chrono::steady_clock::now() < deadline) {
        StdoutCapture quiet;
        const std::vector<std::string> names = listVideoDevices();
        if (names.size() == 1 && names[0] == name) return true;
        std::this_thread::sleep_for(100ms);
    }
    return false;
}

constexpr const char* kDidNotOpen = "the camera did not open: ";

// Opens the grabber on device 0 at 320 x 240 and waits for a new frame; the centre pixel of the
// texture then, or a failure naming what did not come.
::testing::AssertionResult opensAndShowsOrange(ofVideoGrabber& grabber) {
    grabber.setDeviceID(0);
    grabber.setDesiredFrameRate(30);
    grabber.setVerbose(true);
    StdoutCapture out;
    if (!grabber.setup(320, 240)) {
        const std::vector<std::string> lines = out.lines();
        const auto errors = std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
            return line.rfind("[ error ] ofVideoGrabber: setup(): couldn't open \"Test Camera\": ", 0) == 0;
        });
        return ::testing::AssertionFailure()
               << (errors == 1 ? kDidNotOpen : "a failed open not said in one error line: ")
               << ::testing::PrintToString(lines);
    }
    if (!updateUntil([&] { grabber.update(); }, [&] { return grabber.isFrameNew(); }, 30s))
        return ::testing::AssertionFailure() << "no frame within 30 s";
    std::vector<uint8_t> frame;
    grabber.getTexture().readPixels(frame);
    if (frame.size() != 320u * 240u * 4u) return ::testing::AssertionFailure() << "a frame of " << frame.size();
    const Rgba centre = pixelAt(frame, 320, 160, 120);
    if (!(centre == kOrange))
        return ::testing::AssertionFailure() << "the centre is " << ::testing::PrintToString(centre);
    return ::testing::AssertionSuccess();
}

// Opens the grabber as above. An open that fails is made again only when a fresh consumer of
// another process gets no frame from the camera either (the camera stalled, not the program); the
// camera is then started afresh, as one unplugged and plugged in again, twice in a test at most.
// `retries` counts the opens made again.
::testing::AssertionResult opensOrTheCameraStalled(ofVideoGrabber& grabber, PipeWireCamera& camera, int& retries) {
    constexpr int kRetriesTolerated = 2;
    for (;;) {
        ::testing::AssertionResult opened = opensAndShowsOrange(grabber);
        if (opened) return opened;
        // A camera that opened and delivered nothing, or the wrong picture, fails at once.
        if (std::string(opened.message()).rfind(kDidNotOpen, 0) != 0) return opened;
        if (camera.freshConsumerGetsFrames())
            return opened << " (while a fresh consumer of another process got frames from the camera)";
        if (++retries > kRetriesTolerated) return opened << " (the camera stalled " << retries << " times)";
        camera.unplug();
        camera.plugIn();
        if (!camera.running() || !waitUntilListed("Test Camera"))
            return opened << " (and the camera did not come back: " << camera.logs() << ")";
    }
}

class CameraCycles : public GlContextFixture, public ::testing::WithParamInterface<int> {};

// The start-up opens both inputs, then opens them again in the next frame; a performer changes
// one and then the other. Each round here closes and reopens every grabber on the one device.
TEST_P(CameraCycles, OpenCloseAndReopenAHundredTimesWithMemoryFlat) {
    const int grabbers = GetParam();
    StderrCapture errors;
    PipeWireCamera camera("Test Camera", 320, 240, kColour);
    ASSERT_TRUE(camera.running()) << camera.logs();
    ASSERT_TRUE(waitUntilListed("Test Camera")) << "the camera was not listed within 30 s\n" << camera.logs();

    std::vector<std::unique_ptr<ofVideoGrabber>> inputs;
    for (int i = 0; i < grabbers; ++i) inputs.push_back(std::make_unique<ofVideoGrabber>());
    constexpr int kRounds = 100, kWarmUp = 10;
    double afterWarmUp = 0.0;
    int retries = 0;
    StdoutCapture quiet;
    for (int round = 0; round < kRounds; ++round) {
        for (auto& grabber : inputs) {
            ASSERT_TRUE(opensOrTheCameraStalled(*grabber, camera, retries)) << "round " << round << "\n"
                                                                            << camera.logs();
            EXPECT_EQ(grabber->getWidth(), 320.0f);
        }
        if (round % 2 == 1) {
            for (auto& grabber : inputs) grabber->close();  // an explicit close, as well as a reopen over a running one
            for (auto& grabber : inputs) EXPECT_FALSE(grabber->isInitialized());
        }
        if (round + 1 == kWarmUp) afterWarmUp = residentMegabytes();
    }
    std::printf("opens made again after the camera stalled: %d\n", retries);
    const double growth = residentMegabytes() - afterWarmUp;
    EXPECT_LT(growth, 64.0) << "resident memory grew by " << growth << " MB over " << kRounds - kWarmUp << " rounds";
    inputs.clear();
    EXPECT_EQ(glibWarnings(errors.text()), "");
}

// A camera at 2000 frames a second, closed right after it delivered a frame, 2000 times: at that
// rate a frame's processing is queued on the capture's loop thread at almost every close, and a
// close that freed the capture's stream before that processing ran crashes the process (without
// the pause before the free, 15 of 16 runs here crashed or left the server serving nobody). The
// close of a running camera must leave it the time to run.
class CameraCloses : public GlContextFixture {};

TEST_F(CameraCloses, AFastCameraClosedRightAfterItsFramesTwoThousandTimes) {
    StderrCapture errors;
    PipeWireCamera camera("Test Camera", 64, 48, kColour, 2000);
    ASSERT_TRUE(camera.running()) << camera.logs();
    ASSERT_TRUE(waitUntilListed("Test Camera")) << "the camera was not listed within 30 s\n" << camera.logs();
    constexpr int kCloses = 2000;
    int retries = 0;
    {
        ofVideoGrabber grabber;
        StdoutCapture quiet;
        for (int n = 0; n < kCloses; ++n) {
            grabber.setDeviceID(0);
            std::vector<std::string> lines;
            bool opened = false;
            {
                StdoutCapture out;  // the open's own line, for a failure to show
                opened = grabber.setup(64, 48);
                lines = out.lines();
            }
            if (!opened) {
                ASSERT_FALSE(camera.freshConsumerGetsFrames())
                    << "open " << n << " failed: " << ::testing::PrintToString(lines) << "\n"
                    << camera.logs();
                ASSERT_LE(++retries, 2) << "the camera stalled " << retries << " times\n" << camera.logs();
                camera.unplug();
                camera.plugIn();
                ASSERT_TRUE(waitUntilListed("Test Camera")) << camera.logs();
                --n;
                continue;
            }
            ASSERT_TRUE(updateUntil([&] { grabber.update(); }, [&] { return grabber.isFrameNew(); }, 30s))
                << "open " << n << ": no frame within 30 s";
            grabber.update();  // and the frames that came meanwhile
            grabber.close();
        }
    }
    std::printf("opens made again after the camera stalled: %d\n", retries);
    EXPECT_EQ(glibWarnings(errors.text()), "");
}

INSTANTIATE_TEST_SUITE_P(OneAndTwoGrabbers, CameraCycles, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == 1 ? std::string("OneGrabber") : std::string("TwoOnOneDevice");
                         });

}  // namespace
