// Movies through the platform's player and a media input, on real H.264 + AAC files made by
// ffmpeg: size and orientation, playback that advances and loops, the volume as it reaches the
// audio, broken files, and the media input's per-frame step with its mute box.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <mutex>
#include <thread>

#include "GlContextFixture.h"
#include "MediaFixtures.h"
#include "TempDataFolder.h"
#include "output/MediaInput.h"
#include "platform/ofVideoPlayer.h"

using namespace media_fixtures;
using namespace std::chrono_literals;

namespace {
using Lines = std::vector<std::string>;

constexpr int kWidth = 64, kHeight = 48;
constexpr double kSeconds = 2.0;

// Root mean square of the samples a player's audio tap delivers.
class AudioMeter {
public:
    ofVideoPlayer::AudioTap tap() {
        return [this](const float* samples, std::size_t frames, int channels) {
            std::lock_guard<std::mutex> lock(mutex_);
            for (std::size_t i = 0; i < frames * std::size_t(channels); ++i)
                sumSquares_ += double(samples[i]) * samples[i];
            count_ += frames * std::size_t(channels);
        };
    }
    std::size_t count() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return count_;
    }
    double rms() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return count_ ? std::sqrt(sumSquares_ / double(count_)) : 0.0;
    }

private:
    mutable std::mutex mutex_;
    double sumSquares_ = 0.0;
    std::size_t count_ = 0;
};

class Movies : public GlContextFixture {
protected:
    TempDataFolder data;
    void SetUp() override {
        GlContextFixture::SetUp();
        data.write("movies/.keep", "");
        ASSERT_TRUE(makeFourColourMovie(data.path() + "movies/four.mp4", kWidth, kHeight, kSeconds));
    }

    // Plays the fixture at a volume until about 0.4 s of sound has passed the tap; its level.
    double levelAtVolume(float volume) {
        AudioMeter meter;
        ofVideoPlayer player;
        player.setAudioTap(meter.tap());
        player.setVolume(volume);  // before the load, so the prerolled sound has it too
        EXPECT_TRUE(player.load("movies/four.mp4"));
        player.play();
        EXPECT_TRUE(updateUntil([&] { player.update(); }, [&] { return meter.count() > 48000 * 4 / 10; }, 10s));
        return meter.rms();
    }
};

TEST_F(Movies, LoadIsSynchronousWithTheSizeAndOrientationOfTheFirstFrame) {
    ofVideoPlayer player;
    ASSERT_TRUE(player.load("movies/four.mp4"));
    EXPECT_TRUE(player.isLoaded());
    EXPECT_EQ(player.getWidth(), float(kWidth));
    EXPECT_EQ(player.getHeight(), float(kHeight));
    EXPECT_TRUE(showsFourColours(player.getPixels(), kWidth, kHeight, 40));
    EXPECT_NEAR(player.getDuration(), kSeconds, 0.1);

    std::vector<uint8_t> uploaded;
    player.getTexture().readPixels(uploaded);
    EXPECT_TRUE(showsFourColours(uploaded, kWidth, kHeight, 40));
}

// Frames keep coming, the position advances, and past the end it starts again from the beginning.
TEST_F(Movies, PlaybackAdvancesAndLoopsAtTheEnd) {
    ofVideoPlayer player;
    ASSERT_TRUE(player.load("movies/four.mp4"));
    player.setLoopState(OF_LOOP_NORMAL);
    player.play();
    int newFrames = 0;
    float latest = 0.0f;
    auto track = [&] {
        if (player.isFrameNew()) ++newFrames;
        latest = player.getPosition();
        return true;
    };
    ASSERT_TRUE(updateUntil([&] { player.update(); }, [&] { return track() && latest > 0.6f; }, 10s))
        << "position " << latest;
    EXPECT_GT(newFrames, 5);
    ASSERT_TRUE(updateUntil([&] { player.update(); }, [&] { return track() && latest < 0.3f; }, 10s))
        << "no loop, position " << latest;
    const int framesBeforeLoop = newFrames;
    EXPECT_TRUE(updateUntil([&] { player.update(); },
                            [&] { return track() && newFrames > framesBeforeLoop + 3 && latest > 0.1f; }, 10s));
    EXPECT_TRUE(player.isPlaying());
    EXPECT_TRUE(showsFourColours(player.getPixels(), kWidth, kHeight, 40));
}

// The tone is the same all through, so the level scales with the volume.
TEST_F(Movies, VolumeScalesTheSoundThatReachesTheAudioSink) {
    const double full = levelAtVolume(1.0f);
    ASSERT_GT(full, 0.05) << "the fixture's tone did not arrive";
    EXPECT_NEAR(levelAtVolume(0.25f) / full, 0.25, 0.02);
    EXPECT_EQ(levelAtVolume(0.0f), 0.0);
}

TEST_F(Movies, ABrokenOrMissingMovieGivesOneLineAndAClosedPlayer) {
    data.write("movies/broken.mp4", std::string(4096, 'z'));
    for (const char* path : {"movies/broken.mp4", "movies/missing.mp4"}) {
        SCOPED_TRACE(path);
        ofVideoPlayer player;
        StdoutCapture out;
        EXPECT_FALSE(player.load(path));
        Lines lines = out.lines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(
            lines[0].rfind(std::string("[ error ] ofVideoPlayer: load(): couldn't load movie \"") + path + "\": ", 0),
            0u)
            << lines[0];
        EXPECT_FALSE(player.isLoaded());
        EXPECT_EQ(player.getWidth(), 0.0f);
        player.play();
        player.update();
        EXPECT_FALSE(player.isPlaying());
    }
}

TEST_F(Movies, MediaInputWithABrokenMovieIsAMovieInputOfNoSize) {
    data.write("movies/broken.mp4", std::string(4096, 'z'));
    MediaInput media;
    media.files = {"movies/broken.mp4"};
    StdoutCapture out;
    media.loadSelected();
    Lines lines = out.lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "movies/broken.mp4 has extenstion mp4");
    EXPECT_EQ(lines[1], "its an mpfour");
    EXPECT_EQ(lines[2].rfind("[ error ] ofVideoPlayer: ", 0), 0u);
    EXPECT_EQ(lines[3], "we set up the video movies/broken.mp4");
    EXPECT_EQ(media.mediaType, 1);
    EXPECT_EQ(media.getWidth(), 0);
    media.update(0.5f, false);  // a frame's step on a closed player does nothing harmful
}

// A freshly loaded movie plays at volume 0; the frame's step gives it the control window's volume,
// or 0 while the mute box is ticked (the control window keeps its own value).
TEST_F(Movies, MediaInputLoadsAMovieSilentlyAndItsFrameStepAppliesVolumeAndMute) {
    MediaInput media;
    media.scanFolders();
    ASSERT_EQ(media.files, Lines{"movies/four.mp4"});
    {
        StdoutCapture out;
        media.loadSelected();
        EXPECT_EQ(out.lines(), (Lines{"movies/four.mp4 has extenstion mp4", "its an mpfour",
                                      "we set up the video movies/four.mp4"}));
    }
    EXPECT_EQ(media.mediaType, 1);
    EXPECT_EQ(media.getWidth(), kWidth);
    EXPECT_EQ(media.getHeight(), kHeight);
    EXPECT_TRUE(media.player.isPlaying());
    EXPECT_EQ(media.player.getVolume(), 0.0f);

    media.update(0.7f, false);
    EXPECT_EQ(media.volume, 0.7f);
    EXPECT_EQ(media.player.getVolume(), 0.7f);
    media.update(0.7f, true);
    EXPECT_EQ(media.volume, 0.0f);
    EXPECT_EQ(media.player.getVolume(), 0.0f);
    media.update(0.7f, false);
    EXPECT_EQ(media.player.getVolume(), 0.7f);
    EXPECT_EQ(media.player.getSpeed(), 1.0f);

    EXPECT_TRUE(updateUntil([&] { media.update(0.0f, true); }, [&] { return media.player.isFrameNew(); }, 10s));
    std::vector<uint8_t> uploaded;
    media.getTexture().readPixels(uploaded);
    EXPECT_TRUE(showsFourColours(uploaded, kWidth, kHeight, 40));
}

// An image after a movie leaves the player open (no longer updated); a movie after that re-opens it.
TEST_F(Movies, SwitchingToAnImageKeepsThePlayerAndBackToAMovieReopensIt) {
    data.write("images/.keep", "");
    ASSERT_TRUE(writeFourColourPicture(data.path() + "images/still.png", 20, 10, "png"));
    MediaInput media;
    media.scanFolders();
    ASSERT_EQ(media.files, (Lines{"movies/four.mp4", "images/still.png"}));
    StdoutCapture quiet;
    media.loadSelected();
    media.index = 1;
    media.loadSelected();
    EXPECT_EQ(media.mediaType, 0);
    EXPECT_TRUE(media.player.isLoaded());
    EXPECT_EQ(media.getWidth(), 20);
    media.update(0.9f, false);
    EXPECT_EQ(media.player.getVolume(), 0.0f);  // an image input never hands on a volume

    media.index = 0;
    media.loadSelected();
    EXPECT_EQ(media.mediaType, 1);
    EXPECT_TRUE(media.player.isLoaded());
    EXPECT_EQ(media.getWidth(), kWidth);
    EXPECT_EQ(media.player.getVolume(), 0.0f);
}

}  // namespace
