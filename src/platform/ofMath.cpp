// Random numbers: one Mersenne Twister for the program, seeded from the system at start.
#include "platform/ofMath.h"

#include <random>

namespace {
std::mt19937& generator() {
    static std::mt19937 engine{std::random_device{}()};
    return engine;
}
}  // namespace

float ofRandomf() {
    std::uniform_real_distribution<float> distribution(-1.0f, 1.0f);
    // uniform_real_distribution is half-open; the closed end of [-1, 1] has probability zero either way.
    return distribution(generator());
}

float ofRandom(float min, float max) {
    if (max <= min) return min;
    std::uniform_real_distribution<float> distribution(min, max);
    return distribution(generator());
}

void ofSeedRandom(uint32_t seed) { generator().seed(seed); }
