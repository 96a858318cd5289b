// The table of one-shot requests and the one function that lowers them.
#include "model/Requests.h"

#include "model/GuiApp.h"

namespace {
// A scoped enum does not convert to its number by itself, so this cast is what lets points be
// or-ed into a row's mask and tested against it.
constexpr unsigned at(RequestPoint p) { return unsigned(p); }
// The mask is 1 | 2 = 3, so the request is lowered at whichever point comes first. With the frame
// start included, lowering does not depend on the settings tab being drawn again.
constexpr unsigned kFrameAndTab = at(RequestPoint::FrameStart) | at(RequestPoint::SettingsTab);
using G = GuiApp;
}  // namespace

// The table is built on the first call and the same vector is returned afterwards. A row is filled
// by position, and exactly one of its two member pointers is set, the other being nullptr;
// lowerRequests relies on that to choose the type it writes.
const std::vector<Request>& requestTable() {
    // clang-format off
    static const std::vector<Request> table = {
        {"changeInput1", nullptr, &G::changeInput1,
         "\"change input 1\", \"rescan video inputs\", a start-up settings load, the constructor",
         "the output: camera 1 reopened at its device and size", kFrameAndTab, true},
        {"changeInput2", nullptr, &G::changeInput2,
         "\"change input 2\", \"rescan video inputs\", a start-up settings load, the constructor",
         "the output: camera 2 reopened at its device and size", kFrameAndTab, true},
        {"changeProcessingResolution", &G::changeProcessingResolution, nullptr,
         "\"change processing resolution\", a start-up settings load, the constructor, the first control frame",
         "the output: framebuffers and delay lines reallocated, media refitted", kFrameAndTab, true},
        {"changeAppWindow", &G::changeAppWindow, nullptr,
         "\"change app width and position\", a start-up settings load, the constructor, the first control frame",
         "the output: its window placed and sized", kFrameAndTab, true},
        {"changeGuiWindow", &G::changeGuiWindow, nullptr,
         "\"change gui width and position\", a start-up settings load, the constructor",
         "the settings tab's window row: the control window placed and sized", at(RequestPoint::SettingsTab), false},
        {"rescanMediaFolders", &G::rescanMediaFolders, nullptr, "\"rescan media folders\"",
         "the output: both media inputs' folders listed again", at(RequestPoint::SettingsTab), true},
        {"reloadMedia1", &G::reloadMedia1, nullptr, "\"load media1\", \"sync medias\"",
         "the output: media player 1 loads media1Index", at(RequestPoint::SettingsTab), true},
        {"reloadMedia2", &G::reloadMedia2, nullptr, "\"load media2\", \"sync medias\"",
         "the output: media player 2 loads media2Index", at(RequestPoint::SettingsTab), true},
        {"fullScreenOutputToggle", &G::fullScreenOutputToggle, nullptr, "\"full screen output toggle\"",
         "the output: full screen toggled", at(RequestPoint::HeaderRow), true},
        {"fb1FramebufferClear", &G::fb1FramebufferClear, nullptr, "\"fb1 framebuffer clear\"",
         "the output: every frame of the fb1 delay line cleared", at(RequestPoint::Fb1FeedbackRow), true},
        {"fb2FramebufferClear", &G::fb2FramebufferClear, nullptr, "\"fb2 framebuffer clear\"",
         "the output: every frame of the fb2 delay line cleared", at(RequestPoint::Fb2FeedbackRow), true},
    };
    // clang-format on
    return table;
}

// Writes the lowered value to each matching row without checking whether the request was raised,
// so repeated calls do no harm. For example, SettingsTab (2) matches changeInput1 (mask 3) and
// changeGuiWindow (mask 2) but passes over fullScreenOutputToggle (mask 4).
void lowerRequests(GuiApp& app, RequestPoint point) {
    for (const Request& r : requestTable()) {
        if (!(r.loweredAt & at(point))) continue;
        // A null bool pointer means the row is an int request, so intFlag is used without a test
        // of its own.
        if (r.flag)
            app.*r.flag = false;
        else
            app.*r.intFlag = 0;
    }
}
