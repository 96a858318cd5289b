// The geometric animations in the real output frame: each switch of the model's animation arrays
// ("b1GeometricalAnimations", "b2GeometricalAnimations"), turned on, draws its animation into its
// own block's picture (and the output window showing that block), moving from frame to frame, and
// nothing into the other block's; turned off, the picture is the shader's alone again.
#include <gtest/gtest.h>

#include <string>

#include "model/DiscreteSettings.h"
#include "output_fixture.h"

namespace {

using OutputAnimations = OutputEngine;

int litPixels(const std::vector<uint8_t>& rgba) {
    int lit = 0;
    for (size_t i = 0; i < rgba.size(); i += 4) lit += (rgba[i] || rgba[i + 1] || rgba[i + 2]) ? 1 : 0;
    return lit;
}

std::vector<uint8_t> picture(const ofFbo& fbo) {
    std::vector<uint8_t> rgba;
    fbo.readPixels(rgba);
    return rgba;
}

TEST_F(OutputAnimations, EachSwitchOfTheModelDrawsItsAnimationIntoItsOwnBlocksPicture) {
    start();  // every pass draws black: whatever is lit in a block's picture is an animation
    int switches = 0;
    for (const DiscreteArray& row : discreteArrays()) {
        const std::string key = row.key;
        if (key != "b1GeometricalAnimations" && key != "b2GeometricalAnimations") continue;
        const bool block1 = key == "b1GeometricalAnimations";
        DelayLine& own = block1 ? fb1DelayLine : fb2DelayLine;
        DelayLine& other = block1 ? fb2DelayLine : fb1DelayLine;
        gui->outputSelect = block1 ? 0 : 1;  // "draw BLOCK1" or "draw BLOCK2"
        for (const DiscreteField& field : row.fields) {
            SCOPED_TRACE(key + " " + field.name);
            ASSERT_NE(field.boolMember, nullptr);
            ++switches;
            EXPECT_EQ(litPixels(picture(own[frame()])), 0) << "off: nothing drawn";

            (*gui).*field.boolMember = true;
            std::vector<uint8_t> before;
            for (int n = 0; n < 3; ++n) {
                const int slot = frame();
                const std::vector<uint8_t> drawn = picture(own[slot]);
                EXPECT_GT(litPixels(drawn), 0) << "frame " << n << " in its own block";
                EXPECT_EQ(litPixels(picture(other[slot])), 0) << "frame " << n << " in the other block";
                if (n > 0) {
                    EXPECT_NE(drawn, before) << "frame " << n << ": the animation moves";
                }
                before = drawn;
            }
            int w = 0, h = 0;
            EXPECT_GT(litPixels(readWindow(w, h)), 0) << "the output window shows the block";

            (*gui).*field.boolMember = false;
            EXPECT_EQ(litPixels(picture(own[frame()])), 0) << "off again";
        }
    }
    EXPECT_EQ(switches, 8) << "four animations in each of the two blocks";
}

}  // namespace
