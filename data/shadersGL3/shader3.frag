#version 150
// Block 3: block 1 and block 2 of this frame, each moved, filtered and colourised; the 3 x 3
// matrix mixer (the background's red, green and blue into each foreground channel); then the
// final mix and key. Coordinates are processing pixels, origin top left. Every parameter at its
// default shows block 1 as it is.
//
// Features. The program builds a variant of this file for the features in use: it defines
// SELECTED_FEATURES and every name below after the #version line, as true or false (a mode as its
// number), and leaves a feature out only while its parameters are neutral, so a variant draws what
// the whole program would, with less work. Compiled as it stands, each name is the run-time test
// of its parameters (or the mode's uniform).
#ifndef SELECTED_FEATURES
#define BLOCK1_GEOMETRY (block1XYDisplace != vec2(0.0) || block1ZDisplace != 1.0 || block1Rotate != 0.0 || block1ShearMatrix != vec4(1.0, 0.0, 0.0, 1.0) || block1HMirror != 0 || block1VMirror != 0 || block1HFlip != 0 || block1VFlip != 0)
#define BLOCK1_KALEIDOSCOPE (abs(block1KaleidoscopeAmount) >= 1.0)
#define BLOCK1_BLUR (block1BlurAmount != 0.0)
#define BLOCK1_SHARPEN (block1SharpenAmount != 0.0)
#define BLOCK1_SHARED_TAPS (block1SharpenRadius == block1BlurRadius)
#define BLOCK1_COLORIZE (block1ColorizeSwitch != 0)
#define MATRIX (bgRGBIntoFgRed != vec3(0.0) || bgRGBIntoFgGreen != vec3(0.0) || bgRGBIntoFgBlue != vec3(0.0))
#define BLOCK2 (finalMixAmount != 0.0 || finalKeyThreshold > 0.0 || finalKeyOrder == 1 || MATRIX)
#define BLOCK2_GEOMETRY (block2XYDisplace != vec2(0.0) || block2ZDisplace != 1.0 || block2Rotate != 0.0 || block2ShearMatrix != vec4(1.0, 0.0, 0.0, 1.0) || block2HMirror != 0 || block2VMirror != 0 || block2HFlip != 0 || block2VFlip != 0)
#define BLOCK2_KALEIDOSCOPE (abs(block2KaleidoscopeAmount) >= 1.0)
#define BLOCK2_BLUR (block2BlurAmount != 0.0)
#define BLOCK2_SHARPEN (block2SharpenAmount != 0.0)
#define BLOCK2_SHARED_TAPS (block2SharpenRadius == block2BlurRadius)
#define BLOCK2_COLORIZE (block2ColorizeSwitch != 0)
#define BLOCK1_COLORIZE_MODE block1ColorizeHSB_RGB
#define BLOCK2_COLORIZE_MODE block2ColorizeHSB_RGB
#define BLOCK1_OVERFLOW block1GeoOverflow
#define BLOCK2_OVERFLOW block2GeoOverflow
#define FINAL_KEY (finalKeyThreshold > 0.0)
#define FINAL_MIX_TYPE finalMixType
#define FINAL_MIX_OVERFLOW finalMixOverflow
#define MATRIX_MIX_TYPE matrixMixType
#define MATRIX_MIX_OVERFLOW matrixMixOverflow
#define BLOCK1_H_MIRROR (block1HMirror != 0)
#define BLOCK1_V_MIRROR (block1VMirror != 0)
#define BLOCK1_H_FLIP (block1HFlip != 0)
#define BLOCK1_V_FLIP (block1VFlip != 0)
#define BLOCK2_H_MIRROR (block2HMirror != 0)
#define BLOCK2_V_MIRROR (block2VMirror != 0)
#define BLOCK2_H_FLIP (block2HFlip != 0)
#define BLOCK2_V_FLIP (block2VFlip != 0)
#define FINAL_KEY_ORDER finalKeyOrder
#define BLOCK1_SHEAR (block1ShearMatrix != NO_SHEAR)
#define BLOCK2_SHEAR (block2ShearMatrix != NO_SHEAR)
#endif

uniform sampler2DRect block2Output;
uniform sampler2DRect block1Output;
uniform vec2 processingDim;

uniform vec2 block1XYDisplace;
uniform float block1ZDisplace;
uniform float block1Rotate;
uniform vec4 block1ShearMatrix;
uniform float block1KaleidoscopeAmount;
uniform float block1KaleidoscopeSlice;
uniform int block1HMirror;
uniform int block1VMirror;
uniform int block1HFlip;
uniform int block1VFlip;
uniform int block1RotateMode;
uniform int block1GeoOverflow;
uniform int block1ColorizeSwitch;
uniform int block1ColorizeHSB_RGB;
uniform vec3 block1ColorizeBand1;
uniform vec3 block1ColorizeBand2;
uniform vec3 block1ColorizeBand3;
uniform vec3 block1ColorizeBand4;
uniform vec3 block1ColorizeBand5;
uniform float block1BlurAmount;
uniform float block1BlurRadius;
uniform float block1SharpenAmount;
uniform float block1SharpenRadius;

uniform vec2 block2XYDisplace;
uniform float block2ZDisplace;
uniform float block2Rotate;
uniform vec4 block2ShearMatrix;
uniform float block2KaleidoscopeAmount;
uniform float block2KaleidoscopeSlice;
uniform int block2HMirror;
uniform int block2VMirror;
uniform int block2HFlip;
uniform int block2VFlip;
uniform int block2RotateMode;
uniform int block2GeoOverflow;
uniform int block2ColorizeSwitch;
uniform int block2ColorizeHSB_RGB;
uniform vec3 block2ColorizeBand1;
uniform vec3 block2ColorizeBand2;
uniform vec3 block2ColorizeBand3;
uniform vec3 block2ColorizeBand4;
uniform vec3 block2ColorizeBand5;
uniform float block2BlurAmount;
uniform float block2BlurRadius;
uniform float block2SharpenAmount;
uniform float block2SharpenRadius;

uniform float finalMixAmount;
uniform vec3 finalKeyValue;
uniform float finalKeyThreshold;
uniform int finalKeyOrder;
uniform int finalMixType;
uniform int finalMixOverflow;

uniform int matrixMixType;
uniform int matrixMixOverflow;
uniform vec3 bgRGBIntoFgRed;
uniform vec3 bgRGBIntoFgGreen;
uniform vec3 bgRGBIntoFgBlue;

in vec2 texCoordVarying;
flat in vec2 block1Turn;  // cosine and sine of block1Rotate, from the vertex shader
flat in vec2 block2Turn;  // cosine and sine of block2Rotate, from the vertex shader
flat in vec3 block1Filter;  // blur mix, blur diagonal and gain of its filters, from the vertex shader
flat in vec3 block2Filter;  // blur mix, blur diagonal and gain of its filters, from the vertex shader
flat in float finalKeyTop;  // key threshold plus softness, from the vertex shader
out vec4 outputColor;

#pragma include "common.glsl"

// ---- colourise and the matrix mixer ---------------------------------------------------------------
// Five bands at brightness 0, 0.25, 0.5, 0.75 and 1: the pixel's brightness blends its two
// neighbouring bands, and the blend is added in HSB (hsbRgb 0: hue wrapped, saturation and
// brightness clamped) or in RGB (hsbRgb 1). Bands of zero change nothing. The two neighbours are
// picked first and blended once; in RGB only the brightness of the colour is needed.
vec3 colourised(vec3 rgb, bool on, int hsbRgb, vec3 b1, vec3 b2, vec3 b3, vec3 b4, vec3 b5) {
    if (!on) return rgb;
    vec3 hsb = hsbRgb != 0 ? vec3(0.0, 0.0, hsbBrightness(rgb)) : rgb2hsb(rgb);
    float x = clamp(hsb.z, 0.0, 1.0) * 4.0;
    bool below1 = x < 1.0, below2 = x < 2.0, below3 = x < 3.0;
    vec3 low = below1 ? b1 : below2 ? b2 : below3 ? b3 : b4;
    vec3 high = below1 ? b2 : below2 ? b3 : below3 ? b4 : b5;
    vec3 band = mix(low, high, below1 ? x : below2 ? x - 1.0 : below3 ? x - 2.0 : x - 3.0);
    if (hsbRgb != 0) return clamp(rgb + band, 0.0, 1.0);
    hsb += band;
    return hsb2rgb(vec3(fract(hsb.x), clamp(hsb.yz, 0.0, 1.0)));
}

// Each foreground channel takes its row's weights of the background's red, green and blue: with
// s the row's sum and o the row applied to the background, 0 linear fg (1 - s) + o, 1 additive
// fg + o, 2 difference |fg - o|, 3 multiply fg (1 - s + o), 4 dodge fg / (1 - o); all leave the
// foreground at zero weights.
vec3 matrixMixed(vec3 fg, vec3 bg, int type) {
    vec3 o = vec3(dot(bgRGBIntoFgRed, bg), dot(bgRGBIntoFgGreen, bg), dot(bgRGBIntoFgBlue, bg));
    vec3 s = vec3(dot(bgRGBIntoFgRed, vec3(1.0)), dot(bgRGBIntoFgGreen, vec3(1.0)), dot(bgRGBIntoFgBlue, vec3(1.0)));
    if (type == 1) return fg + o;
    if (type == 2) return abs(fg - o);
    if (type == 3) return fg * (1.0 - s + o);
    if (type == 4) return fg / max(1.0 - o, vec3(1.0 / 255.0));
    return fg * (1.0 - s) + o;
}

void main() {
    vec2 dim = max(processingDim, vec2(1.0));  // 0 x 0 in the first frame
    vec2 p = texCoordVarying;

    vec4 block1Shear = BLOCK1_SHEAR ? block1ShearMatrix : NO_SHEAR;  // a constant while not sheared
    vec3 b1 = picture(block1Output, p, dim, 1.0, vec2(0.0),
                      Geometry(block1XYDisplace, block1ZDisplace, block1Turn, block1Shear,
                               block1KaleidoscopeAmount, block1KaleidoscopeSlice, BLOCK1_H_MIRROR, BLOCK1_V_MIRROR,
                               BLOCK1_H_FLIP, BLOCK1_V_FLIP, block1RotateMode, BLOCK1_OVERFLOW),
                      Filters(block1Filter.x, block1Filter.y, block1SharpenAmount, block1SharpenRadius,
                              block1Filter.z),
                      false, BLOCK1_GEOMETRY, BLOCK1_KALEIDOSCOPE, BLOCK1_BLUR, BLOCK1_SHARPEN, BLOCK1_SHARED_TAPS);
    b1 = colourised(b1, BLOCK1_COLORIZE, BLOCK1_COLORIZE_MODE, block1ColorizeBand1, block1ColorizeBand2,
                    block1ColorizeBand3, block1ColorizeBand4, block1ColorizeBand5);
    vec3 result = b1;

    if (BLOCK2) {
        vec4 block2Shear = BLOCK2_SHEAR ? block2ShearMatrix : NO_SHEAR;  // a constant while not sheared
        vec3 b2 = picture(block2Output, p, dim, 1.0, vec2(0.0),
                          Geometry(block2XYDisplace, block2ZDisplace, block2Turn, block2Shear,
                                   block2KaleidoscopeAmount, block2KaleidoscopeSlice, BLOCK2_H_MIRROR, BLOCK2_V_MIRROR,
                                   BLOCK2_H_FLIP, BLOCK2_V_FLIP, block2RotateMode, BLOCK2_OVERFLOW),
                          Filters(block2Filter.x, block2Filter.y, block2SharpenAmount, block2SharpenRadius,
                                  block2Filter.z),
                          false, BLOCK2_GEOMETRY, BLOCK2_KALEIDOSCOPE, BLOCK2_BLUR, BLOCK2_SHARPEN,
                          BLOCK2_SHARED_TAPS);
        b2 = colourised(b2, BLOCK2_COLORIZE, BLOCK2_COLORIZE_MODE, block2ColorizeBand1, block2ColorizeBand2,
                        block2ColorizeBand3, block2ColorizeBand4, block2ColorizeBand5);
        // The key order picks the foreground; the matrix mixer mixes the background into it, and
        // the final mix and key combine the two.
        vec3 fg = FINAL_KEY_ORDER == 1 ? b2 : b1;
        vec3 bg = FINAL_KEY_ORDER == 1 ? b1 : b2;
        if (MATRIX) fg = overflowColour(matrixMixed(fg, bg, MATRIX_MIX_TYPE), MATRIX_MIX_OVERFLOW);
        result = mixAndKey(fg, bg, finalMixAmount, FINAL_KEY, finalKeyValue, finalKeyThreshold, finalKeyTop, 0,
                           FINAL_MIX_TYPE, FINAL_MIX_OVERFLOW);
    }

    outputColor = vec4(clamp(result, 0.0, 1.0), 1.0);  // alpha 1: blending is on
}
