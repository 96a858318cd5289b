#version 150
// Block 2: its input (block 1's picture, a camera or a media input) transformed, filtered and
// colour-adjusted, mixed and keyed with the fb2 feedback frame (the quad's own picture, transformed,
// colour-processed and filtered), then the two temporal filters against block 2's previous frame.
// Coordinates are processing pixels, origin top left. Every amount at 0 passes the input through.

uniform sampler2DRect tex0;               // the fb2 feedback frame
uniform sampler2DRect fb2TemporalFilter;  // block 2's previous frame
uniform sampler2DRect block2InputTex;
uniform vec2 processingDim;

uniform vec2 block2InputDim;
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
uniform float block2InputFiltersBoost;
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
uniform float fb2KeySoft;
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
uniform float fb2FiltersBoost;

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

    vec3 source = picture(block2InputTex, p, dim, block2InputScaler, block2InputCrib, block2InputXYDisplace, block2InputZDisplace, block2InputRotate, noShear,
                       block2InputKaleidoscopeAmount, block2InputKaleidoscopeSlice, block2InputHMirror, block2InputVMirror, block2InputHFlip, block2InputVFlip, 0,
                       block2InputGeoOverflow, block2InputBlurAmount, block2InputBlurRadius, block2InputSharpenAmount, block2InputSharpenRadius,
                       block2InputFiltersBoost);
    source = adjustColour(source, block2InputHSBAttenuate, block2InputHueInvert, block2InputSaturationInvert, block2InputBrightInvert, block2InputRGBInvert,
                       block2InputSolarize, block2InputPosterizeSwitch, block2InputPosterize, block2InputPosterizeInvert);

    vec3 mixed = source;

    if (fb2MixAmount != 0.0 || fb2KeyThreshold > 0.0 || fb2KeyOrder == 1) {
        vec3 fb = picture(tex0, p, dim, 1.0, vec2(0.0), fb2XYDisplace, fb2ZDisplace, fb2Rotate, fb2ShearMatrix,
                          fb2KaleidoscopeAmount, fb2KaleidoscopeSlice, fb2HMirror, fb2VMirror, fb2HFlip, fb2VFlip,
                          fb2RotateMode, fb2GeoOverflow, fb2BlurAmount, fb2BlurRadius, fb2SharpenAmount,
                          fb2SharpenRadius, fb2FiltersBoost);
        fb = feedbackColour(fb, fb2HSBOffset, fb2HSBAttenuate, fb2HSBPowmap, fb2HueShaper, fb2HueInvert,
                            fb2SaturationInvert, fb2BrightInvert, fb2PosterizeSwitch, fb2Posterize,
                            fb2PosterizeInvert);
        mixed = mixAndKey(mixed, fb, fb2MixAmount, fb2KeyValue, fb2KeyThreshold, fb2KeySoft, fb2KeyOrder, fb2MixType,
                          fb2MixOverflow);
    }

    if (fb2TemporalFilter1Amount != 0.0 || fb2TemporalFilter1Resonance != 0.0 || fb2TemporalFilter2Amount != 0.0 ||
        fb2TemporalFilter2Resonance != 0.0) {
        mixed = temporalFilters(mixed, texture(fb2TemporalFilter, p).rgb, fb2TemporalFilter1Amount,
                                fb2TemporalFilter1Resonance, fb2TemporalFilter2Amount, fb2TemporalFilter2Resonance);
    }

    outputColor = vec4(clamp(mixed, 0.0, 1.0), 1.0);
}
