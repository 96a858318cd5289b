// A GLSL program made of a vertex and a fragment shader, loaded by base name from the data folder.
//
// A shader written for the framework runs unchanged: vertex inputs `position` (vec4), `color`
// (vec4), `normal` (vec3) and `texcoord` (vec2); the uniforms `modelViewMatrix`,
// `projectionMatrix`, `modelViewProjectionMatrix`, `textureMatrix` and `globalColor` are set for
// every draw between begin and end, and a textured draw binds its texture as `tex0` on unit 0.
// Compile and link errors are printed on standard output with the file name; setting a uniform
// the program does not declare does nothing.
//
// Includes: a file loaded by name may hold lines `#pragma include "name"`; each is replaced by
// the named file, which lies in the including file's own folder (see expandIncludes).
//
// Variants: the same source built again with lines of #define inserted after its #version line,
// so that one file can leave out the code of features not in use. Each variant is built once and
// kept until the next load; selecting one makes it the program that begin, end and the uniform
// setters act on.
//
// Variants built off the frame: a shader given an ofShaderBuilder hands a new variant to the
// builder's thread, which compiles and links it on a context shared with the window's, draws it
// once there the way the shader's draws will (ofShaderDrawState) and deletes it again, while the
// shader's current program keeps drawing. The first selection after that builds the variant in
// place and makes it current, so what it adds or leaves out shows from then on. This is for
// drivers that keep compiled shaders in a cache of their own and compile a program again for
// each context at its first draw there (Mesa's software renderer does): building and drawing it
// here again finds that work in the cache instead of doing it inside the frame. No program made
// on the builder's context is ever used on another.
//
// Threads: an ofShader is used on the main thread only, with the context current in which it was
// loaded (or one sharing it). An ofShaderBuilder is made, started, waited for and destroyed on the
// main thread; its own thread only compiles, links, draws once, deletes and finishes (glFinish)
// the programs handed to it, on its own context and into framebuffers and textures of its own,
// and touches no other GL object and no ofShader. The two threads meet only in the builder's job
// and result lists, under its mutex: sources and a draw description go in, whether the variant
// built and the lines its build logged come out.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class ofTexture;
struct GLFWwindow;
class ofShader;

// How a program's draws look to the driver, for the builder's draw of a new variant: the target's
// size, whether alpha blending is on, and what each sampler is pointed at. Every texture here is
// a rectangle texture with linear filtering, clamped at its edges; the framework's textured quad
// also binds `tex0` on unit 0 with a texture the size of the target.
struct ofShaderDrawState {
    struct Sampler {
        std::string name;
        int unit = 0;
        int internalFormat = 0;  // 0: no texture on the unit
        int width = 0, height = 0;
    };
    int width = 0, height = 0;  // 0: not known, the variant is only built
    bool blending = true;
    std::vector<Sampler> samplers;

    // The sampler pointed at `texture` (unallocated: none) on `unit`.
    void addSampler(const std::string& name, int unit, const ofTexture* texture);
};

// A thread with a GL context shared with the window current at start(), that builds shader
// variants (see above for which thread may call what).
class ofShaderBuilder {
public:
    ofShaderBuilder() = default;
    // Waits for the build under way, deletes programs no shader collected, ends the thread and
    // destroys its context.
    ~ofShaderBuilder();
    ofShaderBuilder(const ofShaderBuilder&) = delete;
    ofShaderBuilder& operator=(const ofShaderBuilder&) = delete;

    // Makes the shared context and starts the thread; false when no shared context can be made
    // (shaders then build their variants in place). A second call does nothing.
    bool start();
    bool isRunning() const { return context_ != nullptr; }
    // Blocks until every build handed over so far is linked.
    void waitForBuilds();

private:
    friend class ofShader;
    struct Job {
        const ofShader* owner;
        uint64_t sources;  // the owner's sources generation: a later load makes the job stale
        std::string defines, vertexSource, fragmentSource, vertexName, fragmentName;
        ofShaderDrawState draws;  // drawn once this way after the link
    };
    struct Result {
        const ofShader* owner;
        uint64_t sources;
        std::string defines;
        bool built;         // false: the variant does not compile or link
        std::string lines;  // what the build logged (its compile errors), printed when collected
    };
    // Main thread.
    void submit(Job job);
    std::vector<Result> collect(const ofShader* owner, uint64_t sources);
    void forget(const ofShader* owner);  // the shader goes: its results are deleted, its jobs dropped
    // The builder's thread.
    void run();
    void drawOnce(unsigned int program, const ofShaderDrawState& draws);
    void releaseDrawObjects();

    GLFWwindow* context_ = nullptr;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_;      // a job came in, or stop
    std::condition_variable finished_;  // a job was done
    std::deque<Job> jobs_;
    std::vector<Result> results_;
    bool building_ = false;
    const ofShader* buildingFor_ = nullptr;  // the owner of the job being built
    bool buildingForgotten_ = false;         // that owner went meanwhile: its result is dropped
    bool stop_ = false;
    // The builder thread's own objects for its draws: a vertex array and buffer, a small target,
    // and small textures standing for the samplers' (by format and power-of-two sides, which is
    // what a driver compiles for; the size itself is not).
    unsigned int vao_ = 0, vbo_ = 0, framebuffer_ = 0, target_ = 0;
    std::map<std::string, unsigned int> standIns_;
};

class ofShader {
public:
    ofShader() = default;
    ~ofShader();
    ofShader(const ofShader&) = delete;
    ofShader& operator=(const ofShader&) = delete;

    // Loads baseName + ".vert" and baseName + ".frag" (relative to the data folder) and links them,
    // with their includes expanded. On failure the program held before stays loaded.
    bool load(const std::string& baseName);
    bool load(const std::string& vertexPath, const std::string& fragmentPath);
    // Replaces every line `#pragma include "name"` of `source`, the text of the file at `path`, by
    // the text of the file `name` in the folder of `path` (a plain file name: an include never
    // reaches outside that folder), its own includes expanded in turn. #line directives around
    // each included text keep every file's own line numbers in the compiler's messages, under a
    // source-string number of its own: 0 for the file itself, then 1, 2, ... for the included
    // files in the order they come. `label` becomes the path, followed, when anything was
    // included, by "(source 1 is ..., source 2 is ...)", to name the files in error lines. A text
    // without the pragma stays as it is. False, after one error line, when an include is
    // malformed, names a folder, includes itself, cannot be read, nests more than 16 deep or
    // would make the expanded text longer than 1 MiB.
    static bool expandIncludes(const std::string& path, std::string& source, std::string& label);
    // The source with the `defines` lines after its #version line, as a variant is built.
    static std::string withDefines(const std::string& source, const std::string& defines);
    // Builds from source texts; the names only label error lines.
    bool setupFromSource(const std::string& vertexSource, const std::string& fragmentSource,
                         const std::string& name = "source");
    void unload();
    bool isLoaded() const { return program_ != 0; }

    // Draws between begin and end go through this program.
    void begin() const;
    void end() const;

    // -1 when the program does not declare the name (or nothing is loaded).
    int getUniformLocation(const std::string& name) const;

    void setUniform1f(const std::string& name, float v) const;
    void setUniform1i(const std::string& name, int v) const;
    void setUniform2f(const std::string& name, float x, float y) const;
    void setUniform3f(const std::string& name, float x, float y, float z) const;
    void setUniform4f(const std::string& name, float x, float y, float z, float w) const;
    // Binds the texture on the unit and points the sampler at it.
    void setUniformTexture(const std::string& name, const ofTexture& texture, int unit) const;

    // The same by location, for callers that cache locations; location -1 does nothing
    // (a texture is still bound on its unit).
    void setUniform1fAt(int location, float v) const;
    void setUniform1iAt(int location, int v) const;
    void setUniform2fAt(int location, float x, float y) const;
    void setUniform3fAt(int location, float x, float y, float z) const;
    void setUniform4fAt(int location, float x, float y, float z, float w) const;
    void setUniformTextureAt(int location, const ofTexture& texture, int unit) const;

    // Makes the variant built with `defines` (complete lines, each ending in a newline) the
    // current program, building it first when it is new; an empty text selects the program as
    // loaded. A variant that does not build is reported once and never tried again; the current
    // program then stays and the call returns false. The uniforms of a program are its own: a
    // caller hands its values to a newly selected program.
    bool selectVariant(const std::string& defines, const ofShaderDrawState* draws = nullptr);
    const std::string& currentVariant() const { return variant_; }
    int variantCount() const { return int(variants_.size()); }

    // From now on, variants not yet built are handed to `builder` (null: built in place again).
    // While one is being built, selectVariant returns true and the current program keeps
    // drawing; the first selectVariant after the builder is done with it builds it in place
    // (finding the work in the driver's cache) and makes it current. A
    // variant that does not build is reported once, by the selectVariant that takes up the
    // result (the builder's thread prints nothing), and never tried again, as in place. `draws`,
    // given to selectVariant, is how the builder draws the variant once on its context.
    void setVariantBuilder(ofShaderBuilder* builder);
    // Builds the variant (through the builder when there is one) without selecting it.
    void prepareVariant(const std::string& defines);
    // Whether the variant is built here (or was tried and did not build).
    bool hasVariant(const std::string& defines) const { return variants_.count(defines) != 0; }

    unsigned int getProgram() const { return program_; }
    // Changes whenever another program is loaded, so cached locations can be dropped.
    uint64_t getGeneration() const { return generation_; }

    // Locations of the framework's standard uniforms (-1 where undeclared).
    struct StandardLocations {
        int modelViewMatrix = -1, projectionMatrix = -1, modelViewProjectionMatrix = -1;
        int textureMatrix = -1, globalColor = -1, tex0 = -1;
    };
    const StandardLocations& standardLocations() const { return standard_; }

private:
    struct Program {
        unsigned int id = 0;  // 0: the variant did not build
        uint64_t generation = 0;
        StandardLocations standard;
    };
    bool build(const std::string& vertexSource, const std::string& fragmentSource, const std::string& vertexName,
               const std::string& fragmentName);
    void makeCurrent(const Program& program);
    void deletePrograms();
    // Builds the variant in place, or hands it to the builder; true when it is built now.
    bool startVariant(const std::string& defines, const ofShaderDrawState* draws = nullptr);
    // Builds the variant in place and enters it in the table (id 0 when it does not build).
    std::map<std::string, Program>::iterator buildVariant(const std::string& defines);
    // Takes up the builder's finished work: a variant built there is ready to be built here.
    void collectVariants();
    // Runs fn with this program in use, restoring the program that was in use.
    template <typename Fn>
    void withProgram(Fn fn) const;

    unsigned int program_ = 0;
    uint64_t generation_ = 0;
    StandardLocations standard_;
    // The loaded sources, their names for error lines, and every variant built from them (the
    // program as loaded under the empty text).
    std::string vertexSource_, fragmentSource_, vertexName_, fragmentName_;
    std::map<std::string, Program> variants_;
    std::string variant_;
    // Off-frame building: the builder, the sources' generation (a load makes the builds under way
    // stale) and the variants handed over: false while being built there, true once built and
    // drawn there (then built here when selected).
    ofShaderBuilder* builder_ = nullptr;
    uint64_t sources_ = 0;
    std::map<std::string, bool> pending_;
};
