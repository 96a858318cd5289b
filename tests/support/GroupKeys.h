// Test helper: the keys of the parameter groups written out by hand in runs that stand together in
// more than one order of groups (macro targets, mutation), and joined() to spell an order from
// such runs. Each run is in model order.
#pragma once
#include <array>
#include <cstddef>

// The feedback-1 groups of BLOCK_1 (the channel groups before them differ from order to order).
inline constexpr std::array<const char*, 8> kFb1GroupKeys = {
    "fb1MixAndKey",    "fb1Geo1",     "fb1Color1",   "fb1Filters",
    "fb1MixAndKeyLfo", "fb1Geo1Lfo1", "fb1Geo1Lfo2", "fb1Color1Lfo1",
};

// The groups of BLOCK_2.
inline constexpr std::array<const char*, 10> kBlock2GroupKeys = {
    "block2InputAdjust", "block2InputAdjustLfo", "fb2MixAndKey", "fb2Geo1",     "fb2Color1",
    "fb2Filters",        "fb2MixAndKeyLfo",      "fb2Geo1Lfo1",  "fb2Geo1Lfo2", "fb2Color1Lfo1",
};

// The groups of BLOCK_3.
inline constexpr std::array<const char*, 21> kBlock3GroupKeys = {
    "block1Geo",          "block1Colorize",     "block1Filters",      "block1Geo1Lfo1",     "block1Geo1Lfo2",
    "block1ColorizeLfo1", "block1ColorizeLfo2", "block1ColorizeLfo3", "block2Geo",          "block2Colorize",
    "block2Filters",      "block2Geo1Lfo1",     "block2Geo1Lfo2",     "block2ColorizeLfo1", "block2ColorizeLfo2",
    "block2ColorizeLfo3", "matrixMix",          "finalMixAndKey",     "matrixMixLfo1",      "matrixMixLfo2",
    "finalMixAndKeyLfo",
};

// The runs one after another, as one list.
template <std::size_t... Sizes>
constexpr std::array<const char*, (Sizes + ...)> joined(const std::array<const char*, Sizes>&... runs) {
    std::array<const char*, (Sizes + ...)> all{};
    std::size_t next = 0;
    auto append = [&](const auto& run) {
        for (const char* key : run) all[next++] = key;
    };
    (append(runs), ...);
    return all;
}
