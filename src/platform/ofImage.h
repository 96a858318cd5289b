// A still picture decoded from a jpg or png file (FreeImage), held as RGBA pixels top row first and
// uploaded to a rectangle texture for drawing.
//
// Decoding needs no GL context; the texture is uploaded when a GL context is current at load time,
// otherwise on the first getTexture() (which then needs one). Main thread only.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ofPixelFrame.h"

class ofImage {
public:
    ofImage() = default;
    ofImage(const ofImage&) = delete;
    ofImage& operator=(const ofImage&) = delete;

    // Decodes the file (path against the data folder). The format is taken from the file's content,
    // so a picture under a misleading extension still loads. On failure one error line is printed
    // and the image is left empty; returns whether a picture was loaded.
    bool load(const std::string& path);
    // Empties the picture and releases its texture.
    void clear();

    bool isAllocated() const { return !frame_.empty(); }
    float getWidth() const { return float(frame_.width()); }
    float getHeight() const { return float(frame_.height()); }
    // width x height x 4 bytes, RGBA, top row first; empty when nothing is loaded.
    const std::vector<uint8_t>& getPixels() const { return frame_.pixels(); }
    // The picture's texture (unallocated when the image is empty).
    ofTexture& getTexture() { return frame_.texture(); }

private:
    ofPixelFrame frame_;
};
