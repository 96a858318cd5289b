// An 8-bit RGBA colour with the framework's hue, saturation and brightness constructor.
//
// Hue, saturation and brightness are on the 0 to 255 scale; the hue wraps around modulo 255,
// saturation and brightness are clamped to 0..255.
#pragma once
#include <cstdint>

struct ofColor {
    uint8_t r = 255, g = 255, b = 255, a = 255;

    ofColor() = default;
    explicit ofColor(int grey, int alpha = 255) : ofColor(grey, grey, grey, alpha) {}
    ofColor(int red, int green, int blue, int alpha = 255)
        : r(clampByte(red)), g(clampByte(green)), b(clampByte(blue)), a(clampByte(alpha)) {}

    static ofColor fromHsb(float hue, float saturation, float brightness, float alpha = 255.0f);
    void setHsb(float hue, float saturation, float brightness, float alpha = 255.0f);

    bool operator==(const ofColor& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const ofColor& o) const { return !(*this == o); }

private:
    static uint8_t clampByte(int v) { return uint8_t(v < 0 ? 0 : (v > 255 ? 255 : v)); }
};
