// RGBA pictures in memory and their textures.
#include "platform/ofPixelFrame.h"

#include <GLFW/glfw3.h>

#include <cstring>

// Keeps a tightly packed copy of the caller's rows; assign() only marks it stale, and the next
// upload() or texture() with a GL context current sends it to the texture.
void ofPixelFrame::assign(const uint8_t* rgba, int width, int height, int stride) {
    if (width <= 0 || height <= 0 || rgba == nullptr) {
        clear();
        return;
    }
    const std::size_t rowBytes = std::size_t(width) * 4;
    pixels_.resize(rowBytes * std::size_t(height));
    if (std::size_t(stride) == rowBytes) {
        std::memcpy(pixels_.data(), rgba, pixels_.size());
    } else {
        // Drops the row padding: at width 3 and stride 16, each row copies 12 bytes and skips 4.
        for (int y = 0; y < height; ++y) std::memcpy(&pixels_[rowBytes * y], rgba + std::size_t(stride) * y, rowBytes);
    }
    width_ = width;
    height_ = height;
    stale_ = true;
}

void ofPixelFrame::clear() {
    pixels_.clear();
    pixels_.shrink_to_fit();
    width_ = height_ = 0;
    stale_ = false;
    // GL calls need a current context, so the texture is released only under one.
    if (texture_.isAllocated() && glfwGetCurrentContext() != nullptr) texture_.clear();
}

void ofPixelFrame::upload() {
    // Without a context stale_ stays set, so a later call tries again.
    if (!stale_ || empty() || glfwGetCurrentContext() == nullptr) return;
    texture_.loadData(pixels_.data(), width_, height_);
    stale_ = false;
}

ofTexture& ofPixelFrame::texture() {
    upload();
    return texture_;
}
