#version 150
// Block 1: channel 1 and channel 2, each moved, filtered and colour-adjusted, mixed and keyed
// together; that mixed and keyed with the fb1 feedback frame (the quad's own picture, moved,
// colour-processed and filtered); then the two temporal filters against block 1's previous frame.
// Coordinates are processing pixels, origin top left. Every parameter at its default shows
// channel 1 as it is.
//
// Features. The program builds a variant of this file for the features in use: it defines
// SELECTED_FEATURES and every name below after the #version line, as true or false (a mode as its
// number), and leaves a feature out only while its parameters are neutral, so a variant draws what
// the whole program would, with less work. Compiled as it stands, each name is the run-time test
// of its parameters (or the mode's uniform).
#ifndef SELECTED_FEATURES
#define CH1_GEOMETRY (ch1XYDisplace != vec2(0.0) || ch1ZDisplace != 1.0 || ch1Rotate != 0.0 || ch1HMirror != 0 || ch1VMirror != 0 || ch1HFlip != 0 || ch1VFlip != 0)
#define CH1_KALEIDOSCOPE (abs(ch1KaleidoscopeAmount) >= 1.0)
#define CH1_BLUR (ch1BlurAmount != 0.0)
#define CH1_SHARPEN (ch1SharpenAmount != 0.0)
#define CH1_SHARED_TAPS (ch1SharpenRadius == ch1BlurRadius)
#define CH1_HSB (ch1HSBAttenuate != vec3(1.0) || ch1HueInvert != 0 || ch1SaturationInvert != 0 || ch1BrightInvert != 0)
#define CH2 (ch2MixAmount != 0.0 || ch2KeyThreshold > 0.0 || ch2KeyOrder == 1)
#define CH2_GEOMETRY (ch2XYDisplace != vec2(0.0) || ch2ZDisplace != 1.0 || ch2Rotate != 0.0 || ch2HMirror != 0 || ch2VMirror != 0 || ch2HFlip != 0 || ch2VFlip != 0)
#define CH2_KALEIDOSCOPE (abs(ch2KaleidoscopeAmount) >= 1.0)
#define CH2_BLUR (ch2BlurAmount != 0.0)
#define CH2_SHARPEN (ch2SharpenAmount != 0.0)
#define CH2_SHARED_TAPS (ch2SharpenRadius == ch2BlurRadius)
#define CH2_HSB (ch2HSBAttenuate != vec3(1.0) || ch2HueInvert != 0 || ch2SaturationInvert != 0 || ch2BrightInvert != 0)
#define FB1 (fb1MixAmount != 0.0 || fb1KeyThreshold > 0.0 || fb1KeyOrder == 1)
#define FB1_GEOMETRY (fb1XYDisplace != vec2(0.0) || fb1ZDisplace != 1.0 || fb1Rotate != 0.0 || fb1ShearMatrix != vec4(1.0, 0.0, 0.0, 1.0) || fb1HMirror != 0 || fb1VMirror != 0 || fb1HFlip != 0 || fb1VFlip != 0)
#define FB1_KALEIDOSCOPE (abs(fb1KaleidoscopeAmount) >= 1.0)
#define FB1_BLUR (fb1BlurAmount != 0.0)
#define FB1_SHARPEN (fb1SharpenAmount != 0.0)
#define FB1_SHARED_TAPS (fb1SharpenRadius == fb1BlurRadius)
#define FB1_COLOUR (fb1HSBOffset != vec3(0.0) || fb1HSBAttenuate != vec3(1.0) || fb1HSBPowmap != vec3(1.0) || fb1HueShaper != 0.0 || fb1HueInvert != 0 || fb1SaturationInvert != 0 || fb1BrightInvert != 0)
#define FB1_POWMAP (fb1HSBPowmap != vec3(1.0))
#define FB1_HUE_SHAPER (fb1HueShaper != 0.0)
#define TEMPORAL1 (fb1TemporalFilter1Amount != 0.0 || fb1TemporalFilter1Resonance != 0.0)
#define TEMPORAL2 (fb1TemporalFilter2Amount != 0.0 || fb1TemporalFilter2Resonance != 0.0)
#define CH1_OVERFLOW ch1GeoOverflow
#define CH2_OVERFLOW ch2GeoOverflow
#define FB1_OVERFLOW fb1GeoOverflow
#define CH2_KEY (ch2KeyThreshold > 0.0)
#define CH2_MIX_TYPE ch2MixType
#define CH2_MIX_OVERFLOW ch2MixOverflow
#define FB1_KEY (fb1KeyThreshold > 0.0)
#define FB1_MIX_TYPE fb1MixType
#define FB1_MIX_OVERFLOW fb1MixOverflow
#define CH1_H_MIRROR (ch1HMirror != 0)
#define CH1_V_MIRROR (ch1VMirror != 0)
#define CH1_H_FLIP (ch1HFlip != 0)
#define CH1_V_FLIP (ch1VFlip != 0)
#define CH2_H_MIRROR (ch2HMirror != 0)
#define CH2_V_MIRROR (ch2VMirror != 0)
#define CH2_H_FLIP (ch2HFlip != 0)
#define CH2_V_FLIP (ch2VFlip != 0)
#define FB1_H_MIRROR (fb1HMirror != 0)
#define FB1_V_MIRROR (fb1VMirror != 0)
#define FB1_H_FLIP (fb1HFlip != 0)
#define FB1_V_FLIP (fb1VFlip != 0)
#define CH1_HUE_INVERT (ch1HueInvert != 0)
#define CH1_BRIGHT_INVERT (ch1BrightInvert != 0)
#define CH1_SOLARIZE (ch1Solarize != 0)
#define CH1_POSTERIZE (ch1PosterizeSwitch != 0)
#define CH2_HUE_INVERT (ch2HueInvert != 0)
#define CH2_BRIGHT_INVERT (ch2BrightInvert != 0)
#define CH2_SOLARIZE (ch2Solarize != 0)
#define CH2_POSTERIZE (ch2PosterizeSwitch != 0)
#define FB1_HUE_INVERT (fb1HueInvert != 0)
#define FB1_SATURATION_INVERT (fb1SaturationInvert != 0)
#define FB1_BRIGHT_INVERT (fb1BrightInvert != 0)
#define FB1_POSTERIZE (fb1PosterizeSwitch != 0)
#define CH2_KEY_ORDER ch2KeyOrder
#define FB1_KEY_ORDER fb1KeyOrder
#define FB1_SHEAR (fb1ShearMatrix != NO_SHEAR)
#endif

uniform sampler2DRect tex0;               // the fb1 feedback frame
uniform sampler2DRect fb1TemporalFilter;  // block 1's previous frame
uniform sampler2DRect ch1Tex;
uniform sampler2DRect ch2Tex;
uniform vec2 processingDim;

uniform float ch1Scaler;
uniform vec2 ch1Crib;
uniform vec2 ch1XYDisplace;
uniform float ch1ZDisplace;
uniform float ch1Rotate;
uniform vec3 ch1HSBAttenuate;
uniform float ch1Posterize;
uniform float ch1PosterizeInvert;
uniform int ch1PosterizeSwitch;
uniform float ch1KaleidoscopeAmount;
uniform float ch1KaleidoscopeSlice;
uniform float ch1BlurAmount;
uniform float ch1BlurRadius;
uniform float ch1SharpenAmount;
uniform float ch1SharpenRadius;
uniform int ch1GeoOverflow;
uniform int ch1HMirror;
uniform int ch1VMirror;
uniform int ch1HFlip;
uniform int ch1VFlip;
uniform int ch1HueInvert;
uniform int ch1SaturationInvert;
uniform int ch1BrightInvert;
uniform int ch1RGBInvert;
uniform int ch1Solarize;

uniform float ch2Scaler;
uniform vec2 ch2Crib;
uniform vec2 ch2XYDisplace;
uniform float ch2ZDisplace;
uniform float ch2Rotate;
uniform vec3 ch2HSBAttenuate;
uniform float ch2Posterize;
uniform float ch2PosterizeInvert;
uniform int ch2PosterizeSwitch;
uniform float ch2KaleidoscopeAmount;
uniform float ch2KaleidoscopeSlice;
uniform float ch2BlurAmount;
uniform float ch2BlurRadius;
uniform float ch2SharpenAmount;
uniform float ch2SharpenRadius;
uniform int ch2GeoOverflow;
uniform int ch2HMirror;
uniform int ch2VMirror;
uniform int ch2HFlip;
uniform int ch2VFlip;
uniform int ch2HueInvert;
uniform int ch2SaturationInvert;
uniform int ch2BrightInvert;
uniform int ch2RGBInvert;
uniform int ch2Solarize;

uniform float ch2MixAmount;
uniform vec3 ch2KeyValue;
uniform float ch2KeyThreshold;
uniform int ch2KeyOrder;
uniform int ch2MixType;
uniform int ch2MixOverflow;

uniform float fb1MixAmount;
uniform vec3 fb1KeyValue;
uniform float fb1KeyThreshold;
uniform int fb1KeyOrder;
uniform int fb1MixType;
uniform int fb1MixOverflow;

uniform vec2 fb1XYDisplace;
uniform float fb1ZDisplace;
uniform float fb1Rotate;
uniform vec4 fb1ShearMatrix;
uniform float fb1KaleidoscopeAmount;
uniform float fb1KaleidoscopeSlice;
uniform int fb1HMirror;
uniform int fb1VMirror;
uniform int fb1HFlip;
uniform int fb1VFlip;
uniform int fb1RotateMode;
uniform int fb1GeoOverflow;
uniform vec3 fb1HSBOffset;
uniform vec3 fb1HSBAttenuate;
uniform vec3 fb1HSBPowmap;
uniform float fb1HueShaper;
uniform float fb1Posterize;
uniform float fb1PosterizeInvert;
uniform int fb1PosterizeSwitch;
uniform int fb1HueInvert;
uniform int fb1SaturationInvert;
uniform int fb1BrightInvert;
uniform float fb1BlurAmount;
uniform float fb1BlurRadius;
uniform float fb1SharpenAmount;
uniform float fb1SharpenRadius;
uniform float fb1TemporalFilter1Amount;
uniform float fb1TemporalFilter1Resonance;
uniform float fb1TemporalFilter2Amount;
uniform float fb1TemporalFilter2Resonance;

in vec2 texCoordVarying;
flat in vec2 ch1Turn;  // cosine and sine of ch1Rotate, from the vertex shader
flat in vec2 ch2Turn;  // cosine and sine of ch2Rotate, from the vertex shader
flat in vec2 fb1Turn;  // cosine and sine of fb1Rotate, from the vertex shader
flat in vec3 ch1Filter;  // blur mix, blur diagonal and gain of its filters, from the vertex shader
flat in vec3 ch2Filter;  // blur mix, blur diagonal and gain of its filters, from the vertex shader
flat in vec3 fb1Filter;  // blur mix, blur diagonal and gain of its filters, from the vertex shader
flat in float ch2KeyTop;  // key threshold plus softness, from the vertex shader
flat in float fb1KeyTop;  // key threshold plus softness, from the vertex shader
flat in vec2 fb1TemporalGains;  // temporal-filter gains, from the vertex shader
flat in vec3 fb1PowmapExponent;  // power map at least 1e-3, from the vertex shader
out vec4 outputColor;

#pragma include "common.glsl"

void main() {
    vec2 dim = max(processingDim, vec2(1.0));  // 0 x 0 in the first frame
    vec2 p = texCoordVarying;

    vec3 result = picture(ch1Tex, p, dim, ch1Scaler, ch1Crib,
                          Geometry(ch1XYDisplace, ch1ZDisplace, ch1Turn, NO_SHEAR, ch1KaleidoscopeAmount,
                                   ch1KaleidoscopeSlice, CH1_H_MIRROR, CH1_V_MIRROR, CH1_H_FLIP, CH1_V_FLIP, 0,
                                   CH1_OVERFLOW),
                          Filters(ch1Filter.x, ch1Filter.y, ch1SharpenAmount, ch1SharpenRadius, ch1Filter.z),
                          true, CH1_GEOMETRY, CH1_KALEIDOSCOPE, CH1_BLUR, CH1_SHARPEN, CH1_SHARED_TAPS);
    result = adjusted(result, CH1_HSB, ch1HSBAttenuate, CH1_HUE_INVERT, ch1SaturationInvert != 0, CH1_BRIGHT_INVERT,
                      ch1RGBInvert, CH1_SOLARIZE, CH1_POSTERIZE, ch1Posterize, ch1PosterizeInvert);

    if (CH2) {
        vec3 ch2 = picture(ch2Tex, p, dim, ch2Scaler, ch2Crib,
                           Geometry(ch2XYDisplace, ch2ZDisplace, ch2Turn, NO_SHEAR, ch2KaleidoscopeAmount,
                                    ch2KaleidoscopeSlice, CH2_H_MIRROR, CH2_V_MIRROR, CH2_H_FLIP, CH2_V_FLIP, 0,
                                    CH2_OVERFLOW),
                           Filters(ch2Filter.x, ch2Filter.y, ch2SharpenAmount, ch2SharpenRadius, ch2Filter.z),
                           true, CH2_GEOMETRY, CH2_KALEIDOSCOPE, CH2_BLUR, CH2_SHARPEN, CH2_SHARED_TAPS);
        ch2 = adjusted(ch2, CH2_HSB, ch2HSBAttenuate, CH2_HUE_INVERT, ch2SaturationInvert != 0, CH2_BRIGHT_INVERT,
                       ch2RGBInvert, CH2_SOLARIZE, CH2_POSTERIZE, ch2Posterize, ch2PosterizeInvert);
        result = mixAndKey(result, ch2, ch2MixAmount, CH2_KEY, ch2KeyValue, ch2KeyThreshold, ch2KeyTop, CH2_KEY_ORDER,
                           CH2_MIX_TYPE, CH2_MIX_OVERFLOW);
    }

    if (FB1) {
        vec4 fb1Shear = FB1_SHEAR ? fb1ShearMatrix : NO_SHEAR;  // a constant while not sheared
        vec3 fb = picture(tex0, p, dim, 1.0, vec2(0.0),
                          Geometry(fb1XYDisplace, fb1ZDisplace, fb1Turn, fb1Shear, fb1KaleidoscopeAmount,
                                   fb1KaleidoscopeSlice, FB1_H_MIRROR, FB1_V_MIRROR, FB1_H_FLIP, FB1_V_FLIP,
                                   fb1RotateMode, FB1_OVERFLOW),
                          Filters(fb1Filter.x, fb1Filter.y, fb1SharpenAmount, fb1SharpenRadius, fb1Filter.z),
                          false, FB1_GEOMETRY, FB1_KALEIDOSCOPE, FB1_BLUR, FB1_SHARPEN, FB1_SHARED_TAPS);
        fb = feedbackColour(fb, FB1_COLOUR, FB1_POWMAP, FB1_HUE_SHAPER, fb1HSBOffset, fb1HSBAttenuate,
                            fb1PowmapExponent, fb1HueShaper, FB1_HUE_INVERT, FB1_SATURATION_INVERT, FB1_BRIGHT_INVERT,
                            FB1_POSTERIZE, fb1Posterize, fb1PosterizeInvert);
        result = mixAndKey(result, fb, fb1MixAmount, FB1_KEY, fb1KeyValue, fb1KeyThreshold, fb1KeyTop, FB1_KEY_ORDER,
                           FB1_MIX_TYPE, FB1_MIX_OVERFLOW);
    }

    if (TEMPORAL1 || TEMPORAL2) {
        result = temporalFilters(result, texelFetch(fb1TemporalFilter, ivec2(p)).rgb, TEMPORAL1, TEMPORAL2,
                                 fb1TemporalGains.x, fb1TemporalFilter1Resonance, fb1TemporalGains.y);
    }

    outputColor = vec4(clamp(result, 0.0, 1.0), 1.0);  // alpha 1: blending is on
}
