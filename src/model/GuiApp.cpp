// GuiApp's construction and destruction (the control window's start-up is in src/app/).
#include "model/GuiApp.h"

GuiApp::GuiApp() {
    for (int g = 0; g < kGroupCount; ++g) groupEntryCounts[g] = groupTable()[g].count;
    parameterLabels[kFb1DelayTimeLabelPosition - 1] = "fb1 delay time";
    parameterLabels[kFb2DelayTimeLabelPosition - 1] = "fb2 delay time";
    for (int i = 0; i < 8; ++i) initFileNameItems[i] = initFileNames[i].c_str();
}

GuiApp::~GuiApp() = default;
