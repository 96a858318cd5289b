// Cameras: the device list and changeCameraInput without any camera, and with a user-space
// PipeWire camera: listed by name, opened at the requested size, its frames in the texture, a size
// it can't deliver refused, and the camera going away while it runs and coming back.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "GlContextFixture.h"
#include "MediaFixtures.h"
#include "PipeWireCamera.h"
#include "TempDataFolder.h"
#include "model/DeviceLists.h"
#include "model/ResolutionTable.h"
#include "output/AspectCrib.h"
#include "output/CameraInput.h"
#include "platform/ofVideoGrabber.h"

using namespace std::chrono_literals;
using media_fixtures::updateUntil;

namespace {
using Lines = std::vector<std::string>;

void ensureResolutionTable() {
    if (inputResolutions.empty()) buildResolutionTable();
}

// The texture's pixels once the grabber has taken a new frame; empty when none came within 30 s.
std::vector<uint8_t> nextFrame(ofVideoGrabber& grabber) {
    std::vector<uint8_t> frame;
    if (updateUntil([&] { grabber.update(); }, [&] { return grabber.isFrameNew(); }, 30s))
        grabber.getTexture().readPixels(frame);
    return frame;
}

bool contains(const Lines& lines, const std::string& text) {
    for (const std::string& line : lines)
        if (line.find(text) != std::string::npos) return true;
    return false;
}

// No PipeWire server and no kernel camera on this machine: nothing is listed and nothing opens.
TEST(CamerasWithoutDevices, TheListIsEmptyAndTheInputStaysUninitialisedWithTheFitOfNothing) {
    {
        StdoutCapture out;
        EXPECT_TRUE(listVideoDevices().empty());
        EXPECT_EQ(out.lines(), Lines{"[notice ] ofVideoGrabber: no video capture devices found: inputs on a camera "
                                     "stay black"});
    }
    ensureResolutionTable();
    ofVideoGrabber grabber;
    StdoutCapture out;
    changeCameraInput(0, 1, 640, 480, grabber);
    // The listing has said there is no camera: the open says nothing more.
    EXPECT_EQ(out.lines(), (Lines{"index = 1", "selected resolution = 640 x 480"}));
    EXPECT_FALSE(grabber.isInitialized());
    EXPECT_EQ(grabber.getWidth(), 0.0f);
    EXPECT_EQ(grabber.getHeight(), 0.0f);
    grabber.update();  // harmless on a closed grabber

    float scaler = 0.0f, cribX = -1.0f, cribY = -1.0f;
    computeAspectCrib(grabber.getWidth(), grabber.getHeight(), 1280.0f, 720.0f, scaler, cribX, cribY);
    EXPECT_EQ(scaler, 1.0f);
    EXPECT_EQ(cribX, 0.0f);
    EXPECT_EQ(cribY, 0.0f);
}

// The custom choice takes the camera's own size; the printed choice says 7.
TEST(CamerasWithoutDevices, TheCustomChoiceRequestsTheCustomSize) {
    ensureResolutionTable();
    ofVideoGrabber grabber;
    StdoutCapture out;
    changeCameraInput(2, 7, 1024, 576, grabber);
    Lines lines = out.lines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "index = 7");
    EXPECT_EQ(lines[1], "selected resolution = 1024 x 576");
}

class UserSpaceCamera : public GlContextFixture {
protected:
    static constexpr unsigned kColour = 0xff8000;  // orange
};

TEST_F(UserSpaceCamera, IsListedByNameOpenedAtTheRequestedSizeAndItsFramesReachTheTexture) {
    PipeWireCamera camera("Test Camera", 320, 240, kColour);
    ASSERT_TRUE(camera.running()) << camera.logs();
    Lines devices;
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (devices.empty() && std::chrono::steady_clock::now() < deadline) {
        StdoutCapture quiet;
        devices = listVideoDevices();
        if (devices.empty()) std::this_thread::sleep_for(100ms);
    }
    ASSERT_EQ(devices, Lines{"Test Camera"}) << "the camera listed within 30 s\n" << camera.logs();
    // The tests' proof of a camera that stalled: a fresh consumer of another process gets frames
    // from a camera that runs.
    EXPECT_TRUE(camera.freshConsumerGetsFrames()) << camera.logs();

    ensureResolutionTable();
    ofVideoGrabber grabber;
    {
        StdoutCapture out;
        changeCameraInput(0, 0, 640, 480, grabber);  // choice 0: 320 x 240
        Lines lines = out.lines();
        ASSERT_TRUE(grabber.isInitialized()) << ::testing::PrintToString(lines) << camera.logs();
        EXPECT_EQ(lines[0], "index = 0");
        EXPECT_EQ(lines[1], "selected resolution = 320 x 240");
        EXPECT_TRUE(contains(lines, "setup(): opening device 0 \"Test Camera\" at 320 x 240, 30 fps"));
    }
    EXPECT_EQ(grabber.getWidth(), 320.0f);
    EXPECT_EQ(grabber.getHeight(), 240.0f);

    const std::vector<uint8_t> frame = nextFrame(grabber);
    ASSERT_EQ(frame.size(), 320u * 240u * 4u) << "no frame within 30 s\n" << camera.logs();
    for (auto [x, y] : {std::pair{0, 0}, {319, 0}, {0, 239}, {160, 120}})
        EXPECT_EQ(pixelAt(frame, 320, x, y), (Rgba{0xff, 0x80, 0x00, 0xff})) << x << ", " << y;

    // A size the camera does not offer: one line, and the input stays closed.
    {
        StdoutCapture out;
        changeCameraInput(0, 3, 640, 480, grabber);  // 1280 x 720
        EXPECT_EQ(out.lines().back(),
                  "[ error ] ofVideoGrabber: setup(): couldn't open \"Test Camera\": it can't capture 1280 x 720");
    }
    EXPECT_FALSE(grabber.isInitialized());
    EXPECT_EQ(grabber.getWidth(), 0.0f);
}

// The producer stops while the camera runs: the device monitor reports the camera gone, and the
// grabber closes with one line naming it and why (its picture gone: the channel shows black). Once
// the producer is back, a new open shows the camera again.
TEST_F(UserSpaceCamera, ACameraThatGoesAwayIsClosedWithOneLineAndOpensAgainOnceItIsBack) {
    StderrCapture errors;
    PipeWireCamera camera("Test Camera", 320, 240, kColour);
    ASSERT_TRUE(camera.running()) << camera.logs();
    ofVideoGrabber grabber;
    grabber.setDesiredFrameRate(30);
    const auto openAndWaitForAFrame = [&] {
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        {
            StdoutCapture quiet;
            while (!grabber.setup(320, 240) && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(100ms);
        }
        ASSERT_TRUE(grabber.isInitialized()) << "the camera did not open within 30 s\n" << camera.logs();
        const std::vector<uint8_t> frame = nextFrame(grabber);
        ASSERT_EQ(frame.size(), 320u * 240u * 4u) << "no frame within 30 s\n" << camera.logs();
        EXPECT_EQ(pixelAt(frame, 320, 160, 120), (Rgba{0xff, 0x80, 0x00, 0xff}));
    };
    openAndWaitForAFrame();
    if (HasFatalFailure()) return;

    camera.unplug();
    {
        StdoutCapture out;
        ASSERT_TRUE(updateUntil([&] { grabber.update(); }, [&] { return !grabber.isInitialized(); }, 30s))
            << "the grabber still ran 30 s after its camera went away";
        for (int n = 0; n < 10; ++n) grabber.update();
        EXPECT_EQ(out.lines(),
                  Lines{"[ error ] ofVideoGrabber: update(): \"Test Camera\" stopped: the camera went away"});
    }
    EXPECT_EQ(grabber.getWidth(), 0.0f);
    EXPECT_TRUE(grabber.getPixels().empty());

    camera.plugIn();
    openAndWaitForAFrame();
    grabber.close();
    EXPECT_EQ(glibWarnings(errors.text()), "");
}

}  // namespace
