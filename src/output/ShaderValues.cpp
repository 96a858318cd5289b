// The uniform tables of passes 1, 2 and 3, built from four reusable sets (input source, input
// adjust, mix and key, feedback) and the block set of pass 3, and the applier.
#include "output/ShaderValues.h"

#include <cmath>
#include <cstring>
#include <string>

#include "model/GuiApp.h"
#include "platform/ofShader.h"

// ---- the table -----------------------------------------------------------------------------------

ShaderValue& ShaderValueTable::add(const char* name, UniformType type) {
    // The capacity exceeds the largest pass (106 values); a full table drops further values.
    static ShaderValue overflow;
    // The shared spare is reset on each use, so a caller can always write through the returned
    // reference and nothing dropped earlier shows up in it.
    if (size_ >= kCapacity) return overflow = ShaderValue{};
    ShaderValue& v = values_[size_++];
    // Clears whatever the slot held before, so the fields that a typed add leaves alone, such as
    // the texture of a float, have their defaults.
    v = ShaderValue{};
    // Only the pointer is kept: the name must outlive this table and every table the value is
    // copied into. Literals and the strings of uniformName do.
    v.name = name;
    v.type = type;
    return v;
}

void ShaderValueTable::addFloat(const char* name, float x) { add(name, UniformType::Float).v = {x, 0, 0, 0}; }
void ShaderValueTable::addInt(const char* name, int x) { add(name, UniformType::Int).i = x; }
void ShaderValueTable::addVec2(const char* name, float x, float y) { add(name, UniformType::Vec2).v = {x, y, 0, 0}; }
void ShaderValueTable::addVec3(const char* name, float x, float y, float z) {
    add(name, UniformType::Vec3).v = {x, y, z, 0};
}
void ShaderValueTable::addVec4(const char* name, float x, float y, float z, float w) {
    add(name, UniformType::Vec4).v = {x, y, z, w};
}
// The texture is referenced, not owned, and may be null, in which case the applier binds an empty
// one. The applier also keeps the pointer after the frame, so the texture must live until another
// value of the same name replaces it. The unit travels in the integer field.
void ShaderValueTable::addSampler(const char* name, const ofTexture* texture, int unit) {
    ShaderValue& v = add(name, UniformType::Sampler);
    v.texture = texture;
    v.i = unit;
}

// Inserts or replaces by name, unlike add, which appends without looking for a duplicate. Names
// that are not passed in keep their last value, which is how the applier's table comes to mirror
// what the program still holds.
void ShaderValueTable::hold(const ShaderValue& value) {
    // Names are the same stable strings from frame to frame: compare the pointers first.
    for (int n = 0; n < size_; ++n) {
        if (values_[n].name == value.name) {
            values_[n] = value;
            return;
        }
    }
    // Equal text can sit at two addresses, so a pointer miss does not yet mean a new name. Without
    // this second search the table would hold the same uniform twice.
    for (int n = 0; n < size_; ++n) {
        if (std::strcmp(values_[n].name, value.name) == 0) {
            values_[n] = value;
            return;
        }
    }
    // A name seen for the first time is appended; when the table is full it is dropped, as in add.
    if (size_ < kCapacity) values_[size_++] = value;
}

// Compares the text, so the caller may pass a string from anywhere. The result points into the
// table and is null when the name is absent, as a source's names are after an out-of-range
// selector.
const ShaderValue* ShaderValueTable::find(std::string_view name) const {
    for (const ShaderValue& v : *this)
        if (name == v.name) return &v;
    return nullptr;
}

namespace {

// Prefix + suffix as one stable string; made once per pair, found again without allocating.
const char* uniformName(const char* prefix, const char* suffix) {
    // The key is the pair of addresses, not the text, so pass literals or other strings that never
    // change: a reused buffer would find the name made for its former contents. Entries are never
    // erased and map nodes do not move, so a returned pointer stays valid while further names are
    // added.
    static std::map<std::pair<const char*, const char*>, std::string> names;
    auto key = std::make_pair(prefix, suffix);
    auto it = names.find(key);
    if (it == names.end()) it = names.emplace(key, std::string(prefix) + suffix).first;
    return it->second.c_str();
}

// The settings of group g's stage that the shader receives, each an int of the member's name.
void addStageSettings(ShaderValueTable& out, const GuiApp& gui, int g) {
    // The group must belong to a stage, since the result is dereferenced unchecked. The names go
    // out without the set's prefix, so they have to be distinct across all the groups of one pass.
    for (const StageSetting& setting : stageOfGroup(g)->settings)
        if (setting.flags & stage::kToShader) out.addInt(setting.name, setting.value(gui));
}

// Reads the modulated and plain values of one frame.
struct Values {
    // Both members are references, so a Values object must not outlive the pass function's
    // arguments.
    const GuiApp& gui;
    const PassInputs& in;
    // K + S * g[n] (+ S * a * sin) with the entry's scale.
    float m(int g, int n, float offset = 0.0f) const {
        // The offset moves the resting point: with offset 1, an entry at 0 with no LFO swing gives
        // 1, and an entry at 0.5 with scale 2 gives 2.
        return modulatedValue(gui, *in.scales, *in.sines, g, n, offset);
    }
    // The scale and the raw entry on their own serve the values that have no LFO or need another
    // formula, such as the floors and the posterize levels.
    float s(int g, int n) const { return in.scales->of(g, n); }
    float v(int g, int n) const { return gui.group(g).values[n]; }
};

// ---- input source set: P + "Tex", "Dim", "Scaler", "Crib" ----------------------------------------

void addSourceSet(ShaderValueTable& out, const char* prefix, int unit, int selector,
                  const std::array<const SourceView*, 5>& sources) {
    // Nothing is added in this case, so the applier neither sends nor replaces these four uniforms
    // and the last valid source remains in use.
    if (selector < 0 || selector >= int(sources.size())) return;  // the previous frame's stay
    const SourceView& src = *sources[selector];
    out.addSampler(uniformName(prefix, "Tex"), src.texture, unit);
    out.addVec2(uniformName(prefix, "Dim"), src.width, src.height);
    out.addFloat(uniformName(prefix, "Scaler"), src.scaler);
    out.addVec2(uniformName(prefix, "Crib"), src.cribX, src.cribY);
}

// ---- input adjust set ------------------------------------------------------------------------------

void addPosterize(ShaderValueTable& out, const char* prefix, float scale, float value) {
    // The level count falls as the entry rises: with scale 9, entry 0 gives 10, entry 0.5 gives
    // 5.5 and entry 1 gives 1. It is not rounded. For entries from 0 to 1 and a scale of 0 or more
    // it is at least 1, so the reciprocal below is finite.
    float p = 1.0f + scale * (1.0f - value);
    out.addFloat(uniformName(prefix, "Posterize"), p);
    out.addFloat(uniformName(prefix, "PosterizeInvert"), 1.0f / p);
    // The switch is separate because entry 0 means off, although the levels then still read 1 +
    // scale.
    out.addInt(uniformName(prefix, "PosterizeSwitch"), value > 0.0f ? 1 : 0);
}

// Entries 0 to 6 and 9 go through the LFO formula; the others are read plainly, so an LFO on them
// would have no effect here. The entry numbers are the group's layout: moving an entry means
// changing it here, in the scales and in the LFO table together.
void addAdjustSet(ShaderValueTable& out, const Values& x, const char* p, int g) {
    out.addVec2(uniformName(p, "XYDisplace"), x.m(g, 0), x.m(g, 1));
    out.addFloat(uniformName(p, "ZDisplace"), x.m(g, 2, 1.0f));
    out.addFloat(uniformName(p, "Rotate"), x.m(g, 3));
    out.addVec3(uniformName(p, "HSBAttenuate"), x.m(g, 4, 1.0f), x.m(g, 5, 1.0f), x.m(g, 6, 1.0f));
    addPosterize(out, p, x.s(g, 7), x.v(g, 7));
    // The floor makes the amount a whole number: scale 10 and entry 0.37 give 3, and entries below
    // 0.1 give 0.
    out.addFloat(uniformName(p, "KaleidoscopeAmount"), std::floor(x.s(g, 8) * x.v(g, 8)));
    out.addFloat(uniformName(p, "KaleidoscopeSlice"), x.m(g, 9));
    out.addFloat(uniformName(p, "BlurAmount"), x.v(g, 10));
    // The radius starts at 1, so an entry at 0 still leaves a sampling distance of 1 rather than
    // 0.
    out.addFloat(uniformName(p, "BlurRadius"), 1.0f + x.s(g, 11) * x.v(g, 11));
    out.addFloat(uniformName(p, "SharpenAmount"), x.s(g, 12) * x.v(g, 12));
    out.addFloat(uniformName(p, "SharpenRadius"), 1.0f + x.s(g, 13) * x.v(g, 13));
    out.addFloat(uniformName(p, "FiltersBoost"), x.v(g, 14));
    addStageSettings(out, x.gui, g);
}

// ---- mix and key set ---------------------------------------------------------------------------------

void addMixAndKeySet(ShaderValueTable& out, const Values& x, const char* p, int g) {
    // The mix amount, threshold and softness can swing with an LFO, while the three key components
    // are steady. Only entries 0 to 5 are read here; pass 1 reads further entries of its feedback
    // group itself.
    out.addFloat(uniformName(p, "MixAmount"), x.m(g, 0));
    out.addVec3(uniformName(p, "KeyValue"), x.s(g, 1) * x.v(g, 1), x.s(g, 2) * x.v(g, 2), x.s(g, 3) * x.v(g, 3));
    out.addFloat(uniformName(p, "KeyThreshold"), x.m(g, 4));
    out.addFloat(uniformName(p, "KeySoft"), x.m(g, 5));
    addStageSettings(out, x.gui, g);
}

// ---- geometry shared by the feedback set and the block set -------------------------------------------

void addGeometry(ShaderValueTable& out, const Values& x, const char* p, int g) {
    // With all entries at 0 and no LFO swing, the displacement and rotation are 0, the z value is
    // 1 and the shear vector is (1, 0, 0, 1), the identity matrix. The stretches, entries 4 and 5,
    // get the offset 1 and go to the outer places; the shears, 6 and 7, go between them.
    out.addVec2(uniformName(p, "XYDisplace"), x.m(g, 0), x.m(g, 1));
    out.addFloat(uniformName(p, "ZDisplace"), x.m(g, 2, 1.0f));
    out.addFloat(uniformName(p, "Rotate"), x.m(g, 3));
    // x stretch, x shear, y shear, y stretch
    out.addVec4(uniformName(p, "ShearMatrix"), x.m(g, 4, 1.0f), x.m(g, 6), x.m(g, 7), x.m(g, 5, 1.0f));
    out.addFloat(uniformName(p, "KaleidoscopeAmount"), std::floor(x.s(g, 8) * x.v(g, 8)));
    out.addFloat(uniformName(p, "KaleidoscopeSlice"), x.m(g, 9));
    addStageSettings(out, x.gui, g);
}

// Blur, sharpen and boost of a filter group whose entries 0..3 are blur amount, blur radius,
// sharpen amount, sharpen radius.
void addBlurSharpen(ShaderValueTable& out, const Values& x, const char* p, int f) {
    // The blur amount goes out unscaled, while the sharpen amount takes its scale. The boost is
    // left to the caller, because its entry number differs between the filter groups.
    out.addFloat(uniformName(p, "BlurAmount"), x.v(f, 0));
    out.addFloat(uniformName(p, "BlurRadius"), 1.0f + x.s(f, 1) * x.v(f, 1));
    out.addFloat(uniformName(p, "SharpenAmount"), x.s(f, 2) * x.v(f, 2));
    out.addFloat(uniformName(p, "SharpenRadius"), 1.0f + x.s(f, 3) * x.v(f, 3));
}

// ---- feedback set -------------------------------------------------------------------------------------

void addFeedbackSet(ShaderValueTable& out, const Values& x, const char* p, int geo, int colour, int filters) {
    addGeometry(out, x, p, geo);
    const int c = colour;
    // The offsets rest at 0, while the attenuation and power values below rest at 1. Of the three
    // only the attenuation is modulated.
    out.addVec3(uniformName(p, "HSBOffset"), x.s(c, 0) * x.v(c, 0), x.s(c, 1) * x.v(c, 1), x.s(c, 2) * x.v(c, 2));
    out.addVec3(uniformName(p, "HSBAttenuate"), x.m(c, 3, 1.0f), x.m(c, 4, 1.0f), x.m(c, 5, 1.0f));
    out.addVec3(uniformName(p, "HSBPowmap"), 1.0f + x.s(c, 6) * x.v(c, 6), 1.0f + x.s(c, 7) * x.v(c, 7),
                1.0f + x.s(c, 8) * x.v(c, 8));
    out.addFloat(uniformName(p, "HueShaper"), x.s(c, 9) * x.v(c, 9));
    addPosterize(out, p, x.s(c, 10), x.v(c, 10));
    addStageSettings(out, x.gui, c);
    const int f = filters;
    addBlurSharpen(out, x, p, f);
    // The two temporal filters take an amount and a resonance each, in entries 4 to 7; only the
    // amounts are scaled.
    out.addFloat(uniformName(p, "TemporalFilter1Amount"), x.s(f, 4) * x.v(f, 4));
    out.addFloat(uniformName(p, "TemporalFilter1Resonance"), x.v(f, 5));
    out.addFloat(uniformName(p, "TemporalFilter2Amount"), x.s(f, 6) * x.v(f, 6));
    out.addFloat(uniformName(p, "TemporalFilter2Resonance"), x.v(f, 7));
    out.addFloat(uniformName(p, "FiltersBoost"), x.v(f, 8));
}

// ---- block set (pass 3) -----------------------------------------------------------------------------

void addBlockSet(ShaderValueTable& out, const Values& x, const char* p, int geo, int colorize, int filters) {
    addGeometry(out, x, p, geo);
    addStageSettings(out, x.gui, colorize);
    static const char* const bands[5] = {"ColorizeBand1", "ColorizeBand2", "ColorizeBand3", "ColorizeBand4",
                                         "ColorizeBand5"};
    // Band b takes entries 3b to 3b + 2, so the fifth one ends at entry 14, inside the 16 entries
    // of a group.
    for (int b = 0; b < 5; ++b)
        out.addVec3(uniformName(p, bands[b]), x.m(colorize, 3 * b), x.m(colorize, 3 * b + 1), x.m(colorize, 3 * b + 2));
    addBlurSharpen(out, x, p, filters);
    // The boost is entry 4 here but entry 8 in the feedback set, where the temporal filters occupy
    // the entries between.
    out.addFloat(uniformName(p, "FiltersBoost"), x.v(filters, 4));
}

}  // namespace

// ---- the three passes ---------------------------------------------------------------------------------

void computePass1Values(const GuiApp& gui, const PassInputs& in, ShaderValueTable& out) {
    // The table is rebuilt from nothing each frame. What this frame does not add is simply missing
    // from it, and the applier's held table fills the gap.
    out.clear();
    Values x{gui, in};
    // 0 camera 1, 1 camera 2, 2 block 2's previous picture, 3 media input 1, 4 media input 2
    const std::array<const SourceView*, 5> sources = {&in.camera1, &in.camera2, &in.block2Picture, &in.media1,
                                                      &in.media2};
    // The passes use separate texture units: 1 to 3 here, 5 and 6 in pass 2, 8 and 9 in pass 3.
    // Each pass draws with the bindings it made a frame earlier, so a unit shared by two passes
    // would show one pass the other's picture.
    out.addSampler("fb1TemporalFilter", in.fb1TemporalFilter, 1);
    addSourceSet(out, "ch1", 2, gui.ch1InputSelect, sources);
    out.addVec2("processingDim", in.width, in.height);
    addAdjustSet(out, x, "ch1", grp::ch1Adjust);
    addSourceSet(out, "ch2", 3, gui.ch2InputSelect, sources);
    addMixAndKeySet(out, x, "ch2", grp::ch2MixAndKey);
    addAdjustSet(out, x, "ch2", grp::ch2Adjust);
    addMixAndKeySet(out, x, "fb1", grp::fb1MixAndKey);
    // Entries 6 to 10 of the group lie beyond the mix and key set. They are read raw, with the
    // thickness factor written here instead of in the parameter scales: an entry of 1 gives 0.2.
    const auto& outline = gui.fb1MixAndKey.values;
    out.addInt("fb1KeyOutlineSwitch", gui.fb1KeyOutlineSwitch);
    out.addFloat("fb1KeyOutlineThick", 0.2f * outline[6]);
    out.addVec4("fb1KeyOutlineColor", outline[7], outline[8], outline[9], outline[10]);
    addFeedbackSet(out, x, "fb1", grp::fb1Geo1, grp::fb1Color1, grp::fb1Filters);
}

void computePass2Values(const GuiApp& gui, const PassInputs& in, ShaderValueTable& out) {
    out.clear();
    Values x{gui, in};
    // 0 block 1's current picture, 1 camera 1, 2 camera 2, 3 media input 1, 4 media input 2
    const std::array<const SourceView*, 5> sources = {&in.block1Picture, &in.camera1, &in.camera2, &in.media1,
                                                      &in.media2};
    out.addSampler("fb2TemporalFilter", in.fb2TemporalFilter, 5);
    out.addVec2("processingDim", in.width, in.height);
    addSourceSet(out, "block2Input", 6, gui.block2InputSelect, sources);
    addAdjustSet(out, x, "block2Input", grp::block2InputAdjust);
    addMixAndKeySet(out, x, "fb2", grp::fb2MixAndKey);
    addFeedbackSet(out, x, "fb2", grp::fb2Geo1, grp::fb2Color1, grp::fb2Filters);
}

void computePass3Values(const GuiApp& gui, const PassInputs& in, ShaderValueTable& out) {
    out.clear();
    Values x{gui, in};
    out.addSampler("block2Output", in.block2Output, 8);
    out.addSampler("block1Output", in.block1Output, 9);
    out.addVec2("processingDim", in.width, in.height);
    // The middle of the processing frame in pixels, 640 x 360 for 1280 x 720.
    out.addVec2("center", in.width * 0.5f, in.height * 0.5f);
    // Both blocks run through the same set; the prefix alone keeps their uniforms apart.
    addBlockSet(out, x, "block1", grp::block1Geo, grp::block1Colorize, grp::block1Filters);
    addBlockSet(out, x, "block2", grp::block2Geo, grp::block2Colorize, grp::block2Filters);
    addMixAndKeySet(out, x, "final", grp::finalMixAndKey);
    const int g = grp::matrixMix;
    addStageSettings(out, gui, g);
    // Nine entries in three rows, one row for each foreground channel, with the background's red,
    // green and blue in that order. There is no offset, so a row at 0 without LFO swing sends
    // zeros.
    out.addVec3("bgRGBIntoFgRed", x.m(g, 0), x.m(g, 1), x.m(g, 2));
    out.addVec3("bgRGBIntoFgGreen", x.m(g, 3), x.m(g, 4), x.m(g, 5));
    out.addVec3("bgRGBIntoFgBlue", x.m(g, 6), x.m(g, 7), x.m(g, 8));
}

// ---- the applier -------------------------------------------------------------------------------------

void ShaderValueApplier::apply(const ofShader& shader, const ShaderValueTable& table) {
    // The passes call this after their quad is drawn, so these values take effect in the next
    // frame's draw. Recording them in the held table lets the next selectVariant judge the
    // features by what that draw will really use.
    applyValues(shader, table);
    for (const ShaderValue& value : table) held_.hold(value);
}

// Runs before the pass draws and therefore reads the held values, not the table just computed for
// this frame. Choosing by the new table would pair a variant with uniforms it was not selected
// for.
void ShaderValueApplier::selectVariant(ofShader& shader, FeatureFunction features) {
    // Before the first apply nothing is held, so the shader stays on the variant it already has.
    if (held_.size() == 0 || !shader.isLoaded()) return;
    const uint64_t before = shader.getGeneration();
    const std::string wanted = features(held_);
    if (shader.hasVariant(wanted)) {
        shader.selectVariant(wanted);
    } else {
        // How the pass draws, for a variant built off the frame: the samplers it points at its
        // textures.
        ofShaderDrawState draws;
        for (const ShaderValue& value : held_)
            if (value.type == UniformType::Sampler) draws.addSampler(value.name, value.i, value.texture);
        // With a variant builder set, this call may leave the current variant drawing until the
        // wanted one is ready. The same request is then made again in the next frame, as long as
        // the features still call for it.
        shader.selectVariant(wanted, &draws);
    }
    // A change of generation means another program, which does not have the uniforms given to the
    // former one. Sending all held values again, including those that the latest table lacked,
    // lets this draw go on with the same settings.
    if (shader.getGeneration() != before) applyValues(shader, held_);
}

void ShaderValueApplier::applyValues(const ofShader& shader, const ShaderValueTable& table) {
    // Uniform locations hold for one program only, so a new generation empties the cache; a stale
    // location could address a different uniform.
    if (shader.getGeneration() != generation_) {
        locations_.clear();
        generation_ = shader.getGeneration();
    }
    // Stands in for a null texture pointer, since the setter takes a reference.
    static const ofTexture none;
    for (const ShaderValue& value : table) {
        auto it = locations_.find(value.name);
        // The location is asked for once per name and generation, and whatever answer comes back
        // is cached.
        if (it == locations_.end()) it = locations_.emplace(value.name, shader.getUniformLocation(value.name)).first;
        int loc = it->second;
        const auto& v = value.v;
        // clang-format off
        switch (value.type) {
            case UniformType::Float: shader.setUniform1fAt(loc, v[0]); break;
            case UniformType::Int: shader.setUniform1iAt(loc, value.i); break;
            case UniformType::Vec2: shader.setUniform2fAt(loc, v[0], v[1]); break;
            case UniformType::Vec3: shader.setUniform3fAt(loc, v[0], v[1], v[2]); break;
            case UniformType::Vec4: shader.setUniform4fAt(loc, v[0], v[1], v[2], v[3]); break;
            case UniformType::Sampler:
                shader.setUniformTextureAt(loc, value.texture ? *value.texture : none, value.i);
                break;
        }
        // clang-format on
    }
}
