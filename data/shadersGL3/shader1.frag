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
#define CH1_GEOMETRY (ch1XYDisplace != vec2(0.0) || ch1ZDisplace != 1.0 || ch1Rotate != 0.0 || \
                      ch1HMirror != 0 || ch1VMirror != 0 || ch1HFlip != 0 || ch1VFlip != 0)
#define CH1_KALEIDOSCOPE (abs(ch1KaleidoscopeAmount) >= 1.0)
#define CH1_BLUR (ch1BlurAmount != 0.0)
#define CH1_SHARPEN (ch1SharpenAmount != 0.0)
#define CH1_SHARED_TAPS (ch1SharpenRadius == ch1BlurRadius)
#define CH1_HSB (ch1HSBAttenuate != vec3(1.0) || ch1HueInvert != 0 || ch1SaturationInvert != 0 || \
                 ch1BrightInvert != 0)
#define CH2 (ch2MixAmount != 0.0 || ch2KeyThreshold > 0.0 || ch2KeyOrder == 1)
#define CH2_GEOMETRY (ch2XYDisplace != vec2(0.0) || ch2ZDisplace != 1.0 || ch2Rotate != 0.0 || \
                      ch2HMirror != 0 || ch2VMirror != 0 || ch2HFlip != 0 || ch2VFlip != 0)
#define CH2_KALEIDOSCOPE (abs(ch2KaleidoscopeAmount) >= 1.0)
#define CH2_BLUR (ch2BlurAmount != 0.0)
#define CH2_SHARPEN (ch2SharpenAmount != 0.0)
#define CH2_SHARED_TAPS (ch2SharpenRadius == ch2BlurRadius)
#define CH2_HSB (ch2HSBAttenuate != vec3(1.0) || ch2HueInvert != 0 || ch2SaturationInvert != 0 || \
                 ch2BrightInvert != 0)
#define FB1 (fb1MixAmount != 0.0 || fb1KeyThreshold > 0.0 || fb1KeyOrder == 1)
#define FB1_GEOMETRY (fb1XYDisplace != vec2(0.0) || fb1ZDisplace != 1.0 || fb1Rotate != 0.0 || \
                      fb1ShearMatrix != vec4(1.0, 0.0, 0.0, 1.0) || fb1HMirror != 0 || fb1VMirror != 0 || \
                      fb1HFlip != 0 || fb1VFlip != 0)
#define FB1_KALEIDOSCOPE (abs(fb1KaleidoscopeAmount) >= 1.0)
#define FB1_BLUR (fb1BlurAmount != 0.0)
#define FB1_SHARPEN (fb1SharpenAmount != 0.0)
#define FB1_SHARED_TAPS (fb1SharpenRadius == fb1BlurRadius)
#define FB1_COLOUR (fb1HSBOffset != vec3(0.0) || fb1HSBAttenuate != vec3(1.0) || fb1HSBPowmap != vec3(1.0) || \
                    fb1HueShaper != 0.0 || fb1HueInvert != 0 || fb1SaturationInvert != 0 || fb1BrightInvert != 0)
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
uniform float ch1FiltersBoost;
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
uniform float ch2FiltersBoost;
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
uniform float ch2KeySoft;
uniform int ch2KeyOrder;
uniform int ch2MixType;
uniform int ch2MixOverflow;

uniform float fb1MixAmount;
uniform vec3 fb1KeyValue;
uniform float fb1KeyThreshold;
uniform float fb1KeySoft;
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
uniform float fb1FiltersBoost;

in vec2 texCoordVarying;
flat in vec2 ch1Turn;  // cosine and sine of ch1Rotate, from the vertex shader
flat in vec2 ch2Turn;  // cosine and sine of ch2Rotate, from the vertex shader
flat in vec2 fb1Turn;  // cosine and sine of fb1Rotate, from the vertex shader
out vec4 outputColor;

const float TWO_PI = 6.2831853;
const vec4 NO_SHEAR = vec4(1.0, 0.0, 0.0, 1.0);

// ---- colour spaces --------------------------------------------------------------------------------
// Hue, saturation and brightness in 0..1, without branches; a grey has hue 0.
vec3 rgb2hsb(vec3 c) {
    vec4 k = vec4(0.0, -1.0 / 3.0, 2.0 / 3.0, -1.0);
    vec4 p = mix(vec4(c.bg, k.wz), vec4(c.gb, k.xy), step(c.b, c.g));
    vec4 q = mix(vec4(p.xyw, c.r), vec4(c.r, p.yzx), step(p.x, c.r));
    float d = q.x - min(q.w, q.y);
    return vec3(abs(q.z + (q.w - q.y) / (6.0 * d + 1.0e-10)), d / (q.x + 1.0e-10), q.x);
}

vec3 hsb2rgb(vec3 c) {
    vec3 k = clamp(abs(mod(c.x * 6.0 + vec3(0.0, 4.0, 2.0), 6.0) - 3.0) - 1.0, 0.0, 1.0);
    return c.z * mix(vec3(1.0), k, c.y);
}

// ---- geometry on the sampling coordinate ----------------------------------------------------------
struct Geometry {
    vec2 xy;       // displacement in pixels
    float zoom;    // scale of the sampling coordinate about the centre (1 leaves it)
    vec2 turn;     // cosine and sine of the rotation about the centre
    vec4 shear;    // x stretch, x shear, y shear, y stretch
    float kaleidoscopeAmount;
    float kaleidoscopeSlice;
    int hMirror, vMirror, hFlip, vFlip, rotateMode, overflow;
};

// A coordinate beyond the frame: 0 clamps to the edge pixels, 1 wraps around (toroid), 2 mirrors.
vec2 overflow(vec2 q, vec2 dim, int mode) {
    if (mode == 1) return mod(q, dim);
    if (mode == 2) return dim - abs(mod(q, 2.0 * dim) - dim);
    return clamp(q, vec2(0.5), dim - 0.5);
}

// Folds the angle around c into one mirrored wedge of 2 pi / |amount|, turned by the slice.
vec2 kaleidoscope(vec2 q, vec2 c, float amount, float slice) {
    float n = abs(amount);
    vec2 d = q - c;
    float r = length(d);
    if (n < 1.0 || r == 0.0) return q;
    float wedge = TWO_PI / n;
    float a = mod(atan(d.y, d.x) - slice, wedge);
    a = min(a, wedge - a) + slice;
    return c + r * vec2(cos(a), sin(a));
}

// The sampling coordinate of fragment p: flip, mirror, kaleidoscope, zoom, stretch and shear,
// rotate and displace (rotate mode 1 displaces first, which makes orbits and spirals in a
// feedback loop), overflow. Without geometryOn the coordinate is p itself.
vec2 transformed(vec2 p, vec2 dim, Geometry g, bool geometryOn, bool kaleidoscopeOn) {
    if (!geometryOn && !kaleidoscopeOn) return p;
    vec2 c = 0.5 * dim;
    vec2 q = p;
    if (g.hFlip != 0) q.x = dim.x - q.x;
    if (g.vFlip != 0) q.y = dim.y - q.y;
    if (g.hMirror != 0) q.x = c.x - abs(q.x - c.x);  // the right half shows the left one mirrored
    if (g.vMirror != 0) q.y = c.y - abs(q.y - c.y);
    if (kaleidoscopeOn) q = kaleidoscope(q, c, g.kaleidoscopeAmount, g.kaleidoscopeSlice);
    if (geometryOn) {
        vec2 d = (q - c) * g.zoom;
        q = c + vec2(g.shear.x * d.x + g.shear.y * d.y, g.shear.z * d.x + g.shear.w * d.y);
        if (g.rotateMode == 1) q -= g.xy;
        d = q - c;
        q = c + vec2(g.turn.x * d.x - g.turn.y * d.y, g.turn.y * d.x + g.turn.x * d.y);
        if (g.rotateMode != 1) q -= g.xy;
    }
    return overflow(q, dim, g.overflow);
}

// ---- sampling and filters -------------------------------------------------------------------------
// A picture fitted into the processing frame by its scaler and crib, sampled at q (processing
// pixels, already inside the frame).
vec3 sampled(sampler2DRect tex, vec2 q, float scaler, vec2 crib) { return texture(tex, (q + crib) * scaler).rgb; }

vec3 tap(sampler2DRect tex, vec2 q, vec2 dim, int overflowMode, float scaler, vec2 crib) {
    return sampled(tex, overflow(q, dim, overflowMode), scaler, crib);
}

struct Filters {
    float blurAmount, blurRadius, sharpenAmount, sharpenRadius, boost;
};

// Blur mixes the picture towards a ring of four taps at the blur radius; sharpen adds the
// difference between the picture and four taps at the sharpen radius, which are the ring's own
// when the two radii agree (sharedTaps); boost scales what the two changed.
vec3 filtered(sampler2DRect tex, vec2 q, vec3 c, vec2 dim, int overflowMode, float scaler, vec2 crib, Filters f,
              bool blurOn, bool sharpenOn, bool sharedTaps) {
    if (!blurOn && !sharpenOn) return c;
    vec3 ring = c;
    if (blurOn || sharedTaps) {
        vec2 d = vec2(0.70710678 * f.blurRadius);
        ring = 0.25 * (tap(tex, q + d, dim, overflowMode, scaler, crib) +
                       tap(tex, q - d, dim, overflowMode, scaler, crib) +
                       tap(tex, q + vec2(d.x, -d.y), dim, overflowMode, scaler, crib) +
                       tap(tex, q + vec2(-d.x, d.y), dim, overflowMode, scaler, crib));
    }
    vec3 result = c;
    if (blurOn) result = mix(c, ring, clamp(f.blurAmount, -1.0, 1.0));
    if (sharpenOn) {
        vec3 around = ring;
        if (!sharedTaps) {
            float r = f.sharpenRadius;
            around = 0.25 * (tap(tex, q + vec2(r, 0.0), dim, overflowMode, scaler, crib) +
                             tap(tex, q - vec2(r, 0.0), dim, overflowMode, scaler, crib) +
                             tap(tex, q + vec2(0.0, r), dim, overflowMode, scaler, crib) +
                             tap(tex, q - vec2(0.0, r), dim, overflowMode, scaler, crib));
        }
        result += f.sharpenAmount * (c - around);
    }
    return c + (result - c) * (1.0 + 2.0 * f.boost);
}

// A picture moved, sampled and filtered: the geometry of a channel, a feedback frame or a block.
vec3 picture(sampler2DRect tex, vec2 p, vec2 dim, float scaler, vec2 crib, Geometry g, Filters f, bool geometryOn,
             bool kaleidoscopeOn, bool blurOn, bool sharpenOn, bool sharedTaps) {
    vec2 q = transformed(p, dim, g, geometryOn, kaleidoscopeOn);
    vec3 c = sampled(tex, q, scaler, crib);
    return filtered(tex, q, c, dim, g.overflow, scaler, crib, f, blurOn, sharpenOn, sharedTaps);
}

// ---- colour ---------------------------------------------------------------------------------------
// Posterize to levels + 1 steps per channel while on (levels below 1 leave the colour).
vec3 posterized(vec3 c, int on, float levels, float invLevels) {
    if (on != 0 && levels >= 1.0) return floor(c * levels + 0.5) * invLevels;
    return c;
}

// A channel's colour: hue, saturation and brightness multiplied by the attenuation (hue wrapped)
// and inverted by their switches while hsbOn; then the RGB invert, solarize (a channel above 0.5
// turns into 1 - c) and posterize.
vec3 adjusted(vec3 c, bool hsbOn, vec3 attenuate, int hueInvert, int saturationInvert, int brightInvert,
              int rgbInvert, int solarize, int posterizeOn, float levels, float invLevels) {
    if (hsbOn) {
        vec3 hsb = rgb2hsb(c) * attenuate;
        hsb.x = fract(hsb.x + (hueInvert != 0 ? 0.5 : 0.0));
        hsb.yz = clamp(hsb.yz, 0.0, 1.0);
        if (saturationInvert != 0) hsb.y = 1.0 - hsb.y;
        if (brightInvert != 0) hsb.z = 1.0 - hsb.z;
        c = hsb2rgb(hsb);
    }
    if (rgbInvert != 0) c = 1.0 - c;
    if (solarize != 0) c = mix(c, 1.0 - c, step(0.5, c));
    return posterized(c, posterizeOn, levels, invLevels);
}

// The feedback frame's colour while colourOn: hsb = pow(hsb, powmap) * attenuate + offset, then
// the hue shaper h += k sin(2 pi h) / 2 pi, saturation and brightness clamped, the inverts; then
// posterize. Applied every frame inside the loop, an attenuation below 1 leaves decaying trails
// and a hue offset cycles the colours. The pow and the sin are left out while their parameters
// are neutral (powmapOn, hueShaperOn): a power of 1 and a shaper of 0 change nothing.
vec3 feedbackColour(vec3 c, bool colourOn, bool powmapOn, bool hueShaperOn, vec3 offset, vec3 attenuate,
                    vec3 powmap, float hueShaper, int hueInvert, int saturationInvert, int brightInvert,
                    int posterizeOn, float levels, float invLevels) {
    if (colourOn) {
        vec3 hsb = rgb2hsb(c);
        if (powmapOn) hsb = pow(max(hsb, vec3(0.0)), max(powmap, vec3(1.0e-3)));
        hsb = hsb * attenuate + offset;
        if (hueShaperOn) hsb.x += hueShaper * sin(TWO_PI * hsb.x) / TWO_PI;
        hsb.x = fract(hsb.x + (hueInvert != 0 ? 0.5 : 0.0));
        hsb.yz = clamp(hsb.yz, 0.0, 1.0);
        if (saturationInvert != 0) hsb.y = 1.0 - hsb.y;
        if (brightInvert != 0) hsb.z = 1.0 - hsb.z;
        c = hsb2rgb(hsb);
    }
    return posterized(c, posterizeOn, levels, invLevels);
}

// ---- mix and key ----------------------------------------------------------------------------------
// Overflow of a mixed colour: 0 clamps, 1 wraps (an exact 1.0 stays 1.0), 2 folds over.
vec3 overflowColour(vec3 x, int mode) {
    if (mode == 1) return mix(fract(x), vec3(1.0), vec3(equal(fract(x), vec3(0.0))) * step(vec3(0.5), x));
    if (mode == 2) return 1.0 - abs(mod(x, 2.0) - 1.0);
    return clamp(x, 0.0, 1.0);
}

// Mix types with amount a: 0 linear fade, 1 additive, 2 difference, 3 multiply, 4 dodge; all
// leave the foreground at a = 0.
vec3 mixColours(vec3 fg, vec3 bg, float a, int type) {
    if (type == 1) return fg + a * bg;
    if (type == 2) return abs(fg - a * bg);
    if (type == 3) return mix(fg, fg * bg, a);
    if (type == 4) return mix(fg, fg / max(1.0 - bg, vec3(1.0 / 255.0)), a);
    return fg + a * (bg - fg);
}

// Key order 0 puts the first picture in front, 1 the second. Where the foreground lies within the
// threshold of the key value (falling off over the softness) it is keyed out and the background
// shows; elsewhere the mix. keyOn is the threshold above 0: at 0 or below nothing is keyed.
vec3 mixAndKey(vec3 first, vec3 second, float amount, bool keyOn, vec3 keyValue, float threshold, float soft,
               int order, int type, int overflowMode) {
    vec3 fg = order == 1 ? second : first;
    vec3 bg = order == 1 ? first : second;
    vec3 mixed = overflowColour(mixColours(fg, bg, amount, type), overflowMode);
    if (!keyOn) return mixed;
    float d = distance(fg, keyValue);
    float top = threshold + max(soft, 0.0);
    float keyed = top > threshold ? 1.0 - smoothstep(threshold, top, d) : float(d < threshold);
    return mix(mixed, bg, keyed);
}

// ---- temporal filters -----------------------------------------------------------------------------
// Against the block's previous frame, applied last: the first in RGB, the second in HSB (hue the
// short way round). Amount 1 averages, 2 holds the previous frame, negative amounts emphasise
// motion; the resonances push away from the previous frame and ring inside the loop.
vec3 temporalFilters(vec3 x, vec3 prev, bool on1, bool on2, float amount1, float resonance1, float amount2,
                     float resonance2) {
    if (on1) x = clamp(x + 0.5 * amount1 * (prev - x) + resonance1 * (x - prev), 0.0, 1.0);
    if (on2) {
        vec3 hx = rgb2hsb(x), hp = rgb2hsb(prev);
        vec3 d = hp - hx;
        d.x -= floor(d.x + 0.5);
        hx += (0.5 * amount2 - resonance2) * d;
        x = hsb2rgb(vec3(fract(hx.x), clamp(hx.yz, 0.0, 1.0)));
    }
    return x;
}

void main() {
    vec2 dim = max(processingDim, vec2(1.0));  // 0 x 0 in the first frame
    vec2 p = texCoordVarying;

    vec3 result = picture(ch1Tex, p, dim, ch1Scaler, ch1Crib,
                          Geometry(ch1XYDisplace, ch1ZDisplace, ch1Turn, NO_SHEAR, ch1KaleidoscopeAmount,
                                   ch1KaleidoscopeSlice, ch1HMirror, ch1VMirror, ch1HFlip, ch1VFlip, 0,
                                   CH1_OVERFLOW),
                          Filters(ch1BlurAmount, ch1BlurRadius, ch1SharpenAmount, ch1SharpenRadius, ch1FiltersBoost),
                          CH1_GEOMETRY, CH1_KALEIDOSCOPE, CH1_BLUR, CH1_SHARPEN, CH1_SHARED_TAPS);
    result = adjusted(result, CH1_HSB, ch1HSBAttenuate, ch1HueInvert, ch1SaturationInvert, ch1BrightInvert,
                      ch1RGBInvert, ch1Solarize, ch1PosterizeSwitch, ch1Posterize, ch1PosterizeInvert);

    if (CH2) {
        vec3 ch2 = picture(ch2Tex, p, dim, ch2Scaler, ch2Crib,
                           Geometry(ch2XYDisplace, ch2ZDisplace, ch2Turn, NO_SHEAR, ch2KaleidoscopeAmount,
                                    ch2KaleidoscopeSlice, ch2HMirror, ch2VMirror, ch2HFlip, ch2VFlip, 0,
                                    CH2_OVERFLOW),
                           Filters(ch2BlurAmount, ch2BlurRadius, ch2SharpenAmount, ch2SharpenRadius, ch2FiltersBoost),
                           CH2_GEOMETRY, CH2_KALEIDOSCOPE, CH2_BLUR, CH2_SHARPEN, CH2_SHARED_TAPS);
        ch2 = adjusted(ch2, CH2_HSB, ch2HSBAttenuate, ch2HueInvert, ch2SaturationInvert, ch2BrightInvert,
                       ch2RGBInvert, ch2Solarize, ch2PosterizeSwitch, ch2Posterize, ch2PosterizeInvert);
        result = mixAndKey(result, ch2, ch2MixAmount, CH2_KEY, ch2KeyValue, ch2KeyThreshold, ch2KeySoft, ch2KeyOrder,
                           CH2_MIX_TYPE, CH2_MIX_OVERFLOW);
    }

    if (FB1) {
        vec3 fb = picture(tex0, p, dim, 1.0, vec2(0.0),
                          Geometry(fb1XYDisplace, fb1ZDisplace, fb1Turn, fb1ShearMatrix, fb1KaleidoscopeAmount,
                                   fb1KaleidoscopeSlice, fb1HMirror, fb1VMirror, fb1HFlip, fb1VFlip, fb1RotateMode,
                                   FB1_OVERFLOW),
                          Filters(fb1BlurAmount, fb1BlurRadius, fb1SharpenAmount, fb1SharpenRadius, fb1FiltersBoost),
                          FB1_GEOMETRY, FB1_KALEIDOSCOPE, FB1_BLUR, FB1_SHARPEN, FB1_SHARED_TAPS);
        fb = feedbackColour(fb, FB1_COLOUR, FB1_POWMAP, FB1_HUE_SHAPER, fb1HSBOffset, fb1HSBAttenuate, fb1HSBPowmap,
                            fb1HueShaper, fb1HueInvert, fb1SaturationInvert, fb1BrightInvert, fb1PosterizeSwitch,
                            fb1Posterize, fb1PosterizeInvert);
        result = mixAndKey(result, fb, fb1MixAmount, FB1_KEY, fb1KeyValue, fb1KeyThreshold, fb1KeySoft, fb1KeyOrder,
                           FB1_MIX_TYPE, FB1_MIX_OVERFLOW);
    }

    if (TEMPORAL1 || TEMPORAL2) {
        result = temporalFilters(result, texelFetch(fb1TemporalFilter, ivec2(p)).rgb, TEMPORAL1, TEMPORAL2,
                                 fb1TemporalFilter1Amount, fb1TemporalFilter1Resonance, fb1TemporalFilter2Amount,
                                 fb1TemporalFilter2Resonance);
    }

    outputColor = vec4(clamp(result, 0.0, 1.0), 1.0);  // alpha 1: blending is on
}
