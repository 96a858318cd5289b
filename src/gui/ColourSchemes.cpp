// The control window's colour schemes.
#include "gui/ColourSchemes.h"

namespace gui {

// ImColor::HSV yields an ImColor, and its Value member is the ImVec4 that ImGui::PushStyleColor
// takes.
ImVec4 hsv(float hue, float saturation, float value) { return ImColor::HSV(hue, saturation, value, 1.0f).Value; }

// Pushes one style stack entry per element, so the stack grows by exactly scheme.size(), the count
// popScheme takes off again. Slots the scheme doesn't name keep the colour that was already in
// force.
void pushScheme(const ColourScheme& scheme) {
    for (const SchemeColour& c : scheme) ImGui::PushStyleColor(c.slot, hsv(c.hue, c.saturation, c.value));
}

// Pops by count, not by slot: whatever was pushed last goes first. Anything pushed after the
// scheme must therefore be popped before this call, or the wrong colours are restored.
void popScheme(const ColourScheme& scheme) { ImGui::PopStyleColor(int(scheme.size())); }

// A single colour rather than a scheme, because GuiApp::draw pushes it alone before the window
// begins and takes it off with one PopStyleColor.
const SchemeColour& windowBackgroundFor(int blockTab) {
    static const SchemeColour colours[3] = {
        {ImGuiCol_WindowBg, 0.8f, 1.0f, 0.15f},   // dark violet
        {ImGuiCol_WindowBg, 0.52f, 1.0f, 0.10f},  // dark teal
        {ImGuiCol_WindowBg, 0.65f, 1.0f, 0.17f},  // dark blue
    };
    // Keeps the index below within 0..2: tab 3 reads entry 2, while 0 or 4 falls back to tab 1 and
    // its violet.
    if (blockTab < 1 || blockTab > 3) blockTab = 1;
    return colours[blockTab - 1];
}

// Hue 3.0 is kept as written: the constructor's modulo makes these reds.
const ColourScheme& upperScheme() {
    // Built on the first call and kept for the run, so the push and the later pop see the same
    // vector and the same size. HeaderHovered is not among the slots and keeps the underlying
    // style's colour.
    static const ColourScheme scheme = {
        {ImGuiCol_Header, 3.0f, 0.8f, 0.6f},        {ImGuiCol_HeaderActive, 3.0f, 0.8f, 0.7f},
        {ImGuiCol_FrameBg, 3.0f, 0.4f, 0.3f},       {ImGuiCol_FrameBgHovered, 3.0f, 0.5f, 0.3f},
        {ImGuiCol_FrameBgActive, 3.0f, 0.6f, 0.3f}, {ImGuiCol_SliderGrab, 3.0f, 0.8f, 0.7f},
        {ImGuiCol_Button, 3.0f, 0.4f, 0.3f},        {ImGuiCol_ButtonHovered, 3.0f, 0.6f, 0.7f},
        {ImGuiCol_ButtonActive, 3.0f, 0.8f, 0.9f},  {ImGuiCol_CheckMark, 3.0f, 0.2f, 0.2f},
        {ImGuiCol_Text, 0.8f, 0.25f, 1.0f},
    };
    return scheme;
}

// Covers the same slots as upperScheme, which GuiApp::draw pops before pushing this one, so the
// two never stack.
const ColourScheme& midiMacroScheme() {
    static const ColourScheme scheme = {
        {ImGuiCol_Header, 0.95f, 0.9f, 0.8f},        {ImGuiCol_HeaderActive, 0.95f, 0.9f, 0.9f},
        {ImGuiCol_FrameBg, 0.95f, 0.5f, 0.5f},       {ImGuiCol_FrameBgHovered, 0.95f, 0.6f, 0.5f},
        {ImGuiCol_FrameBgActive, 0.95f, 0.7f, 0.5f}, {ImGuiCol_SliderGrab, 0.95f, 0.9f, 0.9f},
        {ImGuiCol_Button, 0.95f, 0.5f, 0.5f},        {ImGuiCol_ButtonHovered, 0.95f, 0.7f, 0.7f},
        {ImGuiCol_ButtonActive, 0.95f, 0.9f, 0.9f},  {ImGuiCol_CheckMark, 0.95f, 0.3f, 0.2f},
        {ImGuiCol_Text, 0.4f, 0.35f, 1.0f},
    };
    return scheme;
}

namespace {
// One block's twelve colours from its per-slot HSV triples.
struct BlockColours {
    // The order matters: blockScheme fills these by position, and since each is a float[3],
    // swapping two would compile and silently swap their colours. The ninth triple, for instance,
    // is the text colour.
    float frameBg[3], frameBgHovered[3], frameBgActive[3], sliderGrab[3], button[3], buttonHovered[3], buttonActive[3],
        checkMark[3], text[3], tab[3], tabSelected[3], tabHovered[3];
};

ColourScheme makeBlockScheme(const BlockColours& b) {
    // Taking the array by reference keeps its length in the type, so only a triple is accepted.
    auto c = [](ImGuiCol slot, const float(&v)[3]) { return SchemeColour{slot, v[0], v[1], v[2]}; };
    // clang-format off
    return {
        c(ImGuiCol_FrameBg, b.frameBg),       c(ImGuiCol_FrameBgHovered, b.frameBgHovered),
        c(ImGuiCol_FrameBgActive, b.frameBgActive), c(ImGuiCol_SliderGrab, b.sliderGrab),
        c(ImGuiCol_Button, b.button),         c(ImGuiCol_ButtonHovered, b.buttonHovered),
        c(ImGuiCol_ButtonActive, b.buttonActive), c(ImGuiCol_CheckMark, b.checkMark),
        c(ImGuiCol_Text, b.text),             c(ImGuiCol_Tab, b.tab),
        c(ImGuiCol_TabActive, b.tabSelected), c(ImGuiCol_TabHovered, b.tabHovered),
    };
    // clang-format on
}
}  // namespace

// The scheme includes the tab slots, so it must be pushed before the tab item is submitted for the
// tab itself to be coloured.
const ColourScheme& blockScheme(int block) {
    // clang-format off
    static const ColourScheme schemes[3] = {
        makeBlockScheme({{0.8f, 0.5f, 0.5f}, {0.8f, 0.6f, 0.5f}, {0.8f, 0.7f, 0.5f}, {0.8f, 0.9f, 0.9f},
                         {0.8f, 0.5f, 0.5f}, {0.8f, 0.7f, 0.7f}, {0.8f, 0.9f, 0.9f}, {0.8f, 0.3f, 0.2f},
                         {0.2f, 0.25f, 1.0f}, {0.8f, 0.5f, 0.5f}, {0.8f, 0.9f, 0.9f}, {0.8f, 0.7f, 0.7f}}),
        makeBlockScheme({{0.52f, 0.6f, 0.5f}, {0.52f, 0.7f, 0.6f}, {0.52f, 0.7f, 0.7f}, {0.52f, 0.8f, 0.8f},
                         {0.52f, 0.5f, 0.6f}, {0.52f, 0.6f, 0.7f}, {0.52f, 0.7f, 0.8f}, {0.52f, 0.2f, 0.1f},
                         {0.83f, 0.2f, 1.0f}, {0.52f, 0.65f, 0.65f}, {0.52f, 0.7f, 0.7f}, {0.52f, 0.8f, 0.8f}}),
        makeBlockScheme({{0.65f, 0.5f, 0.5f}, {0.65f, 0.6f, 0.5f}, {0.65f, 0.7f, 0.5f}, {0.65f, 0.9f, 0.9f},
                         {0.65f, 0.5f, 0.5f}, {0.65f, 0.7f, 0.7f}, {0.65f, 0.9f, 0.9f}, {0.65f, 0.3f, 0.2f},
                         {0.5f, 0.3f, 1.0f}, {0.65f, 0.5f, 0.5f}, {0.65f, 0.9f, 0.9f}, {0.65f, 0.7f, 0.7f}}),
    };
    // clang-format on
    if (block < 1 || block > 3) block = 1;
    return schemes[block - 1];
}

// With saturation 0 the hue has no effect and value alone sets the grey: 0.7 at rest, 0.8 hovered,
// 1.0 (white) while pressed.
const ColourScheme& resetButtonScheme() {
    static const ColourScheme scheme = {
        {ImGuiCol_Button, 0.0f, 0.0f, 0.7f},
        {ImGuiCol_ButtonHovered, 0.0f, 0.0f, 0.8f},
        {ImGuiCol_ButtonActive, 0.0f, 0.0f, 1.0f},
        {ImGuiCol_Text, 0.0f, 0.0f, 0.0f},
    };
    return scheme;
}

}  // namespace gui
