#version 150
// Full-frame quad: positions in the screen view, texture coordinates in processing pixels. Also
// the cosine and sine of the rotations of block 2's input and the fb2 feedback frame, worked out
// here once per corner rather than once per pixel: software GL does not hoist them.
uniform mat4 modelViewProjectionMatrix;
uniform float block2InputRotate;
uniform float fb2Rotate;
in vec4 position;
in vec2 texcoord;
out vec2 texCoordVarying;
flat out vec2 block2InputTurn;
flat out vec2 fb2Turn;

void main() {
    texCoordVarying = texcoord;
    block2InputTurn = vec2(cos(block2InputRotate), sin(block2InputRotate));
    fb2Turn = vec2(cos(fb2Rotate), sin(fb2Rotate));
    gl_Position = modelViewProjectionMatrix * position;
}
