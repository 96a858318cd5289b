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
    // Takes the size (RGBA8) without making the GL storage yet: realize() makes it, so that a set
    // of framebuffers costs memory only as each comes into use. A framebuffer that has storage of
    // that size keeps it (and its picture); at another size its storage is given back.
    void allocateLater(int width, int height);
    // Makes the storage of a framebuffer sized by allocateLater (nothing when it has it already);
    // false when it has none afterwards (then its size is 0 and it stays unallocated).
    bool realize();
    void clear();
    // Whether the GL storage exists (a framebuffer sized by allocateLater has none until realize()).
    bool isAllocated() const { return fbo_ != 0; }

    void begin();
    void end();

    void draw(float x, float y) const;
    void draw(float x, float y, float w, float h) const;

    const ofTexture& getTexture() const { return texture_; }
    // The allocated size, also while the storage waits for realize().
    float getWidth() const { return float(width_); }
    float getHeight() const { return float(height_); }

    // The picture as RGBA, top row first (tests, screenshots).
    void readPixels(std::vector<uint8_t>& rgba) const;

private:
    unsigned int fbo_ = 0;
    int width_ = 0, height_ = 0;
    ofTexture texture_;
    bool begun_ = false;
};
