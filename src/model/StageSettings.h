// The discrete settings of the processing stages as data: one row per setting with what sets it
// back and whether the shader receives it.
//
// Each setting list below names its settings in the order the shader receives them, as
// S(prefix, name, type, flags). A stage of Stages.def with list ADJUST has one member of each,
// named prefix##name; every setting starts at 0 / false. The flags say which resets set it back to
// 0 / false (a block reset button and "reset all", or the group panel's reset switch) and whether it
// is handed to the stage's shader as an int uniform of the member's name.
#pragma once
#include <array>
#include <vector>

class GuiApp;

namespace stage {
// clang-format off
constexpr unsigned kByBlockReset = 1u;  // the block's reset button and "reset all"
constexpr unsigned kByPanelReset = 2u;  // the reset switch of the stage group's panel
constexpr unsigned kToShader = 4u;      // an int uniform of the member's name
constexpr unsigned kPlain = kByBlockReset | kByPanelReset | kToShader;  // most settings
}  // namespace stage

// The input adjust of a channel: 0 clamp, 1 toroid, 2 mirror overflow; mirrors, flips, inverts.
#define VS_ADJUST_SETTINGS(S, P)                                              \
    S(P, GeoOverflow, int, stage::kToShader)                                  \
    S(P, HMirror, bool, stage::kPlain) S(P, VMirror, bool, stage::kPlain)   \
    S(P, HFlip, bool, stage::kPlain) S(P, VFlip, bool, stage::kPlain)       \
    S(P, HueInvert, bool, stage::kPlain)                                     \
    S(P, SaturationInvert, bool, stage::kPlain)                              \
    S(P, BrightInvert, bool, stage::kPlain)                                  \
    S(P, RGBInvert, bool, stage::kPlain) S(P, Solarize, bool, stage::kPlain)

// Mix and key: key order; mix type 0 linear, 1 additive, 2 difference, 3 multiplicative,
// 4 dodge; overflow 0 clamp, 1 wrap, 2 foldover; key mode 0 luma, 1 chroma (the panel's only).
#define VS_MIX_AND_KEY_SETTINGS(S, P)                                        \
    S(P, KeyOrder, int, stage::kByBlockReset | stage::kToShader)             \
    S(P, MixType, int, stage::kByBlockReset | stage::kToShader)              \
    S(P, MixOverflow, int, stage::kByBlockReset | stage::kToShader)          \
    S(P, KeyMode, int, stage::kByBlockReset)

// Geometry of a feedback loop or a block: mirrors, flips, rotate mode, overflow.
#define VS_GEOMETRY_SETTINGS(S, P)                                            \
    S(P, HMirror, bool, stage::kPlain) S(P, VMirror, bool, stage::kPlain)   \
    S(P, HFlip, bool, stage::kPlain) S(P, VFlip, bool, stage::kPlain)       \
    S(P, RotateMode, bool, stage::kPlain)                                    \
    S(P, GeoOverflow, int, stage::kByPanelReset | stage::kToShader)

// Colour of a feedback loop: the three inverts.
#define VS_COLOUR_SETTINGS(S, P)                                              \
    S(P, HueInvert, bool, stage::kPlain)                                     \
    S(P, SaturationInvert, bool, stage::kPlain)                              \
    S(P, BrightInvert, bool, stage::kPlain)

// Colourise of a block: on / off and HSB (false) or RGB (true) bands.
#define VS_COLORIZE_SETTINGS(S, P)                                            \
    S(P, ColorizeSwitch, bool, stage::kPlain) S(P, ColorizeHSB_RGB, bool, stage::kPlain)

// The matrix mixer: mix type and overflow.
#define VS_MATRIX_SETTINGS(S, P)                                              \
    S(P, MixType, int, stage::kPlain) S(P, MixOverflow, int, stage::kPlain)
// clang-format on

// One setting of a stage: an int selector or a bool switch of GuiApp.
struct StageSetting {
    const char* name;  // member and uniform name, e.g. "ch1HMirror"
    int GuiApp::*intMember;
    bool GuiApp::*boolMember;
    unsigned flags;

    int value(const GuiApp& app) const;  // a switch as 0 / 1
    void clear(GuiApp& app) const;       // to 0 / false
};

struct Stage {
    const char* prefix;                  // e.g. "block2Input"
    int group;                           // the model index of its group
    std::vector<StageSetting> settings;  // in the order the shader receives them
};

// The stages in the order of Stages.def.
const std::vector<Stage>& stageTable();
// The stage whose settings group g's panel shows, or null.
const Stage* stageOfGroup(int g);
