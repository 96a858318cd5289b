#version 150
// Full-frame quad: positions in the screen view, texture coordinates in processing pixels. Also
// the cosine and sine of the rotations of block 1 and block 2, worked out here once per corner
// rather than once per pixel: software GL does not hoist them.
uniform mat4 modelViewProjectionMatrix;
uniform float block1Rotate;
uniform float block2Rotate;
in vec4 position;
in vec2 texcoord;
out vec2 texCoordVarying;
flat out vec2 block1Turn;
flat out vec2 block2Turn;

void main() {
    texCoordVarying = texcoord;
    block1Turn = vec2(cos(block1Rotate), sin(block1Rotate));
    block2Turn = vec2(cos(block2Rotate), sin(block2Rotate));
    gl_Position = modelViewProjectionMatrix * position;
}
