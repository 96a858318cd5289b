// The floor programs of the frame benchmark: for each pass, the texture fetches its variant does,
// read from the features that select the variant (output/ShaderVariants.h), and a generated
// fragment shader doing just those fetches.
#include "FrameFloor.h"

#include <iostream>
#include <map>
#include <sstream>
#include <vector>

#include "output/ShaderVariants.h"
#include "output/ofApp.h"
#include "platform/ofFileUtils.h"

namespace {

// Where a pass fetches. A picture (a channel, a feedback frame, a block) is sampled once, plus
// the taps of its filters; a previous frame is fetched once while either temporal filter is on.
// This mirrors the sampling in shadersGL3/common.glsl: picture() samples once, filtered() takes a
// ring of four taps for the blur (also for a sharpen at the blur's radius) and four taps of its
// own for a sharpen at another radius.
enum class Source { picture, optionalPicture, previousFrame };

struct FetchRow {
    Source source;
    const char* feature;  // the picture's feature prefix (CH1_BLUR, ...); an optional picture's own switch
    const char* sampler;
    const char* fit;  // the prefix of its Scaler and Crib uniforms, or nullptr for processing-sized pictures
};

struct PassRows {
    ShaderValueApplier::FeatureFunction features;
    ShaderValueTable ofApp::*values;
    ofShader ofApp::*shader;
    std::vector<FetchRow> rows;
};

// clang-format off
const PassRows kPasses[3] = {
    {pass1Features, &ofApp::pass1Values, &ofApp::shader1, {
        {Source::picture,         "CH1",         "ch1Tex",            "ch1"},
        {Source::optionalPicture, "CH2",         "ch2Tex",            "ch2"},
        {Source::optionalPicture, "FB1",         "tex0",              nullptr},
        {Source::previousFrame,   "",            "fb1TemporalFilter", nullptr}}},
    {pass2Features, &ofApp::pass2Values, &ofApp::shader2, {
        {Source::picture,         "BLOCK2INPUT", "block2InputTex",    "block2Input"},
        {Source::optionalPicture, "FB2",         "tex0",              nullptr},
        {Source::previousFrame,   "",            "fb2TemporalFilter", nullptr}}},
    {pass3Features, &ofApp::pass3Values, &ofApp::shader3, {
        {Source::picture,         "BLOCK1",      "block1Output",      nullptr},
        {Source::optionalPicture, "BLOCK2",      "block2Output",      nullptr}}},
};
// clang-format on

// One fetch: a texture() at an offset from the pixel (in processing pixels) or a texelFetch.
struct Fetch {
    const char* sampler;
    const char* fit;
    float dx, dy;
    bool texel;
};

// The switches of a variant, from its lines "#define NAME true" (modes and false switches read off).
class FeatureSwitches {
public:
    explicit FeatureSwitches(const std::string& defines) {
        std::istringstream lines(defines);
        std::string hash, name, value;
        while (lines >> hash >> name) {
            if (name == "SELECTED_FEATURES") continue;
            lines >> value;
            on_[name] = value == "true";
        }
    }
    bool operator()(const std::string& name) const {
        auto it = on_.find(name);
        return it != on_.end() && it->second;
    }

private:
    std::map<std::string, bool> on_;
};

std::vector<Fetch> fetchesOf(const PassRows& pass, const FeatureSwitches& on) {
    std::vector<Fetch> out;
    for (const FetchRow& row : pass.rows) {
        const std::string f = row.feature;
        if (row.source == Source::previousFrame) {
            if (on("TEMPORAL1") || on("TEMPORAL2")) out.push_back({row.sampler, nullptr, 0.0f, 0.0f, true});
            continue;
        }
        if (row.source == Source::optionalPicture && !on(f)) continue;
        out.push_back({row.sampler, row.fit, 0.0f, 0.0f, false});
        const bool blur = on(f + "_BLUR"), sharpen = on(f + "_SHARPEN"), shared = on(f + "_SHARED_TAPS");
        if (!blur && !sharpen) continue;
        const float d = 1.5f * 0.70710678f, r = 1.5f;
        if (blur || shared)
            for (auto [x, y] : {std::pair{d, d}, {-d, -d}, {d, -d}, {-d, d}})
                out.push_back({row.sampler, row.fit, x, y, false});
        if (sharpen && !shared)
            for (auto [x, y] : {std::pair{r, 0.0f}, {-r, 0.0f}, {0.0f, r}, {0.0f, -r}})
                out.push_back({row.sampler, row.fit, x, y, false});
    }
    return out;
}

std::vector<Fetch> passFetches(const ofApp& app, int pass) {
    const PassRows& rows = kPasses[pass];
    return fetchesOf(rows, FeatureSwitches(rows.features(app.*rows.values)));
}

// The fragment shader: every fetch summed, the mean written out.
std::string floorFragment(const std::vector<Fetch>& fetches) {
    std::ostringstream glsl;
    glsl << "#version 150\n";
    std::map<std::string, bool> declared;
    for (const Fetch& f : fetches) {
        if (declared[f.sampler]) continue;
        declared[f.sampler] = true;
        glsl << "uniform sampler2DRect " << f.sampler << ";\n";
        if (f.fit) glsl << "uniform float " << f.fit << "Scaler;\nuniform vec2 " << f.fit << "Crib;\n";
    }
    glsl << "in vec2 texCoordVarying;\nout vec4 outputColor;\nvoid main() {\n"
         << "    vec2 p = texCoordVarying;\n    vec3 s = vec3(0.0);\n";
    for (const Fetch& f : fetches) {
        if (f.texel) {
            glsl << "    s += texelFetch(" << f.sampler << ", ivec2(p)).rgb;\n";
            continue;
        }
        std::string at = "p + vec2(" + std::to_string(f.dx) + ", " + std::to_string(f.dy) + ")";
        if (f.fit) at = "(" + at + " + " + f.fit + "Crib) * " + f.fit + "Scaler";
        glsl << "    s += texture(" << f.sampler << ", " << at << ").rgb;\n";
    }
    glsl << "    outputColor = vec4(s * " << std::to_string(1.0 / double(fetches.size())) << ", 1.0);\n}\n";
    return glsl.str();
}

}  // namespace

std::string PassFetches::text() const {
    return std::to_string(pass[0]) + " + " + std::to_string(pass[1]) + " + " + std::to_string(pass[2]) + " = " +
           std::to_string(total());
}

PassFetches countFetches(const ofApp& app) {
    PassFetches counts;
    for (int p = 0; p < 3; ++p) counts.pass[p] = int(passFetches(app, p).size());
    return counts;
}

bool installFloorShaders(ofApp& app) {
    for (int p = 0; p < 3; ++p) {
        // The pass's own vertex shader, so that only the fragment work differs.
        const std::string name = "shadersGL3/shader" + std::to_string(p + 1);
        std::string vertex, reason, label;
        if (!ofReadRegularFile(name + ".vert", vertex, reason) ||
            !ofShader::expandIncludes(name + ".vert", vertex, label) ||
            !(app.*kPasses[p].shader).setupFromSource(vertex, floorFragment(passFetches(app, p)), name + " floor")) {
            std::cout << "frame_bench: the floor program of pass " << p + 1 << " does not build" << std::endl;
            return false;
        }
    }
    return true;
}
