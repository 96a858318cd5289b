// GLSL programs: loading by base name from the data folder, begin and end, uniforms.
#include "platform/ofShader.h"

#include <GL/glew.h>

#include <fstream>
#include <sstream>

#include "platform/ofFileUtils.h"
#include "platform/ofGLRenderer.h"
#include "platform/ofLog.h"
#include "platform/ofTexture.h"

namespace {
bool readText(const std::string& path, std::string& text) {
    std::ifstream in(ofToDataPath(path), std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

uint64_t nextGeneration() {
    static uint64_t generation = 0;
    return ++generation;
}
}  // namespace

ofShader::~ofShader() { unload(); }

bool ofShader::load(const std::string& baseName) { return load(baseName + ".vert", baseName + ".frag"); }

bool ofShader::load(const std::string& vertexPath, const std::string& fragmentPath) {
    std::string vertexSource, fragmentSource;
    bool ok = true;
    if (!readText(vertexPath, vertexSource)) {
        ofLogError("ofShader") << "couldn't read the vertex shader " << vertexPath;
        ok = false;
    }
    if (!readText(fragmentPath, fragmentSource)) {
        ofLogError("ofShader") << "couldn't read the fragment shader " << fragmentPath;
        ok = false;
    }
    if (!ok) return false;
    return use(ofGLRenderer::buildProgram(vertexSource, fragmentSource, vertexPath, fragmentPath));
}

bool ofShader::setupFromSource(const std::string& vertexSource, const std::string& fragmentSource,
                               const std::string& name) {
    return use(ofGLRenderer::buildProgram(vertexSource, fragmentSource, name + ".vert", name + ".frag"));
}

bool ofShader::use(unsigned int program) {
    if (program == 0) return false;
    unload();
    program_ = program;
    generation_ = nextGeneration();
    standard_.modelViewMatrix = glGetUniformLocation(program, "modelViewMatrix");
    standard_.projectionMatrix = glGetUniformLocation(program, "projectionMatrix");
    standard_.modelViewProjectionMatrix = glGetUniformLocation(program, "modelViewProjectionMatrix");
    standard_.textureMatrix = glGetUniformLocation(program, "textureMatrix");
    standard_.globalColor = glGetUniformLocation(program, "globalColor");
    standard_.tex0 = glGetUniformLocation(program, "tex0");
    return true;
}

void ofShader::unload() {
    if (program_ == 0) return;
    if (ofGLRenderer::currentShader() == this) end();
    glDeleteProgram(program_);
    program_ = 0;
    standard_ = StandardLocations{};
}

void ofShader::begin() const {
    if (program_ == 0) return;
    glUseProgram(program_);
    ofGLRenderer::setCurrentShader(this);
}

void ofShader::end() const {
    if (ofGLRenderer::currentShader() != this) return;
    glUseProgram(0);
    ofGLRenderer::setCurrentShader(nullptr);
}

int ofShader::getUniformLocation(const std::string& name) const {
    if (program_ == 0) return -1;
    return glGetUniformLocation(program_, name.c_str());
}

template <typename Fn>
void ofShader::withProgram(Fn fn) const {
    if (program_ == 0) return;
    if (ofGLRenderer::currentShader() == this) {
        fn();
        return;
    }
    GLint previous = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &previous);
    glUseProgram(program_);
    fn();
    glUseProgram(GLuint(previous));
}

void ofShader::setUniform1fAt(int location, float v) const {
    if (location >= 0) withProgram([&] { glUniform1f(location, v); });
}
void ofShader::setUniform1iAt(int location, int v) const {
    if (location >= 0) withProgram([&] { glUniform1i(location, v); });
}
void ofShader::setUniform2fAt(int location, float x, float y) const {
    if (location >= 0) withProgram([&] { glUniform2f(location, x, y); });
}
void ofShader::setUniform3fAt(int location, float x, float y, float z) const {
    if (location >= 0) withProgram([&] { glUniform3f(location, x, y, z); });
}
void ofShader::setUniform4fAt(int location, float x, float y, float z, float w) const {
    if (location >= 0) withProgram([&] { glUniform4f(location, x, y, z, w); });
}

void ofShader::setUniformTextureAt(int location, const ofTexture& texture, int unit) const {
    // The binding stays on the unit after the draw; every other draw of the layer uses unit 0 only.
    glActiveTexture(GLenum(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_RECTANGLE, texture.getTextureId());
    glActiveTexture(GL_TEXTURE0);
    if (location >= 0) withProgram([&] { glUniform1i(location, unit); });
}

void ofShader::setUniform1f(const std::string& name, float v) const { setUniform1fAt(getUniformLocation(name), v); }
void ofShader::setUniform1i(const std::string& name, int v) const { setUniform1iAt(getUniformLocation(name), v); }
void ofShader::setUniform2f(const std::string& name, float x, float y) const {
    setUniform2fAt(getUniformLocation(name), x, y);
}
void ofShader::setUniform3f(const std::string& name, float x, float y, float z) const {
    setUniform3fAt(getUniformLocation(name), x, y, z);
}
void ofShader::setUniform4f(const std::string& name, float x, float y, float z, float w) const {
    setUniform4fAt(getUniformLocation(name), x, y, z, w);
}
void ofShader::setUniformTexture(const std::string& name, const ofTexture& texture, int unit) const {
    setUniformTextureAt(getUniformLocation(name), texture, unit);
}
