// Stand-ins for the output engine's inputs and animations, until their own files replace this one:
// cameras that never open (0 x 0, not initialised), media inputs with nothing loaded (an image
// input with an empty picture, 0 x 0), a movie player that plays nothing, and the four geometric
// animations, which draw nothing. They have the names and members the engine calls, in the shape
// the real classes will have; the inline namespace keeps their symbols apart from the real ones.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ofTexture.h"

inline namespace input_stand_ins {

// A camera that is never initialised: no device is opened and no frame arrives.
class ofVideoGrabber {
public:
    void close() {}
    void setVerbose(bool /*verbose*/) {}
    void setDeviceID(int /*deviceId*/) {}
    void setDesiredFrameRate(int /*fps*/) {}
    bool setup(int /*width*/, int /*height*/) { return false; }
    bool isInitialized() const { return false; }
    void update() {}
    float getWidth() const { return 0.0f; }
    float getHeight() const { return 0.0f; }
    const ofTexture& getTexture() const { return texture_; }

private:
    ofTexture texture_;
};

// A movie player with no movie.
class ofVideoPlayer {
public:
    void setVolume(float /*volume*/) {}
    void setSpeed(float /*speed*/) {}
    void update() {}
};

// A media input with nothing loaded: an image input with an empty picture.
struct MediaInput {
    ofVideoPlayer player;
    uint8_t mediaType = 0;  // 0 image, 1 movie
    std::vector<std::string> files;
    int index = 0;
    float volume = 0.0f;
    float speed = 1.0f;
    float scaler = 1.0f;
    std::array<float, 2> crib{0.0f, 0.0f};

    void scanFolders() {}
    void printFiles() const {}
    void loadSelected() {}
    int getWidth() const { return 0; }
    int getHeight() const { return 0; }
    const ofTexture& getTexture() const { return picture_; }

private:
    ofTexture picture_;
};

// Re-opens a camera with a device, a resolution choice (7 = the custom size) and 30 fps.
inline void changeCameraInput(int /*deviceIndex*/, int /*resolutionIndex*/, int /*customWidth*/,
                              int /*customHeight*/, ofVideoGrabber& grabber) {
    grabber.close();
}

// The geometric animations: each draw advances one step and draws around the origin.
struct Hypercube {
    void draw() {}
};
struct DancingLine {
    void draw() {}
};
struct Septagram {
    void setup() {}
    void draw() {}
};
struct LissajousBall {
    void draw() {}
};

}  // namespace input_stand_ins
