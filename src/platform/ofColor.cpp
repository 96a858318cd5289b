// The hue, saturation and brightness constructor of ofColor.
#include "platform/ofColor.h"

#include <cmath>

namespace {
float clamp255(float v) { return v < 0.0f ? 0.0f : (v > 255.0f ? 255.0f : v); }
}  // namespace

// Builds on the default colour, whose four channels setHsb then overwrites.
ofColor ofColor::fromHsb(float hue, float saturation, float brightness, float alpha) {
    ofColor c;
    c.setHsb(hue, saturation, brightness, alpha);
    return c;
}

void ofColor::setHsb(float hue, float saturation, float brightness, float alpha) {
    float s = clamp255(saturation) / 255.0f;
    float v = clamp255(brightness);
    a = uint8_t(clamp255(alpha));
    if (s <= 0.0f) {
        r = g = b = uint8_t(v);
        return;
    }
    // fmod keeps the sign of the hue, so -10 stays -10 and becomes 245 here.
    float h = std::fmod(hue, 255.0f);
    if (h < 0.0f) h += 255.0f;
    // Splits the hue circle into six sectors 42.5 wide. Hue 63.75 at full saturation and
    // brightness gives 1.5: sector 1, f 0.5, q 127.5, so the colour is (127, 255, 0).
    float h6 = h / 255.0f * 6.0f;
    // A tiny negative hue can round to 255 above and give sector 6, which the modulo below turns
    // into 0.
    int sector = int(std::floor(h6));
    float f = h6 - float(sector);
    float p = v * (1.0f - s);
    float q = v * (1.0f - s * f);
    float t = v * (1.0f - s * (1.0f - f));
    float rr, gg, bb;
    // clang-format off
    switch (sector % 6) {
        case 0: rr = v, gg = t, bb = p; break;
        case 1: rr = q, gg = v, bb = p; break;
        case 2: rr = p, gg = v, bb = t; break;
        case 3: rr = p, gg = q, bb = v; break;
        case 4: rr = t, gg = p, bb = v; break;
        default: rr = v, gg = p, bb = q; break;
    }
    // clang-format on
    r = uint8_t(clamp255(rr));
    g = uint8_t(clamp255(gg));
    b = uint8_t(clamp255(bb));
}
