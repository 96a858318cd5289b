// The three passes' uniform tables computed without a GPU: names, types and texture units in the
// order the passes hand them over, and the values of the edge cases.
#include <gtest/gtest.h>

#include <cmath>

#include "model/GuiApp.h"
#include "output/DelayLines.h"
#include "output/ofApp.h"

namespace {

// An output engine at a processing size, with its values computed as the draw computes them.
class ShaderValuesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test and the engine share one GuiApp, so a value a test writes through gui is what
        // the next computeShaderValues() reads.
        app.gui = gui;
        setSize(1280, 720);
    }
    // The size lives in two places, the dimension handed to the shaders and the scales derived
    // from it. Changing just one would leave displacements that belong to another size, so tests
    // go through this method.
    void setSize(float w, float h) {
        app.processingDim = {w, h};
        app.parameterScales.setSizeDependent(w, h);
    }
    const ShaderValue& value(const ShaderValueTable& t, const char* name) {
        const ShaderValue* v = t.find(name);
        static ShaderValue missing;
        EXPECT_NE(v, nullptr) << name;
        return v ? *v : missing;
    }
    const ShaderValue& pass1(const char* name) { return value(app.pass1Values, name); }
    const ShaderValue& pass2(const char* name) { return value(app.pass2Values, name); }
    const ShaderValue& pass3(const char* name) { return value(app.pass3Values, name); }

    std::shared_ptr<GuiApp> gui = std::make_shared<GuiApp>();
    ofApp app;
};

// Each table has its length checked, and its first and last uniform are among the rows: index 105
// of 106, 67 of 68 and 63 of 64.
TEST_F(ShaderValuesTest, TablesListEveryUniformInOrderWithItsTypeAndUnit) {
    app.computeShaderValues();
    EXPECT_EQ(app.pass1Values.size(), 106);
    EXPECT_EQ(app.pass2Values.size(), 68);
    EXPECT_EQ(app.pass3Values.size(), 64);

    struct Row {
        const ShaderValueTable* table;
        int index;
        const char* name;
        UniformType type;
    };
    const ShaderValueTable* p1 = &app.pass1Values;
    const ShaderValueTable* p2 = &app.pass2Values;
    const ShaderValueTable* p3 = &app.pass3Values;
    // The rows are samples, mostly where a run of uniforms begins or ends. A uniform added or
    // removed in between shifts every later index, so the next row after it fails. Update the
    // indexes from that place on, together with the length above.
    const Row rows[] = {
        {p1, 0, "fb1TemporalFilter", UniformType::Sampler},
        {p1, 1, "ch1Tex", UniformType::Sampler},
        {p1, 2, "ch1Dim", UniformType::Vec2},
        {p1, 3, "ch1Scaler", UniformType::Float},
        {p1, 4, "ch1Crib", UniformType::Vec2},
        {p1, 5, "processingDim", UniformType::Vec2},
        {p1, 6, "ch1XYDisplace", UniformType::Vec2},
        {p1, 9, "ch1HSBAttenuate", UniformType::Vec3},
        {p1, 12, "ch1PosterizeSwitch", UniformType::Int},
        {p1, 29, "ch1Solarize", UniformType::Int},
        {p1, 30, "ch2Tex", UniformType::Sampler},
        {p1, 34, "ch2MixAmount", UniformType::Float},
        {p1, 40, "ch2MixOverflow", UniformType::Int},
        {p1, 41, "ch2XYDisplace", UniformType::Vec2},
        {p1, 65, "fb1MixAmount", UniformType::Float},
        {p1, 72, "fb1KeyOutlineSwitch", UniformType::Int},
        {p1, 74, "fb1KeyOutlineColor", UniformType::Vec4},
        {p1, 75, "fb1XYDisplace", UniformType::Vec2},
        {p1, 78, "fb1ShearMatrix", UniformType::Vec4},
        {p1, 86, "fb1GeoOverflow", UniformType::Int},
        {p1, 87, "fb1HSBOffset", UniformType::Vec3},
        {p1, 105, "fb1FiltersBoost", UniformType::Float},
        {p2, 0, "fb2TemporalFilter", UniformType::Sampler},
        {p2, 1, "processingDim", UniformType::Vec2},
        {p2, 2, "block2InputTex", UniformType::Sampler},
        {p2, 6, "block2InputXYDisplace", UniformType::Vec2},
        {p2, 29, "block2InputSolarize", UniformType::Int},
        {p2, 30, "fb2MixAmount", UniformType::Float},
        {p2, 37, "fb2XYDisplace", UniformType::Vec2},
        {p2, 67, "fb2FiltersBoost", UniformType::Float},
        {p3, 0, "block2Output", UniformType::Sampler},
        {p3, 1, "block1Output", UniformType::Sampler},
        {p3, 2, "processingDim", UniformType::Vec2},
        {p3, 3, "center", UniformType::Vec2},
        {p3, 4, "block1XYDisplace", UniformType::Vec2},
        {p3, 16, "block1ColorizeSwitch", UniformType::Int},
        {p3, 17, "block1ColorizeHSB_RGB", UniformType::Int},
        {p3, 18, "block1ColorizeBand1", UniformType::Vec3},
        {p3, 27, "block1FiltersBoost", UniformType::Float},
        {p3, 28, "block2XYDisplace", UniformType::Vec2},
        {p3, 52, "finalMixAmount", UniformType::Float},
        {p3, 58, "finalMixOverflow", UniformType::Int},
        {p3, 59, "matrixMixType", UniformType::Int},
        {p3, 60, "matrixMixOverflow", UniformType::Int},
        {p3, 61, "bgRGBIntoFgRed", UniformType::Vec3},
        {p3, 63, "bgRGBIntoFgBlue", UniformType::Vec3},
    };
    // The name is compared by its text and the type separately, so a uniform at the right place
    // but declared with another type is caught too.
    for (const Row& r : rows) {
        EXPECT_STREQ((*r.table)[r.index].name, r.name) << "index " << r.index;
        EXPECT_EQ((*r.table)[r.index].type, r.type) << r.name;
    }
    // No name twice in one pass.
    for (const ShaderValueTable* t : {p1, p2, p3})
        for (int i = 0; i < t->size(); ++i)
            for (int j = i + 1; j < t->size(); ++j) EXPECT_STRNE((*t)[i].name, (*t)[j].name);
}

TEST_F(ShaderValuesTest, SamplersNameTheirTexturesAndUnits) {
    gui->ch1InputSelect = 2;     // block 2's previous picture
    gui->ch2InputSelect = 0;     // camera 1
    gui->block2InputSelect = 0;  // block 1's current picture
    app.computeShaderValues();
    // The delay lines are globals and not members of the engine, so the expected slot is worked
    // out from their current index instead of a fixed number.
    const int slot = writeSlot(fb1DelayLine.index);
    struct Row {
        const ShaderValue& v;
        int unit;
        const ofTexture* texture;
    };
    // Textures are compared by address, so this checks which picture is bound and not what it
    // shows. ch1Tex and fb2TemporalFilter name the same texture on units 2 and 5: the unit belongs
    // to the sampler, not to the picture. The rows hold references to the values and are read
    // before the tables are computed again below.
    const Row rows[] = {
        {pass1("fb1TemporalFilter"), 1, &fb1DelayLine[slot].getTexture()},
        {pass1("ch1Tex"), 2, &fb2DelayLine[writeSlot(fb2DelayLine.index)].getTexture()},
        {pass1("ch2Tex"), 3, &app.input1.getTexture()},
        {pass2("fb2TemporalFilter"), 5, &fb2DelayLine[writeSlot(fb2DelayLine.index)].getTexture()},
        // the current pictures, sampled in the next frame: the slots that frame writes
        {pass2("block2InputTex"), 6, &fb1DelayLine.nextWriteFrame().getTexture()},
        {pass3("block2Output"), 8, &fb2DelayLine.nextWriteFrame().getTexture()},
        {pass3("block1Output"), 9, &fb1DelayLine.nextWriteFrame().getTexture()},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(r.v.i, r.unit) << r.v.name;
        EXPECT_EQ(r.v.texture, r.texture) << r.v.name;
    }
    // Block pictures as sources: the processing size, scaler 1, no crib.
    EXPECT_EQ(pass1("ch1Dim").v[0], 1280.0f);
    // Channel 1 still has block 2's picture selected, so its dimension is the processing size set
    // in SetUp.
    EXPECT_EQ(pass1("ch1Dim").v[1], 720.0f);
    EXPECT_EQ(pass1("ch1Scaler").v[0], 1.0f);
    EXPECT_EQ(pass1("ch1Crib").v[1], 0.0f);
    EXPECT_EQ(pass2("block2InputDim").v[0], 1280.0f);
    // A camera that delivers nothing: 0 x 0 with its own scaler and crib.
    app.input1Scaler = 0.5f;
    // Channel 2 reads camera 1, so these two settings must show up under the ch2 names while the
    // dimension stays 0 x 0.
    app.input1Crib = {0.0f, 120.0f};
    app.computeShaderValues();
    EXPECT_EQ(pass1("ch2Dim").v[0], 0.0f);
    EXPECT_EQ(pass1("ch2Scaler").v[0], 0.5f);
    EXPECT_EQ(pass1("ch2Crib").v[1], 120.0f);
}

// The selectors lie on either side of the valid range. Four uniforms drop out for channel 1, which
// leaves 106 - 4 = 102, and every later index in that table moves down by four. Code that reads
// the tables by index must not assume fixed places in this case.
TEST_F(ShaderValuesTest, SelectorOutsideTheSourcesHandsOverNothingForThatChannel) {
    gui->ch1InputSelect = 5;
    gui->block2InputSelect = -1;
    app.computeShaderValues();
    // find() is called directly because the pass1() helper reports a missing name as a failure,
    // and here missing is the expected result.
    for (const char* name : {"ch1Tex", "ch1Dim", "ch1Scaler", "ch1Crib"})
        EXPECT_EQ(app.pass1Values.find(name), nullptr);
    EXPECT_NE(app.pass1Values.find("ch2Tex"), nullptr);
    EXPECT_EQ(app.pass1Values.size(), 102);
    EXPECT_EQ(app.pass2Values.find("block2InputTex"), nullptr);
}

TEST_F(ShaderValuesTest, PosterizeValuesForTheChannelAndTheFeedback) {
    struct Case {
        float entry, posterize, invert;
        int on;
    };
    // The expected steps follow 16 - 15 * entry: -1 gives 31, 0.5 gives 8.5 and 1 gives 1. The
    // switch is on just for the entries above zero, so an entry of 0 still hands over 16 and 1/16
    // with the effect off. The inverse is handed over beside the value and has to match it.
    const Case cases[] = {{-1.0f, 31.0f, 1.0f / 31.0f, 0},
                          {0.0f, 16.0f, 1.0f / 16.0f, 0},
                          {0.5f, 8.5f, 1.0f / 8.5f, 1},
                          {1.0f, 1.0f, 1.0f, 1}};
    for (const Case& c : cases) {
        // The same setting sits at entry 7 in the channel group and at entry 10 in the feedback
        // colour group, and both must give the same numbers.
        gui->ch1Adjust.values[7] = c.entry;
        gui->fb1Color1.values[10] = c.entry;
        app.computeShaderValues();
        EXPECT_FLOAT_EQ(pass1("ch1Posterize").v[0], c.posterize) << c.entry;
        EXPECT_FLOAT_EQ(pass1("ch1PosterizeInvert").v[0], c.invert) << c.entry;
        EXPECT_EQ(pass1("ch1PosterizeSwitch").i, c.on) << c.entry;
        EXPECT_FLOAT_EQ(pass1("fb1Posterize").v[0], c.posterize) << c.entry;
        EXPECT_EQ(pass1("fb1PosterizeSwitch").i, c.on) << c.entry;
    }
}

TEST_F(ShaderValuesTest, KaleidoscopeAmountRoundsDown) {
    // The amount is 21 times the entry, rounded towards minus infinity. -0.5 gives -10.5 and so
    // -11, where cutting off the fraction would give -10; 0.5 gives 10.5 and so 10.
    const std::pair<float, float> cases[] = {{-0.5f, -11.0f}, {0.5f, 10.0f}, {1.0f, 21.0f}, {0.0f, 0.0f}};
    for (auto [entry, amount] : cases) {
        gui->ch1Adjust.values[8] = entry;
        gui->fb2Geo1.values[8] = entry;
        gui->block1Geo.values[8] = entry;
        // One group from each pass is set to the same entry, so the rounding must agree in all
        // three. The results are whole numbers, which is why they are compared exactly.
        app.computeShaderValues();
        EXPECT_EQ(pass1("ch1KaleidoscopeAmount").v[0], amount) << entry;
        EXPECT_EQ(pass2("fb2KaleidoscopeAmount").v[0], amount) << entry;
        EXPECT_EQ(pass3("block1KaleidoscopeAmount").v[0], amount) << entry;
    }
}

TEST_F(ShaderValuesTest, ShearMatrixIsStretchShearShearStretch) {
    app.computeShaderValues();
    // With all entries at zero both stretches rest at 1 and both shears at 0. The sign of a zero
    // that comes from a negative scale does not matter, since -0 equals 0.
    const auto identity = std::array<float, 4>{1, 0, 0, 1};
    EXPECT_EQ(pass1("fb1ShearMatrix").v, identity);
    EXPECT_EQ(pass3("block2ShearMatrix").v, identity);
    gui->fb1Geo1.values[4] = 1.0f;   // x stretch
    gui->fb1Geo1.values[6] = 1.0f;   // x shear
    gui->fb1Geo1.values[7] = 1.0f;   // y shear
    // The entries are numbered x stretch, y stretch, x shear, y shear, but the matrix puts the y
    // stretch last. Four different results, with a y stretch of -1 giving 1 - 0.25 = 0.75, make
    // any swap visible.
    gui->fb1Geo1.values[5] = -1.0f;  // y stretch
    gui->block2Geo.values[6] = 0.5f;
    app.computeShaderValues();
    EXPECT_EQ(pass1("fb1ShearMatrix").v, (std::array<float, 4>{1.25f, -0.25f, 0.25f, 0.75f}));
    // The block geometry shears four times as strongly as the feedback: entry 0.5 gives -0.5 here,
    // while entry 1 gives -0.25 there.
    EXPECT_EQ(pass3("block2ShearMatrix").v, (std::array<float, 4>{1.0f, -0.5f, 0.0f, 1.0f}));
}

TEST_F(ShaderValuesTest, DisplacementScalesFollowTheProcessingSize) {
    struct Case {
        float w, h;
        float ch1X, ch1Y, fbX, fbY, blockX, blockY;
    };
    const Case cases[] = {{1280, 720, 1280, 720, -80, 80, 1280, 720}, {1920, 1080, 1920, 1080, -120, 120, 1920, 720}};
    // Entries of 1 make each uniform equal to its scale, so the case table lists the scales
    // themselves.
    gui->ch1Adjust.values[0] = gui->ch1Adjust.values[1] = 1.0f;
    gui->fb1Geo1.values[0] = gui->fb1Geo1.values[1] = 1.0f;
    gui->block1Geo.values[0] = gui->block1Geo.values[1] = 1.0f;
    gui->block2Geo.values[1] = 1.0f;
    for (const Case& c : cases) {
        // The size is set before the values are computed, because computeShaderValues() uses the
        // scales as they stand at that moment.
        setSize(c.w, c.h);
        app.computeShaderValues();
        EXPECT_EQ(pass1("ch1XYDisplace").v[0], c.ch1X);
        EXPECT_EQ(pass1("ch1XYDisplace").v[1], c.ch1Y);
        EXPECT_EQ(pass1("fb1XYDisplace").v[0], c.fbX);
        EXPECT_EQ(pass1("fb1XYDisplace").v[1], c.fbY);
        EXPECT_EQ(pass3("block1XYDisplace").v[0], c.blockX);
        EXPECT_EQ(pass3("block1XYDisplace").v[1], c.blockY);
        EXPECT_EQ(pass3("block2XYDisplace").v[1], 720.0f) << "block geometry keeps its 720 scale";
        // The centre is half the processing width, 640 and then 960, so it follows the size even
        // where a block's vertical scale does not.
        EXPECT_EQ(pass3("center").v[0], c.w * 0.5f);
    }
    // Going back to the smaller size shows that the scales are set from the size given and do not
    // build up over calls: 0.5 * 1280 = 640 and 0.5 * 720 = 360.
    setSize(1280, 720);
    gui->block2InputAdjust.values[0] = gui->block2InputAdjust.values[1] = 0.5f;
    app.computeShaderValues();
    EXPECT_EQ(pass2("block2InputXYDisplace").v[0], 640.0f);
    EXPECT_EQ(pass2("block2InputXYDisplace").v[1], 360.0f);
}

// With every entry at zero, factors and exponents have to come out as 1 and additions as 0. A lost
// offset would turn one of these factors into 0.
TEST_F(ShaderValuesTest, DefaultsGiveTheNeutralValues) {
    app.computeShaderValues();
    EXPECT_EQ(pass1("ch1ZDisplace").v[0], 1.0f);
    // Every value has room for four floats whatever its type, so a Vec3 compares with a fourth
    // element of 0.
    EXPECT_EQ(pass1("ch1HSBAttenuate").v, (std::array<float, 4>{1, 1, 1, 0}));
    EXPECT_EQ(pass1("ch1BlurRadius").v[0], 1.0f);
    EXPECT_EQ(pass1("fb1HSBAttenuate").v, (std::array<float, 4>{1, 1, 1, 0}));
    EXPECT_EQ(pass1("fb1HSBPowmap").v, (std::array<float, 4>{1, 1, 1, 0}));
    EXPECT_EQ(pass1("fb1ZDisplace").v[0], 1.0f);
    EXPECT_EQ(pass1("fb1KeyOutlineSwitch").i, 0);
    EXPECT_EQ(pass3("block1ZDisplace").v[0], 1.0f);
    EXPECT_EQ(pass3("bgRGBIntoFgGreen").v, (std::array<float, 4>{0, 0, 0, 0}));
}

TEST_F(ShaderValuesTest, GroupEntriesReachTheirUniformsWithTheirScales) {
    // The entries get different values where they could be confused, and each result is its entry
    // times the scale: 0.5 * 2 = 1 for the mix amount, 1 * 0.2 for the outline thickness, 0.5 * 6
    // = 3 for the matrix mix. Exact comparison is used where the product has no rounding, the
    // tolerant one for scales such as 0.2 and 0.6.
    gui->ch2MixAndKey.values[0] = 0.5f;
    gui->ch2MixAndKey.values[4] = 1.0f;
    gui->ch2MixAndKey.values[1] = 0.25f;
    gui->fb1MixAndKey.values[6] = 1.0f;
    gui->fb1MixAndKey.values[7] = 0.5f;
    gui->fb1Color1.values[0] = 1.0f;
    gui->fb1Filters.values[2] = 1.0f;
    gui->fb1Filters.values[4] = 0.5f;
    gui->fb2Filters.values[6] = -0.5f;
    gui->matrixMix.values[4] = 0.5f;
    gui->block1Colorize.values[4] = 0.3f;
    app.computeShaderValues();
    EXPECT_EQ(pass1("ch2MixAmount").v[0], 1.0f);
    EXPECT_FLOAT_EQ(pass1("ch2KeyThreshold").v[0], 1.7330508f);
    // Entry numbers do not follow the uniform names one by one: the key value comes from entry 1
    // and the key threshold from entry 4.
    EXPECT_EQ(pass1("ch2KeyValue").v[0], 0.25f);
    EXPECT_FLOAT_EQ(pass1("fb1KeyOutlineThick").v[0], 0.2f);
    EXPECT_EQ(pass1("fb1KeyOutlineColor").v[0], 0.5f);
    EXPECT_EQ(pass1("fb1HSBOffset").v[0], 0.25f);
    EXPECT_FLOAT_EQ(pass1("fb1SharpenAmount").v[0], 0.6f);
    EXPECT_EQ(pass1("fb1TemporalFilter1Amount").v[0], 1.0f);
    // A negative amount passes through with its sign, -0.5 * 2 = -1, and is not limited to zero.
    EXPECT_EQ(pass2("fb2TemporalFilter2Amount").v[0], -1.0f);
    // Nine matrix entries fill three Vec3 uniforms in turn. Entry 4 = 3 * 1 + 1 is therefore the
    // second component of the second one, and the colorize bands below split their entries the
    // same way.
    EXPECT_EQ(pass3("bgRGBIntoFgGreen").v[1], 3.0f);
    EXPECT_FLOAT_EQ(pass3("block1ColorizeBand2").v[1], 0.3f);
}

}  // namespace
