// The fit of an input picture (a camera or a media input) into the processing frame: a scaler
// (input pixels per processing pixel) and a crib (crop offsets in processing pixels) that crop the
// input to the processing frame's aspect ratio without distortion. Prints its reasoning.
#pragma once

void computeAspectCrib(float inputWidth, float inputHeight, float processingWidth, float processingHeight,
                       float& scaler, float& cribX, float& cribY);
