// computeAspectCrib: the fit of an input into the processing frame, with the lines it prints; an
// input without a picture.
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>

#include "TempDataFolder.h"
#include "output/AspectCrib.h"

namespace {

struct FitCase {
    const char* what;
    float w, h, pw, ph;
    float scaler, cribX, cribY;
    const char* lastLine;  // the last line printed
};

void PrintTo(const FitCase& c, std::ostream* out) { *out << c.what; }

// "4:3 into 16:9" runs as Inputs/AspectCrib.GivesScalerCribAndItsReasoning/4_3_into_16_9.
std::string caseName(const ::testing::TestParamInfo<FitCase>& info) {
    std::string name = info.param.what;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

class AspectCrib : public ::testing::TestWithParam<FitCase> {};

TEST_P(AspectCrib, GivesScalerCribAndItsReasoning) {
    const FitCase& c = GetParam();
    float scaler = -7.0f, cribX = -7.0f, cribY = -7.0f;
    StdoutCapture out;
    computeAspectCrib(c.w, c.h, c.pw, c.ph, scaler, cribX, cribY);
    EXPECT_NEAR(scaler, c.scaler, 1e-5f) << c.what;
    EXPECT_NEAR(cribX, c.cribX, 2e-3f) << c.what;
    EXPECT_NEAR(cribY, c.cribY, 2e-3f) << c.what;
    // The cropped input covers the frame exactly, cropped on one axis only.
    EXPECT_GE(cribX, 0.0f) << c.what;
    EXPECT_GE(cribY, 0.0f) << c.what;
    EXPECT_TRUE(cribX == 0.0f || cribY == 0.0f) << c.what;
    EXPECT_NEAR(c.w / scaler - 2.0f * cribX, c.pw, 0.01f) << c.what;
    EXPECT_NEAR(c.h / scaler - 2.0f * cribY, c.ph, 0.01f) << c.what;
    std::vector<std::string> lines = out.lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front().rfind("processingAspectRatio = ", 0), 0u) << lines.front();
    EXPECT_EQ(lines.back(), c.lastLine) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, AspectCrib,
    ::testing::Values(
        FitCase{"16:9 into 16:9", 1920, 1080, 1280, 720, 1.5f, 0, 0, "input aspect ratios greater than 1"},
        FitCase{"4:3 into 16:9", 640, 480, 1280, 720, 0.5f, 0, 120, "cribY = 120"},
        FitCase{"wide into 16:9", 1920, 800, 1280, 720, 1.111111f, 224, 0, "cribX = 224"},
        FitCase{"portrait into 16:9", 720, 1280, 1280, 720, 0.5625f, 0, 777.7778f, "input aspect ratios less than 1"},
        // A square input is cropped to the frame's aspect like any other.
        FitCase{"square into 16:9", 480, 480, 1280, 720, 0.375f, 0, 280,
                "processingAspectRatio = 1.77778, inputAspectRatio = 1"},
        FitCase{"square into portrait", 1080, 1080, 720, 1280, 0.84375f, 280, 0,
                "processingAspectRatio = 0.5625, inputAspectRatio = 1"},
        // A portrait input wider than a portrait frame is cropped at its sides.
        FitCase{"portrait into narrower portrait", 480, 640, 720, 1280, 0.5f, 120, 0,
                "input aspect ratios less than 1"},
        FitCase{"portrait into wider portrait", 360, 640, 480, 640, 0.75f, 0, 106.6667f,
                "input aspect ratios less than 1"},
        FitCase{"landscape into portrait", 1280, 720, 720, 1280, 0.5625f, 777.7778f, 0, "cribX = 777.778"},
        FitCase{"square into square", 480, 480, 720, 720, 0.6666667f, 0, 0, "aspect ratios the same"},
        FitCase{"portrait into the same portrait", 720, 1280, 360, 640, 2.0f, 0, 0, "input aspect ratios less than 1"}),
    caseName);

// An input without a picture (a camera that delivers nothing, an empty media input, or any side of
// 0) keeps scaler 1 and no crib, and says so in its one line, without a non-number or an infinity.
TEST(AspectCribEmpty, AnInputWithoutAPictureKeepsScalerOneAndNoCrib) {
    struct Case {
        float w, h, pw, ph;
        const char* line;
    };
    for (const Case& c : {Case{0, 0, 1280, 720, "processingAspectRatio = 1.77778, the input has no picture"},
                          Case{640, 0, 1280, 720, "processingAspectRatio = 1.77778, the input has no picture"},
                          Case{0, 480, 720, 1280, "processingAspectRatio = 0.5625, the input has no picture"}}) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        float scaler = 3.0f, cribX = 3.0f, cribY = 3.0f;
        StdoutCapture out;
        computeAspectCrib(c.w, c.h, c.pw, c.ph, scaler, cribX, cribY);
        EXPECT_EQ(scaler, 1.0f);
        EXPECT_EQ(cribX, 0.0f);
        EXPECT_EQ(cribY, 0.0f);
        EXPECT_EQ(out.lines(), std::vector<std::string>{c.line});
    }
}

TEST(AspectCribText, WideInputPrintsEveryLineOfItsBranch) {
    float scaler, cribX, cribY;
    StdoutCapture out;
    computeAspectCrib(1920, 800, 1280, 720, scaler, cribX, cribY);
    std::vector<std::string> expected = {
        "processingAspectRatio = 1.77778, inputAspectRatio = 2.4",
        "input aspect ratios greater than 1",
        "input aspect ratios greater than processingAspectRatio",
        "scaler = 1.11111",
        "procDim.x = 1280",
        "input1 width = 1920",
        "cribX = 224",
    };
    EXPECT_EQ(out.lines(), expected);
}

}  // namespace
