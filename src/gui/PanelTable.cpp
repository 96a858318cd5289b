// The parameter panels of the block tabs: one drawing function per panel kind, one data row per
// panel, and the layout of the block tabs.
//
// A kind's function draws its widgets in order and acts on its group while it is drawn: the reset
// switch right after the switch row, then the MIDI soft takeover (so that MIDI changes land before
// the sliders show the values), and the key-colour tie at the end. Labels and identifiers are put
// together from the row's prefix; the group's key and entry count come from the group table. What
// follows no rule of its kind stands in the row as it is. Labels are literal to the byte: padding
// blanks and the blanks after a "##" part belong to them.
#include "gui/PanelTable.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "gui/ControlFrameState.h"
#include "gui/Widgets.h"
#include "model/GroupTable.h"
#include "model/GuiApp.h"
#include "model/Requests.h"

namespace gui {
namespace {

using G = GuiApp;
using GroupMember = ParameterGroup GuiApp::*;
using IntMember = int GuiApp::*;
using BoolMember = bool GuiApp::*;
using Items = std::vector<const char*>;

// A label put together from a format and its parts; it lives until the end of the call it is
// passed to.
class Label {
public:
    __attribute__((format(printf, 2, 3))) explicit Label(const char* format, ...) {
        va_list args;
        va_start(args, format);
        std::vsnprintf(text_, sizeof text_, format, args);
        va_end(args);
    }
    operator const char*() const { return text_; }
    const char* c_str() const { return text_; }

private:
    char text_[128];
};

const GroupInfo& infoOf(GroupMember member) {
    const auto& table = groupTable();
    return *std::find_if(table.begin(), table.end(), [member](const GroupInfo& g) { return g.member == member; });
}

int indexOf(GroupMember member) { return int(&infoOf(member) - groupTable().data()); }

// ---- combo items ------------------------------------------------------------------------------
const Items kInputSources = {"input1", "input2", "BLOCK_2_output", "media player 1", "media player 2"};
const Items kBlock2Sources = {"BLOCK_1", "input1", "input2", "media player 1", "media player 2"};
const Items kInputGeoOverflow = {"geo overflow clamp", "geo overflow toroid", "geo overflow mirror"};
const Items kGeoOverflow = {"clamp", "toroid", "mirror"};
const Items kMixTypes = {"linear fade", "additive", "difference", "multiplicitive", "dodge"};
const Items kMixOverflow = {"clamp", "wrap", "foldover"};
const Items kKeyModes = {"lumakey", "chromakey"};
const Items kCh2KeyOrder = {"key order ch1->ch2", "key order ch2->ch1"};
const Items kFb1KeyOrder = {"key order ch1->fb1", "key order fb1->ch1"};
const Items kFb2KeyOrder = {"key order ch1->fb2", "key order fb2->ch1"};

// ---- rows every kind uses ---------------------------------------------------------------------
void switchRow(ParameterGroup& group, const char* id, const char* midiLabel, const char* resetLabel) {
    columns(2, id, false);
    checkbox(midiLabel, &group.midiGui);
    nextColumn();
    checkbox(resetLabel, &group.reset);
    endColumns();
}

// The reset switch acts as a button (GuiApp::applyPanelReset): in the frame it is ticked it clears
// the group and the discrete settings the panel's reset covers, and never stays ticked beyond it.

// Both act in every frame while the panel is open, drawn or not (everyFrame).
void panelReset(GuiApp& app, int g) {
    everyFrame([&app, g] { app.applyPanelReset(g); });
}

void takeover(GuiApp& app, ParameterGroup& group) {
    everyFrame([&app, &group] { app.catchMidiValues(group.caught, group.values, group.midiGui); });
}

void slider(ParameterGroup& group, int entry, const char* label, float min = -1.0f) {
    sliderFloat(label, &group.values[entry], min, 1.0f, "%.3f");
}

// A combo in the left cell of a two-column row, the right cell empty.
void comboRow(const char* id, const char* label, int* current, const Items& items) {
    columns(2, id, false);
    combo(label, current, items);
    nextColumn();
    endColumns();
}

struct Check {
    const char* label;
    bool* value;
};
void checkboxRow(const char* id, std::initializer_list<Check> checks) {
    columns(int(checks.size()), id, false);
    for (const Check& c : checks) {
        if (&c != checks.begin()) nextColumn();
        checkbox(c.label, c.value);
    }
    endColumns();
}

// Every second entry from first on, below each other; entry zeroToOne ranges over 0..1.
template <typename LabelOf>
void sliderColumn(ParameterGroup& group, int first, int count, LabelOf labelOf, int zeroToOne = -1) {
    for (int i = first; i < count; i += 2) slider(group, i, labelOf(i), i == zeroToOne ? 0.0f : -1.0f);
}

// The group's sliders after a separator: even entries left, odd entries right.
template <typename LabelOf>
void sliderPairs(ParameterGroup& group, const char* id, int count, LabelOf labelOf, int zeroToOne = -1) {
    separator();
    columns(2, id, false);
    sliderColumn(group, 0, count, labelOf, zeroToOne);
    nextColumn();
    sliderColumn(group, 1, count, labelOf, zeroToOne);
    endColumns();
}

// The mirror and flip switches of a stage, in four cells of the current row.
struct MirrorFlip {
    BoolMember hMirror, vMirror, hFlip, vFlip;
};
void mirrorFlipCells(GuiApp& app, const char* p, const MirrorFlip& m) {
    checkbox(Label("h mirror ##%s", p), &(app.*m.hMirror));
    nextColumn();
    checkbox(Label("v mirror ##%s", p), &(app.*m.vMirror));
    nextColumn();
    checkbox(Label("h flip ##%s", p), &(app.*m.hFlip));
    nextColumn();
    checkbox(Label("v flip ##%s", p), &(app.*m.vFlip));
}

// ---- adjust: ch1, ch2 and the BLOCK_2 input ----------------------------------------------------
struct AdjustRow {
    GroupMember group;
    const char* p;  // "ch1", "ch2", "block2Input"
    const char* switchRowId;
    const char* overflowRowId;
    IntMember inputSelect;  // null: the input row stays empty
    const Items* inputs;
    IntMember geoOverflow;
    MirrorFlip mirrorFlip;
    BoolMember hueInvert, satInvert, briInvert, rgbInvert, solarize;
};
// The rows of stage P: P's name is the prefix, and the group and the discrete settings are the
// members of GuiApp named P followed by their own names.
// clang-format off
#define VS_ADJUST_ROW(P, switchRowId, overflowRowId, inputSelect, inputs)                                      \
    {&G::P##Adjust, #P, switchRowId, overflowRowId, inputSelect, inputs, &G::P##GeoOverflow,                   \
     {&G::P##HMirror, &G::P##VMirror, &G::P##HFlip, &G::P##VFlip},                                             \
     &G::P##HueInvert, &G::P##SaturationInvert, &G::P##BrightInvert, &G::P##RGBInvert, &G::P##Solarize}
const AdjustRow kAdjustRows[] = {
    VS_ADJUST_ROW(ch1, "ch1adjustmore", "ch1adjustflasd", &G::ch1InputSelect, &kInputSources),
    VS_ADJUST_ROW(ch2, "ch2adjustajfoiwe", "ch2Geoweifjo", nullptr, nullptr),
    VS_ADJUST_ROW(block2Input, "block2Inputadjustmore", "block2Inputadjustflasd", &G::block2InputSelect,
                  &kBlock2Sources),
};
// clang-format on
#undef VS_ADJUST_ROW
// Entry names; from "kaleido " on, the label ends in a blank after the prefix.
const Items kAdjustNames = {"x <-> ",  "y <-> ",    "z <-> ",     "rotate <-> ", "hue ^^ ",
                            "sat ^^ ", "bri ^^ ",   "posterize ", "kaleido ",    "kaleido slice ",
                            "blur ",   "blur rad ", "sharp ",     "sharp rad ",  "filters boost "};
constexpr int kFirstBlankEndedAdjustEntry = 8;

// The labels that break their kind's rule.
struct LabelException {
    GroupMember group;
    int entry;
    const char* label;
};
const LabelException kLabelExceptions[] = {
    {&G::ch2Adjust, 11, "blur rad ##ch2"},  // without the final blank of its neighbours
};

Label adjustLabel(const AdjustRow& r, int i) {
    for (const LabelException& e : kLabelExceptions)
        if (e.group == r.group && e.entry == i) return Label("%s", e.label);
    if (i >= kFirstBlankEndedAdjustEntry) return Label("%s##%s ", kAdjustNames.at(i), r.p);
    return Label("%s##%s", kAdjustNames.at(i), r.p);
}

void adjustPanel(GuiApp& app, const AdjustRow& r) {
    ParameterGroup& group = app.*r.group;
    const GroupInfo& info = infoOf(r.group);
    const char* p = r.p;
    columns(2, Label("%s adjust bools0", p), false);
    if (r.inputSelect) combo(Label("input ##%s", p), &(app.*r.inputSelect), *r.inputs);
    nextColumn();
    endColumns();
    switchRow(group, r.switchRowId, Label("midi/gui ##%s", info.key), Label("reset ##%s", info.key));
    // The geometry overflow and the input keep their values.
    panelReset(app, indexOf(r.group));
    takeover(app, group);
    sliderPairs(group, Label("%s adjust param", p), info.count, [&r](int i) { return adjustLabel(r, i); });
    comboRow(r.overflowRowId, Label("##%s geo overflow", p), &(app.*r.geoOverflow), kInputGeoOverflow);
    columns(4, Label("%s bools1", p), false);
    mirrorFlipCells(app, p, r.mirrorFlip);
    endColumns();
    checkboxRow(Label("%s bools2", p), {{Label("hue invert ##%s", p), &(app.*r.hueInvert)},
                                        {Label("sat invert ##%s", p), &(app.*r.satInvert)},
                                        {Label("bri invert ##%s", p), &(app.*r.briInvert)},
                                        {Label("rgb invert ##%s", p), &(app.*r.rgbInvert)},
                                        {Label("solarize ##%s", p), &(app.*r.solarize)}});
}

// ---- mix and key: ch2, fb1, fb2 and the final mix ---------------------------------------------
struct MixAndKeyRow {
    GroupMember group;
    const char* p;           // "ch2", "fb1", "fb2", "final"
    const char* inputRowId;  // ch2 only: its input row above the switches
    IntMember inputSelect;
    const char* keyOrderRowId;  // null: two separators instead (the final order is in the block header)
    IntMember keyOrder;
    const Items* keyOrders;
    IntMember mixType, mixOverflow, keyMode;
};
// clang-format off
#define VS_MIX_AND_KEY_ROW(P, inputRowId, inputSelect, keyOrderRowId, keyOrder, keyOrders)                     \
    {&G::P##MixAndKey, #P, inputRowId, inputSelect, keyOrderRowId, keyOrder, keyOrders,                        \
     &G::P##MixType, &G::P##MixOverflow, &G::P##KeyMode}
const MixAndKeyRow kMixAndKeyRows[] = {
    VS_MIX_AND_KEY_ROW(ch2, "ch2mixandkeyaoij", &G::ch2InputSelect, "ch2hmmm", &G::ch2KeyOrder, &kCh2KeyOrder),
    VS_MIX_AND_KEY_ROW(fb1, nullptr, nullptr, "hmmm", &G::fb1KeyOrder, &kFb1KeyOrder),
    VS_MIX_AND_KEY_ROW(fb2, nullptr, nullptr, "hmmm", &G::fb2KeyOrder, &kFb2KeyOrder),
    VS_MIX_AND_KEY_ROW(final, nullptr, nullptr, nullptr, nullptr, nullptr),
};
// clang-format on
#undef VS_MIX_AND_KEY_ROW

void mixAndKeyPanel(GuiApp& app, const MixAndKeyRow& r) {
    ParameterGroup& group = app.*r.group;
    const char* p = r.p;
    if (r.inputSelect) {
        comboRow(r.inputRowId, Label("input ##%s", p), &(app.*r.inputSelect), kInputSources);
        separator();
    }
    switchRow(group, Label("%sMixAndKey1", p), Label("midi/gui ##%s", p), Label("reset ##%s", p));
    panelReset(app, indexOf(r.group));
    takeover(app, group);
    if (r.keyOrder) {
        comboRow(r.keyOrderRowId, Label("key order ##%s ", p), &(app.*r.keyOrder), *r.keyOrders);
    } else {
        separator();
        separator();
    }
    columns(2, Label("%sMixAndKey2", p), false);
    combo(Label("mix type ##%s ", p), &(app.*r.mixType), kMixTypes);
    combo(Label("overflow ##%sMix", p), &(app.*r.mixOverflow), kMixOverflow);
    slider(group, 1, Label("key red ##%s", p));
    slider(group, 3, Label("key blue ##%s", p));
    slider(group, 4, Label("key threshold ##%s", p));
    nextColumn();
    slider(group, 0, Label("mix ##%s", p));
    combo(Label("key mode ##%s", p), &(app.*r.keyMode), kKeyModes);
    slider(group, 2, Label("key green ##%s", p));
    const auto& v = group.values;
    colorButton("testingColorButton 1", ImVec4(v[1], v[2], v[3], 1.0f), 0, ImVec2(20, 20));
    sameLine();
    text("key value color");
    slider(group, 5, Label("key soft ##%s", p));
    endColumns();
    // "lumakey": key green and key blue follow key red.
    everyFrame([&app, &r, &group] {
        if (app.*r.keyMode == 0) {
            group.values[2] = group.values[1];
            group.values[3] = group.values[1];
        }
    });
}

// ---- geometry: fb1, fb2, block 1 and block 2 --------------------------------------------------
struct GeometryRow {
    GroupMember group;
    const char* p;  // "fb1", "fb2", "block1", "block2"
    const char* switchRowId;
    IntMember geoOverflow;
    MirrorFlip mirrorFlip;
    BoolMember rotateMode;
};
// clang-format off
#define VS_GEOMETRY_ROW(P, group, switchRowId)                                                                 \
    {group, #P, switchRowId, &G::P##GeoOverflow, {&G::P##HMirror, &G::P##VMirror, &G::P##HFlip, &G::P##VFlip}, \
     &G::P##RotateMode}
const GeometryRow kGeometryRows[] = {
    VS_GEOMETRY_ROW(fb1, &G::fb1Geo1, "fb1geo1"),
    VS_GEOMETRY_ROW(fb2, &G::fb2Geo1, "fb2geo1"),
    VS_GEOMETRY_ROW(block1, &G::block1Geo, "block1Geo"),
    VS_GEOMETRY_ROW(block2, &G::block2Geo, "block2Geo"),
};
// clang-format on
#undef VS_GEOMETRY_ROW
const Items kGeometryNames = {"x <-> ",     "y <-> ",   "z <-> ",   "rotate <-> ", "x stretch ",
                              "y stretch ", "x shear ", "y shear ", "kaleid amt ", "kaleid slice "};

void geometryPanel(GuiApp& app, const GeometryRow& r) {
    ParameterGroup& group = app.*r.group;
    const int count = infoOf(r.group).count;
    const char* p = r.p;
    auto labelOf = [p](int i) { return Label("%s##%s", kGeometryNames.at(i), p); };
    switchRow(group, r.switchRowId, Label("midi/gui ##%s", p), Label("reset ##%s", p));
    panelReset(app, indexOf(r.group));
    takeover(app, group);
    separator();
    columns(2, Label("%sgeo2", p), false);
    sliderColumn(group, 0, count, labelOf);
    combo(Label("%s geo overflow", p), &(app.*r.geoOverflow), kGeoOverflow);
    nextColumn();
    sliderColumn(group, 1, count, labelOf);
    endColumns();
    columns(5, Label("%sGeo3", p), false);
    mirrorFlipCells(app, p, r.mirrorFlip);
    nextColumn();
    checkbox(Label("rotate mode ##%s", p), &(app.*r.rotateMode));
    endColumns();
}

// ---- colour: fb1 and fb2 ----------------------------------------------------------------------
struct ColourRow {
    GroupMember group;
    const char* p;  // "fb1", "fb2"
    BoolMember hueInvert, satInvert, briInvert;
};
// clang-format off
#define VS_COLOUR_ROW(P) {&G::P##Color1, #P, &G::P##HueInvert, &G::P##SaturationInvert, &G::P##BrightInvert}
// clang-format on
const ColourRow kColourRows[] = {VS_COLOUR_ROW(fb1), VS_COLOUR_ROW(fb2)};
#undef VS_COLOUR_ROW
const Items kColourNames = {"hue ++ ", "sat ++ ", "bri ++ ", "hue ** ",     "sat ** ",   "bri ** ",
                            "hue ^^ ", "sat ^^ ", "bri ^^ ", "hue shaper ", "posterize "};
constexpr int kPosterizeEntry = 10;  // ranges over 0..1

void colourPanel(GuiApp& app, const ColourRow& r) {
    ParameterGroup& group = app.*r.group;
    const char* p = r.p;
    switchRow(group, Label("%sColor1", p), Label("midi/gui ##%scolor1", p), Label("reset ##%scolor1", p));
    panelReset(app, indexOf(r.group));
    takeover(app, group);
    sliderPairs(
        group, Label("%sColor2", p), infoOf(r.group).count,
        [p](int i) { return Label("%s##%s", kColourNames.at(i), p); }, kPosterizeEntry);
    checkboxRow(Label("%sGeo3", p), {{Label("%s bri invert  ", p), &(app.*r.briInvert)},
                                     {Label("%s sat invert  ", p), &(app.*r.satInvert)},
                                     {Label("%s hue invert  ", p), &(app.*r.hueInvert)}});
}

// ---- colour bands, shared by the colourise panels and their LFO panels ------------------------
using ChannelNames = const char* const[3];
const ChannelNames kRgbNarrow = {"red                    ", "green                  ", "blue                   "};
const ChannelNames kRgbWide = {"red                     ", "green                   ", "blue                    "};

// The three channel names as the block's HSB/RGB switch says; the fourth cell stays empty.
void bandHeader(const char* id, bool border, bool rgb, const ChannelNames& rgbNames) {
    columns(4, id, border);
    text(rgb ? rgbNames[0] : "hue                    ");
    nextColumn();
    text(rgb ? rgbNames[1] : "sat                    ");
    nextColumn();
    text(rgb ? rgbNames[2] : "bri                    ");
    nextColumn();
    endColumns();
}

// Band row k: the entries 3k..3k+2 as bare sliders "##e", and the row's text.
void bandRow(ParameterGroup& group, int k, const char* id, const char* rowText) {
    separator();
    spacing();
    columns(4, id, true);
    for (int e = 3 * k; e < 3 * k + 3; ++e) {
        slider(group, e, Label("##%d", e));
        nextColumn();
    }
    text(rowText);
    endColumns();
}

// ---- colourise: block 1 and block 2 -----------------------------------------------------------
struct ColorizeRow {
    GroupMember group;
    const char* p;  // "block1", "block2"
    BoolMember onOff, hsbRgb;
    bool spacingUnderSwitches;
};
// clang-format off
#define VS_COLORIZE_ROW(P, spacingUnderSwitches)                                                               \
    {&G::P##Colorize, #P, &G::P##ColorizeSwitch, &G::P##ColorizeHSB_RGB, spacingUnderSwitches}
// clang-format on
const ColorizeRow kColorizeRows[] = {VS_COLORIZE_ROW(block1, true), VS_COLORIZE_ROW(block2, false)};
#undef VS_COLORIZE_ROW

void colorizePanel(GuiApp& app, const ColorizeRow& r) {
    ParameterGroup& group = app.*r.group;
    const GroupInfo& info = infoOf(r.group);
    bool& onOff = app.*r.onOff;
    bool& hsbRgb = app.*r.hsbRgb;
    columns(4, "b1coloreq", false);  // both blocks' switch rows have this identifier
    checkbox(Label("midi/gui            ##%s", info.key), &group.midiGui);
    nextColumn();
    checkbox(Label("reset                ##%s", info.key), &group.reset);
    nextColumn();
    checkbox(Label("on/off              ##%s", info.key), &onOff);
    nextColumn();
    checkbox(Label("hsb/rgb             ##%s", info.key), &hsbRgb);
    endColumns();
    if (r.spacingUnderSwitches) spacing();
    panelReset(app, indexOf(r.group));
    takeover(app, group);
    bandHeader(Label("%scoloreq", r.p), true, hsbRgb, kRgbNarrow);
    for (int k = 0; k < info.count / 3; ++k)
        bandRow(group, k, k == 0 ? Label("%scoloreq", r.p) : Label("%scoloreq%d", r.p, k + 1), Label("band %d", k + 1));
}

// ---- colourise LFO: three per block -----------------------------------------------------------
struct ColorizeLfoRow {
    GroupMember group;
    const char* switchRowId;
    const char* headerId;
    const char* bandRowStem;  // band row k is bandRowStem followed by k + 3
    BoolMember hsbRgb;        // the block's HSB/RGB switch
    const ChannelNames* rgbNames;
};
// The three LFO rows of block P, whose identifiers start with S.
// clang-format off
#define VS_COLORIZE_LFO_ROWS(S, P)                                                                             \
    {&G::P##ColorizeLfo1, #S "coloreqlfo1", #S "coloreqlfo1-2", #S "coloreqlfo1-",                             \
     &G::P##ColorizeHSB_RGB, &kRgbNarrow},                                                                     \
    {&G::P##ColorizeLfo2, #S "coloreqlfo2", #S "coloreqlfo22", #S "coloreqLfo2-",                              \
     &G::P##ColorizeHSB_RGB, &kRgbWide},                                                                       \
    {&G::P##ColorizeLfo3, #S "coloreqLfo3", #S "coloreqLfo32", #S "coloreqLfo3-",                              \
     &G::P##ColorizeHSB_RGB, &kRgbWide}
// clang-format on
const ColorizeLfoRow kColorizeLfoRows[] = {VS_COLORIZE_LFO_ROWS(b1, block1), VS_COLORIZE_LFO_ROWS(b2, block2)};
#undef VS_COLORIZE_LFO_ROWS

// Band rows alternate amplitude and rate: "band 1 a", "band 1 r", "band 2 a", ...
void colorizeLfoPanel(GuiApp& app, const ColorizeLfoRow& r) {
    ParameterGroup& group = app.*r.group;
    const GroupInfo& info = infoOf(r.group);
    switchRow(group, r.switchRowId, Label("midi/gui             ##%s", info.key),
              Label("reset               ##%s", info.key));
    panelReset(app, indexOf(r.group));
    takeover(app, group);
    bandHeader(r.headerId, false, app.*r.hsbRgb, *r.rgbNames);
    for (int k = 0; k < info.count / 3; ++k)
        bandRow(group, k, Label("%s%d", r.bandRowStem, k + 3), Label("band %d %s", k / 2 + 1, k % 2 ? "r" : "a"));
}

// ---- slider panels: the filters and the LFOs of the other panels ------------------------------
// Entry names; each label is a name, "##" and the row's tag.
const Items kFeedbackFilterNames = {"blur amt ", "blur rad ",   "sharp amt ", "sharp rad",     "temp 1 amt ",
                                    "temp 1 q",  "temp 2 amt ", "temp 2 q",   "filters boost "};
const Items kBlockFilterNames = {"blur amt   ", "blur rad   ", "sharp amt  ", "sharp rad  ", "filt boost "};
const Items kAdjustLfoNames = {
    "x <-> a ",  "x <-> r ",  "y <-> a ",  "y <-> r ",  "z <-> a ",  "z <-> r ",  "rotate <-> a ", "rotate <-> r ",
    "hue ^^ a ", "hue ^^ r ", "sat ^^ a ", "sat ^^ r ", "bri ^^ a ", "bri ^^ r ", "kaleid sli a ", "kaleid sli r "};
const Items kCh2MixAndKeyLfoNames = {"mix a ", "mix r ", "ky thresh a ", "ky thresh r ", "ky soft a ", "ky soft r "};
const Items kMixAndKeyLfoNames = {"mix a       ", "mix r       ", "ky thresh a ",
                                  "ky thresh r ", "ky soft a   ", "ky soft r   "};
const Items kGeometryLfo1Names = {"x <-> a      ", "x <-> r      ", "y <-> a      ", "y <-> r      ",
                                  "z <-> a      ", "z <-> r      ", "rotate <-> a ", "rotate <-> r "};
const Items kGeometryLfo2Names = {"x stretch a  ", "x stretch r  ", "y stretch a  ", "y stretch r  ", "x shear a    ",
                                  "x shear r    ", "y shear a    ", "y shear r    ", "kaleid sl a  ", "kaleid sl r  "};
const Items kColourLfoNames = {"hue ** a     ", "hue ** r     ", "sat ** a     ",
                               "sat ** r     ", "bri ** a     ", "bri ** r     "};

// A family of slider panels: the formats of its identifiers and labels, each filled in with the
// panel's prefix, and its entry names. An entry's label is its name, "##" and the tag.
struct SliderFamily {
    const char* switchRowId;
    const char* midiLabel;
    const char* resetLabel;
    const char* sliderRowId;
    const Items* names;
    const char* tag;
};
// clang-format off
const SliderFamily kFeedbackFilters = {
    "%sfilters", "midi/gui ##%sfilters ", "reset ##%sfilters ",
    "%sFilters2", &kFeedbackFilterNames, "%s"};
const SliderFamily kBlockFilters = {
    "b1filterss", "midi/gui                               ##%sfilters ", "reset ##%sfilters ",
    "b1filtersss", &kBlockFilterNames, "%s"};
const SliderFamily kAdjustLfo = {
    "%sAdjustLfo", "midi/gui ##%sAdjustLfo", "reset ##%sAdjustLfo",
    "%sAdjustLfo1", &kAdjustLfoNames, "%s"};
const SliderFamily kCh2MixAndKeyLfo = {
    "ch2MixAndKeyLfo1", "midi/gui ##ch2MixAndKeyLfo", "reset ##ch2MixAndKeyLfo",
    "ch2MixAndKey2", &kCh2MixAndKeyLfoNames, "ch2"};
const SliderFamily kMixAndKeyLfo = {
    "%smixandkeylf0", "midi/gui  ##%smixandkeylfo", "reset ##%smixandkeylfo",
    "%smixandkeylfo2", &kMixAndKeyLfoNames, "%s"};
const SliderFamily kFeedbackGeometryLfo1 = {
    "%sGeo1Lfo1", "midi/gui  ##%sGeo1Lfo1lfo", "reset ##%sGeo1Lfo1lfo",
    "%sgeo1lfo12", &kGeometryLfo1Names, "%sLfo"};
const SliderFamily kBlockGeometryLfo1 = {
    "b1geolfo1", "midi/gui                 ##%sGeo1Lfo1", "reset        ##%sGeo1Lfo1",
    "%sgeo1lfo12", &kGeometryLfo1Names, "%sLfo"};
const SliderFamily kGeometryLfo2 = {
    "%sGeo1Lfo2", "midi/gui  ##%sGeo1Lfo2", "reset ##%sGeo1Lfo2",
    "%sgeo1lfo22", &kGeometryLfo2Names, "%slfo"};
const SliderFamily kColourLfo = {
    "%scolorlfo1", "midi/gui                 ##%sColor1Lfo1", "reset        ##%sColor1Lfo1",
    "%scolorlfoiwofj", &kColourLfoNames, "%slfo"};
// clang-format on

struct SliderPanelRow {
    GroupMember group;
    const char* p;
    const SliderFamily* family;
};
const SliderPanelRow kSliderPanelRows[] = {
    {&G::ch1AdjustLfo, "ch1", &kAdjustLfo},
    {&G::ch2MixAndKeyLfo, "ch2", &kCh2MixAndKeyLfo},
    {&G::ch2AdjustLfo, "ch2", &kAdjustLfo},
    {&G::fb1Filters, "fb1", &kFeedbackFilters},
    {&G::fb1MixAndKeyLfo, "fb1", &kMixAndKeyLfo},
    {&G::fb1Geo1Lfo1, "fb1", &kFeedbackGeometryLfo1},
    {&G::fb1Geo1Lfo2, "fb1", &kGeometryLfo2},
    {&G::fb1Color1Lfo1, "fb1", &kColourLfo},
    {&G::block2InputAdjustLfo, "block2Input", &kAdjustLfo},
    {&G::fb2Filters, "fb2", &kFeedbackFilters},
    {&G::fb2MixAndKeyLfo, "fb2", &kMixAndKeyLfo},
    {&G::fb2Geo1Lfo1, "fb2", &kFeedbackGeometryLfo1},
    {&G::fb2Geo1Lfo2, "fb2", &kGeometryLfo2},
    {&G::fb2Color1Lfo1, "fb2", &kColourLfo},
    {&G::block1Filters, "block1", &kBlockFilters},
    {&G::block1Geo1Lfo1, "block1", &kBlockGeometryLfo1},
    {&G::block1Geo1Lfo2, "block1", &kGeometryLfo2},
    {&G::block2Filters, "block2", &kBlockFilters},
    {&G::block2Geo1Lfo1, "block2", &kBlockGeometryLfo1},
    {&G::block2Geo1Lfo2, "block2", &kGeometryLfo2},
    {&G::finalMixAndKeyLfo, "final", &kMixAndKeyLfo},
};

void sliderPanel(GuiApp& app, const SliderPanelRow& r) {
    ParameterGroup& group = app.*r.group;
    const SliderFamily& f = *r.family;
    const Label tag(f.tag, r.p);
    switchRow(group, Label(f.switchRowId, r.p), Label(f.midiLabel, r.p), Label(f.resetLabel, r.p));
    panelReset(app, indexOf(r.group));
    takeover(app, group);
    sliderPairs(group, Label(f.sliderRowId, r.p), infoOf(r.group).count,
                [&](int i) { return Label("%s##%s", f.names->at(i), tag.c_str()); });
}

// ---- matrix: the matrix mixer and its two LFO panels ------------------------------------------
// The grid's texts name block_1 or block_2 as the final mix order says; its sliders are "##1" on.
struct MatrixGrid {
    const char* headerId;
    const char* headerTail;          // after the block name in the header's first cell
    const char *red, *green, *blue;  // the header's other cells
    const char* rowStem;             // row k is rowStem followed by firstRow + k
    int firstRow;
    std::vector<const char*> rowTails;  // after the block name in each row's first cell
};

void matrixGrid(GuiApp& app, ParameterGroup& group, const MatrixGrid& grid) {
    const bool block1First = app.finalKeyOrder == 0;
    columns(4, grid.headerId, true);
    text(Label("block_%d%s", block1First ? 2 : 1, grid.headerTail).c_str());
    nextColumn();
    text(grid.red);
    nextColumn();
    text(grid.green);
    nextColumn();
    text(grid.blue);
    endColumns();
    for (int k = 0; k < int(grid.rowTails.size()); ++k) {
        columns(4, Label("%s%d", grid.rowStem, grid.firstRow + k), true);
        text(Label("block_%d%s", block1First ? 1 : 2, grid.rowTails[k]).c_str());
        for (int e = 3 * k; e < 3 * k + 3; ++e) {
            nextColumn();
            slider(group, e, Label("##%d", e + 1));
        }
        endColumns();
    }
}

void matrixMixerPanel(GuiApp& app) {
    static const MatrixGrid kGrid = {"matrixMix", " - >",      "red ", "green ",
                                     "blue ",     "matrixMix", 2,      {" red ", " green ", " blue "}};
    ParameterGroup& group = app.matrixMix;
    switchRow(group, "matrixmixer1", "midi/gui                              ##matrixMix", "reset        ##matrixMix");
    spacing();
    panelReset(app, grp::matrixMix);
    columns(2, "matrixmix2", false);
    combo("type ", &app.matrixMixType, kMixTypes);
    nextColumn();
    combo("overflow", &app.matrixMixOverflow, kMixOverflow);
    endColumns();
    spacing();
    takeover(app, group);
    matrixGrid(app, group, kGrid);
}

struct MatrixLfoRow {
    GroupMember group;
    const char* switchRowId;
    const char* midiLabel;
    const char* resetLabel;
    bool separatorAboveGrid;
    MatrixGrid grid;
};
const MatrixLfoRow kMatrixLfoRows[] = {
    {&G::matrixMixLfo1,
     "matrixlfo1",
     "midi/gui ##matrixMixLfo1",
     "reset  ##matrixMixLfo1",
     false,
     {"matrixLfo2", "  ->", "red ", "green", "blue", "matrixLfo", 2, {" red a", " red r", "  green  a", "  green  r"}}},
    {&G::matrixMixLfo2,
     "matrixlfo6",
     "midi/gui ##matrixMixLfo2",
     "reset ##matrixMixLfo2",
     true,
     {"matrixLfo7", "", "red", "green ", "blue", "matrixLfo", 8, {" blue  a", " blue  r"}}},
};

void matrixLfoPanel(GuiApp& app, const MatrixLfoRow& r) {
    ParameterGroup& group = app.*r.group;
    switchRow(group, r.switchRowId, r.midiLabel, r.resetLabel);
    panelReset(app, indexOf(r.group));
    spacing();
    if (r.separatorAboveGrid) separator();
    takeover(app, group);
    matrixGrid(app, group, r.grid);
}

// ---- geometric animations: four switches, one per line, no group ------------------------------
struct AnimationRow {
    const char* name;  // the tree node's label
    const char* p;     // "fb1", "fb2"
    BoolMember hypercube, dancingLine, septagram, lissajousBall;
};
// clang-format off
#define VS_ANIMATION_ROW(P, name)                                                                              \
    {name, #P, &G::P##Hypercube, &G::P##DancingLine, &G::P##Septagram, &G::P##LissajousBall}
// clang-format on
const AnimationRow kAnimationRows[] = {
    VS_ANIMATION_ROW(fb1, "fb1 geometrical animations"),
    VS_ANIMATION_ROW(fb2, "fb2 geometrical animations ##fb2"),
};
#undef VS_ANIMATION_ROW

void animationsPanel(GuiApp& app, const AnimationRow& r) {
    checkbox(Label("hypercube ##%s", r.p), &(app.*r.hypercube));
    checkbox(Label("dancing line ##%s", r.p), &(app.*r.dancingLine));
    checkbox(Label("septagram ##%s", r.p), &(app.*r.septagram));
    checkbox(Label("lissajous ball ##%s", r.p), &(app.*r.lissajousBall));
}

// ---- the row above a feedback loop's tree nodes -----------------------------------------------
struct FeedbackRow {
    const char* p;  // "fb1", "fb2"
    const char* delayLabel;
    IntMember delayTime;
    BoolMember clearRequest;
    RequestPoint lowered;  // where clearRequest is lowered: this row
};
// clang-format off
#define VS_FEEDBACK_ROW(P, delayLabel, row) {#P, delayLabel, &G::P##DelayTime, &G::P##FramebufferClear, RequestPoint::row}
// clang-format on
const FeedbackRow kFeedbackRows[] = {
    VS_FEEDBACK_ROW(fb1, "fb1 delay time", Fb1FeedbackRow),
    VS_FEEDBACK_ROW(fb2, "fb2 delay time     ", Fb2FeedbackRow),
};
#undef VS_FEEDBACK_ROW

void feedbackRow(GuiApp& app, const FeedbackRow& r) {
    columns(2, Label("%sparameters", r.p), false);
    sliderInt(r.delayLabel, &(app.*r.delayTime), 1, 120, "%d");
    nextColumn();
    // A one-shot request: raised in the frame the button is pressed, lowered when it is drawn next.
    everyFrame([&app, &r] { lowerRequests(app, r.lowered); });
    if (button(Label("%s framebuffer clear", r.p))) app.*r.clearRequest = true;
    endColumns();
}

// ---- the tables -------------------------------------------------------------------------------
// Each row's panel goes to its group's place in model order.
template <typename Row, std::size_t N>
void addGroupPanels(std::vector<Panel>& panels, const Row (&rows)[N], void (*draw)(GuiApp&, const Row&)) {
    for (const Row& row : rows)
        panels[indexOf(row.group)] = {infoOf(row.group).key, [&row, draw](GuiApp& app) { draw(app, row); }};
}

std::vector<Panel> makePanels() {
    std::vector<Panel> panels(kGroupCount);
    addGroupPanels(panels, kAdjustRows, adjustPanel);
    addGroupPanels(panels, kMixAndKeyRows, mixAndKeyPanel);
    addGroupPanels(panels, kGeometryRows, geometryPanel);
    addGroupPanels(panels, kColourRows, colourPanel);
    addGroupPanels(panels, kColorizeRows, colorizePanel);
    addGroupPanels(panels, kColorizeLfoRows, colorizeLfoPanel);
    addGroupPanels(panels, kSliderPanelRows, sliderPanel);
    addGroupPanels(panels, kMatrixLfoRows, matrixLfoPanel);
    panels[indexOf(&G::matrixMix)] = {infoOf(&G::matrixMix).key, matrixMixerPanel};
    for (const AnimationRow& row : kAnimationRows)
        panels.push_back({row.name, [&row](GuiApp& app) { animationsPanel(app, row); }});
    return panels;
}

// A sub-tab of one panel, a sub-tab of tree nodes (with the row above them, if any), a tree node.
SubTab panelSubTab(const char* label, GroupMember group) { return {label, infoOf(group).key, {}, {}}; }
SubTab nodesSubTab(const char* label, std::vector<TreeNodeEntry> nodes, std::function<void(GuiApp&)> header = {}) {
    return {label, nullptr, std::move(header), std::move(nodes)};
}
TreeNodeEntry node(const char* label, GroupMember group) { return {-1, label, infoOf(group).key}; }
TreeNodeEntry node(const AnimationRow& animations) { return {-1, animations.name, animations.name}; }
std::function<void(GuiApp&)> feedback(const FeedbackRow& row) {
    return [&row](GuiApp& app) { feedbackRow(app, row); };
}

// The two sub-tabs of feedback loop P (row n of the loop tables), and the LFO sub-tab of block B.
// clang-format off
#define VS_FEEDBACK_SUB_TABS(P, n)                                                                             \
    nodesSubTab(#P " parameters", {node(#P " mix and key", &G::P##MixAndKey),                                  \
                                   node(#P " geo", &G::P##Geo1),                                               \
                                   node(#P " color", &G::P##Color1),                                           \
                                   node(#P " filters", &G::P##Filters),                                        \
                                   node(kAnimationRows[n])},                                                   \
                feedback(kFeedbackRows[n])),                                                                   \
    nodesSubTab(#P " lfo", {node(#P " mix and key lfo", &G::P##MixAndKeyLfo),                                  \
                            node(#P " geo lfo 1", &G::P##Geo1Lfo1),                                            \
                            node(#P " geo lfo 2", &G::P##Geo1Lfo2),                                            \
                            node(#P " color lfo", &G::P##Color1Lfo1)})
#define VS_BLOCK_LFO_SUB_TAB(B, P)                                                                             \
    nodesSubTab(#B " lfo", {node(#B " geo lfo 1", &G::P##Geo1Lfo1),                                            \
                            node(#B " geo lfo 2", &G::P##Geo1Lfo2),                                            \
                            node(#B " color eq lfo 1", &G::P##ColorizeLfo1),                                   \
                            node(#B " color eq lfo 2", &G::P##ColorizeLfo2),                                   \
                            node(#B " color eq lfo 3", &G::P##ColorizeLfo3)})

std::vector<BlockTab> makeBlockTabs() {
    std::vector<BlockTab> tabs = {
        {1, "BLOCK_1", "BLOCK1_subfolders", false, {
            panelSubTab("ch1 adjust", &G::ch1Adjust),
            panelSubTab("ch2 mix and key", &G::ch2MixAndKey),
            panelSubTab("ch2 adjust", &G::ch2Adjust),
            nodesSubTab("ch1 and ch2 lfo", {node("ch1 adjust lfo", &G::ch1AdjustLfo),
                                            node("ch2 mix and key lfo", &G::ch2MixAndKeyLfo),
                                            node("ch2 adjust lfo", &G::ch2AdjustLfo)}),
            VS_FEEDBACK_SUB_TABS(fb1, 0)}},
        {2, "BLOCK_2", "BLOCK_2 subfolders", false, {
            panelSubTab("BLOCK_2 input adjust", &G::block2InputAdjust),
            panelSubTab("BLOCK_2 input adjust lfo", &G::block2InputAdjustLfo),
            VS_FEEDBACK_SUB_TABS(fb2, 1)}},
        {3, "BLOCK_3", "BLOCK_3 subfolders", true, {
            nodesSubTab("B_1 parameters", {node("B_1 geometry", &G::block1Geo),
                                           node("B_1 color eq", &G::block1Colorize),
                                           node("B_1 filters", &G::block1Filters)}),
            VS_BLOCK_LFO_SUB_TAB(B_1, block1),
            nodesSubTab("B_2 parameters", {node("B_2 geo", &G::block2Geo),
                                           node("B_2 color eq", &G::block2Colorize),
                                           node("B_2 filters", &G::block2Filters)}),
            VS_BLOCK_LFO_SUB_TAB(B_2, block2),
            panelSubTab("matrix mixer", &G::matrixMix),
            panelSubTab("final mix and key", &G::finalMixAndKey),
            nodesSubTab("mix lfo", {node("matrix mixer lfo 1", &G::matrixMixLfo1),
                                    node("matrix mixer lfo 2", &G::matrixMixLfo2),
                                    node("final mix and key lfo", &G::finalMixAndKeyLfo)})}},
    };
    // clang-format on
    // The tree nodes are numbered in drawing order across the block tabs.
    int next = 0;
    for (BlockTab& tab : tabs)
        for (SubTab& sub : tab.subTabs)
            for (TreeNodeEntry& entry : sub.nodes) entry.index = next++;
    return tabs;
}
#undef VS_FEEDBACK_SUB_TABS
#undef VS_BLOCK_LFO_SUB_TAB

}  // namespace

const std::vector<Panel>& panelTable() {
    static const std::vector<Panel> panels = makePanels();
    return panels;
}

const Panel* findPanel(const char* name) {
    for (const Panel& panel : panelTable())
        if (std::strcmp(panel.name, name) == 0) return &panel;
    return nullptr;
}

const std::vector<BlockTab>& blockTabs() {
    static const std::vector<BlockTab> tabs = makeBlockTabs();
    return tabs;
}

}  // namespace gui
