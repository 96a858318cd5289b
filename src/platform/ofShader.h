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
#pragma once
#include <cstdint>
#include <map>
#include <string>

class ofTexture;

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
    // malformed, names a folder, includes itself or cannot be read.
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
    bool selectVariant(const std::string& defines);
    const std::string& currentVariant() const { return variant_; }
    int variantCount() const { return int(variants_.size()); }
    // Builds the variant without selecting it (at setup, so that no frame waits for it).
    void prepareVariant(const std::string& defines);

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
    // Builds the variant in place and enters it in the table (id 0 when it does not build).
    std::map<std::string, Program>::iterator buildVariant(const std::string& defines);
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
};
