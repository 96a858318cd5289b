#version 150
// Block 3: block 1 and block 2 of this frame, each transformed, filtered and colourised, combined by
// a 3 x 3 colour matrix mixer (the background's channels into the foreground's), then the final mix
// and key. Coordinates are processing pixels, origin top left. Every amount at 0 shows block 1.

uniform sampler2DRect block2Output;
uniform sampler2DRect block1Output;
uniform vec2 processingDim;
uniform vec2 center;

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
out vec4 outputColor;

const float TWO_PI = 6.2831853;

// ---- colour spaces -------------------------------------------------------------------------
vec3 rgb2hsb(vec3 c) {
    float maxC = max(c.r, max(c.g, c.b));
    float minC = min(c.r, min(c.g, c.b));
    float delta = maxC - minC;
    float h = 0.0;
    if (delta > 1e-6) {
        if (maxC == c.r) h = (c.g - c.b) / delta;
        else if (maxC == c.g) h = 2.0 + (c.b - c.r) / delta;
        else h = 4.0 + (c.r - c.g) / delta;
        h = fract(h / 6.0);
    }
    float s = maxC > 1e-6 ? delta / maxC : 0.0;
    return vec3(h, s, maxC);
}

vec3 hsb2rgb(vec3 c) {
    vec3 k = clamp(abs(mod(c.x * 6.0 + vec3(0.0, 4.0, 2.0), 6.0) - 3.0) - 1.0, 0.0, 1.0);
    return c.z * mix(vec3(1.0), k, c.y);
}

// ---- geometry on the sampling coordinate -----------------------------------------------------
vec2 safeDim(vec2 dim) { return max(dim, vec2(1.0)); }

vec2 overflow(vec2 q, vec2 dim, int mode) {
    if (mode == 1) return mod(q, dim);
    if (mode == 2) return dim - abs(mod(q, 2.0 * dim) - dim);
    return clamp(q, vec2(0.5), dim - 0.5);
}

vec2 kaleidoscope(vec2 q, vec2 c, float amount, float slice) {
    float n = abs(amount);
    if (n < 1.0) return q;
    vec2 d = q - c;
    float wedge = TWO_PI / n;
    float a = mod(atan(d.y, d.x) - slice, wedge);
    a = min(a, wedge - a) + slice;  // fold each wedge onto its mirror half
    return c + length(d) * vec2(cos(a), sin(a));
}

vec2 rotateAbout(vec2 q, vec2 c, float angle) {
    float s = sin(angle), k = cos(angle);
    vec2 d = q - c;
    return c + vec2(k * d.x - s * d.y, s * d.x + k * d.y);
}

// flip, mirror, kaleidoscope, zoom, stretch and shear, rotate, displace, overflow
vec2 transform(vec2 p, vec2 dim, vec2 xy, float zoom, float angle, vec4 shear, float kAmount, float kSlice,
               int hMirror, int vMirror, int hFlip, int vFlip, int rotateMode, int overflowMode) {
    vec2 c = 0.5 * dim;
    vec2 q = p;
    if (hFlip == 1) q.x = dim.x - q.x;
    if (vFlip == 1) q.y = dim.y - q.y;
    if (hMirror == 1 && q.x > c.x) q.x = dim.x - q.x;
    if (vMirror == 1 && q.y > c.y) q.y = dim.y - q.y;
    q = kaleidoscope(q, c, kAmount, kSlice);
    q = c + (q - c) * zoom;
    vec2 d = q - c;
    q = c + vec2(shear.x * d.x + shear.y * d.y, shear.z * d.x + shear.w * d.y);
    if (rotateMode == 1) {
        q = rotateAbout(q - xy, c, angle);
    } else {
        q = rotateAbout(q, c, angle) - xy;
    }
    return overflow(q, dim, overflowMode);
}

// ---- sampling and filters -------------------------------------------------------------------
// A picture sampled in processing pixels: crop and scale into the picture's own pixels.
vec3 samplePicture(sampler2DRect tex, vec2 q, float scaler, vec2 crib) {
    return texture(tex, (q + crib) * scaler).rgb;
}

// Blur mixes in a ring of four taps at the blur radius; sharpen adds the difference from a cross of
// four taps at the sharpen radius (the ring's taps when both radii agree); boost scales the result's
// difference from the plain picture.
vec3 filtered(sampler2DRect tex, vec2 q, vec3 c, vec2 dim, int overflowMode, float scaler, vec2 crib,
              float blurAmount, float blurRadius, float sharpenAmount, float sharpenRadius, float filtersBoost) {
    if (blurAmount == 0.0 && sharpenAmount == 0.0) return c;
    vec2 d = vec2(blurRadius) * 0.7071;
    vec3 ring = samplePicture(tex, overflow(q + d, dim, overflowMode), scaler, crib) +
                samplePicture(tex, overflow(q + vec2(-d.x, d.y), dim, overflowMode), scaler, crib) +
                samplePicture(tex, overflow(q + vec2(d.x, -d.y), dim, overflowMode), scaler, crib) +
                samplePicture(tex, overflow(q - d, dim, overflowMode), scaler, crib);
    vec3 f = mix(c, ring * 0.25, clamp(blurAmount, -1.0, 1.0));
    if (sharpenAmount != 0.0) {
        vec3 cross = ring;
        if (sharpenRadius != blurRadius) {
            float r = sharpenRadius;
            cross = samplePicture(tex, overflow(q + vec2(r, 0.0), dim, overflowMode), scaler, crib) +
                    samplePicture(tex, overflow(q - vec2(r, 0.0), dim, overflowMode), scaler, crib) +
                    samplePicture(tex, overflow(q + vec2(0.0, r), dim, overflowMode), scaler, crib) +
                    samplePicture(tex, overflow(q - vec2(0.0, r), dim, overflowMode), scaler, crib);
        }
        f += sharpenAmount * (c - cross * 0.25);
    }
    return c + (f - c) * (1.0 + 2.0 * filtersBoost);
}

// A picture transformed, sampled and filtered: the geometry of a channel, a feedback frame or a block.
vec3 picture(sampler2DRect tex, vec2 p, vec2 dim, float scaler, vec2 crib, vec2 xy, float zoom, float angle,
             vec4 shear, float kAmount, float kSlice, int hMirror, int vMirror, int hFlip, int vFlip, int rotateMode,
             int overflowMode, float blurAmount, float blurRadius, float sharpenAmount, float sharpenRadius,
             float filtersBoost) {
    vec2 q = transform(p, dim, xy, zoom, angle, shear, kAmount, kSlice, hMirror, vMirror, hFlip, vFlip, rotateMode,
                       overflowMode);
    vec3 c = samplePicture(tex, q, scaler, crib);
    return filtered(tex, q, c, dim, overflowMode, scaler, crib, blurAmount, blurRadius, sharpenAmount, sharpenRadius,
                    filtersBoost);
}

// ---- colour ------------------------------------------------------------------------------
vec3 posterize(vec3 c, int on, float levels, float invLevels) {
    if (on == 1 && levels >= 1.0) return floor(c * levels + 0.5) * invLevels;
    return c;
}

// ---- mix and key -------------------------------------------------------------------------
vec3 wrapOverflow(vec3 x) {
    vec3 f = fract(x);
    return mix(f, vec3(1.0), vec3(equal(f, vec3(0.0))) * step(vec3(0.5), x));
}

vec3 overflowColour(vec3 x, int mode) {
    if (mode == 1) return wrapOverflow(x);
    if (mode == 2) return 1.0 - abs(mod(x, 2.0) - 1.0);
    return clamp(x, 0.0, 1.0);
}

vec3 mixColours(vec3 fg, vec3 bg, float a, int type) {
    if (type == 1) return fg + a * bg;
    if (type == 2) return abs(fg - a * bg);
    if (type == 3) return mix(fg, fg * bg, a);
    if (type == 4) return mix(fg, fg / max(1.0 - bg, vec3(1.0 / 255.0)), a);
    return fg + a * (bg - fg);
}

// The part of the foreground near the key value is keyed out and shows the background.
vec3 mixAndKey(vec3 first, vec3 second, float amount, vec3 keyValue, float threshold, float soft, int order,
               int type, int overflowMode) {
    vec3 fg = order == 1 ? second : first;
    vec3 bg = order == 1 ? first : second;
    vec3 mixed = overflowColour(mixColours(fg, bg, amount, type), overflowMode);
    float d = distance(fg, keyValue);
    float keyed = soft > 0.0 ? 1.0 - smoothstep(threshold, threshold + soft, d) : float(d < threshold);
    return mix(mixed, bg, keyed);
}

// ---- colourise and the matrix mixer ---------------------------------------------------------
// Five bands at brightness 0, 0.25, 0.5, 0.75 and 1; the pixel's brightness picks two neighbours and
// their blend is added in HSB (hsbRgb 0) or in RGB (hsbRgb 1). Zero bands change nothing.
vec3 colourise(vec3 rgb, int on, int hsbRgb, vec3 b1, vec3 b2, vec3 b3, vec3 b4, vec3 b5) {
    if (on != 1) return rgb;
    vec3 hsb = rgb2hsb(rgb);
    float x = clamp(hsb.z, 0.0, 1.0) * 4.0;
    vec3 band = x < 1.0 ? mix(b1, b2, x) : x < 2.0 ? mix(b2, b3, x - 1.0) : x < 3.0 ? mix(b3, b4, x - 2.0)
                                                                             : mix(b4, b5, x - 3.0);
    if (hsbRgb == 1) return clamp(rgb + band, 0.0, 1.0);
    hsb += band;
    return hsb2rgb(vec3(fract(hsb.x), clamp(hsb.yz, 0.0, 1.0)));
}

// Each foreground channel takes its row's weights of the background's red, green and blue.
vec3 matrixMix(vec3 fg, vec3 bg, int type) {
    vec3 o = vec3(dot(bgRGBIntoFgRed, bg), dot(bgRGBIntoFgGreen, bg), dot(bgRGBIntoFgBlue, bg));
    vec3 s = vec3(bgRGBIntoFgRed.x + bgRGBIntoFgRed.y + bgRGBIntoFgRed.z,
                  bgRGBIntoFgGreen.x + bgRGBIntoFgGreen.y + bgRGBIntoFgGreen.z,
                  bgRGBIntoFgBlue.x + bgRGBIntoFgBlue.y + bgRGBIntoFgBlue.z);
    if (type == 1) return fg + o;
    if (type == 2) return abs(fg - o);
    if (type == 3) return fg * (1.0 - s + o);
    if (type == 4) return fg / max(1.0 - o, vec3(1.0 / 255.0));
    return fg * (1.0 - s) + o;
}

void main() {
    vec2 dim = safeDim(processingDim);
    vec2 p = texCoordVarying;

    vec3 b1 = picture(block1Output, p, dim, 1.0, vec2(0.0), block1XYDisplace, block1ZDisplace, block1Rotate,
                      block1ShearMatrix, block1KaleidoscopeAmount, block1KaleidoscopeSlice, block1HMirror,
                      block1VMirror, block1HFlip, block1VFlip, block1RotateMode, block1GeoOverflow, block1BlurAmount,
                      block1BlurRadius, block1SharpenAmount, block1SharpenRadius, block1FiltersBoost);
    b1 = colourise(b1, block1ColorizeSwitch, block1ColorizeHSB_RGB, block1ColorizeBand1, block1ColorizeBand2,
                   block1ColorizeBand3, block1ColorizeBand4, block1ColorizeBand5);

    bool matrixInUse = bgRGBIntoFgRed != vec3(0.0) || bgRGBIntoFgGreen != vec3(0.0) || bgRGBIntoFgBlue != vec3(0.0);
    bool block2Shows = finalMixAmount != 0.0 || finalKeyThreshold > 0.0 || finalKeyOrder == 1 || matrixInUse;
    vec3 result = b1;
    // Block 2 costs its fetches only while it shows.
    if (block2Shows) {
        vec3 b2 = picture(block2Output, p, dim, 1.0, vec2(0.0), block2XYDisplace, block2ZDisplace, block2Rotate,
                          block2ShearMatrix, block2KaleidoscopeAmount, block2KaleidoscopeSlice, block2HMirror,
                          block2VMirror, block2HFlip, block2VFlip, block2RotateMode, block2GeoOverflow,
                          block2BlurAmount, block2BlurRadius, block2SharpenAmount, block2SharpenRadius,
                          block2FiltersBoost);
        b2 = colourise(b2, block2ColorizeSwitch, block2ColorizeHSB_RGB, block2ColorizeBand1, block2ColorizeBand2,
                       block2ColorizeBand3, block2ColorizeBand4, block2ColorizeBand5);
        vec3 fg = finalKeyOrder == 1 ? b2 : b1;
        vec3 bg = finalKeyOrder == 1 ? b1 : b2;
        if (matrixInUse) fg = overflowColour(matrixMix(fg, bg, matrixMixType), matrixMixOverflow);
        result = mixAndKey(fg, bg, finalMixAmount, finalKeyValue, finalKeyThreshold, finalKeySoft, 0, finalMixType,
                           finalMixOverflow);
    }

    outputColor = vec4(clamp(result, 0.0, 1.0), 1.0);
}
