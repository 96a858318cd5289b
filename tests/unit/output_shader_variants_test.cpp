// Which built variant may stand in for one being built: the one that leaves in every feature the
// wanted one has, with the same modes.
#include <gtest/gtest.h>

#include <string>

#include "output/ShaderVariants.h"

namespace {

std::string features(const std::string& lines) { return "#define SELECTED_FEATURES\n" + lines; }

struct StandInCase {
    const char* label;
    std::string built, wanted;
    bool drawsAlike;
};

}  // namespace

TEST(ShaderVariantStandIn, AVariantDrawsAlikeWhenItHasEveryFeatureOnAndTheSameModes) {
    const StandInCase cases[] = {
        {"the same variant", features("#define A true\n#define B false\n#define M 2\n"),
         features("#define A true\n#define B false\n#define M 2\n"), true},
        {"a feature the wanted one leaves out is in", features("#define A true\n#define B true\n"),
         features("#define A true\n#define B false\n"), true},
        {"a feature the wanted one needs is left out", features("#define A true\n#define B false\n"),
         features("#define A true\n#define B true\n"), false},
        {"another mode", features("#define A true\n#define M 1\n"), features("#define A true\n#define M 2\n"), false},
        {"a feature missing", features("#define A true\n"), features("#define A true\n#define B false\n"), false},
    };
    for (const StandInCase& c : cases) EXPECT_EQ(featuresDrawAlike(c.built, c.wanted), c.drawsAlike) << c.label;
}
