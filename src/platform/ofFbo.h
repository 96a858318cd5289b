// A framebuffer with one rectangle colour texture (internal format RGBA8 unless asked otherwise),
// no depth buffer and no multisampling.
//
// begin() makes it the render target with the framework's screen view at its own size (origin top
// left, fresh matrices); end() returns to the previous target. Its texture holds the top of the
// picture in row 0, so drawing one framebuffer into another of the same size at (0, 0) copies it
// bit for bit (with the drawing colour white).
#pragma once
#include <cstdint>
#include <vector>

#include "platform/ofTexture.h"

class ofFbo {
public:
    ofFbo() = default;
    ~ofFbo();
    ofFbo(const ofFbo&) = delete;
    ofFbo& operator=(const ofFbo&) = delete;
    ofFbo(ofFbo&& other) noexcept;
    ofFbo& operator=(ofFbo&& other) noexcept;

    // Allocates width x height. Re-allocating at an unchanged size and format keeps the storage
    // (and its picture). numSamples is accepted for the framework's signature; only 0 is supported.
    // On failure (size out of range, out of memory, incomplete framebuffer) one error line is
    // printed and the framebuffer is left unallocated.
    void allocate(int width, int height, int glInternalFormat = 0, int numSamples = 0);
    void clear();
    bool isAllocated() const { return fbo_ != 0; }

    void begin();
    void end();

    void draw(float x, float y) const;
    void draw(float x, float y, float w, float h) const;

    const ofTexture& getTexture() const { return texture_; }
    float getWidth() const { return texture_.getWidth(); }
    float getHeight() const { return texture_.getHeight(); }

    // The picture as RGBA, top row first (tests, screenshots).
    void readPixels(std::vector<uint8_t>& rgba) const;

private:
    unsigned int fbo_ = 0;
    ofTexture texture_;
    bool begun_ = false;
};
