// Re-opening a camera input with a device, a resolution choice and 30 frames per second.
#pragma once
#include "platform/ofVideoGrabber.h"

// Closes the grabber and opens device `deviceIndex` at the size of resolution choice
// `resolutionIndex` (an entry of inputResolutions; 7, the custom choice, takes customWidth x
// customHeight). Prints the choice and the size. The grabber's actual size may differ; read it
// afterwards. A choice outside the table opens the custom size too.
void changeCameraInput(int deviceIndex, int resolutionIndex, int customWidth, int customHeight,
                       ofVideoGrabber& grabber);
