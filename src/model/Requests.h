// The one-shot requests: flags the control window raises for one frame and another part of the
// program acts on (the output window, the window layer, or the control frame itself).
//
// Each request stands once in requestTable() with who raises it, who acts on it and where it is
// lowered; lowerRequests() is the only code that lowers them. A request is lowered at the points
// its row names, so one raised while the control that lowers it is not drawn stays raised for the
// output until that control is drawn again (or until the next control frame, for the requests the
// frame start lowers).
#pragma once
#include <vector>

class GuiApp;

// Where in the control frame requests are lowered.
enum class RequestPoint : unsigned {
    FrameStart = 1u,       // the start of every control frame but the first
    SettingsTab = 2u,      // the start of the settings tab, in frames that draw it
    HeaderRow = 4u,        // the header row, drawn in every control frame
    Fb1FeedbackRow = 8u,   // the row above fb1's tree nodes, in frames that draw it
    Fb2FeedbackRow = 16u,  // the same row of fb2
};

struct Request {
    const char* name;        // the member's name
    bool GuiApp::*flag;      // a bool request ...
    int GuiApp::*intFlag;    // ... or an int one (raised 1, lowered 0)
    const char* raisedBy;    // the controls and loads that raise it
    const char* consumedBy;  // what acts on it while it is raised
    unsigned loweredAt;      // RequestPoint values or-ed
    bool forOutput;          // acted on by the output window (else by the control window itself)
};

// Every one-shot request of the program.
const std::vector<Request>& requestTable();

// Lowers every request lowered at this point.
void lowerRequests(GuiApp& app, RequestPoint point);
