// computeAspectCrib: crops the input to the processing frame's aspect. An input wider than the
// frame is fitted to the frame's height and cropped at its sides (cribX), a narrower one fitted to
// the frame's width and cropped at top and bottom (cribY); so the crib is never negative and the
// input always covers the frame. An input without a picture (a side of 0: a camera that delivers
// nothing, an empty media input) has no aspect ratio; it keeps scaler 1, crib 0, and its line says
// so instead of printing the non-number of 0 / 0.
//
// The lines printed follow the input's aspect against 1: "the same", "less than 1", "greater than
// 1" with the branch against the frame's aspect. A square input prints only the first line.
#include "output/AspectCrib.h"

#include <iostream>

void computeAspectCrib(float inputWidth, float inputHeight, float processingWidth, float processingHeight,
                       float& scaler, float& cribX, float& cribY) {
    const float w = inputWidth, h = inputHeight, pw = processingWidth, ph = processingHeight;
    scaler = 1.0f;
    cribX = 0.0f;
    cribY = 0.0f;
    float processingAspect = pw / ph;
    if (!(w > 0.0f && h > 0.0f)) {
        std::cout << "processingAspectRatio = " << processingAspect << ", the input has no picture" << std::endl;
        return;
    }
    float inputAspect = w / h;
    std::cout << "processingAspectRatio = " << processingAspect << ", inputAspectRatio = " << inputAspect << std::endl;

    if (inputAspect == processingAspect) {
        scaler = h / ph;
    } else if (inputAspect > processingAspect) {
        scaler = h / ph;
        cribX = (w / scaler - pw) * 0.5f;
    } else if (inputAspect < processingAspect) {
        scaler = w / pw;
        cribY = (h / scaler - ph) * 0.5f;
    }

    if (inputAspect == processingAspect) std::cout << "aspect ratios the same" << std::endl;
    if (inputAspect < 1.0f) std::cout << "input aspect ratios less than 1" << std::endl;
    if (inputAspect > 1.0f) {
        std::cout << "input aspect ratios greater than 1" << std::endl;
        if (inputAspect > processingAspect) {
            std::cout << "input aspect ratios greater than processingAspectRatio" << std::endl;
            std::cout << "scaler = " << scaler << std::endl;
            std::cout << "procDim.x = " << pw << std::endl;
            std::cout << "input1 width = " << w << std::endl;
            std::cout << "cribX = " << cribX << std::endl;
        }
        if (inputAspect < processingAspect) {
            std::cout << "input aspect ratios less processingAspectRatio: does this look suspicious" << std::endl;
            std::cout << "scaler = " << scaler << std::endl;
            std::cout << "procDim.x = " << pw << std::endl;
            std::cout << "input1 width = " << w << std::endl;
            std::cout << "cribY = " << cribY << std::endl;
        }
    }
}
