// The control frame: GuiApp::draw draws the whole control window as one ImGui window that fills it.
//
// In order: the one-shot request handshake, the style and text scale, the window (its background
// following the block tab drawn last), the header row, the preset section, the MIDI macro section
// and the tab bar "GLOBALTAB", then the frame is rendered.
//
// The window is drawn only when what it shows can have changed (RedrawState in
// ControlFrameState.h): GuiApp::updateControlFrame decides at the end of every update, and in a
// frame that is not drawn it runs the handshake and the model work the last drawn frame recorded.
#include <imgui.h>

#include "gui/BlockTabs.h"
#include "gui/ColourSchemes.h"
#include "gui/ControlFrameState.h"
#include "gui/MacroPanel.h"
#include "gui/PresetPanel.h"
#include "gui/SettingsTab.h"
#include "gui/Widgets.h"
#include "model/GuiApp.h"
#include "model/Requests.h"

namespace gui {

ControlFrameState& controlFrameState() {
    static ControlFrameState state;
    return state;
}

namespace {

const char* const kWindowTitle =
    "*--++--++--++--++--++--++--++-M*O*R*V*A*N*E**Q*U*I*L*L*O*S K V X v 1.19-++--++--++--++--++--++--*";

// Text scale of guiScale 1, 2, 3; any other value keeps the scale as it was.
void applyTextScale(int guiScale) {
    ImGuiIO& io = ImGui::GetIO();
    // clang-format off
    switch (guiScale) {
        case 1: io.FontGlobalScale = 1.0f; break;
        case 2: io.FontGlobalScale = 1.5f; break;
        case 3: io.FontGlobalScale = 2.0f; break;
        default: break;
    }
    // clang-format on
}

// The header row: what the output window shows, and the full-screen toggle.
void drawHeaderRow(GuiApp& app) {
    static const std::vector<const char*> kOutputs = {"draw BLOCK1", "draw BLOCK2", "draw BLOCK3", "drawAllBLOCKS"};
    ControlFrameState& state = controlFrameState();
    combo("##what gets drawn", &state.outputSelectChoice, kOutputs);
    everyFrame([&app] { app.outputSelect = controlFrameState().outputSelectChoice; });
    sameLine();
    everyFrame([&app] { lowerRequests(app, RequestPoint::HeaderRow); });
    if (button("full screen output toggle")) app.fullScreenOutputToggle = true;
    sameLine();  // the preset panel's first line continues the header row
}

// The one-shot requests: they live from the control frame that raises them to the start of the
// next one. The first frame instead places the control window and raises the processing-size and
// output-window requests once more, keeping the camera requests raised before it.
void settleRequests(GuiApp& app) {
    if (app.firstFrame) {
        app.changeAppWindow = true;
        ofSetWindowShape(app.guiWidth, app.guiHeight);
        ofSetWindowPosition(app.guiXPosition, app.guiYPosition);
        app.changeProcessingResolution = true;
    } else {
        lowerRequests(app, RequestPoint::FrameStart);
    }
}

// Whether a one-shot request for the output window is raised: the frame that lowers it is drawn,
// and so are the few after. (A request the control window acts on itself, changeGuiWindow, stays
// raised while the settings tab is closed and draws nothing.)
bool requestRaised(const GuiApp& app) {
    for (const Request& r : requestTable())
        if (r.forOutput && (r.flag ? app.*r.flag : app.*r.intFlag == 1)) return true;
    return false;
}

}  // namespace

void everyFrame(std::function<void()> work) {
    work();
    controlFrameState().redraw.frameWork.push_back(std::move(work));
}

}  // namespace gui

void GuiApp::windowEvent() { gui::controlFrameState().redraw.eventPending = true; }

bool GuiApp::drawNeeded() { return gui::controlFrameState().redraw.drawThisFrame; }

void GuiApp::updateControlFrame() {
    using gui::RedrawState;
    RedrawState& redraw = gui::controlFrameState().redraw;
    const bool midiChanged = redraw.midiValues != midiCC;
    redraw.midiValues = midiCC;
    if (redraw.eventPending || midiChanged || gui::requestRaised(*this))
        redraw.framesToDraw = RedrawState::kFramesAfterChange;
    redraw.eventPending = false;
    const double now = ofGetElapsedTimef();
    redraw.drawThisFrame = firstFrame || redraw.framesToDraw > 0 || redraw.imGuiBusy || imGui.hasQueuedInput() ||
                           redraw.framesSinceDraw + 1 >= RedrawState::kIdleRedrawFrames ||
                           now - redraw.lastDrawTime >= RedrawState::kIdleRedrawSeconds;
    if (redraw.drawThisFrame) {
        if (redraw.framesToDraw > 0) --redraw.framesToDraw;
        redraw.framesSinceDraw = 0;
        redraw.lastDrawTime = now;
        return;
    }
    ++redraw.framesSinceDraw;
    gui::settleRequests(*this);
    for (const auto& work : redraw.frameWork) work();
}

void GuiApp::draw() {
    gui::ControlFrameState& state = gui::controlFrameState();
    ++state.redraw.drawnFrames;
    state.redraw.frameWork.clear();
    gui::settleRequests(*this);

    if (!imGui.isSetUp()) {
        firstFrame = false;
        return;
    }

    // The item width base, then the ImGui frame with the dark scheme, keyboard navigation, no
    // settings file and the text scale, set anew every frame.
    const float width = float(ofGetWindowWidth());
    const float height = float(ofGetWindowHeight());
    const float itemWidth = width * 0.35f;
    imGui.begin();
    ImGui::StyleColorsDark();
    ImGuiIO& io = ImGui::GetIO();
    io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard;
    io.IniFilename = nullptr;
    gui::applyTextScale(guiScale);

    // The window fills the control window; its background follows the block tab drawn last.
    const gui::SchemeColour& background = gui::windowBackgroundFor(state.currentBlockTab);
    ImGui::PushStyleColor(ImGuiCol_WindowBg, gui::hsv(background.hue, background.saturation, background.value));
    ImGui::SetNextWindowSize(ImVec2(width, height));
    ImGui::SetNextWindowPos(ImVec2(0, 0), ImGuiCond_Once, ImVec2(0, 0));
    bool open = true;  // closing has no effect: the window is there again in the next frame
    const bool shown =
        gui::beginWindow(gui::kWindowTitle, &open, ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse);
    if (shown) {
        // Items are 0.35 of the window wide, and 230 pixels in the header row and preset section.
        ImGui::PushItemWidth(itemWidth);
        ImGui::PushItemWidth(230);

        // What the output shows, and the full-screen toggle.
        gui::drawHeaderRow(*this);

        // The preset panel and preset queue in the upper colours. The preset panel's first line
        // continues the header row (it starts on the same line).
        gui::pushScheme(gui::upperScheme());
        gui::drawPresetPanel(*this);
        gui::drawPresetQueue(*this);
        gui::popScheme(gui::upperScheme());
        ImGui::PopItemWidth();

        // The MIDI macro section in its own colours.
        gui::pushScheme(gui::midiMacroScheme());
        gui::drawMidiMacroPanel(*this);
        gui::popScheme(gui::midiMacroScheme());

        // The tab bar: the three block tabs and the settings tab.
        if (gui::beginTabBar("GLOBALTAB", 0)) {
            gui::drawBlockTabs(*this);
            gui::drawSettingsTab(*this);
            gui::endTabBar();
        }
    }

    // Close the window and render the frame. Whether ImGui needs the next frame whatever happens:
    // an item held, text being typed, a popup open.
    ImGui::PopStyleColor();
    if (shown) ImGui::PopItemWidth();
    gui::endWindow();
    state.redraw.imGuiBusy = ImGui::IsAnyItemActive() || io.WantTextInput || ImGui::IsAnyMouseDown() ||
                             ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId | ImGuiPopupFlags_AnyPopupLevel);
    imGui.end();
    firstFrame = false;
}
