#version 150
// Full-frame quad: positions in the screen view, texture coordinates in processing pixels. Also
// the cosine and sine of the rotations of channel 1, channel 2 and the fb1 feedback frame, worked
// out here once per corner rather than once per pixel: software GL does not hoist them.
uniform mat4 modelViewProjectionMatrix;
uniform float ch1Rotate;
uniform float ch2Rotate;
uniform float fb1Rotate;
in vec4 position;
in vec2 texcoord;
out vec2 texCoordVarying;
flat out vec2 ch1Turn;
flat out vec2 ch2Turn;
flat out vec2 fb1Turn;

void main() {
    texCoordVarying = texcoord;
    ch1Turn = vec2(cos(ch1Rotate), sin(ch1Rotate));
    ch2Turn = vec2(cos(ch2Rotate), sin(ch2Rotate));
    fb1Turn = vec2(cos(fb1Rotate), sin(fb1Rotate));
    gl_Position = modelViewProjectionMatrix * position;
}
