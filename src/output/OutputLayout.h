// The output layout: which block pictures the output window shows, where and how large.
// outputSelect 0, 1, 2 fit block 1, 2 or 3 to the window; 3 shows all three in half-size boxes
// (block 2 top right, block 1 top left, block 3 in the middle of the bottom half); any other
// value shows nothing. A picture fitted to a box takes the box's full height, keeps its aspect
// ratio and is centred horizontally.
#pragma once
#include <array>

struct LayoutDraw {
    int block = 0;                                          // 1, 2 or 3
    int boxX = 0, boxY = 0;                                 // the box's top-left corner
    float boxWidth = 0.0f, boxHeight = 0.0f;                // the box's size
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;  // where the picture is drawn
};

struct OutputLayout {
    std::array<LayoutDraw, 3> draws{};  // in drawing order
    int count = 0;
};

// A picture of fw x fh fitted to a box of bw x bh placed at (x, y).
LayoutDraw fitToBox(int block, float fw, float fh, float bw, float bh, int x, int y);
// The layout for a window of windowWidth x windowHeight and block pictures of blockWidth x blockHeight.
OutputLayout computeOutputLayout(int outputSelect, int windowWidth, int windowHeight, float blockWidth,
                                 float blockHeight);
