// The program-wide camera-resolution table, indexed by a camera's resolution choice 0..7.
#pragma once
#include <utility>
#include <vector>

// (width, height) pairs; entry 7 is the custom choice, 0 x 0 here (the camera's own custom size is
// used instead). Empty until buildResolutionTable fills it at start-up.
extern std::vector<std::pair<float, float>> inputResolutions;

// Sets the table to its 8 entries in index order (a second call leaves the same 8); called by the
// control window's start-up.
void buildResolutionTable();
