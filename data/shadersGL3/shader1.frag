#version 150
// Block 1: channel 1 and channel 2, each transformed, filtered and colour-adjusted, mixed and keyed
// together, then mixed and keyed with the fb1 feedback frame (the quad's own picture, transformed,
// colour-processed and filtered), then the two temporal filters against block 1's previous frame.
// Coordinates are processing pixels, origin top left. Every amount at 0 passes channel 1 through.

uniform sampler2DRect tex0;               // the fb1 feedback frame
uniform sampler2DRect fb1TemporalFilter;  // block 1's previous frame
uniform sampler2DRect ch1Tex;
uniform sampler2DRect ch2Tex;
uniform vec2 processingDim;

uniform vec2 ch1Dim;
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

uniform vec2 ch2Dim;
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

vec3 adjustColour(vec3 rgb, vec3 attenuate, int hueInv, int satInv, int briInv, int rgbInv, int solarize,
                  int postOn, float levels, float invLevels) {
    vec3 c = rgb;
    // The round trip through HSB only when it changes something.
    if (attenuate != vec3(1.0) || hueInv == 1 || satInv == 1 || briInv == 1) {
        vec3 hsb = rgb2hsb(rgb);
        hsb *= attenuate;
        hsb.x = fract(hsb.x);
        if (hueInv == 1) hsb.x = fract(hsb.x + 0.5);
        if (satInv == 1) hsb.y = 1.0 - hsb.y;
        if (briInv == 1) hsb.z = 1.0 - hsb.z;
        c = hsb2rgb(vec3(hsb.x, clamp(hsb.y, 0.0, 1.0), hsb.z));
    }
    if (rgbInv == 1) c = 1.0 - c;
    if (solarize == 1) c = mix(c, 1.0 - c, step(0.5, c));
    return posterize(c, postOn, levels, invLevels);
}

vec3 feedbackColour(vec3 rgb, vec3 offset, vec3 attenuate, vec3 powmap, float hueShaper, int hueInv, int satInv,
                    int briInv, int postOn, float levels, float invLevels) {
    vec3 hsb = rgb2hsb(rgb);
    hsb = pow(max(hsb, vec3(0.0)), max(powmap, vec3(0.0))) * attenuate + offset;
    hsb.x += hueShaper * sin(TWO_PI * hsb.x) / TWO_PI;
    hsb.x = fract(hsb.x);
    hsb.yz = clamp(hsb.yz, 0.0, 1.0);
    if (hueInv == 1) hsb.x = fract(hsb.x + 0.5);
    if (satInv == 1) hsb.y = 1.0 - hsb.y;
    if (briInv == 1) hsb.z = 1.0 - hsb.z;
    return posterize(hsb2rgb(hsb), postOn, levels, invLevels);
}

// Temporal filters against the block's previous frame: the first in RGB, the second in HSB.
// Amount 1 averages, 2 holds the previous frame, negative amounts emphasise motion; the
// resonances push away from the previous frame and ring inside the loop.
vec3 temporalFilters(vec3 x, vec3 prev, float amount1, float resonance1, float amount2, float resonance2) {
    x = clamp(x + 0.5 * amount1 * (prev - x) + resonance1 * (x - prev), 0.0, 1.0);
    if (amount2 == 0.0 && resonance2 == 0.0) return x;
    vec3 hx = rgb2hsb(x), hp = rgb2hsb(prev);
    float dh = hp.x - hx.x;
    dh -= floor(dh + 0.5);  // hue moves the short way round the circle
    vec3 d = vec3(dh, hp.yz - hx.yz);
    hx += 0.5 * amount2 * d - resonance2 * d;
    return hsb2rgb(vec3(fract(hx.x), clamp(hx.yz, 0.0, 1.0)));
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

void main() {
    vec2 dim = safeDim(processingDim);
    vec2 p = texCoordVarying;
    const vec4 noShear = vec4(1.0, 0.0, 0.0, 1.0);

    vec3 ch1 = picture(ch1Tex, p, dim, ch1Scaler, ch1Crib, ch1XYDisplace, ch1ZDisplace, ch1Rotate, noShear,
                       ch1KaleidoscopeAmount, ch1KaleidoscopeSlice, ch1HMirror, ch1VMirror, ch1HFlip, ch1VFlip, 0,
                       ch1GeoOverflow, ch1BlurAmount, ch1BlurRadius, ch1SharpenAmount, ch1SharpenRadius,
                       ch1FiltersBoost);
    ch1 = adjustColour(ch1, ch1HSBAttenuate, ch1HueInvert, ch1SaturationInvert, ch1BrightInvert, ch1RGBInvert,
                       ch1Solarize, ch1PosterizeSwitch, ch1Posterize, ch1PosterizeInvert);

    vec3 mixed = ch1;
    // Channel 2 costs its fetches only while it shows: mixed in, behind a key, or in front.
    if (ch2MixAmount != 0.0 || ch2KeyThreshold > 0.0 || ch2KeyOrder == 1) {
        vec3 ch2 = picture(ch2Tex, p, dim, ch2Scaler, ch2Crib, ch2XYDisplace, ch2ZDisplace, ch2Rotate, noShear,
                           ch2KaleidoscopeAmount, ch2KaleidoscopeSlice, ch2HMirror, ch2VMirror, ch2HFlip, ch2VFlip, 0,
                           ch2GeoOverflow, ch2BlurAmount, ch2BlurRadius, ch2SharpenAmount, ch2SharpenRadius,
                           ch2FiltersBoost);
        ch2 = adjustColour(ch2, ch2HSBAttenuate, ch2HueInvert, ch2SaturationInvert, ch2BrightInvert, ch2RGBInvert,
                           ch2Solarize, ch2PosterizeSwitch, ch2Posterize, ch2PosterizeInvert);
        mixed = mixAndKey(ch1, ch2, ch2MixAmount, ch2KeyValue, ch2KeyThreshold, ch2KeySoft, ch2KeyOrder, ch2MixType,
                          ch2MixOverflow);
    }

    if (fb1MixAmount != 0.0 || fb1KeyThreshold > 0.0 || fb1KeyOrder == 1) {
        vec3 fb = picture(tex0, p, dim, 1.0, vec2(0.0), fb1XYDisplace, fb1ZDisplace, fb1Rotate, fb1ShearMatrix,
                          fb1KaleidoscopeAmount, fb1KaleidoscopeSlice, fb1HMirror, fb1VMirror, fb1HFlip, fb1VFlip,
                          fb1RotateMode, fb1GeoOverflow, fb1BlurAmount, fb1BlurRadius, fb1SharpenAmount,
                          fb1SharpenRadius, fb1FiltersBoost);
        fb = feedbackColour(fb, fb1HSBOffset, fb1HSBAttenuate, fb1HSBPowmap, fb1HueShaper, fb1HueInvert,
                            fb1SaturationInvert, fb1BrightInvert, fb1PosterizeSwitch, fb1Posterize,
                            fb1PosterizeInvert);
        mixed = mixAndKey(mixed, fb, fb1MixAmount, fb1KeyValue, fb1KeyThreshold, fb1KeySoft, fb1KeyOrder, fb1MixType,
                          fb1MixOverflow);
    }

    if (fb1TemporalFilter1Amount != 0.0 || fb1TemporalFilter1Resonance != 0.0 || fb1TemporalFilter2Amount != 0.0 ||
        fb1TemporalFilter2Resonance != 0.0) {
        mixed = temporalFilters(mixed, texture(fb1TemporalFilter, p).rgb, fb1TemporalFilter1Amount,
                                fb1TemporalFilter1Resonance, fb1TemporalFilter2Amount, fb1TemporalFilter2Resonance);
    }

    outputColor = vec4(clamp(mixed, 0.0, 1.0), 1.0);
}
