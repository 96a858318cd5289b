// The camera-resolution table: its eight choices in index order, however often start-up builds it.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "model/ResolutionTable.h"

TEST(ResolutionTable, HoldsTheEightChoicesInOrderAfterEveryBuild) {
    const std::vector<std::pair<float, float>> expected = {{320, 240},   {640, 480},   {800, 600},   {1280, 720},
                                                           {1920, 1080}, {2304, 1296}, {3840, 2160}, {0, 0}};
    for (int build = 1; build <= 2; ++build) {
        buildResolutionTable();
        EXPECT_EQ(inputResolutions, expected) << "after build " << build;
    }
}
