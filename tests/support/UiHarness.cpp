// UI test harness: real ImGui frames of GuiApp::draw without back ends, mouse driven.
#include "UiHarness.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>  // the windows' rectangles

#include <algorithm>

#include "gui/ControlFrameState.h"
#include "platform/ofAppRunner.h"

namespace {

// One hidden control window for the whole test program; it is the current window while a harness
// lives (a test that opened another window in between hands it back, with an application that
// does nothing).
void ensureControlWindow() {
    // Static, so later harnesses reuse the window; if creation failed it stays null and the next
    // harness tries again.
    static ofWindowPtr window;
    if (window) {
        if (ofGetCurrentWindow() != window.get()) ofRunApp(window, std::make_shared<ofBaseApp>());
        return;
    }
    ofGLFWWindowSettings settings;
    settings.setGLVersion(3, 2);
    settings.visible = false;
    settings.title = "ui test control window";
    settings.setSize(640, 480);
    window = ofCreateWindow(settings);
    // The assertion returns from this helper only: the constructor that called it carries on with
    // the failure recorded.
    ASSERT_TRUE(window) << "the UI tests need a display (run them under Xvfb)";
}

bool endsWith(const std::string& text, const std::string& suffix) {
    // An empty suffix matches every text, which is how a lookup can accept items of any scope.
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

std::string scopeOf(const std::vector<std::string>& parts) {
    std::string result;
    for (const std::string& part : parts) {
        // The separator depends on the text so far: {"A", "B"} gives "A / B", while a leading
        // empty part adds nothing.
        if (!result.empty()) result += " / ";
        result += part;
    }
    return result;
}

UiHarness::UiHarness(int width, int height) {
    ensureControlWindow();
    // This state outlives a harness, so it is reset to keep one test's leftovers out of the next.
    gui::controlFrameState() = gui::ControlFrameState{};
    app_ = std::make_shared<GuiApp>();
    app_->guiWidth = width;
    app_->guiHeight = height;
    app_->imGui.setupWithoutBackends();
    ImGuiIO& io = ImGui::GetIO();
    // Keyboard navigation (switched on by the frame) needs every navigation key mapped.
    for (int k = 0; k < ImGuiKey_COUNT; ++k) io.KeyMap[k] = k + 1;
}

// The log pointer refers to the member last_, so it must not outlast the harness.
UiHarness::~UiHarness() { gui::setDrawnItemLog(nullptr); }

// Feeds the harness's input fields to ImGui, then draws either the test's own body in a window
// filling the display or the whole application. Items are logged into last_ only during the
// drawing. The returned reference and any pointer from find() refer to last_, so the next frame
// invalidates what they show.
const gui::DrawnItemLog& UiHarness::frame() {
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(float(ofGetWindowWidth()), float(ofGetWindowHeight()));
    if (io.DisplaySize.x <= 0 || io.DisplaySize.y <= 0 || body_)
        io.DisplaySize = ImVec2(float(app_->guiWidth), float(app_->guiHeight));
    io.DeltaTime = nextDeltaTime_;
    // A longer step set by a click lasts for one frame; after it the clock goes back to 30 frames
    // a second.
    nextDeltaTime_ = 1.0f / 30.0f;
    io.MousePos = ImVec2(mouseX_, mouseY_);
    io.MouseDown[0] = mouseDown_;
    io.MouseWheel = wheel_;
    // Wheel movement is used up by one frame, whereas the mouse button and keys stay as they are
    // until changed.
    wheel_ = 0;
    // KeyMap sends key k to slot k + 1, so this loop sets every mapped slot afresh; keyDown_ at -1
    // matches no key and releases them all.
    for (int k = 0; k < ImGuiKey_COUNT; ++k) io.KeysDown[io.KeyMap[k]] = k == keyDown_;
    io.KeyCtrl = ctrlDown_;
    last_.items.clear();
    gui::setDrawnItemLog(&last_);
    if (body_) {
        app_->imGui.begin();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(io.DisplaySize);
        gui::beginWindow("ui test window", nullptr, ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse);
        body_(*app_);
        gui::endWindow();
        app_->imGui.end();
    } else {
        app_->draw();
    }
    gui::setDrawnItemLog(nullptr);
    return last_;
}

void UiHarness::frames(int n) {
    for (int i = 0; i < n; ++i) frame();
}

const gui::DrawnItem* UiHarness::find(const std::string& label) const {
    // The first match in drawing order wins, whatever its kind or scope.
    for (const gui::DrawnItem& item : last_.items)
        if (item.label == label) return &item;
    return nullptr;
}

const gui::DrawnItem* UiHarness::find(gui::ItemKind kind, const std::string& label,
                                      const std::string& scopeSuffix) const {
    for (const gui::DrawnItem& item : last_.items)
        if (item.kind == kind && item.label == label && endsWith(item.scope, scopeSuffix)) return &item;
    return nullptr;
}

const gui::DrawnItemLog& UiHarness::click(gui::ItemKind kind, const std::string& label,
                                          const std::string& scopeSuffix) {
    // A frame first, so that the item's place is that of a settled layout (tab bars place their
    // tabs, and a new text scale takes effect, one frame late).
    frame();
    const gui::DrawnItem* item = find(kind, label, scopeSuffix);
    if (!item) {
        ADD_FAILURE() << "no " << gui::itemKindName(kind) << " \"" << label << "\" in scope \"" << scopeSuffix
                      << "\" to click";
        // The failure does not stop the test; the caller gets the log of the frame just drawn,
        // with nothing clicked.
        return last_;
    }
    return clickItem(*item);
}

std::vector<gui::DrawnItem> UiHarness::findAll(gui::ItemKind kind, const std::string& label,
                                               const std::string& scopeSuffix) const {
    // Copies, unlike the pointers from find(), stay valid when further frames are drawn.
    std::vector<gui::DrawnItem> found;
    for (const gui::DrawnItem& item : last_.items)
        if (item.kind == kind && item.label == label && endsWith(item.scope, scopeSuffix)) found.push_back(item);
    return found;
}

const gui::DrawnItemLog& UiHarness::type(const std::string& text) {
    // The characters are queued and reach whichever field has the keyboard focus in the frame
    // drawn next.
    ImGui::GetIO().AddInputCharactersUTF8(text.c_str());
    return frame();
}

// Moves to the item's centre and spends one frame each on hovering, pressing and releasing, since
// ImGui detects a click from changes between frames. An item from (10, 20) to (110, 40) is clicked
// at (60, 30).
const gui::DrawnItemLog& UiHarness::clickItem(const gui::DrawnItem& target) {
    const gui::DrawnItem item = target;  // the target may live in the log the next frame replaces
    moveMouse((item.min.x + item.max.x) * 0.5f, (item.min.y + item.max.y) * 0.5f);
    // Half a second since the last click, so that no two clicks make a double click.
    nextDeltaTime_ = 0.5f;
    mouseDown_ = false;
    frame();
    mouseDown_ = true;
    frame();
    mouseDown_ = false;
    frame();
    // The mouse leaves, so nothing stays hovered.
    moveMouse(-1000, -1000);
    // This is still the log of the release frame; the mouse's departure shows only in the next
    // one.
    return last_;
}

// Walks the path from the outside in, since an inner item may be drawn only once its parent is
// open. A failed step ends the walk but not the calling test function.
void UiHarness::open(const std::vector<std::pair<gui::ItemKind, std::string>>& path) {
    for (const auto& [kind, label] : path) {
        if (last_.items.empty()) frame();
        const gui::DrawnItem* item = find(kind, label);
        // Clicking an open tree node would close it, so an open item is left alone.
        if (item && item->open) continue;
        click(kind, label);
        // The release frame may have logged the item before its new state showed, so the check
        // below looks at one more frame.
        frame();
        item = find(kind, label);
        ASSERT_TRUE(item && item->open) << gui::itemKindName(kind) << " \"" << label << "\" did not open";
    }
}

void UiHarness::openSubTab(const std::string& blockTab, const std::string& subTab) {
    open({{gui::ItemKind::TabItem, blockTab}, {gui::ItemKind::TabItem, subTab}});
}

void UiHarness::openTreeNode(const std::string& label) {
    open({{gui::ItemKind::TreeNode, label}});
    // open() draws nothing when the node is already open; this frame makes the log current in
    // either case.
    frame();
}

// Holds the key for one frame and releases it in the next, so that pressing the same key again
// counts as a new press.
void UiHarness::pressKey(int imguiKey, bool ctrl) {
    keyDown_ = imguiKey;
    ctrlDown_ = ctrl;
    frame();
    keyDown_ = -1;
    ctrlDown_ = false;
    frame();
}

void UiHarness::typeInto(const std::string& label, const std::string& text, const std::string& scopeSuffix) {
    click(gui::ItemKind::InputText, label, scopeSuffix);
    // With the click having focused the field, Ctrl+A selects its old text so that typing replaces
    // it. Empty text would queue no characters and leave the selection standing, hence the
    // Backspace below.
    pressKey(ImGuiKey_A, true);
    if (text.empty())
        pressKey(ImGuiKey_Backspace);
    else
        type(text);
    pressKey(ImGuiKey_Enter);
}

// Returns an empty string when nothing is cut off, otherwise a readable list of what is. It
// compares the last frame's log with the window's current rectangles, so a frame must have been
// drawn first.
std::string UiHarness::cutOffIn(const std::string& name) const {
    ImGuiWindow* window = ImGui::FindWindowByName(name.c_str());
    if (!window || !window->Active) return "no open window \"" + name + "\"";
    std::string cut;
    const ImRect& clip = window->InnerClipRect;
    for (const gui::DrawnItem& item : last_.items) {
        // Only items whose scope ends with the window's name are checked; those in a deeper scope,
        // such as a tab inside it, are passed over.
        if (!endsWith(item.scope, name)) continue;
        // Half a pixel of overshoot is allowed for rounding: with the clip edge at 300, an item
        // ending at 300.4 passes and one at 300.6 is reported.
        if (item.max.x > clip.Max.x + 0.5f || item.max.y > clip.Max.y + 0.5f)
            cut += "\"" + item.label + "\" ends at (" + std::to_string(item.max.x) + ", " + std::to_string(item.max.y) +
                   "), past (" + std::to_string(clip.Max.x) + ", " + std::to_string(clip.Max.y) + "); ";
    }
    if (!(window->Flags & ImGuiWindowFlags_NoTitleBar)) {
        const float titleWidth =
            ImGui::CalcTextSize(name.c_str(), nullptr, true).x + ImGui::GetStyle().FramePadding.x * 2;
        if (titleWidth > window->Size.x)
            cut += "the title needs " + std::to_string(titleWidth) + " of " + std::to_string(window->Size.x) + "; ";
    }
    return cut;
}

float UiHarness::drawnTextWidth(const gui::DrawnItem& item) const {
    const ImDrawData* data = ImGui::GetDrawData();
    if (!data) return 0;
    // Glyphs are the vertices textured from the font atlas; fills use its white pixel.
    const ImVec2 white = ImGui::GetIO().Fonts->TexUvWhitePixel;
    auto inside = [&](const ImDrawVert& v) {
        return v.pos.x >= item.min.x && v.pos.x <= item.max.x && v.pos.y >= item.min.y && v.pos.y <= item.max.y;
    };
    float width = 0;
    for (int l = 0; l < data->CmdListsCount; ++l) {  // back to front: the last list with text wins
        // Starting with the edges swapped lets the first glyph vertex set both. For an item from
        // 10 to 110 with glyphs from 20 to 75 the width is 55; a list without text keeps right
        // below left and changes nothing.
        float left = item.max.x, right = item.min.x;
        for (const ImDrawVert& v : data->CmdLists[l]->VtxBuffer) {
            if ((v.uv.x == white.x && v.uv.y == white.y) || !inside(v)) continue;
            left = std::min(left, v.pos.x);
            right = std::max(right, v.pos.x);
        }
        if (right > left) width = right - left;
    }
    return width;
}

// Rebuilds the glyphs drawn within the item from ImGui's triangles: finds textured quads, clips
// each to the item and the command's clip rectangle, and samples the font atlas to tell which
// pixels are inked.
std::vector<UiHarness::Glyph> UiHarness::drawnGlyphs(const gui::DrawnItem& item) const {
    std::vector<Glyph> glyphs;
    const ImDrawData* data = ImGui::GetDrawData();
    if (!data) return glyphs;
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    unsigned char* atlasPixels = nullptr;
    int atlasWidth = 0, atlasHeight = 0;
    atlas.GetTexDataAsRGBA32(&atlasPixels, &atlasWidth, &atlasHeight);
    if (!atlasPixels) return glyphs;
    const ImVec2 white = atlas.TexUvWhitePixel;
    for (int l = 0; l < data->CmdListsCount; ++l) {  // back to front: the last list with text wins
        const ImDrawList& list = *data->CmdLists[l];
        std::vector<Glyph> inList;
        for (const ImDrawCmd& command : list.CmdBuffer) {
            if (command.UserCallback) continue;
            const ImVec4 clip = command.ClipRect;
            const int left = int(std::max(clip.x, item.min.x)), top = int(std::max(clip.y, item.min.y));
            const int right = int(std::min(clip.z, item.max.x)), bottom = int(std::min(clip.w, item.max.y));
            // A glyph is a quad of four vertices in a row, drawn as the triangles (0 1 2) and (0 2 3).
            for (unsigned e = 0; e + 6 <= command.ElemCount; e += 3) {
                // Indices are relative to the command's VtxOffset, which has to be added before
                // reading the vertex buffer.
                const ImDrawIdx* at = &list.IdxBuffer[int(command.IdxOffset + e)];
                const unsigned v = command.VtxOffset + at[0];
                // Indices 8 9 10 8 10 11 match. Anything else moves on by one triangle, so the
                // search falls back into step after other shapes.
                if (at[1] != at[0] + 1 || at[2] != at[0] + 2 || at[3] != at[0] || at[4] != at[0] + 2 ||
                    at[5] != at[0] + 3)
                    continue;
                const ImDrawVert& a = list.VtxBuffer[int(v)];
                const ImDrawVert& c = list.VtxBuffer[int(v + 2)];
                if (a.uv.x == white.x && a.uv.y == white.y) continue;
                // Together with the loop's own step this moves on by six indices, past the whole
                // quad.
                e += 3;  // the quad's second triangle
                // Also keeps the divisions below from dividing by zero.
                if (c.pos.x <= a.pos.x || c.pos.y <= a.pos.y) continue;
                Glyph glyph;
                glyph.x = std::max(left, int(a.pos.x));
                glyph.y = std::max(top, int(a.pos.y));
                // The left edge is rounded down and the right one to the nearest pixel: a quad
                // from 10.3 to 18.6 starts at 10 and is 9 wide.
                glyph.width = std::min(right, int(c.pos.x + 0.5f)) - glyph.x;
                glyph.height = std::min(bottom, int(c.pos.y + 0.5f)) - glyph.y;
                if (glyph.width <= 0 || glyph.height <= 0) continue;
                glyph.colour = a.col;
                for (int py = glyph.y; py < glyph.y + glyph.height; ++py)
                    for (int px = glyph.x; px < glyph.x + glyph.width; ++px) {
                        // Maps the pixel's centre linearly from the quad to the atlas: in a quad
                        // from 10 to 18, pixel 12 lies (12.5 - 10) / 8 = 0.3125 of the way across.
                        const float u = a.uv.x + (float(px) + 0.5f - a.pos.x) / (c.pos.x - a.pos.x) * (c.uv.x - a.uv.x);
                        const float t = a.uv.y + (float(py) + 0.5f - a.pos.y) / (c.pos.y - a.pos.y) * (c.uv.y - a.uv.y);
                        // Rounding the box outwards can put a pixel centre slightly outside the
                        // quad, so the texel is kept within the atlas.
                        const int tx = std::clamp(int(u * float(atlasWidth)), 0, atlasWidth - 1);
                        const int ty = std::clamp(int(t * float(atlasHeight)), 0, atlasHeight - 1);
                        // The fourth byte is alpha, and about half coverage counts as ink. Pixels
                        // are stored row by row, so column x of row y is at y * width + x.
                        glyph.ink.push_back(atlasPixels[4 * (ty * atlasWidth + tx) + 3] >= 128);
                    }
                inList.push_back(std::move(glyph));
            }
        }
        if (!inList.empty()) glyphs = std::move(inList);
    }
    return glyphs;
}
