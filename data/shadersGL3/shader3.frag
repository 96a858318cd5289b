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
#define BLOCK1_GEOMETRY (block1XYDisplace != vec2(0.0) || block1ZDisplace != 1.0 || block1Rotate != 0.0 || \
                         block1ShearMatrix != vec4(1.0, 0.0, 0.0, 1.0) || block1HMirror != 0 || \
                         block1VMirror != 0 || block1HFlip != 0 || block1VFlip != 0)
#define BLOCK1_KALEIDOSCOPE (abs(block1KaleidoscopeAmount) >= 1.0)
#define BLOCK1_BLUR (block1BlurAmount != 0.0)
#define BLOCK1_SHARPEN (block1SharpenAmount != 0.0)
#define BLOCK1_SHARED_TAPS (block1SharpenRadius == block1BlurRadius)
#define BLOCK1_COLORIZE (block1ColorizeSwitch != 0)
#define MATRIX (bgRGBIntoFgRed != vec3(0.0) || bgRGBIntoFgGreen != vec3(0.0) || bgRGBIntoFgBlue != vec3(0.0))
#define BLOCK2 (finalMixAmount != 0.0 || finalKeyThreshold > 0.0 || finalKeyOrder == 1 || MATRIX)
#define BLOCK2_GEOMETRY (block2XYDisplace != vec2(0.0) || block2ZDisplace != 1.0 || block2Rotate != 0.0 || \
                         block2ShearMatrix != vec4(1.0, 0.0, 0.0, 1.0) || block2HMirror != 0 || \
                         block2VMirror != 0 || block2HFlip != 0 || block2VFlip != 0)
#define BLOCK2_KALEIDOSCOPE (abs(block2KaleidoscopeAmount) >= 1.0)
#define BLOCK2_BLUR (block2BlurAmount != 0.0)
#define BLOCK2_SHARPEN (block2SharpenAmount != 0.0)
#define BLOCK2_SHARED_TAPS (block2SharpenRadius == block2BlurRadius)
#define BLOCK2_COLORIZE (block2ColorizeSwitch != 0)
#define BLOCK1_OVERFLOW block1GeoOverflow
#define BLOCK2_OVERFLOW block2GeoOverflow
#define FINAL_KEY (finalKeyThreshold > 0.0)
#define FINAL_MIX_TYPE finalMixType
#define FINAL_MIX_OVERFLOW finalMixOverflow
#define MATRIX_MIX_TYPE matrixMixType
#define MATRIX_MIX_OVERFLOW matrixMixOverflow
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
uniform float block1FiltersBoost;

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
uniform float block2FiltersBoost;

uniform float finalMixAmount;
uniform vec3 finalKeyValue;
uniform float finalKeyThreshold;
uniform float finalKeySoft;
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
out vec4 outputColor;

const float TWO_PI = 6.2831853;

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

// ---- colourise and the matrix mixer ---------------------------------------------------------------
// Five bands at brightness 0, 0.25, 0.5, 0.75 and 1: the pixel's brightness blends its two
// neighbouring bands, and the blend is added in HSB (hsbRgb 0: hue wrapped, saturation and
// brightness clamped) or in RGB (hsbRgb 1). Bands of zero change nothing.
vec3 colourised(vec3 rgb, bool on, int hsbRgb, vec3 b1, vec3 b2, vec3 b3, vec3 b4, vec3 b5) {
    if (!on) return rgb;
    vec3 hsb = rgb2hsb(rgb);
    float x = clamp(hsb.z, 0.0, 1.0) * 4.0;
    vec3 band = x < 1.0 ? mix(b1, b2, x)
              : x < 2.0 ? mix(b2, b3, x - 1.0)
              : x < 3.0 ? mix(b3, b4, x - 2.0)
                        : mix(b4, b5, x - 3.0);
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

    vec3 b1 = picture(block1Output, p, dim, 1.0, vec2(0.0),
                      Geometry(block1XYDisplace, block1ZDisplace, block1Turn, block1ShearMatrix,
                               block1KaleidoscopeAmount, block1KaleidoscopeSlice, block1HMirror, block1VMirror,
                               block1HFlip, block1VFlip, block1RotateMode, BLOCK1_OVERFLOW),
                      Filters(block1BlurAmount, block1BlurRadius, block1SharpenAmount, block1SharpenRadius,
                              block1FiltersBoost),
                      BLOCK1_GEOMETRY, BLOCK1_KALEIDOSCOPE, BLOCK1_BLUR, BLOCK1_SHARPEN, BLOCK1_SHARED_TAPS);
    b1 = colourised(b1, BLOCK1_COLORIZE, block1ColorizeHSB_RGB, block1ColorizeBand1, block1ColorizeBand2,
                    block1ColorizeBand3, block1ColorizeBand4, block1ColorizeBand5);
    vec3 result = b1;

    if (BLOCK2) {
        vec3 b2 = picture(block2Output, p, dim, 1.0, vec2(0.0),
                          Geometry(block2XYDisplace, block2ZDisplace, block2Turn, block2ShearMatrix,
                                   block2KaleidoscopeAmount, block2KaleidoscopeSlice, block2HMirror, block2VMirror,
                                   block2HFlip, block2VFlip, block2RotateMode, BLOCK2_OVERFLOW),
                          Filters(block2BlurAmount, block2BlurRadius, block2SharpenAmount, block2SharpenRadius,
                                  block2FiltersBoost),
                          BLOCK2_GEOMETRY, BLOCK2_KALEIDOSCOPE, BLOCK2_BLUR, BLOCK2_SHARPEN, BLOCK2_SHARED_TAPS);
        b2 = colourised(b2, BLOCK2_COLORIZE, block2ColorizeHSB_RGB, block2ColorizeBand1, block2ColorizeBand2,
                        block2ColorizeBand3, block2ColorizeBand4, block2ColorizeBand5);
        // The key order picks the foreground; the matrix mixer mixes the background into it, and
        // the final mix and key combine the two.
        vec3 fg = finalKeyOrder == 1 ? b2 : b1;
        vec3 bg = finalKeyOrder == 1 ? b1 : b2;
        if (MATRIX) fg = overflowColour(matrixMixed(fg, bg, MATRIX_MIX_TYPE), MATRIX_MIX_OVERFLOW);
        result = mixAndKey(fg, bg, finalMixAmount, FINAL_KEY, finalKeyValue, finalKeyThreshold, finalKeySoft, 0,
                           FINAL_MIX_TYPE, FINAL_MIX_OVERFLOW);
    }

    outputColor = vec4(clamp(result, 0.0, 1.0), 1.0);  // alpha 1: blending is on
}
