#version 150
// Full-frame quad: positions in the screen view, texture coordinates in processing pixels. Also
// what the fragment shader would otherwise work out from uniforms alone in every pixel (software
// GL does not hoist it), worked out here once per corner: the cosine and sine of the rotations of
// channel 1, channel 2 and the fb1 feedback frame, the three pictures' filter values, the key tops
// of channel 2 and fb1, and fb1's temporal-filter gains and power-map exponents.
uniform mat4 modelViewProjectionMatrix;
uniform float ch1Rotate;
uniform float ch2Rotate;
uniform float fb1Rotate;
uniform float ch1BlurAmount;
uniform float ch1BlurRadius;
uniform float ch1FiltersBoost;
uniform float ch2BlurAmount;
uniform float ch2BlurRadius;
uniform float ch2FiltersBoost;
uniform float fb1BlurAmount;
uniform float fb1BlurRadius;
uniform float fb1FiltersBoost;
uniform float ch2KeyThreshold;
uniform float ch2KeySoft;
uniform float fb1KeyThreshold;
uniform float fb1KeySoft;
uniform float fb1TemporalFilter1Amount;
uniform float fb1TemporalFilter2Amount;
uniform float fb1TemporalFilter2Resonance;
uniform vec3 fb1HSBPowmap;
in vec4 position;
in vec2 texcoord;
out vec2 texCoordVarying;
flat out vec2 ch1Turn;
flat out vec2 ch2Turn;
flat out vec2 fb1Turn;
flat out vec3 ch1Filter;
flat out vec3 ch2Filter;
flat out vec3 fb1Filter;
flat out float ch2KeyTop;
flat out float fb1KeyTop;
flat out vec2 fb1TemporalGains;
flat out vec3 fb1PowmapExponent;

#pragma include "quad.glsl"

void main() {
    texCoordVarying = texcoord;
    ch1Turn = vec2(cos(ch1Rotate), sin(ch1Rotate));
    ch2Turn = vec2(cos(ch2Rotate), sin(ch2Rotate));
    fb1Turn = vec2(cos(fb1Rotate), sin(fb1Rotate));
    ch1Filter = filterValues(ch1BlurAmount, ch1BlurRadius, ch1FiltersBoost);
    ch2Filter = filterValues(ch2BlurAmount, ch2BlurRadius, ch2FiltersBoost);
    fb1Filter = filterValues(fb1BlurAmount, fb1BlurRadius, fb1FiltersBoost);
    ch2KeyTop = keyTop(ch2KeyThreshold, ch2KeySoft);
    fb1KeyTop = keyTop(fb1KeyThreshold, fb1KeySoft);
    fb1TemporalGains = temporalGains(fb1TemporalFilter1Amount, fb1TemporalFilter2Amount, fb1TemporalFilter2Resonance);
    fb1PowmapExponent = powmapExponent(fb1HSBPowmap);
    gl_Position = modelViewProjectionMatrix * position;
}
