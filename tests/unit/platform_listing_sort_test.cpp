// The natural sort of directory listings at scale: the order it gives any listing is the one a
// straight insertion sort by the natural order gives the byte-sorted names (the order listings
// have always had), and 20000 numbered pictures sort in a bounded amount of work.
#include <gtest/gtest.h>
#include <time.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "TempDataFolder.h"
#include "platform/ofMain.h"

namespace {
std::vector<std::string> listSorted(const std::string& folder, const std::string& extension) {
    ofDirectory dir(folder);
    dir.allowExt(extension);
    dir.listDir();
    dir.sort();
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < dir.size(); ++i) paths.push_back(dir.getPath(i));
    return paths;
}

// The reference: byte order, then a straight insertion sort by the natural order.
std::vector<std::string> insertionSorted(std::vector<std::string> paths) {
    std::sort(paths.begin(), paths.end());
    for (std::size_t i = 1; i < paths.size(); ++i)
        for (std::size_t j = i; j > 0 && ofNaturalPathLess(paths[j], paths[j - 1]); --j)
            std::swap(paths[j], paths[j - 1]);
    return paths;
}

double cpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}
}  // namespace

TEST(ListingSort, AnyListingKeepsTheOrderOfAnInsertionSortByTheNaturalOrder) {
    // Names whose stems are plain integers, and the names that fall between them in byte order.
    const std::vector<std::string> stems = {
        "1",  "2",   "3",   "9",  "10",  "11",  "20",   "100", "101",
        "0",  "01",  "010", "1a", "1b",  "2a",  "10a",  "-1",  "+2",
        "1 ", "1.5", "a",   "B",  "b10", "1_2", "1000", "999", "12345678901234567890"};
    const std::vector<std::string> extensions = {"png", "PNG", "Png"};
    std::mt19937 random(20240611);
    for (int list = 0; list < 40; ++list) {
        TempDataFolder data;
        std::vector<std::string> paths;
        const int count = 1 + int(random() % 30);
        for (int i = 0; i < count; ++i) {
            const std::string name = stems[random() % stems.size()] + "." + extensions[random() % extensions.size()];
            if (std::find(paths.begin(), paths.end(), "m/" + name) != paths.end()) continue;
            data.write("m/" + name, "x");
            paths.push_back("m/" + name);
        }
        SCOPED_TRACE(::testing::PrintToString(paths));
        EXPECT_EQ(listSorted("m/", "png"), insertionSorted(paths));
    }
}

TEST(ListingSort, TwentyThousandNumberedPicturesSortByValueInBoundedWork) {
    TempDataFolder data;
    std::vector<std::string> expected;
    for (int n = 1; n <= 20000; ++n) {
        data.write("images/" + std::to_string(n) + ".png", "");
        expected.push_back("images/" + std::to_string(n) + ".png");
    }
    // A name that is no plain integer keeps its byte place: after every digit.
    data.write("images/cover.png", "");
    expected.push_back("images/cover.png");
    // Sorted by insertion this takes some 10^8 comparisons, minutes of processor time; in n log n
    // steps a small fraction of a second.
    const double before = cpuSeconds();
    const std::vector<std::string> sorted = listSorted("images/", "png");
    const double used = cpuSeconds() - before;
    EXPECT_EQ(sorted, expected);
    EXPECT_LT(used, 5.0) << "listing and sorting 20001 names took " << used << " s of processor time";
}
