#version 150
// Block 2: its input (block 1's picture, a camera or a media input) moved, filtered and
// colour-adjusted; that mixed and keyed with the fb2 feedback frame (the quad's own picture,
// moved, colour-processed and filtered); then the two temporal filters against block 2's previous
// frame. Coordinates are processing pixels, origin top left. Every parameter at its default shows
// the input as it is.
//
// Features. The program builds a variant of this file for the features in use: it defines
// SELECTED_FEATURES and every name below after the #version line, as true or false (a mode as its
// number), and leaves a feature out only while its parameters are neutral, so a variant draws what
// the whole program would, with less work. Compiled as it stands, each name is the run-time test
// of its parameters (or the mode's uniform).
#ifndef SELECTED_FEATURES
#define BLOCK2INPUT_GEOMETRY (block2InputXYDisplace != vec2(0.0) || block2InputZDisplace != 1.0 || block2InputRotate != 0.0 || block2InputHMirror != 0 || block2InputVMirror != 0 || block2InputHFlip != 0 || block2InputVFlip != 0)
#define BLOCK2INPUT_KALEIDOSCOPE (abs(block2InputKaleidoscopeAmount) >= 1.0)
#define BLOCK2INPUT_BLUR (block2InputBlurAmount != 0.0)
#define BLOCK2INPUT_SHARPEN (block2InputSharpenAmount != 0.0)
#define BLOCK2INPUT_SHARED_TAPS (block2InputSharpenRadius == block2InputBlurRadius)
#define BLOCK2INPUT_HSB (block2InputHSBAttenuate != vec3(1.0) || block2InputHueInvert != 0 || block2InputSaturationInvert != 0 || block2InputBrightInvert != 0)
#define FB2 (fb2MixAmount != 0.0 || fb2KeyThreshold > 0.0 || fb2KeyOrder == 1)
#define FB2_GEOMETRY (fb2XYDisplace != vec2(0.0) || fb2ZDisplace != 1.0 || fb2Rotate != 0.0 || fb2ShearMatrix != vec4(1.0, 0.0, 0.0, 1.0) || fb2HMirror != 0 || fb2VMirror != 0 || fb2HFlip != 0 || fb2VFlip != 0)
#define FB2_KALEIDOSCOPE (abs(fb2KaleidoscopeAmount) >= 1.0)
#define FB2_BLUR (fb2BlurAmount != 0.0)
#define FB2_SHARPEN (fb2SharpenAmount != 0.0)
#define FB2_SHARED_TAPS (fb2SharpenRadius == fb2BlurRadius)
#define FB2_COLOUR (fb2HSBOffset != vec3(0.0) || fb2HSBAttenuate != vec3(1.0) || fb2HSBPowmap != vec3(1.0) || fb2HueShaper != 0.0 || fb2HueInvert != 0 || fb2SaturationInvert != 0 || fb2BrightInvert != 0)
#define FB2_POWMAP (fb2HSBPowmap != vec3(1.0))
#define FB2_HUE_SHAPER (fb2HueShaper != 0.0)
#define TEMPORAL1 (fb2TemporalFilter1Amount != 0.0 || fb2TemporalFilter1Resonance != 0.0)
#define TEMPORAL2 (fb2TemporalFilter2Amount != 0.0 || fb2TemporalFilter2Resonance != 0.0)
#define BLOCK2INPUT_OVERFLOW block2InputGeoOverflow
#define FB2_OVERFLOW fb2GeoOverflow
#define FB2_KEY (fb2KeyThreshold > 0.0)
#define FB2_MIX_TYPE fb2MixType
#define FB2_MIX_OVERFLOW fb2MixOverflow
#define BLOCK2INPUT_H_MIRROR (block2InputHMirror != 0)
#define BLOCK2INPUT_V_MIRROR (block2InputVMirror != 0)
#define BLOCK2INPUT_H_FLIP (block2InputHFlip != 0)
#define BLOCK2INPUT_V_FLIP (block2InputVFlip != 0)
#define FB2_H_MIRROR (fb2HMirror != 0)
#define FB2_V_MIRROR (fb2VMirror != 0)
#define FB2_H_FLIP (fb2HFlip != 0)
#define FB2_V_FLIP (fb2VFlip != 0)
#define BLOCK2INPUT_HUE_INVERT (block2InputHueInvert != 0)
#define BLOCK2INPUT_BRIGHT_INVERT (block2InputBrightInvert != 0)
#define BLOCK2INPUT_SOLARIZE (block2InputSolarize != 0)
#define BLOCK2INPUT_POSTERIZE (block2InputPosterizeSwitch != 0)
#define FB2_HUE_INVERT (fb2HueInvert != 0)
#define FB2_SATURATION_INVERT (fb2SaturationInvert != 0)
#define FB2_BRIGHT_INVERT (fb2BrightInvert != 0)
#define FB2_POSTERIZE (fb2PosterizeSwitch != 0)
#define FB2_KEY_ORDER fb2KeyOrder
#define FB2_SHEAR (fb2ShearMatrix != NO_SHEAR)
#endif

uniform sampler2DRect tex0;               // the fb2 feedback frame
uniform sampler2DRect fb2TemporalFilter;  // block 2's previous frame
uniform sampler2DRect block2InputTex;
uniform vec2 processingDim;

uniform float block2InputScaler;
uniform vec2 block2InputCrib;
uniform vec2 block2InputXYDisplace;
uniform float block2InputZDisplace;
uniform float block2InputRotate;
uniform vec3 block2InputHSBAttenuate;
uniform float block2InputPosterize;
uniform float block2InputPosterizeInvert;
uniform int block2InputPosterizeSwitch;
uniform float block2InputKaleidoscopeAmount;
uniform float block2InputKaleidoscopeSlice;
uniform float block2InputBlurAmount;
uniform float block2InputBlurRadius;
uniform float block2InputSharpenAmount;
uniform float block2InputSharpenRadius;
uniform int block2InputGeoOverflow;
uniform int block2InputHMirror;
uniform int block2InputVMirror;
uniform int block2InputHFlip;
uniform int block2InputVFlip;
uniform int block2InputHueInvert;
uniform int block2InputSaturationInvert;
uniform int block2InputBrightInvert;
uniform int block2InputRGBInvert;
uniform int block2InputSolarize;

uniform float fb2MixAmount;
uniform vec3 fb2KeyValue;
uniform float fb2KeyThreshold;
uniform int fb2KeyOrder;
uniform int fb2MixType;
uniform int fb2MixOverflow;

uniform vec2 fb2XYDisplace;
uniform float fb2ZDisplace;
uniform float fb2Rotate;
uniform vec4 fb2ShearMatrix;
uniform float fb2KaleidoscopeAmount;
uniform float fb2KaleidoscopeSlice;
uniform int fb2HMirror;
uniform int fb2VMirror;
uniform int fb2HFlip;
uniform int fb2VFlip;
uniform int fb2RotateMode;
uniform int fb2GeoOverflow;
uniform vec3 fb2HSBOffset;
uniform vec3 fb2HSBAttenuate;
uniform vec3 fb2HSBPowmap;
uniform float fb2HueShaper;
uniform float fb2Posterize;
uniform float fb2PosterizeInvert;
uniform int fb2PosterizeSwitch;
uniform int fb2HueInvert;
uniform int fb2SaturationInvert;
uniform int fb2BrightInvert;
uniform float fb2BlurAmount;
uniform float fb2BlurRadius;
uniform float fb2SharpenAmount;
uniform float fb2SharpenRadius;
uniform float fb2TemporalFilter1Amount;
uniform float fb2TemporalFilter1Resonance;
uniform float fb2TemporalFilter2Amount;
uniform float fb2TemporalFilter2Resonance;

in vec2 texCoordVarying;
flat in vec2 block2InputTurn;  // cosine and sine of block2InputRotate, from the vertex shader
flat in vec2 fb2Turn;  // cosine and sine of fb2Rotate, from the vertex shader
flat in vec3 block2InputFilter;  // blur mix, blur diagonal and gain of its filters, from the vertex shader
flat in vec3 fb2Filter;  // blur mix, blur diagonal and gain of its filters, from the vertex shader
flat in float fb2KeyTop;  // key threshold plus softness, from the vertex shader
flat in vec2 fb2TemporalGains;  // temporal-filter gains, from the vertex shader
flat in vec3 fb2PowmapExponent;  // power map at least 1e-3, from the vertex shader
out vec4 outputColor;

#pragma include "common.glsl"

void main() {
    vec2 dim = max(processingDim, vec2(1.0));  // 0 x 0 in the first frame
    vec2 p = texCoordVarying;

    vec3 result = picture(block2InputTex, p, dim, block2InputScaler, block2InputCrib,
                          Geometry(block2InputXYDisplace, block2InputZDisplace, block2InputTurn, NO_SHEAR,
                                   block2InputKaleidoscopeAmount, block2InputKaleidoscopeSlice, BLOCK2INPUT_H_MIRROR,
                                   BLOCK2INPUT_V_MIRROR, BLOCK2INPUT_H_FLIP, BLOCK2INPUT_V_FLIP, 0,
                                   BLOCK2INPUT_OVERFLOW),
                          Filters(block2InputFilter.x, block2InputFilter.y, block2InputSharpenAmount,
                                  block2InputSharpenRadius, block2InputFilter.z),
                          true, BLOCK2INPUT_GEOMETRY, BLOCK2INPUT_KALEIDOSCOPE, BLOCK2INPUT_BLUR, BLOCK2INPUT_SHARPEN,
                          BLOCK2INPUT_SHARED_TAPS);
    result = adjusted(result, BLOCK2INPUT_HSB, block2InputHSBAttenuate, BLOCK2INPUT_HUE_INVERT,
                      block2InputSaturationInvert != 0, BLOCK2INPUT_BRIGHT_INVERT, block2InputRGBInvert,
                      BLOCK2INPUT_SOLARIZE, BLOCK2INPUT_POSTERIZE, block2InputPosterize, block2InputPosterizeInvert);

    if (FB2) {
        vec4 fb2Shear = FB2_SHEAR ? fb2ShearMatrix : NO_SHEAR;  // a constant while not sheared
        vec3 fb = picture(tex0, p, dim, 1.0, vec2(0.0),
                          Geometry(fb2XYDisplace, fb2ZDisplace, fb2Turn, fb2Shear, fb2KaleidoscopeAmount,
                                   fb2KaleidoscopeSlice, FB2_H_MIRROR, FB2_V_MIRROR, FB2_H_FLIP, FB2_V_FLIP,
                                   fb2RotateMode, FB2_OVERFLOW),
                          Filters(fb2Filter.x, fb2Filter.y, fb2SharpenAmount, fb2SharpenRadius, fb2Filter.z),
                          false, FB2_GEOMETRY, FB2_KALEIDOSCOPE, FB2_BLUR, FB2_SHARPEN, FB2_SHARED_TAPS);
        fb = feedbackColour(fb, FB2_COLOUR, FB2_POWMAP, FB2_HUE_SHAPER, fb2HSBOffset, fb2HSBAttenuate,
                            fb2PowmapExponent, fb2HueShaper, FB2_HUE_INVERT, FB2_SATURATION_INVERT, FB2_BRIGHT_INVERT,
                            FB2_POSTERIZE, fb2Posterize, fb2PosterizeInvert);
        result = mixAndKey(result, fb, fb2MixAmount, FB2_KEY, fb2KeyValue, fb2KeyThreshold, fb2KeyTop, FB2_KEY_ORDER,
                           FB2_MIX_TYPE, FB2_MIX_OVERFLOW);
    }

    if (TEMPORAL1 || TEMPORAL2) {
        result = temporalFilters(result, texelFetch(fb2TemporalFilter, ivec2(p)).rgb, TEMPORAL1, TEMPORAL2,
                                 fb2TemporalGains.x, fb2TemporalFilter1Resonance, fb2TemporalGains.y);
    }

    outputColor = vec4(clamp(result, 0.0, 1.0), 1.0);  // alpha 1: blending is on
}
