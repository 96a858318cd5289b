// What the three vertex shaders share: the values a fragment shader would otherwise work out from
// uniforms alone in every pixel (software GL does not hoist them), worked out once per corner and
// handed on as flat outputs. Each vertex shader pulls this in with #pragma include "quad.glsl".

// A picture's filter values: the blur amount within -1..1, the blur radius times 1 / sqrt(2) (the
// diagonal of the blur's taps) and the gain 1 + 2 boost.
vec3 filterValues(float blurAmount, float blurRadius, float boost) {
    return vec3(clamp(blurAmount, -1.0, 1.0), 0.70710678 * blurRadius, 1.0 + 2.0 * boost);
}

// A key's top: its threshold plus its softness (at least 0).
float keyTop(float threshold, float soft) { return threshold + max(soft, 0.0); }

// A block's temporal-filter gains: amount1 / 2 and amount2 / 2 - resonance2.
vec2 temporalGains(float amount1, float amount2, float resonance2) {
    return vec2(0.5 * amount1, 0.5 * amount2 - resonance2);
}

// A feedback frame's power-map exponents: the power map, at least 1e-3.
vec3 powmapExponent(vec3 powmap) { return max(powmap, vec3(1.0e-3)); }
