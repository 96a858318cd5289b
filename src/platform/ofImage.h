// A still picture decoded from a jpg or png file (FreeImage), held as RGBA pixels top row first and
// uploaded to a rectangle texture for drawing.
//
// Decoding needs no GL context; the texture is uploaded when a GL context is current at load time,
// otherwise on the first getTexture() (which then needs one). Main thread only.
//
// Pictures are decoded once: images that load the same unchanged file share its decoded pixels
// (each keeps its own texture). A picture whose header gives a side larger than the largest
// texture or more than 64 megapixels is refused before it is decoded; every refusal's line gives
// its reason. Pixels of more than 8 bits a channel (16-bit grey, RGB or RGBA, and the other kinds
// FreeImage converts) are converted to 8 bits a channel.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ofTexture.h"

class ofImage {
public:
    ofImage() = default;
    ofImage(const ofImage&) = delete;
    ofImage& operator=(const ofImage&) = delete;

    // Decodes the file (path against the data folder). The format is taken from the file's content,
    // so a picture under a misleading extension still loads. Only a regular file is opened. On
    // failure one error line is printed and the image is left empty; returns whether a picture was
    // loaded.
    bool load(const std::string& path);
    // Empties the picture and releases its texture.
    void clear();

    bool isAllocated() const { return picture_ != nullptr; }
    float getWidth() const { return picture_ ? float(picture_->width) : 0.0f; }
    float getHeight() const { return picture_ ? float(picture_->height) : 0.0f; }
    // width x height x 4 bytes, RGBA, top row first; empty when nothing is loaded.
    const std::vector<uint8_t>& getPixels() const;
    // The picture's texture (unallocated when the image is empty, or when the GL could not
    // allocate it: that is reported once, with the file's name).
    ofTexture& getTexture();

    // The side a picture may have at most: the largest rectangle texture of the current GL context
    // (the last one seen when none is current; 16384 before any).
    static int maxSide();

    // One decoded file, shared by every image that shows it.
    struct Picture {
        std::vector<uint8_t> rgba;
        int width = 0;
        int height = 0;
    };

private:
    void upload();

    std::shared_ptr<const Picture> picture_;
    std::string path_;  // the file the picture came from, for the texture's error line
    ofTexture texture_;
    bool stale_ = false;  // the texture does not hold the picture yet
};
