// Every panel of the block tabs, walked through tab by tab, sub-tab by sub-tab and tree node by
// tree node with ImGui's asserts on: the labels each one draws against the list written down here
// once, so that typos and misplaced widgets show; and no two items of one frame share an ImGui
// identifier.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "UiHarness.h"
#include "gui/PanelTable.h"

using gui::ItemKind;

namespace {

// For each panel (named by its sub-tab or tree node): the labels of its widgets, the identifiers
// of its column rows, its texts (both texts where a switch chooses one) and its combos' items.
// clang-format off
const std::map<std::string, std::vector<std::string>> kInventory = {
    {"ch1 adjust",
     {"ch1 adjust bools0", "input ##ch1", "input1", "input2", "BLOCK_2_output", "media player 1", "media player 2", "ch1adjustmore", "midi/gui ##ch1Adjust", "reset ##ch1Adjust", "ch1 adjust param", "x <-> ##ch1", "y <-> ##ch1", "z <-> ##ch1", "rotate <-> ##ch1", "hue ^^ ##ch1", "sat ^^ ##ch1", "bri ^^ ##ch1", "posterize ##ch1", "kaleido ##ch1 ", "kaleido slice ##ch1 ", "blur ##ch1 ", "blur rad ##ch1 ", "sharp ##ch1 ", "sharp rad ##ch1 ", "filters boost ##ch1 ", "ch1adjustflasd", "##ch1 geo overflow", "geo overflow clamp", "geo overflow toroid", "geo overflow mirror", "ch1 bools1", "h mirror ##ch1", "v mirror ##ch1", "h flip ##ch1", "v flip ##ch1", "ch1 bools2", "hue invert ##ch1", "sat invert ##ch1", "bri invert ##ch1", "rgb invert ##ch1", "solarize ##ch1"}},
    {"ch2 mix and key",
     {"ch2mixandkeyaoij", "input ##ch2", "input1", "input2", "BLOCK_2_output", "media player 1", "media player 2", "ch2MixAndKey1", "midi/gui ##ch2", "reset ##ch2", "ch2hmmm", "key order ##ch2 ", "key order ch1->ch2", "key order ch2->ch1", "ch2MixAndKey2", "mix type ##ch2 ", "overflow ##ch2Mix", "key red ##ch2", "key blue ##ch2", "key threshold ##ch2", "mix ##ch2", "key mode ##ch2", "key green ##ch2", "key value color", "key soft ##ch2"}},
    {"ch2 adjust",
     {"ch2 adjust bools0", "ch2adjustajfoiwe", "midi/gui ##ch2Adjust", "reset ##ch2Adjust", "ch2 adjust param", "x <-> ##ch2", "y <-> ##ch2", "z <-> ##ch2", "rotate <-> ##ch2", "hue ^^ ##ch2", "sat ^^ ##ch2", "bri ^^ ##ch2", "posterize ##ch2", "kaleido ##ch2 ", "kaleido slice ##ch2 ", "blur ##ch2 ", "blur rad ##ch2", "sharp ##ch2 ", "sharp rad ##ch2 ", "filters boost ##ch2 ", "ch2Geoweifjo", "##ch2 geo overflow", "geo overflow clamp", "geo overflow toroid", "geo overflow mirror", "ch2 bools1", "h mirror ##ch2", "v mirror ##ch2", "h flip ##ch2", "v flip ##ch2", "ch2 bools2", "hue invert ##ch2", "sat invert ##ch2", "bri invert ##ch2", "rgb invert ##ch2", "solarize ##ch2"}},
    {"ch1 adjust lfo",
     {"ch1AdjustLfo", "midi/gui ##ch1AdjustLfo", "reset ##ch1AdjustLfo", "ch1AdjustLfo1", "x <-> a ##ch1", "x <-> r ##ch1", "y <-> a ##ch1", "y <-> r ##ch1", "z <-> a ##ch1", "z <-> r ##ch1", "rotate <-> a ##ch1", "rotate <-> r ##ch1", "hue ^^ a ##ch1", "hue ^^ r ##ch1", "sat ^^ a ##ch1", "sat ^^ r ##ch1", "bri ^^ a ##ch1", "bri ^^ r ##ch1", "kaleid sli a ##ch1", "kaleid sli r ##ch1"}},
    {"ch2 mix and key lfo",
     {"ch2MixAndKeyLfo1", "midi/gui ##ch2MixAndKeyLfo", "reset ##ch2MixAndKeyLfo", "ch2MixAndKey2", "mix a ##ch2", "mix r ##ch2", "ky thresh a ##ch2", "ky thresh r ##ch2", "ky soft a ##ch2", "ky soft r ##ch2"}},
    {"ch2 adjust lfo",
     {"ch2AdjustLfo", "midi/gui ##ch2AdjustLfo", "reset ##ch2AdjustLfo", "ch2AdjustLfo1", "x <-> a ##ch2", "x <-> r ##ch2", "y <-> a ##ch2", "y <-> r ##ch2", "z <-> a ##ch2", "z <-> r ##ch2", "rotate <-> a ##ch2", "rotate <-> r ##ch2", "hue ^^ a ##ch2", "hue ^^ r ##ch2", "sat ^^ a ##ch2", "sat ^^ r ##ch2", "bri ^^ a ##ch2", "bri ^^ r ##ch2", "kaleid sli a ##ch2", "kaleid sli r ##ch2"}},
    {"fb1 parameters",
     {"fb1parameters", "fb1 delay time", "fb1 framebuffer clear"}},
    {"fb1 mix and key",
     {"fb1MixAndKey1", "midi/gui ##fb1", "reset ##fb1", "hmmm", "key order ##fb1 ", "key order ch1->fb1", "key order fb1->ch1", "fb1MixAndKey2", "mix type ##fb1 ", "overflow ##fb1Mix", "key red ##fb1", "key blue ##fb1", "key threshold ##fb1", "mix ##fb1", "key mode ##fb1", "key green ##fb1", "key value color", "key soft ##fb1"}},
    {"fb1 geo",
     {"fb1geo1", "midi/gui ##fb1", "reset ##fb1", "fb1geo2", "x <-> ##fb1", "y <-> ##fb1", "z <-> ##fb1", "rotate <-> ##fb1", "x stretch ##fb1", "y stretch ##fb1", "x shear ##fb1", "y shear ##fb1", "kaleid amt ##fb1", "kaleid slice ##fb1", "fb1 geo overflow", "clamp", "toroid", "mirror", "fb1Geo3", "h mirror ##fb1", "v mirror ##fb1", "h flip ##fb1", "v flip ##fb1", "rotate mode ##fb1"}},
    {"fb1 color",
     {"fb1Color1", "midi/gui ##fb1color1", "reset ##fb1color1", "fb1Color2", "hue ++ ##fb1", "sat ++ ##fb1", "bri ++ ##fb1", "hue ** ##fb1", "sat ** ##fb1", "bri ** ##fb1", "hue ^^ ##fb1", "sat ^^ ##fb1", "bri ^^ ##fb1", "hue shaper ##fb1", "posterize ##fb1", "fb1Geo3", "fb1 bri invert  ", "fb1 sat invert  ", "fb1 hue invert  "}},
    {"fb1 filters",
     {"fb1filters", "midi/gui ##fb1filters ", "reset ##fb1filters ", "fb1Filters2", "blur amt ##fb1", "blur rad ##fb1", "sharp amt ##fb1", "sharp rad##fb1", "temp 1 amt ##fb1", "temp 1 q##fb1", "temp 2 amt ##fb1", "temp 2 q##fb1", "filters boost ##fb1"}},
    {"fb1 geometrical animations",
     {"hypercube ##fb1", "dancing line ##fb1", "septagram ##fb1", "lissajous ball ##fb1"}},
    {"fb1 mix and key lfo",
     {"fb1mixandkeylf0", "midi/gui  ##fb1mixandkeylfo", "reset ##fb1mixandkeylfo", "fb1mixandkeylfo2", "mix a       ##fb1", "mix r       ##fb1", "ky thresh a ##fb1", "ky thresh r ##fb1", "ky soft a   ##fb1", "ky soft r   ##fb1"}},
    {"fb1 geo lfo 1",
     {"fb1Geo1Lfo1", "midi/gui  ##fb1Geo1Lfo1lfo", "reset ##fb1Geo1Lfo1lfo", "fb1geo1lfo12", "x <-> a      ##fb1Lfo", "x <-> r      ##fb1Lfo", "y <-> a      ##fb1Lfo", "y <-> r      ##fb1Lfo", "z <-> a      ##fb1Lfo", "z <-> r      ##fb1Lfo", "rotate <-> a ##fb1Lfo", "rotate <-> r ##fb1Lfo"}},
    {"fb1 geo lfo 2",
     {"fb1Geo1Lfo2", "midi/gui  ##fb1Geo1Lfo2", "reset ##fb1Geo1Lfo2", "fb1geo1lfo22", "x stretch a  ##fb1lfo", "x stretch r  ##fb1lfo", "y stretch a  ##fb1lfo", "y stretch r  ##fb1lfo", "x shear a    ##fb1lfo", "x shear r    ##fb1lfo", "y shear a    ##fb1lfo", "y shear r    ##fb1lfo", "kaleid sl a  ##fb1lfo", "kaleid sl r  ##fb1lfo"}},
    {"fb1 color lfo",
     {"fb1colorlfo1", "midi/gui                 ##fb1Color1Lfo1", "reset        ##fb1Color1Lfo1", "fb1colorlfoiwofj", "hue ** a     ##fb1lfo", "hue ** r     ##fb1lfo", "sat ** a     ##fb1lfo", "sat ** r     ##fb1lfo", "bri ** a     ##fb1lfo", "bri ** r     ##fb1lfo"}},
    {"BLOCK_2 input adjust",
     {"block2Input adjust bools0", "input ##block2Input", "BLOCK_1", "input1", "input2", "media player 1", "media player 2", "block2Inputadjustmore", "midi/gui ##block2InputAdjust", "reset ##block2InputAdjust", "block2Input adjust param", "x <-> ##block2Input", "y <-> ##block2Input", "z <-> ##block2Input", "rotate <-> ##block2Input", "hue ^^ ##block2Input", "sat ^^ ##block2Input", "bri ^^ ##block2Input", "posterize ##block2Input", "kaleido ##block2Input ", "kaleido slice ##block2Input ", "blur ##block2Input ", "blur rad ##block2Input ", "sharp ##block2Input ", "sharp rad ##block2Input ", "filters boost ##block2Input ", "block2Inputadjustflasd", "##block2Input geo overflow", "geo overflow clamp", "geo overflow toroid", "geo overflow mirror", "block2Input bools1", "h mirror ##block2Input", "v mirror ##block2Input", "h flip ##block2Input", "v flip ##block2Input", "block2Input bools2", "hue invert ##block2Input", "sat invert ##block2Input", "bri invert ##block2Input", "rgb invert ##block2Input", "solarize ##block2Input"}},
    {"BLOCK_2 input adjust lfo",
     {"block2InputAdjustLfo", "midi/gui ##block2InputAdjustLfo", "reset ##block2InputAdjustLfo", "block2InputAdjustLfo1", "x <-> a ##block2Input", "x <-> r ##block2Input", "y <-> a ##block2Input", "y <-> r ##block2Input", "z <-> a ##block2Input", "z <-> r ##block2Input", "rotate <-> a ##block2Input", "rotate <-> r ##block2Input", "hue ^^ a ##block2Input", "hue ^^ r ##block2Input", "sat ^^ a ##block2Input", "sat ^^ r ##block2Input", "bri ^^ a ##block2Input", "bri ^^ r ##block2Input", "kaleid sli a ##block2Input", "kaleid sli r ##block2Input"}},
    {"fb2 parameters",
     {"fb2parameters", "fb2 delay time     ", "fb2 framebuffer clear"}},
    {"fb2 mix and key",
     {"fb2MixAndKey1", "midi/gui ##fb2", "reset ##fb2", "hmmm", "key order ##fb2 ", "key order ch1->fb2", "key order fb2->ch1", "fb2MixAndKey2", "mix type ##fb2 ", "overflow ##fb2Mix", "key red ##fb2", "key blue ##fb2", "key threshold ##fb2", "mix ##fb2", "key mode ##fb2", "key green ##fb2", "key value color", "key soft ##fb2"}},
    {"fb2 geo",
     {"fb2geo1", "midi/gui ##fb2", "reset ##fb2", "fb2geo2", "x <-> ##fb2", "y <-> ##fb2", "z <-> ##fb2", "rotate <-> ##fb2", "x stretch ##fb2", "y stretch ##fb2", "x shear ##fb2", "y shear ##fb2", "kaleid amt ##fb2", "kaleid slice ##fb2", "fb2 geo overflow", "clamp", "toroid", "mirror", "fb2Geo3", "h mirror ##fb2", "v mirror ##fb2", "h flip ##fb2", "v flip ##fb2", "rotate mode ##fb2"}},
    {"fb2 color",
     {"fb2Color1", "midi/gui ##fb2color1", "reset ##fb2color1", "fb2Color2", "hue ++ ##fb2", "sat ++ ##fb2", "bri ++ ##fb2", "hue ** ##fb2", "sat ** ##fb2", "bri ** ##fb2", "hue ^^ ##fb2", "sat ^^ ##fb2", "bri ^^ ##fb2", "hue shaper ##fb2", "posterize ##fb2", "fb2Geo3", "fb2 bri invert  ", "fb2 sat invert  ", "fb2 hue invert  "}},
    {"fb2 filters",
     {"fb2filters", "midi/gui ##fb2filters ", "reset ##fb2filters ", "fb2Filters2", "blur amt ##fb2", "blur rad ##fb2", "sharp amt ##fb2", "sharp rad##fb2", "temp 1 amt ##fb2", "temp 1 q##fb2", "temp 2 amt ##fb2", "temp 2 q##fb2", "filters boost ##fb2"}},
    {"fb2 geometrical animations ##fb2",
     {"hypercube ##fb2", "dancing line ##fb2", "septagram ##fb2", "lissajous ball ##fb2"}},
    {"fb2 mix and key lfo",
     {"fb2mixandkeylf0", "midi/gui  ##fb2mixandkeylfo", "reset ##fb2mixandkeylfo", "fb2mixandkeylfo2", "mix a       ##fb2", "mix r       ##fb2", "ky thresh a ##fb2", "ky thresh r ##fb2", "ky soft a   ##fb2", "ky soft r   ##fb2"}},
    {"fb2 geo lfo 1",
     {"fb2Geo1Lfo1", "midi/gui  ##fb2Geo1Lfo1lfo", "reset ##fb2Geo1Lfo1lfo", "fb2geo1lfo12", "x <-> a      ##fb2Lfo", "x <-> r      ##fb2Lfo", "y <-> a      ##fb2Lfo", "y <-> r      ##fb2Lfo", "z <-> a      ##fb2Lfo", "z <-> r      ##fb2Lfo", "rotate <-> a ##fb2Lfo", "rotate <-> r ##fb2Lfo"}},
    {"fb2 geo lfo 2",
     {"fb2Geo1Lfo2", "midi/gui  ##fb2Geo1Lfo2", "reset ##fb2Geo1Lfo2", "fb2geo1lfo22", "x stretch a  ##fb2lfo", "x stretch r  ##fb2lfo", "y stretch a  ##fb2lfo", "y stretch r  ##fb2lfo", "x shear a    ##fb2lfo", "x shear r    ##fb2lfo", "y shear a    ##fb2lfo", "y shear r    ##fb2lfo", "kaleid sl a  ##fb2lfo", "kaleid sl r  ##fb2lfo"}},
    {"fb2 color lfo",
     {"fb2colorlfo1", "midi/gui                 ##fb2Color1Lfo1", "reset        ##fb2Color1Lfo1", "fb2colorlfoiwofj", "hue ** a     ##fb2lfo", "hue ** r     ##fb2lfo", "sat ** a     ##fb2lfo", "sat ** r     ##fb2lfo", "bri ** a     ##fb2lfo", "bri ** r     ##fb2lfo"}},
    {"B_1 geometry",
     {"block1Geo", "midi/gui ##block1", "reset ##block1", "block1geo2", "x <-> ##block1", "y <-> ##block1", "z <-> ##block1", "rotate <-> ##block1", "x stretch ##block1", "y stretch ##block1", "x shear ##block1", "y shear ##block1", "kaleid amt ##block1", "kaleid slice ##block1", "block1 geo overflow", "clamp", "toroid", "mirror", "block1Geo3", "h mirror ##block1", "v mirror ##block1", "h flip ##block1", "v flip ##block1", "rotate mode ##block1"}},
    {"B_1 color eq",
     {"b1coloreq", "midi/gui            ##block1Colorize", "reset                ##block1Colorize", "on/off              ##block1Colorize", "hsb/rgb             ##block1Colorize", "block1coloreq", "hue                    ", "sat                    ", "bri                    ", "red                    ", "green                  ", "blue                   ", "##0", "##1", "##2", "band 1", "block1coloreq2", "##3", "##4", "##5", "band 2", "block1coloreq3", "##6", "##7", "##8", "band 3", "block1coloreq4", "##9", "##10", "##11", "band 4", "block1coloreq5", "##12", "##13", "##14", "band 5"}},
    {"B_1 filters",
     {"b1filterss", "midi/gui                               ##block1filters ", "reset ##block1filters ", "b1filtersss", "blur amt   ##block1", "blur rad   ##block1", "sharp amt  ##block1", "sharp rad  ##block1", "filt boost ##block1"}},
    {"B_1 geo lfo 1",
     {"b1geolfo1", "midi/gui                 ##block1Geo1Lfo1", "reset        ##block1Geo1Lfo1", "block1geo1lfo12", "x <-> a      ##block1Lfo", "x <-> r      ##block1Lfo", "y <-> a      ##block1Lfo", "y <-> r      ##block1Lfo", "z <-> a      ##block1Lfo", "z <-> r      ##block1Lfo", "rotate <-> a ##block1Lfo", "rotate <-> r ##block1Lfo"}},
    {"B_1 geo lfo 2",
     {"block1Geo1Lfo2", "midi/gui  ##block1Geo1Lfo2", "reset ##block1Geo1Lfo2", "block1geo1lfo22", "x stretch a  ##block1lfo", "x stretch r  ##block1lfo", "y stretch a  ##block1lfo", "y stretch r  ##block1lfo", "x shear a    ##block1lfo", "x shear r    ##block1lfo", "y shear a    ##block1lfo", "y shear r    ##block1lfo", "kaleid sl a  ##block1lfo", "kaleid sl r  ##block1lfo"}},
    {"B_1 color eq lfo 1",
     {"b1coloreqlfo1", "midi/gui             ##block1ColorizeLfo1", "reset               ##block1ColorizeLfo1", "b1coloreqlfo1-2", "hue                    ", "sat                    ", "bri                    ", "red                    ", "green                  ", "blue                   ", "b1coloreqlfo1-3", "##0", "##1", "##2", "band 1 a", "b1coloreqlfo1-4", "##3", "##4", "##5", "band 1 r", "b1coloreqlfo1-5", "##6", "##7", "##8", "band 2 a", "b1coloreqlfo1-6", "##9", "##10", "##11", "band 2 r"}},
    {"B_1 color eq lfo 2",
     {"b1coloreqlfo2", "midi/gui             ##block1ColorizeLfo2", "reset               ##block1ColorizeLfo2", "b1coloreqlfo22", "hue                    ", "sat                    ", "bri                    ", "red                     ", "green                   ", "blue                    ", "b1coloreqLfo2-3", "##0", "##1", "##2", "band 1 a", "b1coloreqLfo2-4", "##3", "##4", "##5", "band 1 r", "b1coloreqLfo2-5", "##6", "##7", "##8", "band 2 a", "b1coloreqLfo2-6", "##9", "##10", "##11", "band 2 r"}},
    {"B_1 color eq lfo 3",
     {"b1coloreqLfo3", "midi/gui             ##block1ColorizeLfo3", "reset               ##block1ColorizeLfo3", "b1coloreqLfo32", "hue                    ", "sat                    ", "bri                    ", "red                     ", "green                   ", "blue                    ", "b1coloreqLfo3-3", "##0", "##1", "##2", "band 1 a", "b1coloreqLfo3-4", "##3", "##4", "##5", "band 1 r"}},
    {"B_2 geo",
     {"block2Geo", "midi/gui ##block2", "reset ##block2", "block2geo2", "x <-> ##block2", "y <-> ##block2", "z <-> ##block2", "rotate <-> ##block2", "x stretch ##block2", "y stretch ##block2", "x shear ##block2", "y shear ##block2", "kaleid amt ##block2", "kaleid slice ##block2", "block2 geo overflow", "clamp", "toroid", "mirror", "block2Geo3", "h mirror ##block2", "v mirror ##block2", "h flip ##block2", "v flip ##block2", "rotate mode ##block2"}},
    {"B_2 color eq",
     {"b1coloreq", "midi/gui            ##block2Colorize", "reset                ##block2Colorize", "on/off              ##block2Colorize", "hsb/rgb             ##block2Colorize", "block2coloreq", "hue                    ", "sat                    ", "bri                    ", "red                    ", "green                  ", "blue                   ", "##0", "##1", "##2", "band 1", "block2coloreq2", "##3", "##4", "##5", "band 2", "block2coloreq3", "##6", "##7", "##8", "band 3", "block2coloreq4", "##9", "##10", "##11", "band 4", "block2coloreq5", "##12", "##13", "##14", "band 5"}},
    {"B_2 filters",
     {"b1filterss", "midi/gui                               ##block2filters ", "reset ##block2filters ", "b1filtersss", "blur amt   ##block2", "blur rad   ##block2", "sharp amt  ##block2", "sharp rad  ##block2", "filt boost ##block2"}},
    {"B_2 geo lfo 1",
     {"b1geolfo1", "midi/gui                 ##block2Geo1Lfo1", "reset        ##block2Geo1Lfo1", "block2geo1lfo12", "x <-> a      ##block2Lfo", "x <-> r      ##block2Lfo", "y <-> a      ##block2Lfo", "y <-> r      ##block2Lfo", "z <-> a      ##block2Lfo", "z <-> r      ##block2Lfo", "rotate <-> a ##block2Lfo", "rotate <-> r ##block2Lfo"}},
    {"B_2 geo lfo 2",
     {"block2Geo1Lfo2", "midi/gui  ##block2Geo1Lfo2", "reset ##block2Geo1Lfo2", "block2geo1lfo22", "x stretch a  ##block2lfo", "x stretch r  ##block2lfo", "y stretch a  ##block2lfo", "y stretch r  ##block2lfo", "x shear a    ##block2lfo", "x shear r    ##block2lfo", "y shear a    ##block2lfo", "y shear r    ##block2lfo", "kaleid sl a  ##block2lfo", "kaleid sl r  ##block2lfo"}},
    {"B_2 color eq lfo 1",
     {"b2coloreqlfo1", "midi/gui             ##block2ColorizeLfo1", "reset               ##block2ColorizeLfo1", "b2coloreqlfo1-2", "hue                    ", "sat                    ", "bri                    ", "red                    ", "green                  ", "blue                   ", "b2coloreqlfo1-3", "##0", "##1", "##2", "band 1 a", "b2coloreqlfo1-4", "##3", "##4", "##5", "band 1 r", "b2coloreqlfo1-5", "##6", "##7", "##8", "band 2 a", "b2coloreqlfo1-6", "##9", "##10", "##11", "band 2 r"}},
    {"B_2 color eq lfo 2",
     {"b2coloreqlfo2", "midi/gui             ##block2ColorizeLfo2", "reset               ##block2ColorizeLfo2", "b2coloreqlfo22", "hue                    ", "sat                    ", "bri                    ", "red                     ", "green                   ", "blue                    ", "b2coloreqLfo2-3", "##0", "##1", "##2", "band 1 a", "b2coloreqLfo2-4", "##3", "##4", "##5", "band 1 r", "b2coloreqLfo2-5", "##6", "##7", "##8", "band 2 a", "b2coloreqLfo2-6", "##9", "##10", "##11", "band 2 r"}},
    {"B_2 color eq lfo 3",
     {"b2coloreqLfo3", "midi/gui             ##block2ColorizeLfo3", "reset               ##block2ColorizeLfo3", "b2coloreqLfo32", "hue                    ", "sat                    ", "bri                    ", "red                     ", "green                   ", "blue                    ", "b2coloreqLfo3-3", "##0", "##1", "##2", "band 1 a", "b2coloreqLfo3-4", "##3", "##4", "##5", "band 1 r"}},
    {"matrix mixer",
     {"matrixmixer1", "midi/gui                              ##matrixMix", "reset        ##matrixMix", "matrixmix2", "type ", "linear fade", "additive", "difference", "multiplicitive", "dodge", "overflow", "clamp", "wrap", "foldover", "matrixMix", "block_2 - >", "block_1 - >", "red ", "green ", "blue ", "matrixMix2", "block_1 red ", "block_2 red ", "##1", "##2", "##3", "matrixMix3", "block_1 green ", "block_2 green ", "##4", "##5", "##6", "matrixMix4", "block_1 blue ", "block_2 blue ", "##7", "##8", "##9"}},
    {"final mix and key",
     {"finalMixAndKey1", "midi/gui ##final", "reset ##final", "finalMixAndKey2", "mix type ##final ", "overflow ##finalMix", "key red ##final", "key blue ##final", "key threshold ##final", "mix ##final", "key mode ##final", "key green ##final", "key value color", "key soft ##final"}},
    {"matrix mixer lfo 1",
     {"matrixlfo1", "midi/gui ##matrixMixLfo1", "reset  ##matrixMixLfo1", "matrixLfo2", "block_2  ->", "block_1  ->", "red ", "green", "blue", "block_1 red a", "block_2 red a", "##1", "##2", "##3", "matrixLfo3", "block_1 red r", "block_2 red r", "##4", "##5", "##6", "matrixLfo4", "block_1  green  a", "block_2  green  a", "##7", "##8", "##9", "matrixLfo5", "block_1  green  r", "block_2  green  r", "##10", "##11", "##12"}},
    {"matrix mixer lfo 2",
     {"matrixlfo6", "midi/gui ##matrixMixLfo2", "reset ##matrixMixLfo2", "matrixLfo7", "block_2", "block_1", "red", "green ", "blue", "matrixLfo8", "block_1 blue  a", "block_2 blue  a", "##1", "##2", "##3", "matrixLfo9", "block_1 blue  r", "block_2 blue  r", "##4", "##5", "##6"}},
    {"final mix and key lfo",
     {"finalmixandkeylf0", "midi/gui  ##finalmixandkeylfo", "reset ##finalmixandkeylfo", "finalmixandkeylfo2", "mix a       ##final", "mix r       ##final", "ky thresh a ##final", "ky thresh r ##final", "ky soft a   ##final", "ky soft r   ##final"}},
};
// clang-format on

std::string lastScope(const std::string& scope) {
    // The search runs from the right because a scope joins its levels with " / ", outermost first.
    // The last piece is therefore the sub-tab or tree node that holds the item, which is the name
    // kInventory uses as its key. A label such as "midi/gui" would not split here, because its
    // slash has no spaces around it.
    std::size_t at = scope.rfind(" / ");
    // The 3 is the length of " / ". For a scope "A / B / ch1 adjust" the last separator is at 5,
    // so the text from 8 on, "ch1 adjust", is returned. A scope with a single level has no
    // separator and is returned whole; an empty one stays empty, and note() drops such items
    // before it calls this.
    return at == std::string::npos ? scope : scope.substr(at + 3);
}

// Picks the kinds whose labels are compared with kInventory. Columns count because their row
// identifiers are listed there too. A kind that is added to ItemKind falls to the default and
// stays out of the comparison until it gets a case here; once it has one, each of its labels must
// also be in the lists, or the walk reports it as not expected.
bool isLabelled(ItemKind kind) {
    // Selectable is among the kinds left to the default. The entries of a combo reach the
    // comparison by another way, through the items that are logged with the combo itself.
    switch (kind) {
        case ItemKind::Checkbox:
        case ItemKind::SliderFloat:
        case ItemKind::SliderInt:
        case ItemKind::Combo:
        case ItemKind::Button:
        case ItemKind::Text:
        case ItemKind::Columns:
            return true;
        default:
            return false;
    }
}

// What one pass over the panels has gathered. Both maps are keyed by the last part of the scope
// alone, so two panels that shared a sub-tab or node label would be merged into one entry; the
// labels in gui::blockTabs() have to differ for the comparison to tell panels apart. Whatever is
// in drawn is in withItems as well, because note() puts each label in both.
struct Walk {
    // Per panel: what it drew (drawn) and the same with its combos' items (withItems).
    std::map<std::string, std::set<std::string>> drawn, withItems;
    // One text for each clash, naming both items with their scopes. Unlike the sets above it keeps
    // repeats, so a clash that is present in several frames appears several times.
    std::vector<std::string> duplicateIds;
    int frames = 0;
};

// Adds one frame's log to the walk. Identifiers are compared inside this log alone, while labels
// pile up in the sets across all calls, so noting the same panel twice changes nothing in the
// label comparison.
void note(Walk& walk, const gui::DrawnItemLog& log) {
    ++walk.frames;
    // Local to the call on purpose: an identifier may well return in the next frame, since the
    // same widget is drawn again with the same one. A map kept in Walk would report every widget
    // that is drawn in two frames as a clash with itself.
    std::map<ImGuiID, std::string> ids;
    for (const gui::DrawnItem& item : log.items) {
        // Items logged with identifier 0 are passed over, since they would all seem to share it.
        // Column rows are left out of the clash check too, but their labels still go through the
        // part below.
        if (item.id != 0 && item.kind != ItemKind::Columns) {
            // emplace leaves an existing entry alone, and at then points to the item that had the
            // identifier first. Three items with one identifier thus give two reports, first with
            // second and first with third, and not a chain from one to the next.
            auto [at, fresh] = ids.emplace(item.id, item.scope + " / " + item.label);
            if (!fresh) walk.duplicateIds.push_back(at->second + " and " + item.scope + " / " + item.label);
        }
        // This comes after the identifier check, so items of unlisted kinds and items outside any
        // scope are still checked for clashes; they are just not credited to a panel. Moving the
        // line up would take them out of that check as well.
        if (!isLabelled(item.kind) || item.scope.empty()) continue;
        // With a tree node open, its widgets carry the node as the last level of their scope, so
        // they are filed under the node's label and not under the sub-tab around it.
        std::string panel = lastScope(item.scope);
        walk.drawn[panel].insert(item.label);
        walk.withItems[panel].insert(item.label);
        // The entries of a combo go into withItems and not into drawn. They can satisfy a listed
        // text, as "linear fade" and "additive" do for the matrix mixer, but an entry that is not
        // listed is no error. That is why a combo such as "mix type ##fb1 " can stand in
        // kInventory without its choices.
        for (const std::string& entry : item.items) walk.withItems[panel].insert(entry);
    }
}

// Opens every block tab, sub-tab and tree node in turn and draws each panel.
Walk walkEveryPanel(UiHarness& ui) {
    Walk walk;
    // One frame is drawn before the first tab is opened. Its log is not noted, so nothing seen
    // here counts for a panel.
    ui.frame();
    for (const gui::BlockTab& tab : gui::blockTabs()) {
        // The order is that of gui::blockTabs(): a sub-tab is opened and noted first, then its
        // nodes one after the other while that sub-tab is still the chosen one. A node can be
        // opened only after its sub-tab, so the two steps can't be swapped.
        for (const gui::SubTab& sub : tab.subTabs) {
            ui.openSubTab(tab.label, sub.label);
            // Notes the widgets that stand directly in the sub-tab. For a sub-tab that holds
            // nodes, their panels follow in the loop below.
            note(walk, ui.frame());
            for (const gui::TreeNodeEntry& node : sub.nodes) {
                ui.openTreeNode(node.label);
                // Two logs are noted for each node: the one the harness holds once the node has
                // been opened, and that of one more frame. Both go through the identifier check
                // separately; the labels that they have in common simply fall together in the
                // sets.
                note(walk, ui.drawn());
                note(walk, ui.frame());
            }
        }
    }
    return walk;
}

}  // namespace

// Walks all panels twice with one harness, the second time with the switches turned, and compares
// the union of both walks with kInventory. The plain walk has to come first, because the switches
// are set on the same application and are not turned back. A panel that is added to the tabs needs
// its own entry in kInventory, since labels are compared panel by panel along that table.
TEST(Inventory, EveryPanelDrawsExactlyItsLabelsAndNoTwoItemsShareAnIdentifier) {
    UiHarness ui;
    Walk plain = walkEveryPanel(ui);
    // The other texts: RGB headers of the colour bands, block names of the other mix order.
    ui.app().block1ColorizeHSB_RGB = true;
    // Each colour panel lists both sets of headers, for example "hue                    " next to
    // "red                    ". One state of the switch shows one set, so the lists can be met in
    // full only by putting the two walks together. Both blocks have their own switch, and each one
    // has to be turned.
    ui.app().block2ColorizeHSB_RGB = true;
    // The mixer panels list their texts in pairs for the same reason, such as "block_1 red " with
    // "block_2 red ". The spaces inside and at the end of these labels count, as they are compared
    // as whole strings.
    ui.app().finalKeyOrder = 1;
    // Starts over from the first tab, so each panel is drawn again with the switches turned. The
    // result is kept apart from the plain walk so that the clashes of the two states can be
    // reported separately.
    Walk switched = walkEveryPanel(ui);

    // The whole list is printed on failure, so one run shows all the pairs that clash. These are
    // EXPECT checks and not ASSERT, so that the label comparison below still runs after a clash.
    EXPECT_TRUE(plain.duplicateIds.empty()) << ::testing::PrintToString(plain.duplicateIds);
    EXPECT_TRUE(switched.duplicateIds.empty()) << ::testing::PrintToString(switched.duplicateIds);

    // Each entry is checked in both directions, with the panel's name in the trace because the
    // messages below give just the label. As no check here is fatal, one run reports the
    // differences of all the panels together.
    for (const auto& [panel, expectedList] : kInventory) {
        SCOPED_TRACE(panel);
        // As a set, the list loses its order and its repeats. The labels can be written down in
        // drawing order for the reader, but neither a changed order nor a label drawn twice makes
        // the test fail.
        std::set<std::string> expected(expectedList.begin(), expectedList.end());
        std::set<std::string> drawn = plain.drawn[panel];
        // Joins what the two walks drew, so a text that appears in just one state of a switch
        // counts as drawn, and must be listed like any other.
        drawn.insert(switched.drawn[panel].begin(), switched.drawn[panel].end());
        std::set<std::string> withItems = plain.withItems[panel];
        // The same union with the combos' entries included. It is kept beside drawn because the
        // two directions below need different sets.
        withItems.insert(switched.withItems[panel].begin(), switched.withItems[panel].end());
        // Listed but not drawn. This looks in withItems, since kInventory names combo entries such
        // as "media player 1" that are not labels of widgets of their own.
        for (const std::string& label : expected) EXPECT_TRUE(withItems.count(label)) << "missing: \"" << label << "\"";
        // Drawn but not listed. This goes over drawn, without the combos' entries; with withItems
        // here, every combo would need all its choices written down. A misspelt widget label shows
        // up twice, once as missing in its right spelling and once as not expected in the wrong
        // one.
        for (const std::string& label : drawn)
            EXPECT_TRUE(expected.count(label)) << "not expected: \"" << label << "\"";
    }
    // Every panel of the table was reached by the walk.
    for (const gui::Panel& panel : gui::panelTable()) {
        // Stays false when no sub-tab and no node names the panel, so a panel that is put in the
        // table but not hung into a tab fails here with its name.
        bool reached = false;
        for (const gui::BlockTab& tab : gui::blockTabs())
            for (const gui::SubTab& sub : tab.subTabs) {
                // The panel of a sub-tab may be null, so it is tested before a std::string is made
                // from it, which would be undefined for a null pointer. Wrapping it in std::string
                // also compares the text and not the addresses.
                if (sub.panel && std::string(sub.panel) == panel.name) reached = plain.drawn.count(sub.label) > 0;
                // The nodes have no such test: the panel of a node must never be null. A panel can
                // hang in either place, so both the sub-tab and its nodes are searched.
                for (const gui::TreeNodeEntry& node : sub.nodes)
                    if (std::string(node.panel) == panel.name) reached = plain.drawn.count(node.label) > 0;
            }
        EXPECT_TRUE(reached) << panel.name;
    }
}

// Sliders range over -1..1 with "%.3f" except the two posterize entries of the feedback colour
// panels (0..1) and the two delay times (1..120, "%d").
TEST(Inventory, SliderRangesAndFormats) {
    UiHarness ui;
    Walk walk;
    // Holds copies of the logged items and not pointers, because they are read after many more
    // frames have been drawn.
    std::vector<gui::DrawnItem> sliders;
    ui.frame();
    for (const gui::BlockTab& tab : gui::blockTabs())
        for (const gui::SubTab& sub : tab.subTabs) {
            ui.openSubTab(tab.label, sub.label);
            // Takes both slider kinds, since the integer ones have rules of their own below. A
            // slider that is seen in several logs is kept each time; this does no harm, as each
            // copy is checked by itself.
            auto keep = [&sliders](const gui::DrawnItemLog& log) {
                for (const auto& item : log.items)
                    if (item.kind == ItemKind::SliderFloat || item.kind == ItemKind::SliderInt) sliders.push_back(item);
            };
            keep(ui.frame());
            for (const gui::TreeNodeEntry& node : sub.nodes) {
                ui.openTreeNode(node.label);
                // The log that the harness holds after opening the node is read here without
                // asking for a further frame, so the node's panel must already be in it.
                keep(ui.drawn());
            }
        }
    // Without this, a walk that found no slider would leave the loop below nothing to check, and
    // the test would pass.
    ASSERT_FALSE(sliders.empty());
    for (const gui::DrawnItem& s : sliders) {
        // Names the panel and the label in each failure, since the checks below would otherwise
        // show just two numbers.
        SCOPED_TRACE(s.scope + " / " + s.label);
        // Matches these two labels exactly. "posterize ##ch1" or "posterize ##block2Input" is a
        // different string and goes on to the -1..1 branch. The label is asked before the kind,
        // and the format check at the end of the loop still applies to these two.
        if (s.label == "posterize ##fb1" || s.label == "posterize ##fb2") {
            EXPECT_EQ(s.rangeMin, 0.0f);
            EXPECT_EQ(s.rangeMax, 1.0f);
        } else if (s.kind == ItemKind::SliderInt) {
            // The log holds the bounds of integer sliders as floats too, so they are compared with
            // 1.0f and 120.0f. Whole numbers of this size are exact in a float, which makes the
            // plain equality reliable.
            EXPECT_EQ(s.rangeMin, 1.0f);
            EXPECT_EQ(s.rangeMax, 120.0f);
            EXPECT_EQ(s.format, "%d");
            // Skips the "%.3f" check below, which an integer slider with "%d" would fail.
            continue;
        } else {
            EXPECT_EQ(s.rangeMin, -1.0f);
            EXPECT_EQ(s.rangeMax, 1.0f);
        }
        EXPECT_EQ(s.format, "%.3f");
    }
}
