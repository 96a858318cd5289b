// The label of every meaningful entry of the 45 parameter groups, as the macro assignment menus
// and the macros' target labels show them. fillMacroLabels writes them into
// GuiApp::parameterLabels once at start-up; the two delay-time labels are there from construction.
//
// A label is the group's label prefix (Groups.def), a space and the ending its entry takes in the
// group's list of endings below. Entries past a group's meaningful count take the ending alone:
// entry 16 of the three adjust groups holds "null", and their menus stop before it.
#include <string>
#include <vector>

#include "model/GuiApp.h"

namespace {
using Endings = std::vector<std::string>;

// Rows of three components each, as the colourise bands and the matrix rows lie in their groups:
// row by row its three components, or, for an LFO group, its three amplitudes "a" and then its three
// rates "r".
Endings triples(const std::vector<std::string>& rows, const char* const (&components)[3], bool lfo) {
    Endings endings;
    for (const std::string& row : rows) {
        for (const char* kind : lfo ? std::vector<const char*>{" a", " r"} : std::vector<const char*>{""})
            for (const char* component : components) endings.push_back(row + " " + component + kind);
    }
    return endings;
}

const char* const kBandComponents[3] = {"hue/red", "sat/green", "bri/blue"};
const char* const kMatrixComponents[3] = {"b2 r", "b2 g", "b2 b"};

Endings bands(std::initializer_list<int> numbers, bool lfo) {
    std::vector<std::string> rows;
    for (int n : numbers) rows.push_back("band " + std::to_string(n));
    return triples(rows, kBandComponents, lfo);
}

Endings matrixRows(std::vector<std::string> rows, bool lfo) { return triples(rows, kMatrixComponents, lfo); }

// The lists of endings, by the names that Groups.def gives them.
// clang-format off
struct EndingLists {
    Endings adjust = {"x <->",     "y <->", "z <->",    "rotate <->", "hue ^^",
                      "sat ^^",    "bri ^^", "posterize", "kaleido",   "kaleido slice",
                      "blur",      "blur rad", "sharp",   "sharp rad", "filters boost", "null"};
    Endings adjustLfo = {"x <-> a",  "x <-> r",  "y <-> a",      "y <-> r",      "z <-> a",  "z <-> r",
                         "rotate <-> a", "rotate <-> r", "hue ^^ a", "hue ^^ r", "sat ^^ a", "sat ^^ r",
                         "bri ^^ a", "bri ^^ r", "kaleid sli a", "kaleid sli r"};
    Endings mixAndKey = {"mix", "key red", "key green", "key blue", "key threshold", "key soft"};
    Endings channelMixAndKeyLfo = {"mix a", "mix r", "key thresh a", "key thresh r", "key soft a", "key soft r"};
    Endings mixAndKeyLfo = {"mix a", "mix r", "ky thresh a", "ky thresh r", "ky soft a", "ky soft r"};
    Endings feedbackGeometry = {"x <->",   "y <->",   "z <->",   "rotate <->", "x stretch",
                                "y stretch", "x shear", "y shear", "kaleid amt", "kaleid slice"};
    Endings blockGeometry = {"x <->",   "y <->",   "z <->",   "rotate <->", "x stretch",
                             "y stretch", "x shear", "y shear", "kaleid amt", "kaleid sli"};
    Endings geometryLfo1 = {"x <-> a", "x <-> r", "y <-> a", "y <-> r",
                            "z <-> a", "z <-> r", "rotate <-> a", "rotate <-> r"};
    Endings geometryLfo2 = {"x stretch a", "x stretch r", "y stretch a", "y stretch r", "x shear a",
                            "x shear r",   "y shear a",   "y shear r",   "kaleid sl a", "kaleid sl r"};
    Endings colour = {"hue ++", "sat ++", "bri ++", "hue **", "sat **", "bri **",
                      "hue ^^", "sat ^^", "bri ^^", "hue shaper", "posterize"};
    Endings colourLfo = {"hue ** a", "hue ** r", "sat ** a", "sat ** r", "bri ** a", "bri ** r"};
    Endings feedbackFilters = {"blur amt",   "blur rad", "sharp amt",  "sharp rad",    "temp 1 amt",
                               "temp 1 q",   "temp 2 amt", "temp 2 q", "filters boost"};
    Endings blockFilters = {"blur amt", "blur rad", "sharp amt", "sharp rad", "filt boost"};
    Endings colorize = bands({1, 2, 3, 4, 5}, false);
    Endings colorizeLfo1 = bands({1, 2}, true);
    Endings colorizeLfo2 = bands({3, 4}, true);
    Endings colorizeLfo3 = bands({5}, true);
    Endings matrix = matrixRows({"b1 r ->", "b1 g ->", "b1 b ->"}, false);
    Endings matrixLfo1 = matrixRows({"b1 r ->", "b1 g ->"}, true);
    Endings matrixLfo2 = matrixRows({"b1 b ->"}, true);
};
// clang-format on

// Each group's list of endings, in model order.
std::vector<const Endings*> endingsByGroup(const EndingLists& lists) {
    return {
#define VS_GROUP(member, block, count, mutationRank, labelPrefix, labels) &lists.labels,
#include "model/Groups.def"
#undef VS_GROUP
    };
}
}  // namespace

void GuiApp::fillMacroLabels() {
    static const EndingLists lists;
    static const std::vector<const Endings*> byGroup = endingsByGroup(lists);
    for (int g = 0; g < kGroupCount; ++g) {
        const GroupInfo& info = groupTable()[g];
        const Endings& endings = *byGroup[g];
        const int first = labelStart(g) - 1;
        for (int e = 0; e < int(endings.size()) && e < 16; ++e)
            parameterLabels[first + e] = e < info.count ? info.labelPrefix + (" " + endings[e]) : endings[e];
    }
}
