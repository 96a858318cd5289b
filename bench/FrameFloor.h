// The floor of a benchmark case: the same output frame (the same engine, framebuffers, draws,
// clears and delay-line writes) with passes whose fragment shaders only do the texture fetches of
// the variant the case's values select, summed so that none is left out. What a case costs above
// its floor is the shaders' arithmetic.
#pragma once
#include <array>
#include <string>

class ofApp;

// Texture fetches per pixel of each of the three passes.
struct PassFetches {
    std::array<int, 3> pass{};
    int total() const { return pass[0] + pass[1] + pass[2]; }
    std::string text() const;  // "7 + 6 + 7 = 20"
};

// The fetches of the variants the engine's current values select (its pass value tables, filled by
// computeShaderValues), counted from the features of output/ShaderVariants.
PassFetches countFetches(const ofApp& app);

// Replaces the engine's three shader programs by floor programs doing those fetches from the same
// samplers at the same fit; false, after one line, when one does not build.
bool installFloorShaders(ofApp& app);
