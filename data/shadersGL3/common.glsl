// The functions the three fragment shaders share: colour spaces, geometry on the sampling
// coordinate, sampling and filters, colour adjustment, mix and key, temporal filters. Each shader
// pulls them in with #pragma include "common.glsl" after its own declarations; ofShader puts this
// text in place of that line when it loads the file. Every function takes what it works on as
// arguments and reads no uniform, so one text serves every pass.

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

// rgb2hsb(c).z, the largest channel, by the same operations.
float hsbBrightness(vec3 c) {
    float px = mix(c.b, c.g, step(c.b, c.g));
    return mix(px, c.r, step(px, c.r));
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
    bool hMirror, vMirror, hFlip, vFlip;
    int rotateMode, overflow;
};

// A coordinate beyond the frame: 0 clamps to the edge pixels, 1 wraps around (toroid), 2 mirrors.
vec2 overflow(vec2 q, vec2 dim, int mode) {
    if (mode == 1) return mod(q, dim);
    if (mode == 2) return dim - abs(mod(q, 2.0 * dim) - dim);
    return clamp(q, vec2(0.5), dim - 0.5);
}

// Folds the angle around c into one mirrored wedge of 2 pi / |amount|, turned by the slice.
// Called only while |amount| is at least 1 (kaleidoscopeOn).
vec2 kaleidoscope(vec2 q, vec2 c, float amount, float slice) {
    float n = abs(amount);
    vec2 d = q - c;
    float r = length(d);
    if (r == 0.0) return q;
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
    if (g.hFlip) q.x = dim.x - q.x;
    if (g.vFlip) q.y = dim.y - q.y;
    if (g.hMirror) q.x = c.x - abs(q.x - c.x);  // the right half shows the left one mirrored
    if (g.vMirror) q.y = c.y - abs(q.y - c.y);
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

// A filter's tap at q, which may lie beyond the frame. A picture that is not fitted (a feedback
// frame or a block) clamped at its edges (overflow 0) needs no clamp here: the texture's own
// clamp to its edge texels samples the same values.
vec3 tap(sampler2DRect tex, vec2 q, vec2 dim, int overflowMode, bool fitted, float scaler, vec2 crib) {
    if (!fitted && overflowMode == 0) return texture(tex, q).rgb;
    return sampled(tex, overflow(q, dim, overflowMode), scaler, crib);
}

// blurMix is the blur amount within -1..1, blurDiagonal the blur radius times 1 / sqrt(2), gain
// 1 + 2 boost; the vertex shaders work them out once per corner.
struct Filters {
    float blurMix, blurDiagonal, sharpenAmount, sharpenRadius, gain;
};

// Blur mixes the picture towards a ring of four taps at the blur radius; sharpen adds the
// difference between the picture and four taps at the sharpen radius, which are the ring's own
// when the two radii agree (sharedTaps); boost scales what the two changed.
vec3 filtered(sampler2DRect tex, vec2 q, vec3 c, vec2 dim, int overflowMode, bool fitted, float scaler, vec2 crib,
              Filters f, bool blurOn, bool sharpenOn, bool sharedTaps) {
    if (!blurOn && !sharpenOn) return c;
    vec3 ring = c;
    if (blurOn || sharedTaps) {
        vec2 d = vec2(f.blurDiagonal);
        ring = 0.25 * (tap(tex, q + d, dim, overflowMode, fitted, scaler, crib) +
                       tap(tex, q - d, dim, overflowMode, fitted, scaler, crib) +
                       tap(tex, q + vec2(d.x, -d.y), dim, overflowMode, fitted, scaler, crib) +
                       tap(tex, q + vec2(-d.x, d.y), dim, overflowMode, fitted, scaler, crib));
    }
    vec3 result = c;
    if (blurOn) result = mix(c, ring, f.blurMix);
    if (sharpenOn) {
        vec3 around = ring;
        if (!sharedTaps) {
            float r = f.sharpenRadius;
            around = 0.25 * (tap(tex, q + vec2(r, 0.0), dim, overflowMode, fitted, scaler, crib) +
                             tap(tex, q - vec2(r, 0.0), dim, overflowMode, fitted, scaler, crib) +
                             tap(tex, q + vec2(0.0, r), dim, overflowMode, fitted, scaler, crib) +
                             tap(tex, q - vec2(0.0, r), dim, overflowMode, fitted, scaler, crib));
        }
        result += f.sharpenAmount * (c - around);
    }
    return c + (result - c) * f.gain;
}

// A picture moved, sampled and filtered: the geometry of a channel, a feedback frame or a block.
// A channel is fitted into the frame by its scaler and crib; a feedback frame or a block is not
// (fitted false, scaler 1, crib 0), so unmoved it is sampled at its texels' centres, where linear
// filtering returns the texel itself: it is fetched without the filter.
vec3 picture(sampler2DRect tex, vec2 p, vec2 dim, float scaler, vec2 crib, Geometry g, Filters f, bool fitted,
             bool geometryOn, bool kaleidoscopeOn, bool blurOn, bool sharpenOn, bool sharedTaps) {
    vec2 q = transformed(p, dim, g, geometryOn, kaleidoscopeOn);
    vec3 c;
    if (!fitted && !geometryOn && !kaleidoscopeOn)
        c = texelFetch(tex, ivec2(q)).rgb;
    else
        c = sampled(tex, q, scaler, crib);
    return filtered(tex, q, c, dim, g.overflow, fitted, scaler, crib, f, blurOn, sharpenOn, sharedTaps);
}

// ---- colour ---------------------------------------------------------------------------------------
// Posterize to levels + 1 steps per channel while on (levels below 1 leave the colour).
vec3 posterized(vec3 c, bool on, float levels, float invLevels) {
    if (on && levels >= 1.0) return floor(c * levels + 0.5) * invLevels;
    return c;
}

// A channel's colour: hue, saturation and brightness multiplied by the attenuation (hue wrapped)
// and inverted by their switches while hsbOn; then the RGB invert, solarize (a channel above 0.5
// turns into 1 - c) and posterize. A variant passes its switches as constants, so that a switch
// that is off costs nothing; the saturation invert and the RGB invert come as run-time values,
// since as constants the compiler combines the arithmetic around them differently and some pixels
// would change in their last bit.
vec3 adjusted(vec3 c, bool hsbOn, vec3 attenuate, bool hueInvert, bool saturationInvert, bool brightInvert,
              int rgbInvert, bool solarize, bool posterizeOn, float levels, float invLevels) {
    if (hsbOn) {
        vec3 hsb = rgb2hsb(c) * attenuate;
        hsb.x = fract(hsb.x + (hueInvert ? 0.5 : 0.0));
        hsb.yz = clamp(hsb.yz, 0.0, 1.0);
        if (saturationInvert) hsb.y = 1.0 - hsb.y;
        if (brightInvert) hsb.z = 1.0 - hsb.z;
        c = hsb2rgb(hsb);
    }
    if (rgbInvert != 0) c = 1.0 - c;
    if (solarize) c = mix(c, 1.0 - c, step(0.5, c));
    return posterized(c, posterizeOn, levels, invLevels);
}

// The feedback frame's colour while colourOn: hsb = pow(hsb, powmap) * attenuate + offset (the
// power map at least 1e-3, from the vertex shader), then the hue shaper h += k sin(2 pi h) / 2 pi,
// saturation and brightness clamped, the inverts; then posterize. Applied every frame inside the
// loop, an attenuation below 1 leaves decaying trails and a hue offset cycles the colours. The pow
// and the sin are left out while their parameters are neutral (powmapOn, hueShaperOn): a power of
// 1 and a shaper of 0 change nothing.
vec3 feedbackColour(vec3 c, bool colourOn, bool powmapOn, bool hueShaperOn, vec3 offset, vec3 attenuate,
                    vec3 powmapExponent, float hueShaper, bool hueInvert, bool saturationInvert, bool brightInvert,
                    bool posterizeOn, float levels, float invLevels) {
    if (colourOn) {
        vec3 hsb = rgb2hsb(c);
        if (powmapOn) hsb = pow(max(hsb, vec3(0.0)), powmapExponent);
        hsb = hsb * attenuate + offset;
        if (hueShaperOn) hsb.x += hueShaper * sin(TWO_PI * hsb.x) / TWO_PI;
        hsb.x = fract(hsb.x + (hueInvert ? 0.5 : 0.0));
        hsb.yz = clamp(hsb.yz, 0.0, 1.0);
        if (saturationInvert) hsb.y = 1.0 - hsb.y;
        if (brightInvert) hsb.z = 1.0 - hsb.z;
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
// threshold of the key value (falling off over the softness up to top, the threshold plus the
// softness at least 0, from the vertex shader) it is keyed out and the background shows;
// elsewhere the mix. keyOn is the threshold above 0: at 0 or below nothing is keyed.
vec3 mixAndKey(vec3 first, vec3 second, float amount, bool keyOn, vec3 keyValue, float threshold, float top,
               int order, int type, int overflowMode) {
    vec3 fg = order == 1 ? second : first;
    vec3 bg = order == 1 ? first : second;
    vec3 mixed = overflowColour(mixColours(fg, bg, amount, type), overflowMode);
    if (!keyOn) return mixed;
    float d = distance(fg, keyValue);
    float keyed = top > threshold ? 1.0 - smoothstep(threshold, top, d) : float(d < threshold);
    return mix(mixed, bg, keyed);
}

// ---- temporal filters -----------------------------------------------------------------------------
// Against the block's previous frame, applied last: the first in RGB, the second in HSB (hue the
// short way round). Amount 1 averages, 2 holds the previous frame, negative amounts emphasise
// motion; the resonances push away from the previous frame and ring inside the loop. gain1 is
// amount1 / 2, gain2 amount2 / 2 - resonance2, from the vertex shader.
vec3 temporalFilters(vec3 x, vec3 prev, bool on1, bool on2, float gain1, float resonance1, float gain2) {
    if (on1) x = clamp(x + gain1 * (prev - x) + resonance1 * (x - prev), 0.0, 1.0);
    if (on2) {
        vec3 hx = rgb2hsb(x), hp = rgb2hsb(prev);
        vec3 d = hp - hx;
        d.x -= floor(d.x + 0.5);
        hx += gain2 * d;
        x = hsb2rgb(vec3(fract(hx.x), clamp(hx.yz, 0.0, 1.0)));
    }
    return x;
}
