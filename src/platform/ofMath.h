// Random numbers for the whole program from one generator that tests can seed.
#pragma once
#include <cstdint>

// Uniform in [-1, 1].
float ofRandomf();
// Uniform in [min, max).
float ofRandom(float min, float max);
// Restarts the program-wide generator from a fixed seed, so a sequence of draws can be repeated.
void ofSeedRandom(uint32_t seed);
