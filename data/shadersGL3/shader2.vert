#version 150
// Full-frame quad: positions in the screen view, texture coordinates in processing pixels. Also
// what the fragment shader would otherwise work out from uniforms alone in every pixel (software
// GL does not hoist it), worked out here once per corner: the cosine and sine of the rotations of
// block 2's input and the fb2 feedback frame, the two pictures' filter values, and fb2's key top,
// temporal-filter gains and power-map exponents.
uniform mat4 modelViewProjectionMatrix;
uniform float block2InputRotate;
uniform float fb2Rotate;
uniform float block2InputBlurAmount;
uniform float block2InputBlurRadius;
uniform float block2InputFiltersBoost;
uniform float fb2BlurAmount;
uniform float fb2BlurRadius;
uniform float fb2FiltersBoost;
uniform float fb2KeyThreshold;
uniform float fb2KeySoft;
uniform float fb2TemporalFilter1Amount;
uniform float fb2TemporalFilter2Amount;
uniform float fb2TemporalFilter2Resonance;
uniform vec3 fb2HSBPowmap;
in vec4 position;
in vec2 texcoord;
out vec2 texCoordVarying;
flat out vec2 block2InputTurn;
flat out vec2 fb2Turn;
flat out vec3 block2InputFilter;
flat out vec3 fb2Filter;
flat out float fb2KeyTop;
flat out vec2 fb2TemporalGains;
flat out vec3 fb2PowmapExponent;

#pragma include "quad.glsl"

void main() {
    texCoordVarying = texcoord;
    block2InputTurn = vec2(cos(block2InputRotate), sin(block2InputRotate));
    fb2Turn = vec2(cos(fb2Rotate), sin(fb2Rotate));
    block2InputFilter = filterValues(block2InputBlurAmount, block2InputBlurRadius, block2InputFiltersBoost);
    fb2Filter = filterValues(fb2BlurAmount, fb2BlurRadius, fb2FiltersBoost);
    fb2KeyTop = keyTop(fb2KeyThreshold, fb2KeySoft);
    fb2TemporalGains = temporalGains(fb2TemporalFilter1Amount, fb2TemporalFilter2Amount, fb2TemporalFilter2Resonance);
    fb2PowmapExponent = powmapExponent(fb2HSBPowmap);
    gl_Position = modelViewProjectionMatrix * position;
}
