// Real actions on the program's control window, aimed by a mirror (see MirroredClicks.h).
#include "MirroredClicks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <map>
#include <optional>

#include "E2eTools.h"
#include "ProgramRunner.h"
#include "TempDataFolder.h"
#include "imgui.h"
#include "platform/ofFileUtils.h"

namespace {
// Frames the program is given after an action: the one being drawn when the action came may have
// missed it, the next ones have seen it (and a popup it opened is placed).
constexpr int kFramesAfterAction = 5;
constexpr std::chrono::seconds kFramesTimeout(60);

// How long the program is given to show an action's effect.
constexpr std::chrono::seconds kEffectTimeout(30);
// How a failed wait names an effect that is new items, spanned from the first of them.
const char* const kShows = "shows items such as ";

std::string at(int x, int y) { return std::to_string(x) + " " + std::to_string(y); }

std::string nameOf(const gui::DrawnItem& item) {
    return gui::itemKindName(item.kind) + std::string(" \"") + item.label + "\"";
}

bool sameItem(const gui::DrawnItem& a, const gui::DrawnItem& b) {
    return a.kind == b.kind && a.label == b.label && a.scope == b.scope;
}

// Whether a click turned the item's tick or choice over in the mirror: a checkbox ticked or
// cleared, a radio button newly chosen. Such a click shows no new item, only the item itself.
bool turnedOver(const gui::DrawnItem& item, const gui::DrawnItemLog& after) {
    if (item.kind != gui::ItemKind::Checkbox && item.kind != gui::ItemKind::RadioButton) return false;
    for (const gui::DrawnItem& now : after.items)
        if (sameItem(item, now)) return now.value != item.value;
    return false;
}

// The visible items that the log after an action holds and the one before does not (what the
// action made appear: a popup's rows, a tab's contents), as one item spanning them all; nothing
// when the action showed no new item. Items that go are not counted: the program may close a
// menu sooner than the mirror (the pointer resting elsewhere for a while).
std::optional<gui::DrawnItem> shownItems(const gui::DrawnItemLog& before, const gui::DrawnItemLog& after) {
    const auto missingFrom = [](const gui::DrawnItemLog& log, const gui::DrawnItem& item) {
        for (const gui::DrawnItem& other : log.items)
            if (sameItem(item, other)) return false;
        return true;
    };
    std::optional<gui::DrawnItem> span;
    const auto add = [&span](const gui::DrawnItem& item) {
        // Only what draws something of its own: not layout (windows, bars, columns, spacing, lines).
        switch (item.kind) {
            case gui::ItemKind::Window:
            case gui::ItemKind::TabBar:
            case gui::ItemKind::Columns:
            case gui::ItemKind::Separator:
            case gui::ItemKind::Spacing:
                return;
            default:
                break;
        }
        if (item.label.empty() || item.max.x - item.min.x < 2 || item.max.y - item.min.y < 2) return;
        if (!span) {
            span = item;
            return;
        }
        span->min = ImVec2(std::min(span->min.x, item.min.x), std::min(span->min.y, item.min.y));
        span->max = ImVec2(std::max(span->max.x, item.max.x), std::max(span->max.y, item.max.y));
    };
    for (const gui::DrawnItem& item : after.items)
        if (missingFrom(before, item)) add(item);
    return span;
}

int distance(const std::array<int, 3>& a, const std::array<int, 3>& b) {
    return (a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]);
}

// The most frequent colour among pixels.
std::array<int, 3> mostFrequent(const std::map<std::array<int, 3>, int>& colours) {
    return std::max_element(colours.begin(), colours.end(),
                            [](const auto& a, const auto& b) { return a.second < b.second; })
        ->first;
}

// The columns and rows of the field where the program must show no text: right of the text's end
// (and of the caret, a line one pixel wide there) to the right end of the field's frame, the label
// after it not included, over the height of a line of text.
struct AfterText {
    int left = 0, right = 0, top = 0, bottom = 0;
    std::array<int, 3> text{};  // the text's colour
};

AfterText afterTextOf(const gui::DrawnItem& field) {
    const ImGuiStyle& style = ImGui::GetStyle();
    const float label = ImGui::CalcTextSize(field.label.c_str(), nullptr, true).x;
    const float frameRight = field.max.x - (label > 0 ? label + style.ItemInnerSpacing.x : 0.0f);
    const float textEnd = field.min.x + style.FramePadding.x + ImGui::CalcTextSize(field.text.c_str()).x;
    const ImVec4 text = field.colours[ImGuiCol_Text];
    return {int(textEnd) + 2,
            int(frameRight) - 1,
            int(field.min.y + style.FramePadding.y),
            int(field.max.y - style.FramePadding.y),
            {int(text.x * 255 + 0.5f), int(text.y * 255 + 0.5f), int(text.z * 255 + 0.5f)}};
}
}  // namespace

// One screenshot of the program's window in an item's rectangle, pixel by pixel.
struct MirroredClicks::Shot {
    int x0 = 0, y0 = 0, width = 0, height = 0;
    std::string rgb;
    bool holds(int x, int y) const { return x >= x0 && y >= y0 && x < x0 + width && y < y0 + height; }
    std::array<int, 3> pixel(int x, int y) const {
        const std::size_t at = (std::size_t(y - y0) * std::size_t(width) + std::size_t(x - x0)) * 3;
        return {static_cast<unsigned char>(rgb[at]), static_cast<unsigned char>(rgb[at + 1]),
                static_cast<unsigned char>(rgb[at + 2])};
    }
};

std::string MirroredClicks::rgbOf(const gui::DrawnItem& item, const std::string& then) const {
    const int x = int(item.min.x), y = int(item.min.y);
    const int width = int(item.max.x) - x, height = int(item.max.y) - y;
    const std::string crop =
        std::to_string(width) + "x" + std::to_string(height) + "+" + std::to_string(x) + "+" + std::to_string(y);
    return runCommand(kImport + " -window " + window_ + " png:- 2>/dev/null | " + kConvert + " png:- -crop " + crop +
                      " +repage rgb:- 2>/dev/null" + then);
}

std::string MirroredClicks::pixelsOf(const gui::DrawnItem& item) const { return rgbOf(item, " | md5sum"); }

MirroredClicks::Shot MirroredClicks::shotOf(const gui::DrawnItem& item) const {
    Shot shot;
    shot.x0 = int(item.min.x), shot.y0 = int(item.min.y);
    shot.width = int(item.max.x) - shot.x0, shot.height = int(item.max.y) - shot.y0;
    shot.rgb = rgbOf(item, "");
    if (shot.width <= 0 || shot.height <= 0 ||
        shot.rgb.size() != std::size_t(shot.width) * std::size_t(shot.height) * 3)
        shot.width = shot.height = 0;
    return shot;
}

int MirroredClicks::glyphsMissing(const Shot& shot, const std::vector<UiHarness::Glyph>& glyphs,
                                  std::string& firstMissing) const {
    if (shot.width == 0) {
        firstMissing = "no screenshot of the field";
        return int(glyphs.size());
    }
    int missing = 0;
    for (const UiHarness::Glyph& glyph : glyphs) {
        if (!shot.holds(glyph.x, glyph.y) || !shot.holds(glyph.x + glyph.width - 1, glyph.y + glyph.height - 1))
            continue;
        // The background is the colour the program's window has most where the glyph has no ink,
        // in its rectangle and the ring of pixels around it; a pixel is ink when it is nearer the
        // text's colour than that.
        std::map<std::array<int, 3>, int> colours;
        for (int y = -1; y <= glyph.height; ++y)
            for (int x = -1; x <= glyph.width; ++x) {
                const bool inside = x >= 0 && y >= 0 && x < glyph.width && y < glyph.height;
                const int px = glyph.x + x, py = glyph.y + y;
                if (!shot.holds(px, py)) continue;
                if (!inside || !glyph.ink[std::size_t(y * glyph.width + x)]) ++colours[shot.pixel(px, py)];
            }
        if (colours.empty()) continue;
        const std::array<int, 3> background = mostFrequent(colours);
        const std::array<int, 3> text{int(glyph.colour & 0xFF), int((glyph.colour >> 8) & 0xFF),
                                      int((glyph.colour >> 16) & 0xFF)};
        int both = 0, either = 0;
        for (int y = 0; y < glyph.height; ++y)
            for (int x = 0; x < glyph.width; ++x) {
                const std::array<int, 3> shown = shot.pixel(glyph.x + x, glyph.y + y);
                const bool ink = distance(shown, text) < distance(shown, background);
                const bool wanted = glyph.ink[std::size_t(y * glyph.width + x)];
                both += ink && wanted;
                either += ink || wanted;
            }
        // At least half the ink where the mirror has it: a glyph drawn at a scale the atlas is
        // filtered at may differ at its edges, a missing or other glyph differs in most of it.
        if (either > 0 && 2 * both < either) {
            if (missing == 0) firstMissing = "the first at " + at(glyph.x, glyph.y);
            ++missing;
        }
    }
    return missing;
}

int MirroredClicks::inkAfterText(const Shot& shot, const gui::DrawnItem& field, std::string& firstAdded) const {
    const AfterText after = afterTextOf(field);
    std::map<std::array<int, 3>, int> colours;
    for (int y = after.top; y < after.bottom; ++y)
        for (int x = after.left; x < after.right; ++x)
            if (shot.holds(x, y)) ++colours[shot.pixel(x, y)];
    if (colours.empty()) return 0;
    // The frame's own colour is what the place holds most; ink is nearer the text's colour.
    const std::array<int, 3> background = mostFrequent(colours);
    int ink = 0;
    for (int y = after.top; y < after.bottom; ++y)
        for (int x = after.left; x < after.right; ++x) {
            if (!shot.holds(x, y)) continue;
            const std::array<int, 3> shown = shot.pixel(x, y);
            if (distance(shown, after.text) >= distance(shown, background)) continue;
            if (ink == 0) firstAdded = "the first at " + at(x, y);
            ++ink;
        }
    return ink;
}

bool MirroredClicks::expectChangeAt(const gui::DrawnItem& item, const std::string& before, const std::string& what,
                                    const char* doing) {
    const bool changed = waitFor([&] { return pixelsOf(item) != before; }, kEffectTimeout);
    EXPECT_TRUE(changed) << "after " << what << ", the program's control window did not change within "
                         << kEffectTimeout.count() << " s where the mirror " << doing << nameOf(item) << " ("
                         << at(int(item.min.x), int(item.min.y)) << " to " << at(int(item.max.x), int(item.max.y))
                         << ")";
    return changed;
}

void MirroredClicks::act(const std::string& then, const std::string& what) {
    runCommand("xdotool windowraise " + window_ + " windowfocus " + window_ + " " + then);
    EXPECT_TRUE(frames_.waitForFrames(kFramesAfterAction, kFramesTimeout))
        << "the control window drew no " << kFramesAfterAction << " frames within " << kFramesTimeout.count()
        << " s after " << what;
}

gui::DrawnItem MirroredClicks::itemOf(gui::ItemKind kind, const std::string& label, const std::string& scope) {
    StdoutCapture quiet;  // the mirror's own store lines
    mirror_.frame();
    const gui::DrawnItem* item = mirror_.find(kind, label, scope);
    EXPECT_NE(item, nullptr) << "the mirror draws no " << gui::itemKindName(kind) << " \"" << label << "\"";
    return item ? *item : gui::DrawnItem{};
}

void MirroredClicks::click(gui::ItemKind kind, const std::string& label, const std::string& scope) {
    const gui::DrawnItem item = itemOf(kind, label, scope);
    const gui::DrawnItemLog before = mirror_.drawn();
    StdoutCapture quiet;
    mirror_.clickItem(item);
    // The frames after the release, in which what the click opened is drawn and placed.
    mirror_.frames(2);
    const int x = int((item.min.x + item.max.x) / 2);
    const int y = int((item.min.y + item.max.y) / 2);
    const std::string name = nameOf(item);
    // A click that shows items in the mirror shows them in the program before the next step.
    const std::optional<gui::DrawnItem> effect = shownItems(before, mirror_.drawn());
    const bool turned = turnedOver(item, mirror_.drawn());
    const std::string pixelsBefore = effect ? pixelsOf(*effect) : "";
    act("mousemove --window " + window_ + " " + at(x, y), "the pointer moved onto " + name);
    // Taken with the pointer on the item, so that its hover colour alone is no change.
    const std::string itemBefore = turned ? pixelsOf(item) : "";
    act("click 1", "a click on " + name);
    if (effect) expectChangeAt(*effect, pixelsBefore, "a click on " + name, kShows);
    if (turned)
        expectChangeAt(item, itemBefore, "a click on " + name,
                       item.kind == gui::ItemKind::Checkbox ? "ticks or clears " : "chooses ");
}

bool MirroredClicks::jump(gui::ItemKind kind, const std::string& from, const std::string& to,
                          const std::string& scope) {
    click(kind, from, scope);
    const gui::DrawnItem item = itemOf(kind, to, scope);
    const gui::DrawnItemLog before = mirror_.drawn();
    {
        StdoutCapture quiet;
        mirror_.clickItem(item);
        mirror_.frames(2);
    }
    const std::string what = "a jump from \"" + from + "\" onto " + nameOf(item) + " with a click";
    const std::optional<gui::DrawnItem> effect = shownItems(before, mirror_.drawn());
    EXPECT_TRUE(effect) << "the mirror shows nothing new after " << what;
    if (!effect) return false;
    const std::string pixelsBefore = pixelsOf(*effect);
    const int x = int((item.min.x + item.max.x) / 2);
    const int y = int((item.min.y + item.max.y) / 2);
    act("mousemove --window " + window_ + " " + at(x, y) + " click 1", what);
    return expectChangeAt(*effect, pixelsBefore, what, kShows);
}

void MirroredClicks::pointAt(const std::string& menu, const std::string& scope) {
    const gui::DrawnItem item = itemOf(gui::ItemKind::Menu, menu, scope);
    const gui::DrawnItemLog before = mirror_.drawn();
    mirror_.moveMouse((item.min.x + item.max.x) / 2, (item.min.y + item.max.y) / 2);
    const int x = int((item.min.x + item.max.x) / 2);
    const int y = int((item.min.y + item.max.y) / 2);
    {
        StdoutCapture quiet;
        mirror_.frames(3);
    }
    const gui::DrawnItem* opened = mirror_.find(gui::ItemKind::Menu, menu, scope);
    EXPECT_TRUE(opened && opened->open) << "menu \"" << menu << "\" did not open in the mirror";
    // The rows of the menu it opened show in the program before the next step.
    const std::optional<gui::DrawnItem> effect = shownItems(before, mirror_.drawn());
    const std::string pixelsBefore = effect ? pixelsOf(*effect) : "";
    const std::string what = "the pointer moved onto menu \"" + menu + "\"";
    act("mousemove --window " + window_ + " " + at(x, y), what);
    if (effect) expectChangeAt(*effect, pixelsBefore, what, kShows);
}

void MirroredClicks::type(const std::string& text) {
    gui::DrawnItemLog before;
    {
        StdoutCapture quiet;
        before = mirror_.frame();
    }
    mirror_.type(text);
    // The text field the typing edited in the mirror: its text changed.
    const gui::DrawnItem* edited = nullptr;
    for (const gui::DrawnItem& field : mirror_.drawn().items) {
        if (field.kind != gui::ItemKind::InputText) continue;
        for (const gui::DrawnItem& old : before.items)
            if (sameItem(field, old) && field.text != old.text && !edited) edited = &field;
    }
    const gui::DrawnItem shown = edited ? *edited : gui::DrawnItem{};
    // The field's text as the mirror draws it, glyph by glyph, to be found in the program's window.
    const std::vector<UiHarness::Glyph> glyphs = edited ? mirror_.drawnGlyphs(shown) : std::vector<UiHarness::Glyph>{};
    const std::string what = "typing \"" + text + "\"";
    act("type --delay 80 " + text, what);
    if (!edited) return;
    // Checked whole: every glyph at its place, then, in the same screenshot, nothing after the text.
    int missing = 0;
    std::string firstMissing;
    Shot shot;
    const bool typed = waitFor(
        [&] {
            shot = shotOf(shown);
            return (missing = glyphsMissing(shot, glyphs, firstMissing)) == 0;
        },
        kEffectTimeout);
    EXPECT_TRUE(typed) << "after " << what << ", the program's " << nameOf(shown) << " did not show the text \""
                       << shown.text << "\" within " << kEffectTimeout.count() << " s: " << missing << " of "
                       << glyphs.size() << " glyphs the mirror draws there differ, " << firstMissing;
    if (!typed) return;
    std::string firstAdded;
    const int added = inkAfterText(shot, shown, firstAdded);
    EXPECT_EQ(added, 0) << "after " << what << ", the program's " << nameOf(shown) << " shows more than the text \""
                        << shown.text << "\": " << added << " pixels of text colour after its end, " << firstAdded;
}

void MirroredClicks::replaceText(const std::string& text) {
    mirror_.pressKey(ImGuiKey_A, true);
    // Pressed and released at once, as a person does, the modifier last up (the interface keeps
    // the chord however slow its frames); typing the text then shows that it acted.
    act("keydown ctrl keydown a keyup a keyup ctrl", "ctrl+a pressed and released");
    type(text);
}

void MirroredClicks::scroll(int notches, int x, int y) {
    StdoutCapture quiet;
    mirror_.moveMouse(float(x), float(y));
    mirror_.frame();
    act("mousemove --window " + window_ + " " + at(x, y), "the pointer moved to " + at(x, y));
    // One notch per frame of the program, as in the mirror.
    const std::string button = notches < 0 ? "5" : "4";  // X11's wheel down and up
    for (int i = 0; i < (notches < 0 ? -notches : notches); ++i) {
        mirror_.scrollWheel(notches < 0 ? -1.0f : 1.0f);
        mirror_.frame();
        runCommand("xdotool click " + button);
        EXPECT_TRUE(frames_.waitForFrames(1, kFramesTimeout))
            << "the control window drew no frame within " << kFramesTimeout.count() << " s after a wheel notch";
    }
    mirror_.frames(2);
    act("", "the wheel turned " + std::to_string(notches) + " notches");
}

void makePresetFolders(const ProgramRunner& program, std::initializer_list<const char*> folders) {
    for (const char* folder : folders) {
        ofDirectory(folder).create();
        std::filesystem::create_directories(program.data() + folder);
    }
}

void copyToProgram(const TempDataFolder& mirrorData, const ProgramRunner& program,
                   std::initializer_list<const char*> files) {
    for (const char* file : files) program.writeData(file, mirrorData.read(file));
}

void makeSaveData(const TempDataFolder& mirrorData, const ProgramRunner& program, int controlWidth, int controlHeight) {
    makePresetFolders(program, {"presets/0live", "presets/mine", "presets/studio"});
    {
        GuiApp maker;
        StdoutCapture quiet;
        maker.indexPresetDirectories();
        maker.indexPresets();
        maker.savePreset(0, 0, "start");
        maker.ch1Adjust.values[0] = 0.5f;
        maker.savePreset(1, 5, "x");
        maker.guiWidth = controlWidth;
        maker.guiHeight = controlHeight;
        maker.guiScale = 1;
        maker.saveInitFile("e2e", true);
    }
    copyToProgram(mirrorData, program,
                  {"presets/0live/slot_0_start.json", "presets/mine/slot_5_x.json", "initFiles/e2e.json"});
}

void loadAtStart(UiHarness& mirror) {
    StdoutCapture quiet;
    GuiApp& app = mirror.app();
    app.indexPresetDirectories();
    app.indexPresets();
    app.indexInitFiles();
    app.loadDefaultInitFile();
    mirror.frames(2);
}
