// The discrete arrays of the preset file, field by field in file order. In the four mix-and-key
// arrays the overflow comes before the key mode.
#include "model/DiscreteSettings.h"

#include "model/GuiApp.h"

namespace {
DiscreteField I(const char* name, int GuiApp::*member) { return {name, member, nullptr}; }
// The null in second place is what makes isInt() return false, so a reader must test isInt()
// before it picks a pointer to follow.
DiscreteField B(const char* name, bool GuiApp::*member) { return {name, nullptr, member}; }
}  // namespace

// VS_INT(fb1DelayTime) becomes I("fb1DelayTime", &GuiApp::fb1DelayTime), so renaming a member
// renames its field too. A bool member given here does not compile, because its pointer type does
// not convert to int GuiApp::*.
#define VS_INT(m) I(#m, &GuiApp::m)
#define VS_BOOL(m) B(#m, &GuiApp::m)

// The table is built on the first call and lives until the program ends, so callers may keep the
// reference. Presets keep these values by position, so inserting, removing or swapping a field
// changes which member an already stored value belongs to. In ch2MixAndKeyDiscrete, for example,
// index 2 is ch2MixOverflow and index 3 is ch2KeyMode; swapping them would exchange the two
// settings in existing presets.
const std::vector<DiscreteArray>& discreteArrays() {
    // clang-format off
    static const std::vector<DiscreteArray> arrays = {
        {"BLOCK_1", "ch1AdjustDiscrete",
         {VS_INT(ch1GeoOverflow), VS_BOOL(ch1HMirror), VS_BOOL(ch1VMirror), VS_BOOL(ch1HueInvert),
          VS_BOOL(ch1SaturationInvert), VS_BOOL(ch1BrightInvert), VS_BOOL(ch1HFlip), VS_BOOL(ch1VFlip),
          VS_BOOL(ch1RGBInvert), VS_BOOL(ch1Solarize)}},
        {"BLOCK_1", "ch2MixAndKeyDiscrete",
         {VS_INT(ch2KeyOrder), VS_INT(ch2MixType), VS_INT(ch2MixOverflow), VS_INT(ch2KeyMode)}},
        {"BLOCK_1", "ch2AdjustDiscrete",
         {VS_INT(ch2GeoOverflow), VS_BOOL(ch2HMirror), VS_BOOL(ch2VMirror), VS_BOOL(ch2HueInvert),
          VS_BOOL(ch2SaturationInvert), VS_BOOL(ch2BrightInvert), VS_BOOL(ch2HFlip), VS_BOOL(ch2VFlip),
          VS_BOOL(ch2RGBInvert), VS_BOOL(ch2Solarize)}},
        {"BLOCK_1", "fb1MixAndKeyDiscrete",
         {VS_INT(fb1KeyOrder), VS_INT(fb1MixType), VS_INT(fb1MixOverflow), VS_INT(fb1KeyMode)}},
        {"BLOCK_1", "fb1Geo1Discrete",
         {VS_INT(fb1GeoOverflow), VS_BOOL(fb1HMirror), VS_BOOL(fb1VMirror), VS_BOOL(fb1HFlip), VS_BOOL(fb1VFlip),
          VS_BOOL(fb1RotateMode)}},
        {"BLOCK_1", "fb1Color1Discrete", {VS_BOOL(fb1HueInvert), VS_BOOL(fb1SaturationInvert), VS_BOOL(fb1BrightInvert)}},
        {"BLOCK_1", "b1GeometricalAnimations",
         {VS_BOOL(fb1Hypercube), VS_BOOL(fb1DancingLine), VS_BOOL(fb1Septagram), VS_BOOL(fb1LissajousBall)}},
        {"BLOCK_1", "b1_extraWhatever", {VS_INT(fb1DelayTime), VS_INT(ch1InputSelect), VS_INT(ch2InputSelect)}},

        {"BLOCK_2", "block2InputAdjustDiscrete",
         {VS_INT(block2InputGeoOverflow), VS_BOOL(block2InputHMirror), VS_BOOL(block2InputVMirror),
          VS_BOOL(block2InputHueInvert), VS_BOOL(block2InputSaturationInvert), VS_BOOL(block2InputBrightInvert),
          VS_BOOL(block2InputHFlip), VS_BOOL(block2InputVFlip), VS_BOOL(block2InputRGBInvert),
          VS_BOOL(block2InputSolarize)}},
        {"BLOCK_2", "fb2MixAndKeyDiscrete",
         {VS_INT(fb2KeyOrder), VS_INT(fb2MixType), VS_INT(fb2MixOverflow), VS_INT(fb2KeyMode)}},
        {"BLOCK_2", "fb2Geo1Discrete",
         {VS_INT(fb2GeoOverflow), VS_BOOL(fb2HMirror), VS_BOOL(fb2VMirror), VS_BOOL(fb2HFlip), VS_BOOL(fb2VFlip),
          VS_BOOL(fb2RotateMode)}},
        {"BLOCK_2", "fb2Color1Discrete", {VS_BOOL(fb2HueInvert), VS_BOOL(fb2SaturationInvert), VS_BOOL(fb2BrightInvert)}},
        {"BLOCK_2", "b2GeometricalAnimations",
         {VS_BOOL(fb2Hypercube), VS_BOOL(fb2DancingLine), VS_BOOL(fb2Septagram), VS_BOOL(fb2LissajousBall)}},
        {"BLOCK_2", "b2_extraWhatever", {VS_INT(fb2DelayTime), VS_INT(block2InputSelect)}},

        {"BLOCK_3", "block1Geo1Discrete",
         {VS_INT(block1GeoOverflow), VS_BOOL(block1HMirror), VS_BOOL(block1VMirror), VS_BOOL(block1HFlip),
          VS_BOOL(block1VFlip), VS_BOOL(block1RotateMode)}},
        {"BLOCK_3", "block1ColorizeDiscrete", {VS_BOOL(block1ColorizeSwitch), VS_BOOL(block1ColorizeHSB_RGB)}},
        {"BLOCK_3", "block2Geo1Discrete",
         {VS_INT(block2GeoOverflow), VS_BOOL(block2HMirror), VS_BOOL(block2VMirror), VS_BOOL(block2HFlip),
          VS_BOOL(block2VFlip), VS_BOOL(block2RotateMode)}},
        {"BLOCK_3", "block2ColorizeDiscrete", {VS_BOOL(block2ColorizeSwitch), VS_BOOL(block2ColorizeHSB_RGB)}},
        {"BLOCK_3", "matrixMixDiscrete", {VS_INT(matrixMixType), VS_INT(matrixMixOverflow)}},
        {"BLOCK_3", "finalMixAndKeyDiscrete",
         {VS_INT(finalKeyOrder), VS_INT(finalMixType), VS_INT(finalMixOverflow), VS_INT(finalKeyMode)}},
    };
    // clang-format on
    return arrays;
}
