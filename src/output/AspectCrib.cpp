// computeAspectCrib: the three aspect cases, tested one after the other so that a later one
// overwrites an earlier one. A 0 x 0 input has no aspect ratio (NaN) and keeps scaler 1, crib 0.
#include "output/AspectCrib.h"

#include <iostream>

void computeAspectCrib(float inputWidth, float inputHeight, float processingWidth, float processingHeight,
                       float& scaler, float& cribX, float& cribY) {
    const float w = inputWidth, h = inputHeight, pw = processingWidth, ph = processingHeight;
    scaler = 1.0f;
    cribX = 0.0f;
    cribY = 0.0f;
    float processingAspect = pw / ph;
    float inputAspect = w / h;
    std::cout << "processingAspectRatio = " << processingAspect << ", inputAspectRatio = " << inputAspect << std::endl;

    if (inputAspect == processingAspect) {
        std::cout << "aspect ratios the same" << std::endl;
        scaler = h / ph;
        cribX = 0.0f;
        cribY = 0.0f;
    }
    if (inputAspect < 1.0f) {
        std::cout << "input aspect ratios less than 1" << std::endl;
        scaler = w / pw;
        cribY = (h / scaler - ph) * 0.5f;
    }
    if (inputAspect > 1.0f) {
        std::cout << "input aspect ratios greater than 1" << std::endl;
        if (inputAspect > processingAspect) {
            scaler = h / ph;
            cribX = (w / scaler - pw) * 0.5f;
            std::cout << "input aspect ratios greater than processingAspectRatio" << std::endl;
            std::cout << "scaler = " << scaler << std::endl;
            std::cout << "procDim.x = " << pw << std::endl;
            std::cout << "input1 width = " << w << std::endl;
            std::cout << "cribX = " << cribX << std::endl;
        }
        if (inputAspect < processingAspect) {
            scaler = w / pw;
            cribY = (h / scaler - ph) * 0.5f;
            std::cout << "input aspect ratios less processingAspectRatio: does this look suspicious" << std::endl;
            std::cout << "scaler = " << scaler << std::endl;
            std::cout << "procDim.x = " << pw << std::endl;
            std::cout << "input1 width = " << w << std::endl;
            std::cout << "cribY = " << cribY << std::endl;
        }
    }
}
