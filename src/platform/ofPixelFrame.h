// One RGBA picture in memory (top row first) with the texture it is drawn from: the shared core of
// images, movie frames and camera frames.
//
// New pixels mark the texture stale. upload() copies them to the texture when a GL context is
// current and does nothing otherwise, so decoding works without a window; texture() uploads what is
// still stale (it needs a current context then). Main thread only.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/ofTexture.h"

class ofPixelFrame {
public:
    // Copies width x height RGBA pixels, top row first, whose rows lie `stride` bytes apart.
    void assign(const uint8_t* rgba, int width, int height, int stride);
    // Empties the picture and releases the texture.
    void clear();

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ <= 0 || height_ <= 0; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }

    void upload();
    ofTexture& texture();

private:
    std::vector<uint8_t> pixels_;
    int width_ = 0;
    int height_ = 0;
    ofTexture texture_;
    bool stale_ = false;
};
