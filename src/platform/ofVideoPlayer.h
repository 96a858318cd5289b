// Movie playback with sound on GStreamer (playbin): the picture arrives as RGBA frames, top row
// first, in an appsink that update() polls; the sound goes to the system's automatic audio sink
// (which falls back to a silent sink without a sound device), or to a fake sink when that fails.
//
// load() is synchronous: it returns once the movie is prerolled, so its size is known at once.
// update() polls the pipeline's bus (errors, the end of the movie for looping) and takes the newest
// frame. Main thread only; decoding runs on GStreamer's own threads.
#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ofTexture.h"

enum ofLoopType { OF_LOOP_NONE = 1, OF_LOOP_NORMAL = 3 };

class ofVideoPlayer {
public:
    ofVideoPlayer();
    ~ofVideoPlayer();
    ofVideoPlayer(const ofVideoPlayer&) = delete;
    ofVideoPlayer& operator=(const ofVideoPlayer&) = delete;

    // Opens and prerolls the movie (path against the data folder), paused on its first frame.
    // On failure one error line is printed and the player stays closed (size 0 x 0).
    bool load(const std::string& path);
    void close();
    void play();
    void setLoopState(ofLoopType state);
    // Linear volume, 1 = the movie's own level (the default); applied only when it changes. The
    // player keeps it across loads, and a load prerolls the first sound with it.
    void setVolume(float volume);
    // Playback rate, 1 = normal; applied (by a seek) only when it changes. Rates of 0 or below are ignored.
    void setSpeed(float speed);
    void update();

    bool isLoaded() const;
    bool isPlaying() const;
    // True after an update() that took a new frame.
    bool isFrameNew() const;
    float getWidth() const;
    float getHeight() const;
    float getVolume() const;
    float getSpeed() const;
    // Playback position as a fraction 0..1 of the duration, and the duration in seconds (0 unknown).
    float getPosition() const;
    float getDuration() const;
    // The newest frame: RGBA, top row first, and its texture.
    const std::vector<uint8_t>& getPixels() const;
    ofTexture& getTexture();

    // Sends the sound, as interleaved 32-bit float samples after the volume is applied, to this
    // function instead of an audio device (called on a GStreamer thread). Takes effect at the next
    // load(); measuring instruments and tests use it.
    using AudioTap = std::function<void(const float* samples, std::size_t frames, int channels)>;
    void setAudioTap(AudioTap tap);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
