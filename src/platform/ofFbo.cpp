// Framebuffers on OpenGL: allocation with a rectangle colour texture, begin and end, drawing.
#include "platform/ofFbo.h"

#include <GL/glew.h>

#include <utility>

#include "platform/ofGLRenderer.h"
#include "platform/ofLog.h"

ofFbo::~ofFbo() { clear(); }

// The members start at their defaults, so the clear() inside the assignment finds nothing to
// release.
ofFbo::ofFbo(ofFbo&& other) noexcept { *this = std::move(other); }

// Releases this object's own storage first, then takes the other's. The exchanges leave the source
// with framebuffer 0, so its destructor deletes nothing, and a begun state moves along so that
// end() on the new owner pops the target.
ofFbo& ofFbo::operator=(ofFbo&& other) noexcept {
    if (this == &other) return *this;
    clear();
    fbo_ = std::exchange(other.fbo_, 0u);
    width_ = std::exchange(other.width_, 0);
    height_ = std::exchange(other.height_, 0);
    texture_ = std::move(other.texture_);
    begun_ = std::exchange(other.begun_, false);
    return *this;
}

void ofFbo::allocate(int width, int height, int glInternalFormat, int /*numSamples*/) {
    // Maps the short format names to sized ones for the comparison below; the texture is still
    // given the caller's value.
    GLint format = (glInternalFormat == 0 || glInternalFormat == GL_RGBA) ? GL_RGBA8
                   : glInternalFormat == GL_RGB                           ? GL_RGB8
                                                                          : glInternalFormat;
    // Same size and format: keep the storage.
    if (fbo_ != 0 && width == int(texture_.getWidth()) && height == int(texture_.getHeight()) &&
        format == texture_.getInternalFormat())
        return;
    clear();
    if (width < 1 || height < 1) {
        ofLogError("ofFbo") << "couldn't allocate a framebuffer of " << width << " x " << height;
        return;
    }
    texture_.allocate(width, height, glInternalFormat);
    if (!texture_.isAllocated()) {
        ofLogError("ofFbo") << "couldn't allocate a " << width << " x " << height << " texture";
        return;
    }
    // The binding is put back after the check, so allocating while another framebuffer is begun
    // doesn't redirect its drawing.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_RECTANGLE, texture_.getTextureId(), 0);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        ofLogError("ofFbo") << "framebuffer of " << width << " x " << height << " incomplete (status 0x" << std::hex
                            << status << std::dec << ")";
        glDeleteFramebuffers(1, &fbo);
        texture_.clear();
        return;
    }
    // Set only once the framebuffer is complete; on each failure above they keep the zeros from
    // clear().
    fbo_ = fbo;
    width_ = width;
    height_ = height;
}

void ofFbo::allocateLater(int width, int height) {
    // Nothing to do when the size is already noted and either no storage exists yet or the storage
    // is RGBA8. Storage of another format is released even at the same size.
    if (width == width_ && height == height_ && (fbo_ == 0 || texture_.getInternalFormat() == GL_RGBA8)) return;
    clear();
    if (width < 1 || height < 1) {
        ofLogError("ofFbo") << "couldn't allocate a framebuffer of " << width << " x " << height;
        return;
    }
    width_ = width;
    height_ = height;
}

// After a failure the size is 0, so further calls return false without trying again or printing
// another error.
bool ofFbo::realize() {
    if (fbo_ == 0 && width_ > 0 && height_ > 0) {
        const int width = width_, height = height_;
        width_ = height_ = 0;
        // A failure prints its line once and leaves the framebuffer unallocated (size 0).
        allocate(width, height, GL_RGBA8, 0);
    }
    return fbo_ != 0;
}

void ofFbo::clear() {
    // A begun framebuffer is ended before it is deleted, so the previous target is bound again
    // first. Deleting needs the context that made the framebuffer to be current.
    if (begun_) end();
    if (fbo_ != 0) {
        GLuint fbo = fbo_;
        glDeleteFramebuffers(1, &fbo);
    }
    fbo_ = 0;
    width_ = height_ = 0;
    texture_.clear();
}

void ofFbo::begin() {
    // A begin() without storage leaves begun_ false, so the matching end() does nothing either.
    if (fbo_ == 0 || begun_) return;
    ofGLRenderer::pushTarget(fbo_, int(texture_.getWidth()), int(texture_.getHeight()));
    begun_ = true;
}

void ofFbo::end() {
    if (!begun_) return;
    // Pops whatever target is on top, so framebuffers begun inside one another must end in reverse
    // order.
    ofGLRenderer::popTarget();
    begun_ = false;
}

void ofFbo::draw(float x, float y) const { texture_.draw(x, y); }
void ofFbo::draw(float x, float y, float w, float h) const { texture_.draw(x, y, w, h); }

void ofFbo::readPixels(std::vector<uint8_t>& rgba) const { texture_.readPixels(rgba); }
