// The table of the block tabs' panels: every label and identifier of the 47 panels, and where
// each panel stands in the block tabs. Labels are literal: padding blanks and the blanks after a
// "##" part belong to them.
#include "gui/PanelTable.h"

#include <cstring>
#include <initializer_list>
#include <type_traits>

#include "model/GuiApp.h"

namespace gui {
namespace {

using Ops = std::vector<Op>;
using Labels = std::vector<const char*>;
using IntMember = int GuiApp::*;
using BoolMember = bool GuiApp::*;

// ---- combo items ----
const Labels kInputSources = {"input1", "input2", "BLOCK_2_output", "media player 1", "media player 2"};
const Labels kBlock2Sources = {"BLOCK_1", "input1", "input2", "media player 1", "media player 2"};
const Labels kInputGeoOverflow = {"geo overflow clamp", "geo overflow toroid", "geo overflow mirror"};
const Labels kGeoOverflow = {"clamp", "toroid", "mirror"};
const Labels kMixTypes = {"linear fade", "additive", "difference", "multiplicitive", "dodge"};
const Labels kMixOverflow = {"clamp", "wrap", "foldover"};
const Labels kKeyModes = {"lumakey", "chromakey"};
const Labels kCh2KeyOrder = {"key order ch1->ch2", "key order ch2->ch1"};
const Labels kFb1KeyOrder = {"key order ch1->fb1", "key order fb1->ch1"};
const Labels kFb2KeyOrder = {"key order ch1->fb2", "key order fb2->ch1"};

// ---- single steps ----
Op op(OpKind kind) { return Op{kind}; }
Op columnsOf(const char* id, int count, bool border = false) {
    Op o{OpKind::Columns};
    o.label = id;
    o.index = count;
    o.border = border;
    return o;
}
Op midiSwitch(const char* label) {
    Op o{OpKind::MidiSwitch};
    o.label = label;
    return o;
}
Op resetSwitch(const char* label) {
    Op o{OpKind::ResetSwitch};
    o.label = label;
    return o;
}
Op slider(int entry, const char* label, float min = -1.0f, float max = 1.0f) {
    Op o{OpKind::Slider};
    o.label = label;
    o.index = entry;
    o.rangeMin = min;
    o.rangeMax = max;
    return o;
}
Op comboOf(const char* label, IntMember member, const Labels& items) {
    Op o{OpKind::Combo};
    o.label = label;
    o.intMember = member;
    o.items = &items;
    return o;
}
Op checkboxOf(const char* label, BoolMember member) {
    Op o{OpKind::Checkbox};
    o.label = label;
    o.boolMember = member;
    return o;
}
Op textOf(const char* label) {
    Op o{OpKind::Text};
    o.label = label;
    return o;
}
// label while the final mix order is 0, altLabel while it is 1.
Op textByOrder(const char* label, const char* altLabel) {
    Op o = textOf(label);
    o.altLabel = altLabel;
    o.intMember = &GuiApp::finalKeyOrder;
    return o;
}
// label while the HSB/RGB switch is off (hsb), altLabel while it is on (rgb).
Op textBySwitch(BoolMember hsbRgb, const char* label, const char* altLabel) {
    Op o = textOf(label);
    o.altLabel = altLabel;
    o.boolMember = hsbRgb;
    return o;
}
Op keyTie(IntMember keyMode) {
    Op o{OpKind::KeyTie};
    o.intMember = keyMode;
    return o;
}
Op intSlider(const char* label, IntMember member, int min, int max) {
    Op o{OpKind::IntSlider};
    o.label = label;
    o.intMember = member;
    o.rangeMin = float(min);
    o.rangeMax = float(max);
    return o;
}
Op clearButton(const char* label, BoolMember request) {
    Op o{OpKind::ClearButton};
    o.label = label;
    o.boolMember = request;
    return o;
}

Ops cat(std::initializer_list<Ops> parts) {
    Ops all;
    for (const Ops& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// ---- rows ----
Ops switchRow(const char* id, const char* midiLabel, const char* resetLabel) {
    return {columnsOf(id, 2), midiSwitch(midiLabel), op(OpKind::NextColumn), resetSwitch(resetLabel),
            op(OpKind::EndColumns)};
}
const Ops kResetAndTakeover = {op(OpKind::Reset), op(OpKind::Takeover)};

// A combo in the left cell of a two-column row, the right cell empty.
Ops comboRow(const char* id, const char* label, IntMember member, const Labels& items) {
    return {columnsOf(id, 2), comboOf(label, member, items), op(OpKind::NextColumn), op(OpKind::EndColumns)};
}
Ops emptyRow(const char* id) { return {columnsOf(id, 2), op(OpKind::NextColumn), op(OpKind::EndColumns)}; }

struct Check {
    const char* label;
    BoolMember member;
};
Ops checkboxRow(const char* id, std::initializer_list<Check> checks) {
    Ops ops = {columnsOf(id, int(checks.size()))};
    bool first = true;
    for (const Check& c : checks) {
        if (!first) ops.push_back(op(OpKind::NextColumn));
        ops.push_back(checkboxOf(c.label, c.member));
        first = false;
    }
    ops.push_back(op(OpKind::EndColumns));
    return ops;
}

// The slider block: a separator, then even entries left and odd entries right, in index order.
// leftTail follows the left column's sliders; entry zeroToOne (if any) ranges over 0..1.
Ops sliderBlock(const char* id, const Labels& labels, const Ops& leftTail = {}, int zeroToOne = -1) {
    Ops ops = {op(OpKind::Separator), columnsOf(id, 2)};
    auto entry = [&](int i) { return i == zeroToOne ? slider(i, labels[i], 0.0f, 1.0f) : slider(i, labels[i]); };
    for (int i = 0; i < int(labels.size()); i += 2) ops.push_back(entry(i));
    ops.insert(ops.end(), leftTail.begin(), leftTail.end());
    ops.push_back(op(OpKind::NextColumn));
    for (int i = 1; i < int(labels.size()); i += 2) ops.push_back(entry(i));
    ops.push_back(op(OpKind::EndColumns));
    return ops;
}

// A panel of the plain pattern: leading rows, switch row, reset, takeover, sliders, trailing rows.
Ops plainPanel(const Ops& leading, const Ops& switches, const Ops& sliders, const Ops& trailing = {}) {
    return cat({leading, switches, kResetAndTakeover, sliders, trailing});
}

// ---- mix and key ----
struct MixAndKeyLabels {
    const char *rowId, *mixType, *overflow, *keyRed, *keyBlue, *keyThreshold, *mix, *keyMode, *keyGreen, *keySoft;
    IntMember mixTypeMember, overflowMember, keyModeMember;
};
Ops mixAndKeyRow(const MixAndKeyLabels& l) {
    return {columnsOf(l.rowId, 2),
            comboOf(l.mixType, l.mixTypeMember, kMixTypes),
            comboOf(l.overflow, l.overflowMember, kMixOverflow),
            slider(1, l.keyRed),
            slider(3, l.keyBlue),
            slider(4, l.keyThreshold),
            op(OpKind::NextColumn),
            slider(0, l.mix),
            comboOf(l.keyMode, l.keyModeMember, kKeyModes),
            slider(2, l.keyGreen),
            op(OpKind::KeySwatch),
            slider(5, l.keySoft),
            op(OpKind::EndColumns),
            keyTie(l.keyModeMember)};
}

// ---- colour bands ----
struct BandRow {
    const char* id;
    const char* text;
};
// Band rows of three sliders "##n" (n counting on through the panel) and the row's text.
Ops bandRows(std::initializer_list<BandRow> rows) {
    static const char* const kBareIds[] = {"##0", "##1", "##2", "##3", "##4",  "##5",  "##6", "##7",
                                           "##8", "##9", "##10", "##11", "##12", "##13", "##14"};
    Ops ops;
    int entry = 0;
    for (const BandRow& row : rows) {
        ops.push_back(op(OpKind::Separator));
        ops.push_back(op(OpKind::Spacing));
        ops.push_back(columnsOf(row.id, 4, true));
        for (int c = 0; c < 3; ++c, ++entry) {
            ops.push_back(slider(entry, kBareIds[entry]));
            ops.push_back(op(OpKind::NextColumn));
        }
        ops.push_back(textOf(row.text));
        ops.push_back(op(OpKind::EndColumns));
    }
    return ops;
}
// The three channel names following the block's HSB/RGB switch; the fourth cell stays empty.
Ops bandHeader(const char* id, bool border, BoolMember hsbRgb, const char* const (&rgb)[3]) {
    return {columnsOf(id, 4, border),
            textBySwitch(hsbRgb, "hue                    ", rgb[0]),
            op(OpKind::NextColumn),
            textBySwitch(hsbRgb, "sat                    ", rgb[1]),
            op(OpKind::NextColumn),
            textBySwitch(hsbRgb, "bri                    ", rgb[2]),
            op(OpKind::NextColumn),
            op(OpKind::EndColumns)};
}
const char* const kRgb23[3] = {"red                    ", "green                  ", "blue                   "};
const char* const kRgb24[3] = {"red                     ", "green                   ", "blue                    "};

Ops colorizeSwitchRow(const char* midiLabel, const char* resetLabel, const char* onOffLabel, BoolMember onOff,
                      const char* hsbRgbLabel, BoolMember hsbRgb) {
    return {columnsOf("b1coloreq", 4), midiSwitch(midiLabel),          op(OpKind::NextColumn),
            resetSwitch(resetLabel),   op(OpKind::NextColumn),         checkboxOf(onOffLabel, onOff),
            op(OpKind::NextColumn),    checkboxOf(hsbRgbLabel, hsbRgb), op(OpKind::EndColumns)};
}

// ---- matrix ----
struct MatrixRow {
    const char* id;
    const char* text;
    const char* altText;
};
Ops matrixRows(std::initializer_list<MatrixRow> rows) {
    static const char* const kIds[] = {"##1", "##2", "##3", "##4", "##5", "##6",
                                       "##7", "##8", "##9", "##10", "##11", "##12"};
    Ops ops;
    int entry = 0;
    for (const MatrixRow& row : rows) {
        ops.push_back(columnsOf(row.id, 4, true));
        ops.push_back(textByOrder(row.text, row.altText));
        for (int c = 0; c < 3; ++c, ++entry) {
            ops.push_back(op(OpKind::NextColumn));
            ops.push_back(slider(entry, kIds[entry]));
        }
        ops.push_back(op(OpKind::EndColumns));
    }
    return ops;
}
Ops matrixHeader(const char* id, const char* first, const char* altFirst, const char* red, const char* green,
                 const char* blue) {
    return {columnsOf(id, 4, true), textByOrder(first, altFirst), op(OpKind::NextColumn), textOf(red),
            op(OpKind::NextColumn), textOf(green),                op(OpKind::NextColumn), textOf(blue),
            op(OpKind::EndColumns)};
}

// ---- reset lists of the switch rows ----
template <typename... Members>
std::vector<DiscreteRef> also(Members... members) {
    std::vector<DiscreteRef> refs;
    auto add = [&refs](auto member) {
        DiscreteRef r;
        if constexpr (std::is_same_v<decltype(member), IntMember>) r.intMember = member;
        else r.boolMember = member;
        refs.push_back(r);
    };
    (add(members), ...);
    return refs;
}

// ---- the panels ----
std::vector<Panel> makePanels() {
    using G = GuiApp;
    std::vector<Panel> p;

    // BLOCK_1
    p.push_back({"ch1Adjust", &G::ch1Adjust,
                 also(&G::ch1HMirror, &G::ch1VMirror, &G::ch1HueInvert, &G::ch1SaturationInvert, &G::ch1BrightInvert,
                      &G::ch1HFlip, &G::ch1VFlip, &G::ch1RGBInvert, &G::ch1Solarize),
                 plainPanel(comboRow("ch1 adjust bools0", "input ##ch1", &G::ch1InputSelect, kInputSources),
                            switchRow("ch1adjustmore", "midi/gui ##ch1Adjust", "reset ##ch1Adjust"),
                            sliderBlock("ch1 adjust param",
                                        {"x <-> ##ch1", "y <-> ##ch1", "z <-> ##ch1", "rotate <-> ##ch1",
                                         "hue ^^ ##ch1", "sat ^^ ##ch1", "bri ^^ ##ch1", "posterize ##ch1",
                                         "kaleido ##ch1 ", "kaleido slice ##ch1 ", "blur ##ch1 ", "blur rad ##ch1 ",
                                         "sharp ##ch1 ", "sharp rad ##ch1 ", "filters boost ##ch1 "}),
                            cat({comboRow("ch1adjustflasd", "##ch1 geo overflow", &G::ch1GeoOverflow, kInputGeoOverflow),
                                 checkboxRow("ch1 bools1", {{"h mirror ##ch1", &G::ch1HMirror},
                                                            {"v mirror ##ch1", &G::ch1VMirror},
                                                            {"h flip ##ch1", &G::ch1HFlip},
                                                            {"v flip ##ch1", &G::ch1VFlip}}),
                                 checkboxRow("ch1 bools2", {{"hue invert ##ch1", &G::ch1HueInvert},
                                                            {"sat invert ##ch1", &G::ch1SaturationInvert},
                                                            {"bri invert ##ch1", &G::ch1BrightInvert},
                                                            {"rgb invert ##ch1", &G::ch1RGBInvert},
                                                            {"solarize ##ch1", &G::ch1Solarize}})}))});

    p.push_back({"ch2MixAndKey", &G::ch2MixAndKey, {},
                 cat({comboRow("ch2mixandkeyaoij", "input ##ch2", &G::ch2InputSelect, kInputSources),
                      {op(OpKind::Separator)},
                      switchRow("ch2MixAndKey1", "midi/gui ##ch2", "reset ##ch2"), kResetAndTakeover,
                      comboRow("ch2hmmm", "key order ##ch2 ", &G::ch2KeyOrder, kCh2KeyOrder),
                      mixAndKeyRow({"ch2MixAndKey2", "mix type ##ch2 ", "overflow ##ch2Mix", "key red ##ch2",
                                    "key blue ##ch2", "key threshold ##ch2", "mix ##ch2", "key mode ##ch2",
                                    "key green ##ch2", "key soft ##ch2", &G::ch2MixType, &G::ch2MixOverflow,
                                    &G::ch2KeyMode})})});

    p.push_back({"ch2Adjust", &G::ch2Adjust,
                 also(&G::ch2HMirror, &G::ch2VMirror, &G::ch2HueInvert, &G::ch2SaturationInvert, &G::ch2BrightInvert,
                      &G::ch2HFlip, &G::ch2VFlip, &G::ch2RGBInvert, &G::ch2Solarize),
                 plainPanel(emptyRow("ch2 adjust bools0"),
                            switchRow("ch2adjustajfoiwe", "midi/gui ##ch2Adjust", "reset ##ch2Adjust"),
                            sliderBlock("ch2 adjust param",
                                        {"x <-> ##ch2", "y <-> ##ch2", "z <-> ##ch2", "rotate <-> ##ch2",
                                         "hue ^^ ##ch2", "sat ^^ ##ch2", "bri ^^ ##ch2", "posterize ##ch2",
                                         "kaleido ##ch2 ", "kaleido slice ##ch2 ", "blur ##ch2 ", "blur rad ##ch2",
                                         "sharp ##ch2 ", "sharp rad ##ch2 ", "filters boost ##ch2 "}),
                            cat({comboRow("ch2Geoweifjo", "##ch2 geo overflow", &G::ch2GeoOverflow, kInputGeoOverflow),
                                 checkboxRow("ch2 bools1", {{"h mirror ##ch2", &G::ch2HMirror},
                                                            {"v mirror ##ch2", &G::ch2VMirror},
                                                            {"h flip ##ch2", &G::ch2HFlip},
                                                            {"v flip ##ch2", &G::ch2VFlip}}),
                                 checkboxRow("ch2 bools2", {{"hue invert ##ch2", &G::ch2HueInvert},
                                                            {"sat invert ##ch2", &G::ch2SaturationInvert},
                                                            {"bri invert ##ch2", &G::ch2BrightInvert},
                                                            {"rgb invert ##ch2", &G::ch2RGBInvert},
                                                            {"solarize ##ch2", &G::ch2Solarize}})}))});

    p.push_back({"ch1AdjustLfo", &G::ch1AdjustLfo, {},
                 plainPanel({}, switchRow("ch1AdjustLfo", "midi/gui ##ch1AdjustLfo", "reset ##ch1AdjustLfo"),
                            sliderBlock("ch1AdjustLfo1",
                                        {"x <-> a ##ch1", "x <-> r ##ch1", "y <-> a ##ch1", "y <-> r ##ch1",
                                         "z <-> a ##ch1", "z <-> r ##ch1", "rotate <-> a ##ch1", "rotate <-> r ##ch1",
                                         "hue ^^ a ##ch1", "hue ^^ r ##ch1", "sat ^^ a ##ch1", "sat ^^ r ##ch1",
                                         "bri ^^ a ##ch1", "bri ^^ r ##ch1", "kaleid sli a ##ch1",
                                         "kaleid sli r ##ch1"}))});

    p.push_back({"ch2MixAndKeyLfo", &G::ch2MixAndKeyLfo, {},
                 plainPanel({}, switchRow("ch2MixAndKeyLfo1", "midi/gui ##ch2MixAndKeyLfo", "reset ##ch2MixAndKeyLfo"),
                            sliderBlock("ch2MixAndKey2", {"mix a ##ch2", "mix r ##ch2", "ky thresh a ##ch2",
                                                          "ky thresh r ##ch2", "ky soft a ##ch2", "ky soft r ##ch2"}))});

    p.push_back({"ch2AdjustLfo", &G::ch2AdjustLfo, {},
                 plainPanel({}, switchRow("ch2AdjustLfo", "midi/gui ##ch2AdjustLfo", "reset ##ch2AdjustLfo"),
                            sliderBlock("ch2AdjustLfo1",
                                        {"x <-> a ##ch2", "x <-> r ##ch2", "y <-> a ##ch2", "y <-> r ##ch2",
                                         "z <-> a ##ch2", "z <-> r ##ch2", "rotate <-> a ##ch2", "rotate <-> r ##ch2",
                                         "hue ^^ a ##ch2", "hue ^^ r ##ch2", "sat ^^ a ##ch2", "sat ^^ r ##ch2",
                                         "bri ^^ a ##ch2", "bri ^^ r ##ch2", "kaleid sli a ##ch2",
                                         "kaleid sli r ##ch2"}))});

    p.push_back({"fb1MixAndKey", &G::fb1MixAndKey, {},
                 cat({switchRow("fb1MixAndKey1", "midi/gui ##fb1", "reset ##fb1"), kResetAndTakeover,
                      comboRow("hmmm", "key order ##fb1 ", &G::fb1KeyOrder, kFb1KeyOrder),
                      mixAndKeyRow({"fb1MixAndKey2", "mix type ##fb1 ", "overflow ##fb1Mix", "key red ##fb1",
                                    "key blue ##fb1", "key threshold ##fb1", "mix ##fb1", "key mode ##fb1",
                                    "key green ##fb1", "key soft ##fb1", &G::fb1MixType, &G::fb1MixOverflow,
                                    &G::fb1KeyMode})})});

    p.push_back({"fb1Geo1", &G::fb1Geo1,
                 also(&G::fb1GeoOverflow, &G::fb1HMirror, &G::fb1VMirror, &G::fb1HFlip, &G::fb1VFlip, &G::fb1RotateMode),
                 plainPanel({}, switchRow("fb1geo1", "midi/gui ##fb1", "reset ##fb1"),
                            sliderBlock("fb1geo2",
                                        {"x <-> ##fb1", "y <-> ##fb1", "z <-> ##fb1", "rotate <-> ##fb1",
                                         "x stretch ##fb1", "y stretch ##fb1", "x shear ##fb1", "y shear ##fb1",
                                         "kaleid amt ##fb1", "kaleid slice ##fb1"},
                                        {comboOf("fb1 geo overflow", &G::fb1GeoOverflow, kGeoOverflow)}),
                            checkboxRow("fb1Geo3", {{"h mirror ##fb1", &G::fb1HMirror},
                                                    {"v mirror ##fb1", &G::fb1VMirror},
                                                    {"h flip ##fb1", &G::fb1HFlip},
                                                    {"v flip ##fb1", &G::fb1VFlip},
                                                    {"rotate mode ##fb1", &G::fb1RotateMode}}))});

    p.push_back({"fb1Color1", &G::fb1Color1, also(&G::fb1HueInvert, &G::fb1SaturationInvert, &G::fb1BrightInvert),
                 plainPanel({}, switchRow("fb1Color1", "midi/gui ##fb1color1", "reset ##fb1color1"),
                            sliderBlock("fb1Color2",
                                        {"hue ++ ##fb1", "sat ++ ##fb1", "bri ++ ##fb1", "hue ** ##fb1",
                                         "sat ** ##fb1", "bri ** ##fb1", "hue ^^ ##fb1", "sat ^^ ##fb1",
                                         "bri ^^ ##fb1", "hue shaper ##fb1", "posterize ##fb1"},
                                        {}, 10),
                            checkboxRow("fb1Geo3", {{"fb1 bri invert  ", &G::fb1BrightInvert},
                                                    {"fb1 sat invert  ", &G::fb1SaturationInvert},
                                                    {"fb1 hue invert  ", &G::fb1HueInvert}}))});

    p.push_back({"fb1Filters", &G::fb1Filters, {},
                 plainPanel({}, switchRow("fb1filters", "midi/gui ##fb1filters ", "reset ##fb1filters "),
                            sliderBlock("fb1Filters2", {"blur amt ##fb1", "blur rad ##fb1", "sharp amt ##fb1",
                                                        "sharp rad##fb1", "temp 1 amt ##fb1", "temp 1 q##fb1",
                                                        "temp 2 amt ##fb1", "temp 2 q##fb1", "filters boost ##fb1"}))});

    p.push_back({"fb1MixAndKeyLfo", &G::fb1MixAndKeyLfo, {},
                 plainPanel({}, switchRow("fb1mixandkeylf0", "midi/gui  ##fb1mixandkeylfo", "reset ##fb1mixandkeylfo"),
                            sliderBlock("fb1mixandkeylfo2",
                                        {"mix a       ##fb1", "mix r       ##fb1", "ky thresh a ##fb1",
                                         "ky thresh r ##fb1", "ky soft a   ##fb1", "ky soft r   ##fb1"}))});

    p.push_back({"fb1Geo1Lfo1", &G::fb1Geo1Lfo1, {},
                 plainPanel({}, switchRow("fb1Geo1Lfo1", "midi/gui  ##fb1Geo1Lfo1lfo", "reset ##fb1Geo1Lfo1lfo"),
                            sliderBlock("fb1geo1lfo12",
                                        {"x <-> a      ##fb1Lfo", "x <-> r      ##fb1Lfo", "y <-> a      ##fb1Lfo",
                                         "y <-> r      ##fb1Lfo", "z <-> a      ##fb1Lfo", "z <-> r      ##fb1Lfo",
                                         "rotate <-> a ##fb1Lfo", "rotate <-> r ##fb1Lfo"}))});

    p.push_back({"fb1Geo1Lfo2", &G::fb1Geo1Lfo2, {},
                 plainPanel({}, switchRow("fb1Geo1Lfo2", "midi/gui  ##fb1Geo1Lfo2", "reset ##fb1Geo1Lfo2"),
                            sliderBlock("fb1geo1lfo22",
                                        {"x stretch a  ##fb1lfo", "x stretch r  ##fb1lfo", "y stretch a  ##fb1lfo",
                                         "y stretch r  ##fb1lfo", "x shear a    ##fb1lfo", "x shear r    ##fb1lfo",
                                         "y shear a    ##fb1lfo", "y shear r    ##fb1lfo", "kaleid sl a  ##fb1lfo",
                                         "kaleid sl r  ##fb1lfo"}))});

    p.push_back({"fb1Color1Lfo1", &G::fb1Color1Lfo1, {},
                 plainPanel({}, switchRow("fb1colorlfo1", "midi/gui                 ##fb1Color1Lfo1",
                                          "reset        ##fb1Color1Lfo1"),
                            sliderBlock("fb1colorlfoiwofj",
                                        {"hue ** a     ##fb1lfo", "hue ** r     ##fb1lfo", "sat ** a     ##fb1lfo",
                                         "sat ** r     ##fb1lfo", "bri ** a     ##fb1lfo", "bri ** r     ##fb1lfo"}))});

    // BLOCK_2
    p.push_back({"block2InputAdjust", &G::block2InputAdjust,
                 also(&G::block2InputHMirror, &G::block2InputVMirror, &G::block2InputHueInvert,
                      &G::block2InputSaturationInvert, &G::block2InputBrightInvert, &G::block2InputHFlip,
                      &G::block2InputVFlip, &G::block2InputRGBInvert, &G::block2InputSolarize),
                 plainPanel(
                     comboRow("block2Input adjust bools0", "input ##block2Input", &G::block2InputSelect, kBlock2Sources),
                     switchRow("block2Inputadjustmore", "midi/gui ##block2InputAdjust", "reset ##block2InputAdjust"),
                     sliderBlock("block2Input adjust param",
                                 {"x <-> ##block2Input", "y <-> ##block2Input", "z <-> ##block2Input",
                                  "rotate <-> ##block2Input", "hue ^^ ##block2Input", "sat ^^ ##block2Input",
                                  "bri ^^ ##block2Input", "posterize ##block2Input", "kaleido ##block2Input ",
                                  "kaleido slice ##block2Input ", "blur ##block2Input ", "blur rad ##block2Input ",
                                  "sharp ##block2Input ", "sharp rad ##block2Input ", "filters boost ##block2Input "}),
                     cat({comboRow("block2Inputadjustflasd", "##block2Input geo overflow", &G::block2InputGeoOverflow,
                                   kInputGeoOverflow),
                          checkboxRow("block2Input bools1", {{"h mirror ##block2Input", &G::block2InputHMirror},
                                                             {"v mirror ##block2Input", &G::block2InputVMirror},
                                                             {"h flip ##block2Input", &G::block2InputHFlip},
                                                             {"v flip ##block2Input", &G::block2InputVFlip}}),
                          checkboxRow("block2Input bools2",
                                      {{"hue invert ##block2Input", &G::block2InputHueInvert},
                                       {"sat invert ##block2Input", &G::block2InputSaturationInvert},
                                       {"bri invert ##block2Input", &G::block2InputBrightInvert},
                                       {"rgb invert ##block2Input", &G::block2InputRGBInvert},
                                       {"solarize ##block2Input", &G::block2InputSolarize}})}))});

    p.push_back({"block2InputAdjustLfo", &G::block2InputAdjustLfo, {},
                 plainPanel({},
                            switchRow("block2InputAdjustLfo", "midi/gui ##block2InputAdjustLfo",
                                      "reset ##block2InputAdjustLfo"),
                            sliderBlock("block2InputAdjustLfo1",
                                        {"x <-> a ##block2Input", "x <-> r ##block2Input", "y <-> a ##block2Input",
                                         "y <-> r ##block2Input", "z <-> a ##block2Input", "z <-> r ##block2Input",
                                         "rotate <-> a ##block2Input", "rotate <-> r ##block2Input",
                                         "hue ^^ a ##block2Input", "hue ^^ r ##block2Input", "sat ^^ a ##block2Input",
                                         "sat ^^ r ##block2Input", "bri ^^ a ##block2Input", "bri ^^ r ##block2Input",
                                         "kaleid sli a ##block2Input", "kaleid sli r ##block2Input"}))});

    p.push_back({"fb2MixAndKey", &G::fb2MixAndKey, {},
                 cat({switchRow("fb2MixAndKey1", "midi/gui ##fb2", "reset ##fb2"), kResetAndTakeover,
                      comboRow("hmmm", "key order ##fb2 ", &G::fb2KeyOrder, kFb2KeyOrder),
                      mixAndKeyRow({"fb2MixAndKey2", "mix type ##fb2 ", "overflow ##fb2Mix", "key red ##fb2",
                                    "key blue ##fb2", "key threshold ##fb2", "mix ##fb2", "key mode ##fb2",
                                    "key green ##fb2", "key soft ##fb2", &G::fb2MixType, &G::fb2MixOverflow,
                                    &G::fb2KeyMode})})});

    p.push_back({"fb2Geo1", &G::fb2Geo1,
                 also(&G::fb2GeoOverflow, &G::fb2HMirror, &G::fb2VMirror, &G::fb2HFlip, &G::fb2VFlip, &G::fb2RotateMode),
                 plainPanel({}, switchRow("fb2geo1", "midi/gui ##fb2", "reset ##fb2"),
                            sliderBlock("fb2geo2",
                                        {"x <-> ##fb2", "y <-> ##fb2", "z <-> ##fb2", "rotate <-> ##fb2",
                                         "x stretch ##fb2", "y stretch ##fb2", "x shear ##fb2", "y shear ##fb2",
                                         "kaleid amt ##fb2", "kaleid slice ##fb2"},
                                        {comboOf("fb2 geo overflow", &G::fb2GeoOverflow, kGeoOverflow)}),
                            checkboxRow("fb2Geo3", {{"h mirror ##fb2", &G::fb2HMirror},
                                                    {"v mirror ##fb2", &G::fb2VMirror},
                                                    {"h flip ##fb2", &G::fb2HFlip},
                                                    {"v flip ##fb2", &G::fb2VFlip},
                                                    {"rotate mode ##fb2", &G::fb2RotateMode}}))});

    p.push_back({"fb2Color1", &G::fb2Color1, also(&G::fb2HueInvert, &G::fb2SaturationInvert, &G::fb2BrightInvert),
                 plainPanel({}, switchRow("fb2Color1", "midi/gui ##fb2color1", "reset ##fb2color1"),
                            sliderBlock("fb2Color2",
                                        {"hue ++ ##fb2", "sat ++ ##fb2", "bri ++ ##fb2", "hue ** ##fb2",
                                         "sat ** ##fb2", "bri ** ##fb2", "hue ^^ ##fb2", "sat ^^ ##fb2",
                                         "bri ^^ ##fb2", "hue shaper ##fb2", "posterize ##fb2"},
                                        {}, 10),
                            checkboxRow("fb2Geo3", {{"fb2 bri invert  ", &G::fb2BrightInvert},
                                                    {"fb2 sat invert  ", &G::fb2SaturationInvert},
                                                    {"fb2 hue invert  ", &G::fb2HueInvert}}))});

    p.push_back({"fb2Filters", &G::fb2Filters, {},
                 plainPanel({}, switchRow("fb2filters", "midi/gui ##fb2filters ", "reset ##fb2filters "),
                            sliderBlock("fb2Filters2", {"blur amt ##fb2", "blur rad ##fb2", "sharp amt ##fb2",
                                                        "sharp rad##fb2", "temp 1 amt ##fb2", "temp 1 q##fb2",
                                                        "temp 2 amt ##fb2", "temp 2 q##fb2", "filters boost ##fb2"}))});

    p.push_back({"fb2MixAndKeyLfo", &G::fb2MixAndKeyLfo, {},
                 plainPanel({}, switchRow("fb2mixandkeylf0", "midi/gui  ##fb2mixandkeylfo", "reset ##fb2mixandkeylfo"),
                            sliderBlock("fb2mixandkeylfo2",
                                        {"mix a       ##fb2", "mix r       ##fb2", "ky thresh a ##fb2",
                                         "ky thresh r ##fb2", "ky soft a   ##fb2", "ky soft r   ##fb2"}))});

    p.push_back({"fb2Geo1Lfo1", &G::fb2Geo1Lfo1, {},
                 plainPanel({}, switchRow("fb2Geo1Lfo1", "midi/gui  ##fb2Geo1Lfo1lfo", "reset ##fb2Geo1Lfo1lfo"),
                            sliderBlock("fb2geo1lfo12",
                                        {"x <-> a      ##fb2Lfo", "x <-> r      ##fb2Lfo", "y <-> a      ##fb2Lfo",
                                         "y <-> r      ##fb2Lfo", "z <-> a      ##fb2Lfo", "z <-> r      ##fb2Lfo",
                                         "rotate <-> a ##fb2Lfo", "rotate <-> r ##fb2Lfo"}))});

    p.push_back({"fb2Geo1Lfo2", &G::fb2Geo1Lfo2, {},
                 plainPanel({}, switchRow("fb2Geo1Lfo2", "midi/gui  ##fb2Geo1Lfo2", "reset ##fb2Geo1Lfo2"),
                            sliderBlock("fb2geo1lfo22",
                                        {"x stretch a  ##fb2lfo", "x stretch r  ##fb2lfo", "y stretch a  ##fb2lfo",
                                         "y stretch r  ##fb2lfo", "x shear a    ##fb2lfo", "x shear r    ##fb2lfo",
                                         "y shear a    ##fb2lfo", "y shear r    ##fb2lfo", "kaleid sl a  ##fb2lfo",
                                         "kaleid sl r  ##fb2lfo"}))});

    p.push_back({"fb2Color1Lfo1", &G::fb2Color1Lfo1, {},
                 plainPanel({}, switchRow("fb2colorlfo1", "midi/gui                 ##fb2Color1Lfo1",
                                          "reset        ##fb2Color1Lfo1"),
                            sliderBlock("fb2colorlfoiwofj",
                                        {"hue ** a     ##fb2lfo", "hue ** r     ##fb2lfo", "sat ** a     ##fb2lfo",
                                         "sat ** r     ##fb2lfo", "bri ** a     ##fb2lfo", "bri ** r     ##fb2lfo"}))});

    // BLOCK_3, block 1
    p.push_back({"block1Geo", &G::block1Geo,
                 also(&G::block1GeoOverflow, &G::block1HMirror, &G::block1VMirror, &G::block1HFlip, &G::block1VFlip,
                      &G::block1RotateMode),
                 plainPanel({}, switchRow("block1Geo", "midi/gui ##block1", "reset ##block1"),
                            sliderBlock("block1geo2",
                                        {"x <-> ##block1", "y <-> ##block1", "z <-> ##block1", "rotate <-> ##block1",
                                         "x stretch ##block1", "y stretch ##block1", "x shear ##block1",
                                         "y shear ##block1", "kaleid amt ##block1", "kaleid slice ##block1"},
                                        {comboOf("block1 geo overflow", &G::block1GeoOverflow, kGeoOverflow)}),
                            checkboxRow("block1Geo3", {{"h mirror ##block1", &G::block1HMirror},
                                                       {"v mirror ##block1", &G::block1VMirror},
                                                       {"h flip ##block1", &G::block1HFlip},
                                                       {"v flip ##block1", &G::block1VFlip},
                                                       {"rotate mode ##block1", &G::block1RotateMode}}))});

    p.push_back({"block1Colorize", &G::block1Colorize, also(&G::block1ColorizeSwitch, &G::block1ColorizeHSB_RGB),
                 cat({colorizeSwitchRow("midi/gui            ##block1Colorize", "reset                ##block1Colorize",
                                        "on/off              ##block1Colorize", &G::block1ColorizeSwitch,
                                        "hsb/rgb             ##block1Colorize", &G::block1ColorizeHSB_RGB),
                      {op(OpKind::Spacing)}, kResetAndTakeover,
                      bandHeader("block1coloreq", true, &G::block1ColorizeHSB_RGB, kRgb23),
                      bandRows({{"block1coloreq", "band 1"},
                                {"block1coloreq2", "band 2"},
                                {"block1coloreq3", "band 3"},
                                {"block1coloreq4", "band 4"},
                                {"block1coloreq5", "band 5"}})})});

    p.push_back({"block1Filters", &G::block1Filters, {},
                 plainPanel({},
                            switchRow("b1filterss", "midi/gui                               ##block1filters ",
                                      "reset ##block1filters "),
                            sliderBlock("b1filtersss", {"blur amt   ##block1", "blur rad   ##block1",
                                                        "sharp amt  ##block1", "sharp rad  ##block1",
                                                        "filt boost ##block1"}))});

    p.push_back({"block1Geo1Lfo1", &G::block1Geo1Lfo1, {},
                 plainPanel({},
                            switchRow("b1geolfo1", "midi/gui                 ##block1Geo1Lfo1",
                                      "reset        ##block1Geo1Lfo1"),
                            sliderBlock("block1geo1lfo12",
                                        {"x <-> a      ##block1Lfo", "x <-> r      ##block1Lfo",
                                         "y <-> a      ##block1Lfo", "y <-> r      ##block1Lfo",
                                         "z <-> a      ##block1Lfo", "z <-> r      ##block1Lfo",
                                         "rotate <-> a ##block1Lfo", "rotate <-> r ##block1Lfo"}))});

    p.push_back({"block1Geo1Lfo2", &G::block1Geo1Lfo2, {},
                 plainPanel({}, switchRow("block1Geo1Lfo2", "midi/gui  ##block1Geo1Lfo2", "reset ##block1Geo1Lfo2"),
                            sliderBlock("block1geo1lfo22",
                                        {"x stretch a  ##block1lfo", "x stretch r  ##block1lfo",
                                         "y stretch a  ##block1lfo", "y stretch r  ##block1lfo",
                                         "x shear a    ##block1lfo", "x shear r    ##block1lfo",
                                         "y shear a    ##block1lfo", "y shear r    ##block1lfo",
                                         "kaleid sl a  ##block1lfo", "kaleid sl r  ##block1lfo"}))});

    p.push_back({"block1ColorizeLfo1", &G::block1ColorizeLfo1, {},
                 cat({switchRow("b1coloreqlfo1", "midi/gui             ##block1ColorizeLfo1",
                                "reset               ##block1ColorizeLfo1"),
                      kResetAndTakeover, bandHeader("b1coloreqlfo1-2", false, &G::block1ColorizeHSB_RGB, kRgb23),
                      bandRows({{"b1coloreqlfo1-3", "band 1 a"},
                                {"b1coloreqlfo1-4", "band 1 r"},
                                {"b1coloreqlfo1-5", "band 2 a"},
                                {"b1coloreqlfo1-6", "band 2 r"}})})});

    p.push_back({"block1ColorizeLfo2", &G::block1ColorizeLfo2, {},
                 cat({switchRow("b1coloreqlfo2", "midi/gui             ##block1ColorizeLfo2",
                                "reset               ##block1ColorizeLfo2"),
                      kResetAndTakeover, bandHeader("b1coloreqlfo22", false, &G::block1ColorizeHSB_RGB, kRgb24),
                      bandRows({{"b1coloreqLfo2-3", "band 1 a"},
                                {"b1coloreqLfo2-4", "band 1 r"},
                                {"b1coloreqLfo2-5", "band 2 a"},
                                {"b1coloreqLfo2-6", "band 2 r"}})})});

    p.push_back({"block1ColorizeLfo3", &G::block1ColorizeLfo3, {},
                 cat({switchRow("b1coloreqLfo3", "midi/gui             ##block1ColorizeLfo3",
                                "reset               ##block1ColorizeLfo3"),
                      kResetAndTakeover, bandHeader("b1coloreqLfo32", false, &G::block1ColorizeHSB_RGB, kRgb24),
                      bandRows({{"b1coloreqLfo3-3", "band 1 a"}, {"b1coloreqLfo3-4", "band 1 r"}})})});

    // BLOCK_3, block 2
    p.push_back({"block2Geo", &G::block2Geo,
                 also(&G::block2GeoOverflow, &G::block2HMirror, &G::block2VMirror, &G::block2HFlip, &G::block2VFlip,
                      &G::block2RotateMode),
                 plainPanel({}, switchRow("block2Geo", "midi/gui ##block2", "reset ##block2"),
                            sliderBlock("block2geo2",
                                        {"x <-> ##block2", "y <-> ##block2", "z <-> ##block2", "rotate <-> ##block2",
                                         "x stretch ##block2", "y stretch ##block2", "x shear ##block2",
                                         "y shear ##block2", "kaleid amt ##block2", "kaleid slice ##block2"},
                                        {comboOf("block2 geo overflow", &G::block2GeoOverflow, kGeoOverflow)}),
                            checkboxRow("block2Geo3", {{"h mirror ##block2", &G::block2HMirror},
                                                       {"v mirror ##block2", &G::block2VMirror},
                                                       {"h flip ##block2", &G::block2HFlip},
                                                       {"v flip ##block2", &G::block2VFlip},
                                                       {"rotate mode ##block2", &G::block2RotateMode}}))});

    p.push_back({"block2Colorize", &G::block2Colorize, also(&G::block2ColorizeSwitch, &G::block2ColorizeHSB_RGB),
                 cat({colorizeSwitchRow("midi/gui            ##block2Colorize", "reset                ##block2Colorize",
                                        "on/off              ##block2Colorize", &G::block2ColorizeSwitch,
                                        "hsb/rgb             ##block2Colorize", &G::block2ColorizeHSB_RGB),
                      kResetAndTakeover, bandHeader("block2coloreq", true, &G::block2ColorizeHSB_RGB, kRgb23),
                      bandRows({{"block2coloreq", "band 1"},
                                {"block2coloreq2", "band 2"},
                                {"block2coloreq3", "band 3"},
                                {"block2coloreq4", "band 4"},
                                {"block2coloreq5", "band 5"}})})});

    p.push_back({"block2Filters", &G::block2Filters, {},
                 plainPanel({},
                            switchRow("b1filterss", "midi/gui                               ##block2filters ",
                                      "reset ##block2filters "),
                            sliderBlock("b1filtersss", {"blur amt   ##block2", "blur rad   ##block2",
                                                        "sharp amt  ##block2", "sharp rad  ##block2",
                                                        "filt boost ##block2"}))});

    p.push_back({"block2Geo1Lfo1", &G::block2Geo1Lfo1, {},
                 plainPanel({},
                            switchRow("b1geolfo1", "midi/gui                 ##block2Geo1Lfo1",
                                      "reset        ##block2Geo1Lfo1"),
                            sliderBlock("block2geo1lfo12",
                                        {"x <-> a      ##block2Lfo", "x <-> r      ##block2Lfo",
                                         "y <-> a      ##block2Lfo", "y <-> r      ##block2Lfo",
                                         "z <-> a      ##block2Lfo", "z <-> r      ##block2Lfo",
                                         "rotate <-> a ##block2Lfo", "rotate <-> r ##block2Lfo"}))});

    p.push_back({"block2Geo1Lfo2", &G::block2Geo1Lfo2, {},
                 plainPanel({}, switchRow("block2Geo1Lfo2", "midi/gui  ##block2Geo1Lfo2", "reset ##block2Geo1Lfo2"),
                            sliderBlock("block2geo1lfo22",
                                        {"x stretch a  ##block2lfo", "x stretch r  ##block2lfo",
                                         "y stretch a  ##block2lfo", "y stretch r  ##block2lfo",
                                         "x shear a    ##block2lfo", "x shear r    ##block2lfo",
                                         "y shear a    ##block2lfo", "y shear r    ##block2lfo",
                                         "kaleid sl a  ##block2lfo", "kaleid sl r  ##block2lfo"}))});

    p.push_back({"block2ColorizeLfo1", &G::block2ColorizeLfo1, {},
                 cat({switchRow("b2coloreqlfo1", "midi/gui             ##block2ColorizeLfo1",
                                "reset               ##block2ColorizeLfo1"),
                      kResetAndTakeover, bandHeader("b2coloreqlfo1-2", false, &G::block2ColorizeHSB_RGB, kRgb23),
                      bandRows({{"b2coloreqlfo1-3", "band 1 a"},
                                {"b2coloreqlfo1-4", "band 1 r"},
                                {"b2coloreqlfo1-5", "band 2 a"},
                                {"b2coloreqlfo1-6", "band 2 r"}})})});

    p.push_back({"block2ColorizeLfo2", &G::block2ColorizeLfo2, {},
                 cat({switchRow("b2coloreqlfo2", "midi/gui             ##block2ColorizeLfo2",
                                "reset               ##block2ColorizeLfo2"),
                      kResetAndTakeover, bandHeader("b2coloreqlfo22", false, &G::block2ColorizeHSB_RGB, kRgb24),
                      bandRows({{"b2coloreqLfo2-3", "band 1 a"},
                                {"b2coloreqLfo2-4", "band 1 r"},
                                {"b2coloreqLfo2-5", "band 2 a"},
                                {"b2coloreqLfo2-6", "band 2 r"}})})});

    p.push_back({"block2ColorizeLfo3", &G::block2ColorizeLfo3, {},
                 cat({switchRow("b2coloreqLfo3", "midi/gui             ##block2ColorizeLfo3",
                                "reset               ##block2ColorizeLfo3"),
                      kResetAndTakeover, bandHeader("b2coloreqLfo32", false, &G::block2ColorizeHSB_RGB, kRgb24),
                      bandRows({{"b2coloreqLfo3-3", "band 1 a"}, {"b2coloreqLfo3-4", "band 1 r"}})})});

    // BLOCK_3, final mix
    p.push_back({"matrixMix", &G::matrixMix, also(&G::matrixMixType, &G::matrixMixOverflow),
                 cat({switchRow("matrixmixer1", "midi/gui                              ##matrixMix",
                                "reset        ##matrixMix"),
                      {op(OpKind::Spacing), op(OpKind::Reset), columnsOf("matrixmix2", 2),
                       comboOf("type ", &G::matrixMixType, kMixTypes), op(OpKind::NextColumn),
                       comboOf("overflow", &G::matrixMixOverflow, kMixOverflow), op(OpKind::EndColumns),
                       op(OpKind::Spacing), op(OpKind::Takeover)},
                      matrixHeader("matrixMix", "block_2 - >", "block_1 - >", "red ", "green ", "blue "),
                      matrixRows({{"matrixMix2", "block_1 red ", "block_2 red "},
                                  {"matrixMix3", "block_1 green ", "block_2 green "},
                                  {"matrixMix4", "block_1 blue ", "block_2 blue "}})})});

    p.push_back({"finalMixAndKey", &G::finalMixAndKey, {},
                 cat({switchRow("finalMixAndKey1", "midi/gui ##final", "reset ##final"), kResetAndTakeover,
                      {op(OpKind::Separator), op(OpKind::Separator)},
                      mixAndKeyRow({"finalMixAndKey2", "mix type ##final ", "overflow ##finalMix", "key red ##final",
                                    "key blue ##final", "key threshold ##final", "mix ##final", "key mode ##final",
                                    "key green ##final", "key soft ##final", &G::finalMixType, &G::finalMixOverflow,
                                    &G::finalKeyMode})})});

    p.push_back({"matrixMixLfo1", &G::matrixMixLfo1, {},
                 cat({switchRow("matrixlfo1", "midi/gui ##matrixMixLfo1", "reset  ##matrixMixLfo1"),
                      {op(OpKind::Reset), op(OpKind::Spacing), op(OpKind::Takeover)},
                      matrixHeader("matrixLfo2", "block_2  ->", "block_1  ->", "red ", "green", "blue"),
                      matrixRows({{"matrixLfo2", "block_1 red a", "block_2 red a"},
                                  {"matrixLfo3", "block_1 red r", "block_2 red r"},
                                  {"matrixLfo4", "block_1  green  a", "block_2  green  a"},
                                  {"matrixLfo5", "block_1  green  r", "block_2  green  r"}})})});

    p.push_back({"matrixMixLfo2", &G::matrixMixLfo2, {},
                 cat({switchRow("matrixlfo6", "midi/gui ##matrixMixLfo2", "reset ##matrixMixLfo2"),
                      {op(OpKind::Reset), op(OpKind::Spacing), op(OpKind::Separator), op(OpKind::Takeover)},
                      matrixHeader("matrixLfo7", "block_2", "block_1", "red", "green ", "blue"),
                      matrixRows({{"matrixLfo8", "block_1 blue  a", "block_2 blue  a"},
                                  {"matrixLfo9", "block_1 blue  r", "block_2 blue  r"}})})});

    p.push_back({"finalMixAndKeyLfo", &G::finalMixAndKeyLfo, {},
                 plainPanel({},
                            switchRow("finalmixandkeylf0", "midi/gui  ##finalmixandkeylfo", "reset ##finalmixandkeylfo"),
                            sliderBlock("finalmixandkeylfo2",
                                        {"mix a       ##final", "mix r       ##final", "ky thresh a ##final",
                                         "ky thresh r ##final", "ky soft a   ##final", "ky soft r   ##final"}))});

    // The geometric animations: four switches, one per line, no group.
    p.push_back({"fb1 geometrical animations", nullptr, {},
                 {checkboxOf("hypercube ##fb1", &G::fb1Hypercube), checkboxOf("dancing line ##fb1", &G::fb1DancingLine),
                  checkboxOf("septagram ##fb1", &G::fb1Septagram),
                  checkboxOf("lissajous ball ##fb1", &G::fb1LissajousBall)}});
    p.push_back({"fb2 geometrical animations ##fb2", nullptr, {},
                 {checkboxOf("hypercube ##fb2", &G::fb2Hypercube), checkboxOf("dancing line ##fb2", &G::fb2DancingLine),
                  checkboxOf("septagram ##fb2", &G::fb2Septagram),
                  checkboxOf("lissajous ball ##fb2", &G::fb2LissajousBall)}});
    return p;
}

std::vector<BlockTab> makeBlockTabs() {
    using G = GuiApp;
    std::vector<BlockTab> tabs;
    tabs.push_back({1, "BLOCK_1", "BLOCK1_subfolders", false,
                    {{"ch1 adjust", "ch1Adjust", {}, {}},
                     {"ch2 mix and key", "ch2MixAndKey", {}, {}},
                     {"ch2 adjust", "ch2Adjust", {}, {}},
                     {"ch1 and ch2 lfo", nullptr, {},
                      {{0, "ch1 adjust lfo", "ch1AdjustLfo"},
                       {1, "ch2 mix and key lfo", "ch2MixAndKeyLfo"},
                       {2, "ch2 adjust lfo", "ch2AdjustLfo"}}},
                     {"fb1 parameters", nullptr,
                      {columnsOf("fb1parameters", 2), intSlider("fb1 delay time", &G::fb1DelayTime, 1, 120),
                       op(OpKind::NextColumn), clearButton("fb1 framebuffer clear", &G::fb1FramebufferClear),
                       op(OpKind::EndColumns)},
                      {{3, "fb1 mix and key", "fb1MixAndKey"},
                       {4, "fb1 geo", "fb1Geo1"},
                       {5, "fb1 color", "fb1Color1"},
                       {6, "fb1 filters", "fb1Filters"},
                       {7, "fb1 geometrical animations", "fb1 geometrical animations"}}},
                     {"fb1 lfo", nullptr, {},
                      {{8, "fb1 mix and key lfo", "fb1MixAndKeyLfo"},
                       {9, "fb1 geo lfo 1", "fb1Geo1Lfo1"},
                       {10, "fb1 geo lfo 2", "fb1Geo1Lfo2"},
                       {11, "fb1 color lfo", "fb1Color1Lfo1"}}}}});
    tabs.push_back({2, "BLOCK_2", "BLOCK_2 subfolders", false,
                    {{"BLOCK_2 input adjust", "block2InputAdjust", {}, {}},
                     {"BLOCK_2 input adjust lfo", "block2InputAdjustLfo", {}, {}},
                     {"fb2 parameters", nullptr,
                      {columnsOf("fb2parameters", 2), intSlider("fb2 delay time     ", &G::fb2DelayTime, 1, 120),
                       op(OpKind::NextColumn), clearButton("fb2 framebuffer clear", &G::fb2FramebufferClear),
                       op(OpKind::EndColumns)},
                      {{12, "fb2 mix and key", "fb2MixAndKey"},
                       {13, "fb2 geo", "fb2Geo1"},
                       {14, "fb2 color", "fb2Color1"},
                       {15, "fb2 filters", "fb2Filters"},
                       {16, "fb2 geometrical animations ##fb2", "fb2 geometrical animations ##fb2"}}},
                     {"fb2 lfo", nullptr, {},
                      {{17, "fb2 mix and key lfo", "fb2MixAndKeyLfo"},
                       {18, "fb2 geo lfo 1", "fb2Geo1Lfo1"},
                       {19, "fb2 geo lfo 2", "fb2Geo1Lfo2"},
                       {20, "fb2 color lfo", "fb2Color1Lfo1"}}}}});
    tabs.push_back({3, "BLOCK_3", "BLOCK_3 subfolders", true,
                    {{"B_1 parameters", nullptr, {},
                      {{21, "B_1 geometry", "block1Geo"},
                       {22, "B_1 color eq", "block1Colorize"},
                       {23, "B_1 filters", "block1Filters"}}},
                     {"B_1 lfo", nullptr, {},
                      {{24, "B_1 geo lfo 1", "block1Geo1Lfo1"},
                       {25, "B_1 geo lfo 2", "block1Geo1Lfo2"},
                       {26, "B_1 color eq lfo 1", "block1ColorizeLfo1"},
                       {27, "B_1 color eq lfo 2", "block1ColorizeLfo2"},
                       {28, "B_1 color eq lfo 3", "block1ColorizeLfo3"}}},
                     {"B_2 parameters", nullptr, {},
                      {{29, "B_2 geo", "block2Geo"}, {30, "B_2 color eq", "block2Colorize"}, {31, "B_2 filters", "block2Filters"}}},
                     {"B_2 lfo", nullptr, {},
                      {{32, "B_2 geo lfo 1", "block2Geo1Lfo1"},
                       {33, "B_2 geo lfo 2", "block2Geo1Lfo2"},
                       {34, "B_2 color eq lfo 1", "block2ColorizeLfo1"},
                       {35, "B_2 color eq lfo 2", "block2ColorizeLfo2"},
                       {36, "B_2 color eq lfo 3", "block2ColorizeLfo3"}}},
                     {"matrix mixer", "matrixMix", {}, {}},
                     {"final mix and key", "finalMixAndKey", {}, {}},
                     {"mix lfo", nullptr, {},
                      {{37, "matrix mixer lfo 1", "matrixMixLfo1"},
                       {38, "matrix mixer lfo 2", "matrixMixLfo2"},
                       {39, "final mix and key lfo", "finalMixAndKeyLfo"}}}}});
    return tabs;
}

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
