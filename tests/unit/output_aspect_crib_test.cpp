// computeAspectCrib: the fit of an input into the processing frame, with the lines it prints.
#include <gtest/gtest.h>

#include "TempDataFolder.h"
#include "output/AspectCrib.h"

namespace {

struct FitCase {
    const char* what;
    float w, h, pw, ph;
    float scaler, cribX, cribY;
    const char* lastLine;  // the last line printed
};

class AspectCrib : public ::testing::TestWithParam<FitCase> {};

TEST_P(AspectCrib, GivesScalerCribAndItsReasoning) {
    const FitCase& c = GetParam();
    float scaler = -7.0f, cribX = -7.0f, cribY = -7.0f;
    StdoutCapture out;
    computeAspectCrib(c.w, c.h, c.pw, c.ph, scaler, cribX, cribY);
    EXPECT_NEAR(scaler, c.scaler, 1e-5f) << c.what;
    EXPECT_NEAR(cribX, c.cribX, 2e-3f) << c.what;
    EXPECT_NEAR(cribY, c.cribY, 2e-3f) << c.what;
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
        FitCase{"square into 16:9", 480, 480, 1280, 720, 1, 0, 0,
                "processingAspectRatio = 1.77778, inputAspectRatio = 1"},
        FitCase{"portrait into narrower portrait", 480, 640, 720, 1280, 0.6666667f, 0, -160,
                "input aspect ratios less than 1"},
        FitCase{"landscape into portrait", 1280, 720, 720, 1280, 0.5625f, 777.7778f, 0, "cribX = 777.778"},
        FitCase{"square into square", 480, 480, 720, 720, 0.6666667f, 0, 0, "aspect ratios the same"}));

TEST(AspectCribEmpty, ZeroByZeroInputKeepsScalerOneAndNoCrib) {
    float scaler = 3.0f, cribX = 3.0f, cribY = 3.0f;
    StdoutCapture out;
    computeAspectCrib(0, 0, 1280, 720, scaler, cribX, cribY);
    EXPECT_EQ(scaler, 1.0f);
    EXPECT_EQ(cribX, 0.0f);
    EXPECT_EQ(cribY, 0.0f);
    EXPECT_EQ(out.lines().size(), 1u) << out.text();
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
