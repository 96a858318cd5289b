// A rectangle texture (GL_TEXTURE_RECTANGLE) addressed in pixels, row 0 the top of the picture.
//
// Every texture of the program follows that one orientation rule: pixel data handed to loadData
// starts with the top row, and a framebuffer's texture holds the top of the picture in row 0.
#pragma once
#include <cstdint>
#include <vector>

class ofTexture {
public:
    ofTexture() = default;
    ~ofTexture();
    ofTexture(const ofTexture&) = delete;
    ofTexture& operator=(const ofTexture&) = delete;
    ofTexture(ofTexture&& other) noexcept;
    ofTexture& operator=(ofTexture&& other) noexcept;

    // Allocates width x height with the given internal format (GL_RGBA8 when 0 or GL_RGBA).
    // Re-allocating at an unchanged size and format keeps the storage.
    void allocate(int width, int height, int glInternalFormat = 0);
    // Uploads tightly packed pixels, top row first; glFormat is GL_RGBA (default) or GL_RGB.
    // Allocates or re-allocates when the size differs.
    void loadData(const uint8_t* pixels, int width, int height, int glFormat = 0);
    void clear();

    bool isAllocated() const { return id_ != 0; }
    float getWidth() const { return float(width_); }
    float getHeight() const { return float(height_); }
    unsigned int getTextureId() const { return id_; }
    int getInternalFormat() const { return internalFormat_; }
    // Wraps an existing GL texture without owning it (a framebuffer's colour attachment).
    void setExternal(unsigned int id, int width, int height);
    // Makes the GL storage of a texture as allocate does (linear filtering, clamped at its edges)
    // and returns its name, 0 on failure; touches nothing but the current context, so that
    // another thread's context can make textures of the same kind.
    static unsigned int makeStorage(int width, int height, int internalFormat);

    // Draws the picture with its top-left corner at (x, y), at its own size or at w x h, through
    // the current shader (as `tex0` on unit 0) or the built-in one, tinted by the drawing colour.
    void draw(float x, float y) const;
    void draw(float x, float y, float w, float h) const;
    // Reads the picture back as RGBA, top row first (tests, screenshots). Empty when unallocated.
    void readPixels(std::vector<uint8_t>& rgba) const;

private:
    unsigned int id_ = 0;
    int width_ = 0;
    int height_ = 0;
    int internalFormat_ = 0;
    bool owned_ = true;
};
