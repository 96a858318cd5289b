// The uniform values of the three shader passes as data: (name, type, value, texture unit), in
// the order each pass hands them over. Computing them needs no GPU: textures are only referred
// to, so tests can check every value without rendering. ShaderValueApplier hands a table to a
// shader.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "output/Lfo.h"

class GuiApp;
class ofShader;
class ofTexture;

enum class UniformType : uint8_t { Float, Int, Vec2, Vec3, Vec4, Sampler };

struct ShaderValue {
    const char* name = "";
    UniformType type = UniformType::Float;
    std::array<float, 4> v{};            // the float components (Float, Vec2, Vec3, Vec4)
    int i = 0;                           // the Int value, or the Sampler's texture unit
    const ofTexture* texture = nullptr;  // the Sampler's texture
};

// A pass's values in order; fixed capacity, so filling it every frame allocates nothing.
class ShaderValueTable {
public:
    static constexpr int kCapacity = 128;

    void clear() { size_ = 0; }
    void addFloat(const char* name, float x);
    void addInt(const char* name, int x);
    void addVec2(const char* name, float x, float y);
    void addVec3(const char* name, float x, float y, float z);
    void addVec4(const char* name, float x, float y, float z, float w);
    void addSampler(const char* name, const ofTexture* texture, int unit);
    // Replaces the value of the same name, or adds it at the end.
    void hold(const ShaderValue& value);

    int size() const { return size_; }
    const ShaderValue& operator[](int i) const { return values_[i]; }
    const ShaderValue* begin() const { return values_.data(); }
    const ShaderValue* end() const { return values_.data() + size_; }
    // The value of that name, or nullptr.
    const ShaderValue* find(std::string_view name) const;

private:
    ShaderValue& add(const char* name, UniformType type);
    std::array<ShaderValue, kCapacity> values_{};
    int size_ = 0;
};

// A picture a pass can take as an input, with its fit into the processing frame.
struct SourceView {
    const ofTexture* texture = nullptr;
    float width = 0.0f, height = 0.0f;
    float scaler = 1.0f;
    float cribX = 0.0f, cribY = 0.0f;
};

// Everything besides GuiApp that the three tables are computed from.
struct PassInputs {
    float width = 0.0f, height = 0.0f;  // processingDim
    const ParameterScales* scales = nullptr;
    const LfoSines* sines = nullptr;
    SourceView camera1, camera2, media1, media2;
    SourceView block1Picture;                      // block1Fbo, the current frame's block 1 (pass 2's "BLOCK_1")
    SourceView block2Picture;                      // the fb2 delay slot this frame writes (pass 1's "BLOCK_2_output")
    const ofTexture* fb1TemporalFilter = nullptr;  // the fb1 delay slot this frame writes
    const ofTexture* fb2TemporalFilter = nullptr;  // the fb2 delay slot this frame writes
    const ofTexture* block1Output = nullptr;       // block1Fbo's texture
    const ofTexture* block2Output = nullptr;       // block2Fbo's texture
};

void computePass1Values(const GuiApp& gui, const PassInputs& in, ShaderValueTable& out);
void computePass2Values(const GuiApp& gui, const PassInputs& in, ShaderValueTable& out);
void computePass3Values(const GuiApp& gui, const PassInputs& in, ShaderValueTable& out);

// Hands a table to a shader, in order, with uniform locations cached per program. Names the
// program does not declare are skipped; sampler textures are bound on their units all the same.
class ShaderValueApplier {
public:
    void apply(const ofShader& shader, const ShaderValueTable& table);

    // Before a pass draws: selects the variant of `shader` whose features suit the values handed
    // over so far (the values this draw uses, by the one-frame lag) and, when that changes the
    // program, hands those values to it first, so the picture is what one program would draw.
    // Nothing changes before the first apply.
    using FeatureFunction = std::string (*)(const ShaderValueTable&);
    void selectVariant(ofShader& shader, FeatureFunction features);

private:
    void applyValues(const ofShader& shader, const ShaderValueTable& table);
    uint64_t generation_ = 0;
    std::map<const char*, int> locations_;
    // Every uniform handed over so far, the newest value of each name: what a program that
    // received them all holds.
    ShaderValueTable held_;
};
