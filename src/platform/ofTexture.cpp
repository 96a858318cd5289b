// Rectangle textures on OpenGL: allocation, upload, drawing and read-back.
#include "platform/ofTexture.h"

#include <GL/glew.h>
#include <malloc.h>

#include <utility>

#include "platform/ofGLRenderer.h"

namespace {
GLint internalFormatFor(int requested) {
    if (requested == 0 || requested == GL_RGBA || requested == GL_RGBA8) return GL_RGBA8;
    if (requested == GL_RGB || requested == GL_RGB8) return GL_RGB8;
    return requested;
}
}  // namespace

ofTexture::~ofTexture() { clear(); }

ofTexture::ofTexture(ofTexture&& other) noexcept { *this = std::move(other); }

ofTexture& ofTexture::operator=(ofTexture&& other) noexcept {
    if (this == &other) return *this;
    clear();
    id_ = std::exchange(other.id_, 0u);
    width_ = std::exchange(other.width_, 0);
    height_ = std::exchange(other.height_, 0);
    internalFormat_ = std::exchange(other.internalFormat_, 0);
    owned_ = std::exchange(other.owned_, true);
    return *this;
}

void ofTexture::allocate(int width, int height, int glInternalFormat) {
    // The software renderer keeps texture storage in memory it takes with malloc. A fixed mapping
    // threshold gives every large block (a texture, a window buffer) a mapping of its own that goes
    // back to the system when it is freed; glibc's moving threshold would put them on the heap after
    // the first such free, where blocks freed around smaller ones stay resident.
    static const bool largeBlocksMapped = mallopt(M_MMAP_THRESHOLD, 1 << 20) != 0;
    (void)largeBlocksMapped;
    GLint format = internalFormatFor(glInternalFormat);
    if (id_ != 0 && owned_ && width == width_ && height == height_ && format == internalFormat_) return;
    clear();
    if (width < 1 || height < 1) return;
    const unsigned int id = makeStorage(width, height, format);
    if (id == 0) return;
    id_ = id;
    width_ = width;
    height_ = height;
    internalFormat_ = format;
    owned_ = true;
}

unsigned int ofTexture::makeStorage(int width, int height, int internalFormat) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_RECTANGLE, id);
    // Reset the error state so that only this allocation's failure is seen.
    while (glGetError() != GL_NO_ERROR) {
    }
    glTexImage2D(GL_TEXTURE_RECTANGLE, 0, internalFormat, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    if (glGetError() != GL_NO_ERROR) {
        glBindTexture(GL_TEXTURE_RECTANGLE, 0);
        glDeleteTextures(1, &id);
        return 0;
    }
    glTexParameteri(GL_TEXTURE_RECTANGLE, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_RECTANGLE, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_RECTANGLE, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_RECTANGLE, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_RECTANGLE, 0);
    return id;
}

void ofTexture::loadData(const uint8_t* pixels, int width, int height, int glFormat) {
    if (!pixels || width < 1 || height < 1) return;
    GLenum format = (glFormat == GL_RGB) ? GL_RGB : GL_RGBA;
    if (!owned_ || width != width_ || height != height_ || id_ == 0) allocate(width, height, GL_RGBA8);
    if (id_ == 0) return;
    glBindTexture(GL_TEXTURE_RECTANGLE, id_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Row 0 of the data is the top of the picture, and row 0 of the texture holds the top.
    glTexSubImage2D(GL_TEXTURE_RECTANGLE, 0, 0, 0, width, height, format, GL_UNSIGNED_BYTE, pixels);
    glBindTexture(GL_TEXTURE_RECTANGLE, 0);
}

void ofTexture::clear() {
    if (id_ != 0 && owned_) {
        GLuint id = id_;
        glDeleteTextures(1, &id);
    }
    id_ = 0;
    width_ = height_ = 0;
    internalFormat_ = 0;
    owned_ = true;
}

void ofTexture::setExternal(unsigned int id, int width, int height) {
    clear();
    id_ = id;
    width_ = width;
    height_ = height;
    internalFormat_ = GL_RGBA8;
    owned_ = false;
}

void ofTexture::draw(float x, float y) const { draw(x, y, float(width_), float(height_)); }

void ofTexture::draw(float x, float y, float w, float h) const {
    ofGLRenderer::drawTexture(*this, x, y, w, h, 0.0f, 0.0f, float(width_), float(height_));
}

void ofTexture::readPixels(std::vector<uint8_t>& rgba) const {
    rgba.clear();
    if (id_ == 0) return;
    rgba.resize(size_t(width_) * size_t(height_) * 4);
    glBindTexture(GL_TEXTURE_RECTANGLE, id_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_RECTANGLE, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindTexture(GL_TEXTURE_RECTANGLE, 0);
}
