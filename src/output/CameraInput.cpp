// Camera (re)opening for the output window's two camera inputs.
#include "output/CameraInput.h"

#include <iostream>

#include "model/ResolutionTable.h"

namespace {
constexpr int kCustomResolution = 7;
constexpr int kCameraFrameRate = 30;
}  // namespace

void changeCameraInput(int deviceIndex, int resolutionIndex, int customWidth, int customHeight,
                       ofVideoGrabber& grabber) {
    grabber.close();
    grabber.setVerbose(true);
    grabber.setDeviceID(deviceIndex);
    grabber.setDesiredFrameRate(kCameraFrameRate);
    int width = customWidth, height = customHeight;
    // Only an edited start-up settings file can hold a choice outside the table; it gets the custom size.
    if (resolutionIndex != kCustomResolution && resolutionIndex >= 0 &&
        std::size_t(resolutionIndex) < inputResolutions.size()) {
        width = int(inputResolutions[std::size_t(resolutionIndex)].first);
        height = int(inputResolutions[std::size_t(resolutionIndex)].second);
    }
    std::cout << "index = " << resolutionIndex << std::endl;
    std::cout << "selected resolution = " << width << " x " << height << std::endl;
    grabber.setup(width, height);
}
