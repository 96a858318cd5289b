// The feature conditions of shadersGL3/shader1, shader2 and shader3, as data per uniform set.
// They mirror the run-time tests at the top of each shader file.
#include "output/ShaderVariants.h"

#include <cmath>

namespace {

// Reads the values of one uniform set (names prefix + suffix); a value not in the table reads 0.
class SetReader {
public:
    SetReader(const ShaderValueTable& values, const char* prefix) : values_(values), prefix_(prefix) {}

    float f(const char* suffix, int component = 0) const {
        const ShaderValue* v = find(suffix);
        return v ? v->v[component] : 0.0f;
    }
    int i(const char* suffix) const {
        const ShaderValue* v = find(suffix);
        return v ? v->i : 0;
    }
    bool vecIs(const char* suffix, int size, float x) const {
        for (int c = 0; c < size; ++c)
            if (f(suffix, c) != x) return false;
        return true;
    }

private:
    const ShaderValue* find(const char* suffix) const { return values_.find(prefix_ + suffix); }
    const ShaderValueTable& values_;
    std::string prefix_;
};

class Features {
public:
    void add(const std::string& name, bool on) { text_ += "#define " + name + (on ? " true\n" : " false\n"); }
    void addMode(const std::string& name, int mode) { text_ += "#define " + name + " " + std::to_string(mode) + "\n"; }
    std::string text() const { return "#define SELECTED_FEATURES\n" + text_; }

    // NAME_SUFFIX: the set's switch of that name (its uniform prefix + the switch's), on while shown.
    void addSwitch(const std::string& name, const char* suffix, const SetReader& r, const char* uniform, bool shown) {
        add(name + suffix, shown && r.i(uniform) != 0);
    }

    // NAME_GEOMETRY, NAME_KALEIDOSCOPE, NAME_BLUR, NAME_SHARPEN, NAME_SHARED_TAPS of a picture
    // (a channel, a feedback frame or a block), its mirror and flip switches and, for a picture with
    // a shear, NAME_SHEAR; all off while the picture is not shown.
    void addPicture(const std::string& name, const SetReader& r, bool shown, bool hasShear) {
        bool geometry = !r.vecIs("XYDisplace", 2, 0.0f) || r.f("ZDisplace") != 1.0f || r.f("Rotate") != 0.0f ||
                        r.i("HMirror") != 0 || r.i("VMirror") != 0 || r.i("HFlip") != 0 || r.i("VFlip") != 0;
        if (hasShear) {
            const bool shear = r.f("ShearMatrix", 0) != 1.0f || r.f("ShearMatrix", 1) != 0.0f ||
                               r.f("ShearMatrix", 2) != 0.0f || r.f("ShearMatrix", 3) != 1.0f;
            add(name + "_SHEAR", shown && shear);
            geometry = geometry || shear;
        }
        add(name + "_GEOMETRY", shown && geometry);
        add(name + "_KALEIDOSCOPE", shown && std::fabs(r.f("KaleidoscopeAmount")) >= 1.0f);
        add(name + "_BLUR", shown && r.f("BlurAmount") != 0.0f);
        add(name + "_SHARPEN", shown && r.f("SharpenAmount") != 0.0f);
        add(name + "_SHARED_TAPS", shown && r.f("SharpenRadius") == r.f("BlurRadius"));
        addMode(name + "_OVERFLOW", shown ? r.i("GeoOverflow") : 0);
        addSwitch(name, "_H_MIRROR", r, "HMirror", shown);
        addSwitch(name, "_V_MIRROR", r, "VMirror", shown);
        addSwitch(name, "_H_FLIP", r, "HFlip", shown);
        addSwitch(name, "_V_FLIP", r, "VFlip", shown);
    }
    // NAME_KEY, NAME_KEY_ORDER, NAME_MIX_TYPE and NAME_MIX_OVERFLOW of a mix-and-key set.
    void addMix(const std::string& name, const SetReader& r, bool shown) {
        add(name + "_KEY", shown && r.f("KeyThreshold") > 0.0f);
        addMode(name + "_KEY_ORDER", shown ? r.i("KeyOrder") : 0);
        addMode(name + "_MIX_TYPE", shown ? r.i("MixType") : 0);
        addMode(name + "_MIX_OVERFLOW", shown ? r.i("MixOverflow") : 0);
    }
    // NAME_HUE_INVERT, NAME_BRIGHT_INVERT and NAME_POSTERIZE: the colour switches a channel and a
    // feedback frame share.
    void addColourSwitches(const std::string& name, const SetReader& r, bool shown) {
        addSwitch(name, "_HUE_INVERT", r, "HueInvert", shown);
        addSwitch(name, "_BRIGHT_INVERT", r, "BrightInvert", shown);
        addSwitch(name, "_POSTERIZE", r, "PosterizeSwitch", shown);
    }
    // NAME_HSB of a channel's colour adjustment, and its switches (NAME_SOLARIZE besides the
    // shared ones). Its saturation invert and RGB invert stay run-time tests in the shader: as
    // compile-time switches the compiler combines the arithmetic around them differently, and
    // some pixels change in their last bit.
    void addChannelColour(const std::string& name, const SetReader& r, bool shown) {
        add(name + "_HSB", shown && (!r.vecIs("HSBAttenuate", 3, 1.0f) || r.i("HueInvert") != 0 ||
                                     r.i("SaturationInvert") != 0 || r.i("BrightInvert") != 0));
        addColourSwitches(name, r, shown);
        addSwitch(name, "_SOLARIZE", r, "Solarize", shown);
    }
    // NAME_COLOUR of a feedback frame's colour processing, and within it NAME_POWMAP and
    // NAME_HUE_SHAPER (the pow and the sin, left out at a power of 1 and a shaper of 0).
    void addFeedbackColour(const std::string& name, const SetReader& r, bool shown) {
        const bool powmap = !r.vecIs("HSBPowmap", 3, 1.0f);
        const bool hueShaper = r.f("HueShaper") != 0.0f;
        add(name + "_COLOUR",
            shown && (!r.vecIs("HSBOffset", 3, 0.0f) || !r.vecIs("HSBAttenuate", 3, 1.0f) || powmap || hueShaper ||
                      r.i("HueInvert") != 0 || r.i("SaturationInvert") != 0 || r.i("BrightInvert") != 0));
        add(name + "_POWMAP", shown && powmap);
        add(name + "_HUE_SHAPER", shown && hueShaper);
        addColourSwitches(name, r, shown);
        addSwitch(name, "_SATURATION_INVERT", r, "SaturationInvert", shown);
    }
    // TEMPORAL1 and TEMPORAL2 of a feedback set.
    void addTemporal(const SetReader& r) {
        add("TEMPORAL1", r.f("TemporalFilter1Amount") != 0.0f || r.f("TemporalFilter1Resonance") != 0.0f);
        add("TEMPORAL2", r.f("TemporalFilter2Amount") != 0.0f || r.f("TemporalFilter2Resonance") != 0.0f);
    }

private:
    std::string text_;
};

// Whether a mix-and-key set shows its second picture: mixed in, keyed, or in front.
bool mixShows(const SetReader& r) {
    return r.f("MixAmount") != 0.0f || r.f("KeyThreshold") > 0.0f || r.i("KeyOrder") == 1;
}

// A feedback loop of pass 1 or 2: shown at all, its picture, colour and mix, and the block's
// temporal filters.
void addFeedbackLoop(Features& out, const char* name, const SetReader& fb) {
    const bool shown = mixShows(fb);
    out.add(name, shown);
    out.addPicture(name, fb, shown, true);
    out.addFeedbackColour(name, fb, shown);
    out.addMix(name, fb, shown);
    out.addTemporal(fb);
}

}  // namespace

std::string pass1Features(const ShaderValueTable& values) {
    SetReader ch1(values, "ch1"), ch2(values, "ch2"), fb1(values, "fb1");
    Features out;
    out.addPicture("CH1", ch1, true, false);
    out.addChannelColour("CH1", ch1, true);
    const bool ch2Shown = mixShows(ch2);
    out.add("CH2", ch2Shown);
    out.addPicture("CH2", ch2, ch2Shown, false);
    out.addChannelColour("CH2", ch2, ch2Shown);
    out.addMix("CH2", ch2, ch2Shown);
    addFeedbackLoop(out, "FB1", fb1);
    return out.text();
}

std::string pass2Features(const ShaderValueTable& values) {
    SetReader input(values, "block2Input"), fb2(values, "fb2");
    Features out;
    out.addPicture("BLOCK2INPUT", input, true, false);
    out.addChannelColour("BLOCK2INPUT", input, true);
    addFeedbackLoop(out, "FB2", fb2);
    return out.text();
}

std::string pass3Features(const ShaderValueTable& values) {
    SetReader block1(values, "block1"), block2(values, "block2"), final(values, "final"), none(values, "");
    Features out;
    out.addPicture("BLOCK1", block1, true, true);
    const bool block1Colorize = block1.i("ColorizeSwitch") != 0;
    out.add("BLOCK1_COLORIZE", block1Colorize);
    out.addMode("BLOCK1_COLORIZE_MODE", block1Colorize ? block1.i("ColorizeHSB_RGB") : 0);
    const bool matrix = !none.vecIs("bgRGBIntoFgRed", 3, 0.0f) || !none.vecIs("bgRGBIntoFgGreen", 3, 0.0f) ||
                        !none.vecIs("bgRGBIntoFgBlue", 3, 0.0f);
    const bool block2Shown = mixShows(final) || matrix;
    out.add("MATRIX", matrix);
    out.add("BLOCK2", block2Shown);
    out.addPicture("BLOCK2", block2, block2Shown, true);
    const bool block2Colorize = block2Shown && block2.i("ColorizeSwitch") != 0;
    out.add("BLOCK2_COLORIZE", block2Colorize);
    out.addMode("BLOCK2_COLORIZE_MODE", block2Colorize ? block2.i("ColorizeHSB_RGB") : 0);
    out.addMix("FINAL", final, block2Shown);
    out.addMode("MATRIX_MIX_TYPE", matrix ? none.i("matrixMixType") : 0);
    out.addMode("MATRIX_MIX_OVERFLOW", matrix ? none.i("matrixMixOverflow") : 0);
    return out.text();
}
