// UI test harness: real control frames of a GuiApp, drawn by its own GuiApp::draw on an ImGui
// context without back ends, driven through io.MousePos / io.MouseDown (with io.KeyMap filled),
// and read back from the record of the items each frame drew.
//
// The control window is a real, hidden window of the window layer (one for the whole test
// program), so the frame's window size, shape and position calls act on it. Needs a display
// (run under Xvfb).
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui/Widgets.h"
#include "model/GuiApp.h"

class UiHarness {
public:
    // A fresh GuiApp whose control window is width x height, the control frame's own state reset.
    explicit UiHarness(int width = 1280, int height = 2400);
    ~UiHarness();
    UiHarness(const UiHarness&) = delete;
    UiHarness& operator=(const UiHarness&) = delete;

    GuiApp& app() { return *app_; }

    // From now on, frames draw a plain window holding only body(app) instead of the control frame,
    // for a section tested apart from the frame it sits in. An empty body restores the frame.
    void drawInstead(std::function<void(GuiApp&)> body) { body_ = std::move(body); }

    // Draws one control frame with the mouse at its current place and button state.
    const gui::DrawnItemLog& frame();
    // Draws n frames.
    void frames(int n);
    // What the last frame drew.
    const gui::DrawnItemLog& drawn() const { return last_; }

    // The last frame's item with this label (and kind, and scope ending in scopeSuffix when given);
    // null when there is none.
    const gui::DrawnItem* find(const std::string& label) const;
    const gui::DrawnItem* find(gui::ItemKind kind, const std::string& label, const std::string& scopeSuffix = "") const;

    // A full click at the centre of the item found by find: a frame with the mouse over it, a
    // frame with the button down, a frame with it released (the frame in which buttons and
    // checkboxes act). Fails the test when the item is not there. Returns the release frame.
    const gui::DrawnItemLog& click(gui::ItemKind kind, const std::string& label, const std::string& scopeSuffix = "");
    // Every item of the last frame with this kind and label (and scope suffix), copied, in drawing
    // order: rows of equal text are told apart by their place in the list.
    std::vector<gui::DrawnItem> findAll(gui::ItemKind kind, const std::string& label,
                                        const std::string& scopeSuffix = "") const;
    // The same full click at the centre of an item found earlier (its place must still hold).
    const gui::DrawnItemLog& clickItem(const gui::DrawnItem& item);
    // Types text into the focused text field: the characters go in, then one frame.
    const gui::DrawnItemLog& type(const std::string& text);
    // Clicks tab items (and tree nodes) in turn until each is open.
    void open(const std::vector<std::pair<gui::ItemKind, std::string>>& path);
    // Selects a block tab, then a sub-tab inside it.
    void openSubTab(const std::string& blockTab, const std::string& subTab);
    // Opens a tree node and draws the frame after it, in which its panel is drawn.
    void openTreeNode(const std::string& label);

    // Clicks the text field, replaces its whole text by `text` (select all, then the characters,
    // or Backspace when the text is empty) and presses Enter, which leaves the field.
    void typeInto(const std::string& label, const std::string& text, const std::string& scopeSuffix = "");
    // One frame with a key (an ImGuiKey_) pressed, then one with it released.
    void pressKey(int imguiKey, bool ctrl = false);

    // What of the popup or modal window `name` the last frame cut off: each of its items that
    // reaches past the window's clip rectangle and, for a window with a title bar, a title wider
    // than the window; "" when all of it shows.
    std::string cutOffIn(const std::string& name) const;
    // The width of the text the last frame drew inside the item's rectangle, from the left edge
    // of its first glyph to the right edge of its last (read from ImGui's draw data, in the
    // topmost window that drew text there); 0 for none.
    float drawnTextWidth(const gui::DrawnItem& item) const;
    // One glyph the last frame drew: its pixel rectangle (clipped as drawn) and, row by row, which
    // of its pixels the glyph covers (the font atlas's coverage at each pixel's centre, at least
    // half), and its colour (0xAABBGGRR).
    struct Glyph {
        int x = 0, y = 0, width = 0, height = 0;
        std::vector<bool> ink;
        unsigned colour = 0;
    };
    // The glyphs the last frame drew inside the item's rectangle, in the topmost window that drew
    // text there: the mirror's rendering of the text it shows, to be found in the program's window.
    std::vector<Glyph> drawnGlyphs(const gui::DrawnItem& item) const;

    // The shared pointer to the GuiApp, for an output engine that reads it.
    std::shared_ptr<GuiApp> shared() const { return app_; }

    void moveMouse(float x, float y) { mouseX_ = x, mouseY_ = y; }
    // The next frame turns the mouse wheel by this many notches (negative: down, as a real wheel).
    void scrollWheel(float notches) { wheel_ = notches; }
    void setMouseDown(bool down) { mouseDown_ = down; }

private:
    std::shared_ptr<GuiApp> app_;
    std::function<void(GuiApp&)> body_;
    gui::DrawnItemLog last_;
    float mouseX_ = -1000, mouseY_ = -1000;
    bool mouseDown_ = false;
    float wheel_ = 0;
    int keyDown_ = -1;  // an ImGuiKey_ held down in the next frame
    bool ctrlDown_ = false;
    float nextDeltaTime_ = 1.0f / 30.0f;
};

// The scope text of nested tab items and tree nodes, as the widget record joins it.
std::string scopeOf(const std::vector<std::string>& parts);
