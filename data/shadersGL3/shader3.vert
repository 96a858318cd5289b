#version 150
// Full-frame quad: positions in the screen view, texture coordinates in processing pixels. Also
// what the fragment shader would otherwise work out from uniforms alone in every pixel (software
// GL does not hoist it), worked out here once per corner: the cosine and sine of the rotations of
// block 1 and block 2, the two pictures' filter values and the final key top.
uniform mat4 modelViewProjectionMatrix;
uniform float block1Rotate;
uniform float block2Rotate;
uniform float block1BlurAmount;
uniform float block1BlurRadius;
uniform float block1FiltersBoost;
uniform float block2BlurAmount;
uniform float block2BlurRadius;
uniform float block2FiltersBoost;
uniform float finalKeyThreshold;
uniform float finalKeySoft;
in vec4 position;
in vec2 texcoord;
out vec2 texCoordVarying;
flat out vec2 block1Turn;
flat out vec2 block2Turn;
flat out vec3 block1Filter;
flat out vec3 block2Filter;
flat out float finalKeyTop;

#pragma include "quad.glsl"

void main() {
    texCoordVarying = texcoord;
    block1Turn = vec2(cos(block1Rotate), sin(block1Rotate));
    block2Turn = vec2(cos(block2Rotate), sin(block2Rotate));
    block1Filter = filterValues(block1BlurAmount, block1BlurRadius, block1FiltersBoost);
    block2Filter = filterValues(block2BlurAmount, block2BlurRadius, block2FiltersBoost);
    finalKeyTop = keyTop(finalKeyThreshold, finalKeySoft);
    gl_Position = modelViewProjectionMatrix * position;
}
