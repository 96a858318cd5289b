// GLSL programs: loading by base name from the data folder, begin and end, uniforms.
#include "platform/ofShader.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

#include "platform/ofAppRunner.h"
#include "platform/ofFileUtils.h"
#include "platform/ofGLRenderer.h"
#include "platform/ofLog.h"
#include "platform/ofTexture.h"

namespace {
// Only a regular file is read: a FIFO or a device under a shader's name would block or never end.
bool readText(const std::string& path, std::string& text, std::string& reason, uint64_t maxBytes = UINT64_MAX) {
    return ofReadRegularFile(path, text, reason, maxBytes);
}

uint64_t nextGeneration() {
    static uint64_t generation = 0;
    return ++generation;
}

ofShader::StandardLocations standardLocationsOf(unsigned int program) {
    ofShader::StandardLocations standard;
    standard.modelViewMatrix = glGetUniformLocation(program, "modelViewMatrix");
    standard.projectionMatrix = glGetUniformLocation(program, "projectionMatrix");
    standard.modelViewProjectionMatrix = glGetUniformLocation(program, "modelViewProjectionMatrix");
    standard.textureMatrix = glGetUniformLocation(program, "textureMatrix");
    standard.globalColor = glGetUniformLocation(program, "globalColor");
    standard.tex0 = glGetUniformLocation(program, "tex0");
    return standard;
}

// What a line is to the include expansion: not a `#pragma include` at all, one naming its file in
// double quotes (then `name`), or a malformed one.
enum class IncludeLine { None, Include, Malformed };

IncludeLine includeLine(const std::string& line, std::string& name) {
    size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line[i] != '#') return IncludeLine::None;
    auto word = [&](const char* w) {
        i = line.find_first_not_of(" \t", i);
        const size_t n = std::char_traits<char>::length(w);
        if (i == std::string::npos || line.compare(i, n, w) != 0) return false;
        i += n;
        return i == line.size() || line[i] == ' ' || line[i] == '\t' || line[i] == '"';
    };
    ++i;
    if (!word("pragma") || !word("include")) return IncludeLine::None;
    i = line.find_first_not_of(" \t", i);
    if (i == std::string::npos || line[i] != '"') return IncludeLine::Malformed;
    const size_t close = line.find('"', i + 1);
    if (close == std::string::npos) return IncludeLine::Malformed;
    name = line.substr(i + 1, close - i - 1);
    const size_t rest = line.find_first_not_of(" \t\r", close + 1);
    if (rest != std::string::npos && line.compare(rest, 2, "//") != 0) return IncludeLine::Malformed;
    return IncludeLine::Include;
}

// "#line" making the next line line `next` of source string `number`. Before GLSL 3.30 the line
// after "#line n" is line n + 1; from 3.30 on it is line n.
std::string lineDirective(int next, size_t number, int version) {
    return "#line " + std::to_string(version >= 330 ? next : next - 1) + " " + std::to_string(number) + "\n";
}

int versionOf(const std::string& source) {
    const size_t at = source.find("#version");
    return at == std::string::npos ? 110 : std::atoi(source.c_str() + at + 8);
}

// Bounds on what includes may expand a shader file to, far above any real shader (whose includes
// nest one deep and add some tens of kilobytes): files that include each other twice over would
// otherwise expand without end.
constexpr size_t kMaxIncludeDepth = 16;
constexpr size_t kMaxExpandedBytes = 1 << 20;

// The expansion of one file's text into `out`, its source-string number `number`; `files` holds
// the path of every number given out so far, `chain` the files being expanded (the outermost first).
bool expandInto(const std::string& path, const std::string& text, size_t number, int version,
                std::vector<std::string>& files, std::vector<std::string>& chain, std::string& out) {
    const std::string folder = path.substr(0, path.find_last_of('/') + 1);
    int lineNumber = 0;
    for (size_t at = 0; at < text.size();) {
        const size_t end = text.find('\n', at);
        const size_t next = end == std::string::npos ? text.size() : end + 1;
        const std::string line = text.substr(at, next - at);
        at = next;
        ++lineNumber;
        std::string name;
        const IncludeLine kind = includeLine(line.substr(0, line.find('\n')), name);
        if (kind == IncludeLine::None) {
            // Once anything was included, all of the text counts toward the bound: the lines of
            // every file, before and after its includes.
            if (files.size() > 1 && out.size() + line.size() > kMaxExpandedBytes) {
                ofLogError("ofShader") << ofPrintable(path) << " line " << lineNumber << ": " << ofPrintable(path)
                                       << " would expand " << ofPrintable(chain.front()) << " to more than "
                                       << kMaxExpandedBytes << " bytes";
                return false;
            }
            out += line;
            continue;
        }
        const std::string where = ofPrintable(path) + " line " + std::to_string(lineNumber);
        if (kind == IncludeLine::Malformed) {
            ofLogError("ofShader") << where << ": #pragma include wants a file name in double quotes";
            return false;
        }
        if (name.empty() || name == "." || name == ".." || name.find_first_of("/\\") != std::string::npos) {
            ofLogError("ofShader") << where << ": #pragma include \"" << ofPrintable(name)
                                   << "\" must name a file in the same folder";
            return false;
        }
        const std::string included = folder + name;
        if (std::find(chain.begin(), chain.end(), included) != chain.end()) {
            ofLogError("ofShader") << where << ": " << ofPrintable(included) << " includes itself";
            return false;
        }
        if (chain.size() > kMaxIncludeDepth) {
            ofLogError("ofShader") << where << ": " << ofPrintable(included) << " would nest the includes of "
                                   << ofPrintable(chain.front()) << " more than " << kMaxIncludeDepth << " deep";
            return false;
        }
        // The size is looked at before anything is read, and the read takes no more than the bound
        // leaves (a file that grew since is then refused as unreadable).
        std::string includedText, reason;
        uint64_t includedSize = 0;
        const int fd = ofOpenRegularFile(included, includedSize, reason);
        if (fd >= 0) ::close(fd);
        if (fd >= 0 && out.size() + includedSize > kMaxExpandedBytes) {
            ofLogError("ofShader") << where << ": " << ofPrintable(included) << " would expand "
                                   << ofPrintable(chain.front()) << " to more than " << kMaxExpandedBytes << " bytes";
            return false;
        }
        if (fd < 0 || !readText(included, includedText, reason, kMaxExpandedBytes - out.size())) {
            ofLogError("ofShader") << where << ": couldn't read the included file " << ofPrintable(included);
            return false;
        }
        const size_t includedNumber = files.size();
        files.push_back(included);
        out += lineDirective(1, includedNumber, version);
        chain.push_back(included);
        if (!expandInto(included, includedText, includedNumber, version, files, chain, out)) return false;
        chain.pop_back();
        if (!out.empty() && out.back() != '\n') out += '\n';
        out += lineDirective(lineNumber + 1, number, version);
    }
    return true;
}
}  // namespace

bool ofShader::expandIncludes(const std::string& path, std::string& source, std::string& label) {
    std::vector<std::string> files{path}, chain{path};
    std::string out;
    if (!expandInto(path, source, 0, versionOf(source), files, chain, out)) return false;
    label = path;
    for (size_t n = 1; n < files.size(); ++n)
        label += (n == 1 ? " (source " : ", source ") + std::to_string(n) + " is " + files[n];
    if (files.size() > 1) label += ")";
    source = std::move(out);
    return true;
}

// The defines after the #version line (at the top when there is none), followed by a #line
// directive so that error lines keep the file's own numbers.
std::string ofShader::withDefines(const std::string& source, const std::string& defines) {
    size_t at = 0, lineNumber = 1;
    size_t version = source.find("#version");
    if (version != std::string::npos) {
        size_t end = source.find('\n', version);
        at = end == std::string::npos ? source.size() : end + 1;
        for (size_t i = 0; i < at; ++i)
            if (source[i] == '\n') ++lineNumber;
    }
    std::string text = source.substr(0, at);
    if (at > 0 && text.back() != '\n') text += '\n';
    // Under #version 150 the line after "#line n" is line n + 1.
    return text + defines + "#line " + std::to_string(lineNumber - 1) + "\n" + source.substr(at);
}

ofShader::~ofShader() {
    unload();
    if (builder_) builder_->forget(this);
}

bool ofShader::load(const std::string& baseName) { return load(baseName + ".vert", baseName + ".frag"); }

bool ofShader::load(const std::string& vertexPath, const std::string& fragmentPath) {
    std::string vertexSource, fragmentSource;
    bool ok = true;
    std::string reason;
    if (!readText(vertexPath, vertexSource, reason)) {
        ofLogError("ofShader") << "couldn't read the vertex shader " << ofPrintable(vertexPath) << ": " << reason;
        ok = false;
    }
    if (!readText(fragmentPath, fragmentSource, reason)) {
        ofLogError("ofShader") << "couldn't read the fragment shader " << ofPrintable(fragmentPath) << ": " << reason;
        ok = false;
    }
    if (!ok) return false;
    std::string vertexLabel, fragmentLabel;
    if (!expandIncludes(vertexPath, vertexSource, vertexLabel) ||
        !expandIncludes(fragmentPath, fragmentSource, fragmentLabel))
        return false;
    return build(vertexSource, fragmentSource, vertexLabel, fragmentLabel);
}

bool ofShader::setupFromSource(const std::string& vertexSource, const std::string& fragmentSource,
                               const std::string& name) {
    return build(vertexSource, fragmentSource, name + ".vert", name + ".frag");
}

bool ofShader::build(const std::string& vertexSource, const std::string& fragmentSource, const std::string& vertexName,
                     const std::string& fragmentName) {
    unsigned int id = ofGLRenderer::buildProgram(vertexSource, fragmentSource, vertexName, fragmentName);
    if (id == 0) return false;
    unload();
    sources_ = nextGeneration();
    vertexSource_ = vertexSource;
    fragmentSource_ = fragmentSource;
    vertexName_ = vertexName;
    fragmentName_ = fragmentName;
    Program& loaded = variants_[""];
    loaded = Program{id, nextGeneration(), standardLocationsOf(id)};
    makeCurrent(loaded);
    return true;
}

void ofShader::makeCurrent(const Program& program) {
    const bool inUse = ofGLRenderer::currentShader() == this;
    program_ = program.id;
    generation_ = program.generation;
    standard_ = program.standard;
    if (inUse) glUseProgram(program_);
}

void ofShaderDrawState::addSampler(const std::string& name, int unit, const ofTexture* texture) {
    Sampler sampler{name, unit, 0, 0, 0};
    if (texture && texture->isAllocated()) {
        sampler.internalFormat = texture->getInternalFormat();
        sampler.width = int(texture->getWidth());
        sampler.height = int(texture->getHeight());
    }
    samplers.push_back(sampler);
}

bool ofShader::selectVariant(const std::string& defines, const ofShaderDrawState* draws) {
    if (program_ == 0) return false;
    collectVariants();
    if (defines == variant_) return true;
    auto it = variants_.find(defines);
    if (it == variants_.end()) {
        auto pending = pending_.find(defines);
        if (pending != pending_.end() && pending->second) {
            // Compiled and drawn on the builder's context: building it here finds the work in
            // the driver's shader cache.
            pending_.erase(pending);
            it = buildVariant(defines);
        } else {
            // The draw description completed by what the renderer knows: the target and the
            // blending.
            ofShaderDrawState described;
            if (draws) {
                described = *draws;
                ofGLRenderer::currentTarget(described.width, described.height);
                described.blending = ofGLRenderer::blending();
            }
            if (!startVariant(defines, draws ? &described : nullptr))
                return true;  // being built: the current program draws
            it = variants_.find(defines);
        }
    }
    if (it->second.id == 0) return false;
    variant_ = defines;
    makeCurrent(it->second);
    return true;
}

void ofShader::setVariantBuilder(ofShaderBuilder* builder) {
    if (builder_ && builder_ != builder) {
        builder_->forget(this);
        pending_.clear();
    }
    builder_ = builder;
}

void ofShader::prepareVariant(const std::string& defines) {
    if (program_ == 0 || hasVariant(defines)) return;
    startVariant(defines);
}

bool ofShader::startVariant(const std::string& defines, const ofShaderDrawState* draws) {
    if (pending_.count(defines)) return false;
    if (builder_ && builder_->isRunning()) {
        builder_->submit({this, sources_, defines, withDefines(vertexSource_, defines),
                          withDefines(fragmentSource_, defines), vertexName_, fragmentName_,
                          draws ? *draws : ofShaderDrawState{}});
        pending_[defines] = false;
        return false;
    }
    buildVariant(defines);
    return true;
}

std::map<std::string, ofShader::Program>::iterator ofShader::buildVariant(const std::string& defines) {
    const std::string vertex = withDefines(vertexSource_, defines), fragment = withDefines(fragmentSource_, defines);
    unsigned int id = ofGLRenderer::buildProgram(vertex, fragment, vertexName_, fragmentName_);
    Program built;
    if (id != 0) built = Program{id, nextGeneration(), standardLocationsOf(id)};
    return variants_.emplace(defines, built).first;
}

void ofShader::collectVariants() {
    if (!builder_) return;
    for (const ofShaderBuilder::Result& result : builder_->collect(this, sources_)) {
        ofLogPrintLines(result.lines);
        if (result.built) {
            pending_[result.defines] = true;
        } else {
            pending_.erase(result.defines);
            variants_.emplace(result.defines, Program{});  // reported, never tried again
        }
    }
}

void ofShader::deletePrograms() {
    for (auto& [defines, program] : variants_)
        if (program.id != 0) glDeleteProgram(program.id);
    variants_.clear();
    variant_.clear();
    pending_.clear();  // what is still being built for these sources is dropped when it comes
}

// ---- the builder ------------------------------------------------------------------------------

bool ofShaderBuilder::start() {
    if (context_) return true;
    context_ = ofCreateSharedContext();
    if (!context_) return false;
    try {
        thread_ = std::thread([this] { run(); });
    } catch (const std::system_error& e) {
        // No thread to be had: variants are built in place, as without a shared context.
        ofLogWarning("ofShader") << "couldn't start the shader builder's thread (" << e.what()
                                 << "); new variants are built in the frame";
        ofDestroySharedContext(context_);
        context_ = nullptr;
        return false;
    }
    return true;
}

ofShaderBuilder::~ofShaderBuilder() {
    if (!context_) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
    ofDestroySharedContext(context_);
}

void ofShaderBuilder::waitForBuilds() {
    std::unique_lock<std::mutex> lock(mutex_);
    finished_.wait(lock, [this] { return jobs_.empty() && !building_; });
}

void ofShaderBuilder::submit(Job job) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_all();
}

std::vector<ofShaderBuilder::Result> ofShaderBuilder::collect(const ofShader* owner, uint64_t sources) {
    std::vector<Result> mine;
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto it = results_.begin(); it != results_.end();) {
        if (it->owner != owner) {
            ++it;
            continue;
        }
        if (it->sources == sources) mine.push_back(*it);  // else built from sources loaded over since
        it = results_.erase(it);
    }
    return mine;
}

void ofShaderBuilder::forget(const ofShader* owner) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto it = jobs_.begin(); it != jobs_.end();) it = it->owner == owner ? jobs_.erase(it) : it + 1;
        for (auto it = results_.begin(); it != results_.end();) it = it->owner == owner ? results_.erase(it) : it + 1;
        if (building_ && buildingFor_ == owner) buildingForgotten_ = true;
    }
    finished_.notify_all();
}

// Each job's program is built, drawn once and deleted here: a program is never shared with the
// window's context, which builds its own from the same sources when it selects the variant.
// (Mesa's software renderer crashes when a context is destroyed after a program linked on a
// second, shared context was deleted while that context still lived.)
void ofShaderBuilder::run() {
    glfwMakeContextCurrent(context_);
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
        if (stop_) break;
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        building_ = true;
        buildingFor_ = job.owner;
        buildingForgotten_ = false;
        lock.unlock();
        std::string lines;
        bool built = false;
        {
            ofLogCapture logged;
            const unsigned int id =
                ofGLRenderer::buildProgram(job.vertexSource, job.fragmentSource, job.vertexName, job.fragmentName);
            if (id != 0) {
                built = true;
                if (job.draws.width > 0) drawOnce(id, job.draws);
                glDeleteProgram(id);
            }
            glFinish();
            lines = logged.text();
        }
        // The compiler's scratch memory, freed by now, lies in this thread's own malloc arena,
        // which glibc does not give back by itself.
        malloc_trim(0);
        lock.lock();
        building_ = false;
        if (!buildingForgotten_) results_.push_back({job.owner, job.sources, job.defines, built, lines});
        finished_.notify_all();
    }
    results_.clear();
    releaseDrawObjects();
    glFinish();
    glfwMakeContextCurrent(nullptr);
}

namespace {
bool powerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

}  // namespace

// One textured quad through the program as the framework's renderer draws it (the same vertex
// inputs, blending and target format), into a small target of the builder's own, every sampler
// pointed at a small texture of its texture's format and power-of-two sides.
void ofShaderBuilder::drawOnce(unsigned int program, const ofShaderDrawState& draws) {
    if (vao_ == 0) {
        glGenVertexArrays(1, &vao_);
        glGenBuffers(1, &vbo_);
        glGenFramebuffers(1, &framebuffer_);
    }
    if (target_ == 0) {
        target_ = ofTexture::makeStorage(4, 4, GL_RGBA8);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_RECTANGLE, target_, 0);
    }
    auto standIn = [this](int internalFormat, int width, int height) -> unsigned int {
        if (internalFormat == 0) return 0;
        const int w = powerOfTwo(width) ? 4 : 3, h = powerOfTwo(height) ? 4 : 3;
        const std::string key = std::to_string(internalFormat) + " " + std::to_string(w) + " " + std::to_string(h);
        auto it = standIns_.find(key);
        if (it == standIns_.end()) it = standIns_.emplace(key, ofTexture::makeStorage(w, h, internalFormat)).first;
        return it->second;
    };

    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, 4, 4);
    glUseProgram(program);
    const GLint tex0 = glGetUniformLocation(program, "tex0");
    if (tex0 >= 0) glUniform1i(tex0, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_RECTANGLE, standIn(GL_RGBA8, draws.width, draws.height));
    for (const ofShaderDrawState::Sampler& sampler : draws.samplers) {
        const GLint location = glGetUniformLocation(program, sampler.name.c_str());
        if (location >= 0) glUniform1i(location, sampler.unit);
        glActiveTexture(GLenum(GL_TEXTURE0 + sampler.unit));
        glBindTexture(GL_TEXTURE_RECTANGLE, standIn(sampler.internalFormat, sampler.width, sampler.height));
    }
    glActiveTexture(GL_TEXTURE0);
    ofGLRenderer::applyDrawState(draws.blending);
    // A quad in clip space and its texture coordinates.
    const float positions[16] = {-1, -1, 0, 1, 1, -1, 0, 1, -1, 1, 0, 1, 1, 1, 0, 1};
    const float texcoords[8] = {0, 0, 4, 0, 0, 4, 4, 4};
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    ofGLRenderer::uploadVertices(positions, texcoords, 4);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glBindVertexArray(0);
    glUseProgram(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void ofShaderBuilder::releaseDrawObjects() {
    for (const auto& [key, id] : standIns_) glDeleteTextures(1, &id);
    standIns_.clear();
    if (target_ != 0) glDeleteTextures(1, &target_);
    if (framebuffer_ != 0) glDeleteFramebuffers(1, &framebuffer_);
    if (vbo_ != 0) glDeleteBuffers(1, &vbo_);
    if (vao_ != 0) glDeleteVertexArrays(1, &vao_);
    vao_ = vbo_ = framebuffer_ = target_ = 0;
}

void ofShader::unload() {
    if (program_ == 0) return;
    if (ofGLRenderer::currentShader() == this) end();
    deletePrograms();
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
