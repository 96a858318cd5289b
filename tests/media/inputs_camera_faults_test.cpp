// Cameras that fail the way real ones do: one that serves one capture at a time (a V4L2 device)
// changed in size and back, one that falls silent (listed, answering nothing) and answers again,
// and one that goes away while it is being opened. Each open's line and its reason say what
// happened; the threads the grabber starts are bounded while the camera hangs and gone after it.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <streambuf>
#include <thread>

#include "GlContextFixture.h"
#include "MediaFixtures.h"
#include "PipeWireCamera.h"
#include "TempDataFolder.h"
#include "model/DeviceLists.h"
#include "platform/ofVideoGrabber.h"

using namespace std::chrono_literals;
using media_fixtures::updateUntil;
using Lines = std::vector<std::string>;

namespace {
constexpr unsigned kColour = 0xff8000;  // orange
const Rgba kOrange{0xff, 0x80, 0x00, 0xff};
const std::string kCouldNotOpen = "[ error ] ofVideoGrabber: setup(): couldn't open \"Test Camera\": ";
// The reasons of an open that waited out its bound.
const Lines kTimedOut = {"timed out waiting for the pipeline to start", "it did not start within 5 s; given up"};
const std::string kNotAnswered = "it did not answer its last open";

// The threads of this process now.
int threadCount() {
    int n = 0;
    for ([[maybe_unused]] const auto& task : std::filesystem::directory_iterator("/proc/self/task")) ++n;
    return n;
}

// Lists the devices until the camera is there (true) or the timeout passes (at least once).
bool waitUntilListed(const std::string& name, std::chrono::milliseconds timeout = 30s) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        {
            StdoutCapture quiet;
            if (listVideoDevices() == Lines{name}) return true;
        }
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(100ms);
    }
}

// The reason of the one "couldn't open" line among the lines; a text saying otherwise when there is not one.
std::string reasonOf(const Lines& lines) {
    std::string reason;
    int found = 0;
    for (const std::string& line : lines)
        if (line.rfind(kCouldNotOpen, 0) == 0) {
            reason = line.substr(kCouldNotOpen.size());
            ++found;
        }
    return found == 1 ? reason : "not one \"couldn't open\" line: " + ::testing::PrintToString(lines);
}

// Opens device 0 at width x height and waits for a frame of that size in orange; a failure shows
// the grabber's lines.
::testing::AssertionResult opensAndShowsOrange(ofVideoGrabber& grabber, int width, int height) {
    grabber.setDeviceID(0);
    grabber.setDesiredFrameRate(30);
    grabber.setVerbose(true);
    Lines lines;
    bool opened = false;
    {
        StdoutCapture out;
        opened = grabber.setup(width, height);
        lines = out.lines();
    }
    if (!opened) return ::testing::AssertionFailure() << "the open failed: " << ::testing::PrintToString(lines);
    if (!updateUntil([&] { grabber.update(); }, [&] { return grabber.isFrameNew(); }, 30s))
        return ::testing::AssertionFailure() << "no frame within 30 s after " << ::testing::PrintToString(lines);
    std::vector<uint8_t> frame;
    grabber.getTexture().readPixels(frame);
    if (frame.size() != std::size_t(width) * std::size_t(height) * 4u)
        return ::testing::AssertionFailure() << "a frame of " << frame.size() << " bytes";
    const Rgba centre = pixelAt(frame, width, width / 2, height / 2);
    if (!(centre == kOrange))
        return ::testing::AssertionFailure() << "the centre is " << ::testing::PrintToString(centre);
    return ::testing::AssertionSuccess();
}

// One failed open of device 0 at 320 x 240: the reason its line gave.
std::string failedOpenReason(ofVideoGrabber& grabber) {
    grabber.setDeviceID(0);
    StdoutCapture out;
    if (grabber.setup(320, 240)) return "it opened";
    return reasonOf(out.lines());
}

bool isTimeout(const std::string& reason) {
    return std::find(kTimedOut.begin(), kTimedOut.end(), reason) != kTimedOut.end();
}

class CameraFaults : public GlContextFixture {};

// A change of size opens the device again while its last capture is being stopped: a camera that
// serves one capture at a time refuses that open unless it waits for the stop.
TEST_F(CameraFaults, AOneConsumerCameraChangedInSizeAndBackTwentyTimes) {
    StderrCapture errors;
    PipeWireCamera camera("Test Camera", {{320, 240}, {640, 480}}, kColour, PipeWireCamera::Consumers::One);
    ASSERT_TRUE(camera.running()) << camera.logs();
    ASSERT_TRUE(waitUntilListed("Test Camera")) << "the camera was not listed within 30 s\n" << camera.logs();
    ofVideoGrabber grabber;
    for (int round = 0; round < 20; ++round) {
        ASSERT_TRUE(opensAndShowsOrange(grabber, 640, 480)) << "round " << round + 1 << "\n" << camera.logs();
        ASSERT_TRUE(opensAndShowsOrange(grabber, 320, 240)) << "round " << round + 1 << ", back\n" << camera.logs();
    }
    grabber.close();
    EXPECT_EQ(glibWarnings(errors.text()), "");
}

// A camera that hangs: the first open waits out its bound, and the opens right after it (the rest
// of a start's four) fail at once: the device is not tried again while its last open has not
// returned. Twenty opens leave few threads. Once the camera answers again it opens, and every
// thread the grabbers started ends.
TEST_F(CameraFaults, ASilentCameraCostsOneBoundAndItsThreadsEndOnceItAnswers) {
    PipeWireCamera camera("Test Camera", 320, 240, kColour);
    ASSERT_TRUE(camera.running()) << camera.logs();
    ASSERT_TRUE(waitUntilListed("Test Camera")) << "the camera was not listed within 30 s\n" << camera.logs();
    {
        ofVideoGrabber warmUp;  // GStreamer's and PipeWire's own threads are started once
        ASSERT_TRUE(opensAndShowsOrange(warmUp, 320, 240)) << camera.logs();
    }
    const int before = threadCount();

    auto grabber = std::make_unique<ofVideoGrabber>();
    // The PipeWire server may drop a silenced producer (a client that reads nothing): the camera is
    // then gone, not silent, and no longer listed. It is started afresh and silenced again then,
    // twice in a test at most.
    std::string first;
    int restarts = 0;
    for (;;) {
        camera.silence();
        first = failedOpenReason(*grabber);
        if (first != "the camera went away" || restarts == 2 || waitUntilListed("Test Camera", 0s)) break;
        ++restarts;
        std::printf("the silenced camera left the list:\n%s", camera.logs().c_str());
        camera.unplug();
        camera.plugIn();
        ASSERT_TRUE(waitUntilListed("Test Camera")) << camera.logs();
    }
    std::printf("camera restarts after the server dropped the silenced camera: %d\n", restarts);
    ASSERT_TRUE(isTimeout(first)) << first << "\n" << camera.logs();
    for (int n = 1; n < 4; ++n) ASSERT_EQ(failedOpenReason(*grabber), kNotAnswered) << "open " << n + 1;
    // Once the last open has returned the device is tried again, and waited out once more.
    int timedOut = 1;
    for (int n = 4; n < 20; ++n) {
        const std::string reason = failedOpenReason(*grabber);
        ASSERT_TRUE(reason == kNotAnswered || isTimeout(reason)) << "open " << n + 1 << ": " << reason;
        timedOut += isTimeout(reason);
    }
    const int during = threadCount();
    std::printf("threads: %d before, %d after 20 opens of the silent camera, %d of them waited out\n", before, during,
                timedOut);
    EXPECT_LE(during - before, 8) << "threads left by 20 opens of a silent camera";

    // The camera answers again: the grabber's end waits for the open it gave up, which now returns.
    camera.answerAgain();
    {
        StdoutCapture out;
        grabber.reset();
        EXPECT_EQ(out.lines(), Lines{});
    }
    const int after = threadCount();
    std::printf("threads: %d once the camera answered again and the grabber ended\n", after);
    EXPECT_LE(after, before) << "threads left once the camera answered again and the grabber ended";
    ofVideoGrabber again;
    EXPECT_TRUE(opensAndShowsOrange(again, 320, 240)) << camera.logs();
}

// Standard output that a test can wait on from another thread: every line written is kept, and a
// waiter is woken.
class WatchedOutput : public std::streambuf {
public:
    WatchedOutput() : previous_(std::cout.rdbuf(this)) {}
    ~WatchedOutput() override { std::cout.rdbuf(previous_); }
    // Waits, within the timeout, until a line holding `text` has been written.
    bool waitFor(const std::string& text, std::chrono::milliseconds timeout) {
        std::unique_lock<std::mutex> lock(mutex_);
        return written_.wait_for(lock, timeout, [&] { return text_.find(text) != std::string::npos; });
    }
    Lines lines() {
        std::lock_guard<std::mutex> lock(mutex_);
        Lines all;
        std::istringstream in(text_);
        for (std::string line; std::getline(in, line);) all.push_back(line);
        return all;
    }

private:
    int_type overflow(int_type c) override {
        if (c != traits_type::eof()) {
            std::lock_guard<std::mutex> lock(mutex_);
            text_ += char(c);
        }
        written_.notify_all();
        return c;
    }
    std::streambuf* previous_;
    std::mutex mutex_;
    std::condition_variable written_;
    std::string text_;
};

// The camera goes away while its open waits for it (silent, so that the open cannot end on its
// own): the open ends on the device monitor's news, with its line, not at its bound.
TEST_F(CameraFaults, ACameraGoneDuringItsOpenEndsTheOpenAtOnce) {
    PipeWireCamera camera("Test Camera", 320, 240, kColour);
    ASSERT_TRUE(camera.running()) << camera.logs();
    ASSERT_TRUE(waitUntilListed("Test Camera")) << "the camera was not listed within 30 s\n" << camera.logs();
    camera.silence();
    auto grabber = std::make_unique<ofVideoGrabber>();
    grabber->setVerbose(true);
    Lines lines;
    {
        WatchedOutput out;
        std::thread unplug([&] {
            if (out.waitFor("setup(): opening device 0", 60s)) camera.unplug();
        });
        EXPECT_FALSE(grabber->setup(320, 240));
        unplug.join();
        lines = out.lines();
    }
    EXPECT_EQ(reasonOf(lines), "the camera went away") << camera.logs();
    // The open's thread may still wait inside the PipeWire source, which has its own bound: the
    // grabber's end may leave it behind, in one line.
    StdoutCapture quiet;
    grabber.reset();
}

// A close hands the capture's stop (a pause, and the end after it) to a thread of its own: the
// close of a running camera holds the caller's frame for less than the work of one frame drawn
// (the camera's picture drawn into the window and read back), the least of five closes against the
// middle of nine frames, so that a busy machine slows both alike.
TEST_F(CameraFaults, ACloseOfARunningCameraHoldsTheFrameLessThanOneFramesWork) {
    PipeWireCamera camera("Test Camera", 320, 240, kColour);
    ASSERT_TRUE(camera.running()) << camera.logs();
    ASSERT_TRUE(waitUntilListed("Test Camera")) << "the camera was not listed within 30 s\n" << camera.logs();
    using Clock = std::chrono::steady_clock;
    const auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
    ofVideoGrabber grabber;
    ASSERT_TRUE(opensAndShowsOrange(grabber, 320, 240)) << camera.logs();
    std::vector<double> frames;
    for (int n = 0; n < 9; ++n) {
        const auto start = Clock::now();
        beginWindowFrame();
        grabber.getTexture().draw(0, 0, kWindowWidth, kWindowHeight);
        int width = 0, height = 0;
        readWindow(width, height);
        frames.push_back(seconds(Clock::now() - start));
    }
    std::sort(frames.begin(), frames.end());
    double leastClose = 1e9;
    for (int n = 0; n < 5; ++n) {
        ASSERT_TRUE(opensAndShowsOrange(grabber, 320, 240)) << camera.logs();
        const auto start = Clock::now();
        grabber.close();
        leastClose = std::min(leastClose, seconds(Clock::now() - start));
    }
    std::printf("a frame's work: %.2f ms; the least close: %.2f ms\n", frames[4] * 1e3, leastClose * 1e3);
    EXPECT_LT(leastClose, frames[4]) << "a close held the frame longer than a frame's work";
}

}  // namespace
