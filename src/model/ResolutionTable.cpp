// The camera-resolution table.
#include "model/ResolutionTable.h"

#include <iterator>

std::vector<std::pair<float, float>> inputResolutions;

void buildResolutionTable() {
    static const std::pair<float, float> entries[] = {
        {320, 240}, {640, 480}, {800, 600}, {1280, 720}, {1920, 1080}, {2304, 1296}, {3840, 2160}, {0, 0},
    };
    // Replaces the contents instead of appending, so index 3 is 1280 x 720 after a second call
    // too.
    inputResolutions.assign(std::begin(entries), std::end(entries));
}
