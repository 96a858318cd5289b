// The shipped start-up layout (data/initFiles/demo.json) in real control frames: at its window size
// and text scale, every block tab, sub-tab, tree node, the settings tab and the dialogs are drawn,
// and in every frame each item's visible label fits the item and the visible region of its window
// and column, and no two items of one window overlap. Both windows, with room for a window
// manager's frame, lie side by side on a 1920 x 1080 screen.
#include <gtest/gtest.h>
#include <imgui_internal.h>  // the windows, popups and columns of the frame just drawn

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <vector>

#include "TempDataFolder.h"
#include "UiHarness.h"
#include "gui/PanelTable.h"
#include "model/DeviceLists.h"

using gui::DrawnItem;
using gui::ItemKind;

namespace {

constexpr int kScreenWidth = 1920;
constexpr int kScreenHeight = 1080;
// Room around a window's drawn area for a window manager's frame: a title bar above, borders
// elsewhere (the stored position is that of the drawn area).
constexpr int kTitleBar = 40;
constexpr int kBorder = 8;
constexpr float kSlack = 1.0f;  // pixels of rounding allowed

struct Rect {
    float x0, y0, x1, y1;
};

bool overlap(const Rect& a, const Rect& b) {
    return std::min(a.x1, b.x1) - std::max(a.x0, b.x0) > kSlack && std::min(a.y1, b.y1) - std::max(a.y0, b.y0) > kSlack;
}

std::string describe(const DrawnItem& item) {
    return std::string(gui::itemKindName(item.kind)) + " \"" + item.label + "\"" +
           (item.scope.empty() ? "" : " in \"" + item.scope + "\"");
}

// The text an item shows: all of a text's or a list row's, a widget label's part before "##";
// trailing blanks show nothing.
std::string shownText(const DrawnItem& item, bool trimmed) {
    std::string text = item.label;
    if (item.kind != ItemKind::Text && item.kind != ItemKind::Selectable) text = text.substr(0, text.find("##"));
    if (trimmed) text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

float textWidth(const std::string& text) {
    ImFont* font = ImGui::GetIO().Fonts->Fonts[0];
    return font->CalcTextSizeA(font->FontSize * ImGui::GetIO().FontGlobalScale, FLT_MAX, 0.0f, text.c_str()).x;
}

// The rectangle an item shows ink in: its frame and its label without trailing blanks.
Rect shownRect(const DrawnItem& item) {
    const ImGuiStyle& style = ImGui::GetStyle();
    const float full = textWidth(shownText(item, false));
    const float shown = textWidth(shownText(item, true));
    Rect r{item.min.x, item.min.y, item.max.x, item.max.y};
    switch (item.kind) {
        case ItemKind::SliderFloat:
        case ItemKind::SliderInt:
        case ItemKind::Checkbox:
        case ItemKind::RadioButton:
        case ItemKind::InputText:
            // The item's rectangle ends with its whole label.
            r.x1 -= full - shown;
            break;
        case ItemKind::Combo:
            // The record holds the combo's box; its label follows.
            if (shown > 0) r.x1 += style.ItemInnerSpacing.x + shown;
            break;
        case ItemKind::Text:
            r.x1 = std::min(r.x1, r.x0 + shown);
            break;
        case ItemKind::TreeNode:
            r.x1 -= style.ItemSpacing.x * 2 + full - shown;
            break;
        case ItemKind::Selectable:
        case ItemKind::Menu:
            // Rows span their window; the text is what shows.
            r.x1 = r.x0 + shown;
            break;
        case ItemKind::CollapsingHeader:
            r.x1 = std::min(r.x1, r.x0 + ImGui::GetIO().FontGlobalScale * 13.0f + style.FramePadding.x * 3 + shown);
            break;
        default:
            break;
    }
    return r;
}

// Items that show something of their own (containers, rules and gaps do not).
bool shows(const DrawnItem& item) {
    switch (item.kind) {
        case ItemKind::Window:
        case ItemKind::TabBar:
        case ItemKind::Columns:
        case ItemKind::Separator:
        case ItemKind::Spacing:
            return false;
        default:
            return true;
    }
}

std::vector<std::string> split(const std::string& scope) {
    std::vector<std::string> parts;
    for (std::size_t at = 0; !scope.empty();) {
        const std::size_t next = scope.find(" / ", at);
        parts.push_back(scope.substr(at, next == std::string::npos ? std::string::npos : next - at));
        if (next == std::string::npos) break;
        at = next + 3;
    }
    return parts;
}

// How deep in the open popups (popups, combo lists, menus) an item lies: the parts of its scope
// that are not tab items or tree nodes open in this frame.
int popupDepth(const DrawnItem& item, const std::set<std::string>& openInWindow) {
    int depth = 0;
    for (const std::string& part : split(item.scope)) depth += openInWindow.count(part) == 0;
    return depth;
}

// The clip rectangle of the column an item starts in: among the window's columns of that count,
// the column whose left edge lies nearest left of the item.
const ImRect* columnClip(ImGuiWindow* window, const DrawnItem& item, float left) {
    const ImRect* best = nullptr;
    for (ImGuiOldColumns& columns : window->ColumnsStorage) {
        if (columns.Count != item.columnsCount || item.column >= columns.Columns.Size) continue;
        const ImRect& clip = columns.Columns[item.column].ClipRect;
        if (clip.Min.x <= left + kSlack && (!best || clip.Min.x > best->Min.x)) best = &clip;
    }
    return best;
}

// What is cut or overlaps in the frame just drawn, one line each.
std::vector<std::string> faultsOf(const gui::DrawnItemLog& log) {
    std::vector<std::string> faults;
    ImGuiContext& g = *ImGui::GetCurrentContext();
    const ImGuiStyle& style = ImGui::GetStyle();
    ImGuiWindow* main = nullptr;
    std::set<std::string> openInWindow;
    for (const DrawnItem& item : log.items) {
        if (item.kind == ItemKind::Window && !main) main = ImGui::FindWindowByName(item.label.c_str());
        if ((item.kind == ItemKind::TabItem || item.kind == ItemKind::TreeNode) && item.open)
            openInWindow.insert(item.label);
    }
    if (!main) return {"no control window drawn"};

    std::vector<std::pair<const DrawnItem*, Rect>> shown;
    std::vector<int> depths;
    for (const DrawnItem& item : log.items) {
        if (!shows(item)) continue;
        const Rect r = shownRect(item);
        const int depth = popupDepth(item, openInWindow);
        ImGuiWindow* window = depth == 0                       ? main
                              : depth <= g.OpenPopupStack.Size ? g.OpenPopupStack[depth - 1].Window
                                                               : nullptr;
        if (!window) {
            faults.push_back(describe(item) + ": no open window holds it");
            continue;
        }
        // Its label fits the item itself.
        if (item.kind == ItemKind::Button || item.kind == ItemKind::TabItem) {
            const float needed = textWidth(shownText(item, true)) + style.FramePadding.x * 2;
            if (needed > item.max.x - item.min.x + kSlack)
                faults.push_back(describe(item) + ": label needs " + std::to_string(int(needed)) + " px, has " +
                                 std::to_string(int(item.max.x - item.min.x)));
        }
        // It lies inside the visible width of its window and its column.
        float left = window->InnerClipRect.Min.x, right = window->InnerClipRect.Max.x;
        if (item.columnsCount > 1) {
            if (const ImRect* clip = columnClip(window, item, r.x0)) {
                left = std::max(left, clip->Min.x);
                right = std::min(right, clip->Max.x);
            }
        }
        if (r.x0 < left - kSlack || r.x1 > right + kSlack)
            faults.push_back(describe(item) + ": shows " + std::to_string(int(r.x0)) + " .. " +
                             std::to_string(int(r.x1)) + ", visible " + std::to_string(int(left)) + " .. " +
                             std::to_string(int(right)));
        shown.emplace_back(&item, r);
        depths.push_back(depth);
    }
    // No two items of one window overlap.
    for (std::size_t i = 0; i < shown.size(); ++i)
        for (std::size_t j = i + 1; j < shown.size(); ++j)
            if (depths[i] == depths[j] && overlap(shown[i].second, shown[j].second))
                faults.push_back(describe(*shown[i].first) + " overlaps " + describe(*shown[j].first));
    return faults;
}

// The control window with the shipped start-up settings, on a copy of the shipped data folder.
class ShippedLayout : public ::testing::Test {
protected:
    ShippedLayout() {
        for (const char* folder : {"initFiles", "presets", "movies", "images"}) data.copySourceData(folder);
        StdoutCapture quiet;
        app().fillMacroLabels();
        app().indexInitFiles();
        app().indexPresetDirectories();
        app().indexPresets();
        app().loadDefaultInitFile();
        app().mediaFileNames = listMediaFiles();
        ui.frames(3);
    }
    GuiApp& app() { return ui.app(); }

    // Notes the faults of the frame just drawn, once each, naming the place it showed.
    void check(const std::string& place) {
        for (const std::string& fault : faultsOf(ui.drawn()))
            if (seen.insert(fault).second) faults.push_back(place + ": " + fault);
    }
    // Draws the page as it settles (tab bars place their tabs a frame late) and checks it.
    void checkPage(const std::string& place) {
        ui.frames(2);
        check(place);
    }
    // Scrolls the control window with the mouse wheel until the item is in view, then clicks it.
    void clickInView(ItemKind kind, const std::string& label) {
        for (int attempt = 0; attempt < 60; ++attempt) {
            ui.frame();
            const DrawnItem* item = ui.find(kind, label);
            ImGuiWindow* main = ImGui::GetCurrentContext()->Windows.Size ? mainWindow() : nullptr;
            if (!item || !main) break;
            const ImRect& view = main->InnerClipRect;
            if (item->min.y >= view.Min.y && item->max.y <= view.Max.y) break;
            ui.moveMouse((view.Min.x + view.Max.x) * 0.5f, (view.Min.y + view.Max.y) * 0.5f);
            ui.scrollWheel(item->min.y < view.Min.y ? 1.0f : -1.0f);
        }
        ui.click(kind, label);
    }
    ImGuiWindow* mainWindow() {
        for (const DrawnItem& item : ui.drawn().items)
            if (item.kind == ItemKind::Window) return ImGui::FindWindowByName(item.label.c_str());
        return nullptr;
    }
    // Opens tab items, tree nodes and collapsing headers in turn (those open stay so).
    void open(const std::vector<std::pair<ItemKind, std::string>>& path) {
        for (const auto& [kind, label] : path) {
            ui.frame();
            const DrawnItem* item = ui.find(kind, label);
            if (item && item->open) continue;
            clickInView(kind, label);
            ui.frames(2);
            item = ui.find(kind, label);
            ASSERT_TRUE(item && item->open) << gui::itemKindName(kind) << " \"" << label << "\" did not open";
        }
    }
    // Opens each dialog of a path with its button, checking each as it opens, then closes them.
    void checkDialogs(const std::string& place, const std::vector<std::vector<std::string>>& paths) {
        for (const std::vector<std::string>& buttons : paths) {
            std::string at = place;
            for (const std::string& button : buttons) {
                clickInView(ItemKind::Button, button);
                at += " / " + button;
                checkPage(at);
            }
            closeDialogs();
        }
    }
    // Closes every open dialog (modal ones close on no key), between two frames.
    void closeDialogs() {
        if (ImGui::GetCurrentContext()->OpenPopupStack.Size > 0) ImGui::ClosePopupToLevel(0, true);
        ui.frames(2);
        ASSERT_EQ(ImGui::GetCurrentContext()->OpenPopupStack.Size, 0) << "the dialogs did not close";
    }
    // Rests the pointer on a menu until it opens, then checks the frame.
    void checkMenu(const std::string& place, const std::string& label) {
        for (int attempt = 0; attempt < 4; ++attempt) {
            ui.frame();
            const DrawnItem* item = ui.find(ItemKind::Menu, label);
            if (!item) continue;
            if (item->open) break;
            // Near its top left corner: the record of a closed menu may reach down over the next rows.
            ui.moveMouse(item->min.x + 8.0f, item->min.y + ImGui::GetFontSize() * 0.5f);
        }
        const DrawnItem* item = ui.find(ItemKind::Menu, label);
        EXPECT_TRUE(item && item->open) << "menu \"" << label << "\" did not open";
        checkPage(place + " / " + label);
    }

    TempDataFolder data;
    UiHarness ui;
    std::vector<std::string> faults;
    std::set<std::string> seen;
};

TEST_F(ShippedLayout, BothWindowsLieSideBySideOnAFullHdScreen) {
    const GuiApp& a = app();
    EXPECT_EQ(a.processingXRes, 640);
    EXPECT_EQ(a.processingYRes, 360);
    EXPECT_GE(a.appWidth, 480) << "the output window stays big enough to watch";
    const Rect control{float(a.guiXPosition - kBorder), float(a.guiYPosition - kTitleBar),
                       float(a.guiXPosition + a.guiWidth + kBorder), float(a.guiYPosition + a.guiHeight + kBorder)};
    const Rect output{float(a.appXPosition - kBorder), float(a.appYPosition - kTitleBar),
                      float(a.appXPosition + a.appWidth + kBorder), float(a.appYPosition + a.appHeight + kBorder)};
    for (const Rect& frame : {control, output}) {
        EXPECT_GE(frame.x0, 0);
        EXPECT_GE(frame.y0, 0);
        EXPECT_LE(frame.x1, kScreenWidth);
        EXPECT_LE(frame.y1, kScreenHeight);
    }
    EXPECT_FALSE(overlap(control, output));
    EXPECT_LE(control.x1, output.x0) << "the control window stands left of the output window";
    // The control frame fills the control window at that size.
    EXPECT_EQ(ofGetWindowWidth(), a.guiWidth);
    EXPECT_EQ(ofGetWindowHeight(), a.guiHeight);
}

// The shipped preset folders are directories 0, 1 and 2, so the save dialog's two directories are
// real folders. The file that keeps an empty folder in git is there and is nothing a performer
// sees: no preset, no directory, no media file, no start-up settings file, and nothing printed.
TEST_F(ShippedLayout, ThePresetFoldersAreTheThreeDirectoriesAndTheirKeepFilesShowNowhere) {
    for (const char* keep : {"presets/live/.gitkeep", "presets/studio/.gitkeep", "presets/.gitkeep", "movies/.gitkeep",
                             "images/.gitkeep", "initFiles/.gitkeep"})
        EXPECT_TRUE(data.exists(keep)) << keep << " is shipped";
    GuiApp& a = app();
    StdoutCapture printed;
    a.indexPresetDirectories();
    a.indexPresets();
    a.indexInitFiles();
    a.mediaFileNames = listMediaFiles();
    EXPECT_EQ(a.presetDirectoryNames, (std::array<std::string, 3>{"demo", "live", "studio"}));
    for (int d = 0; d < 3; ++d)
        for (int slot = 0; slot < 128; ++slot)
            EXPECT_EQ(a.presetNames[d][slot], d == 0 && slot == 0 ? "tunnel" : "no preset found")
                << "directory " << d << ", slot " << slot;
    EXPECT_EQ(a.mediaFileNames,
              (std::vector<std::string>{"movies/demo-pattern.mp4", "images/fractal.jpg", "images/gradient.png"}));
    EXPECT_EQ(a.initFileNames[0], "demo");
    for (int i = 1; i < 8; ++i) EXPECT_EQ(a.initFileNames[i], "blah blah") << "start-up settings row " << i;
    for (const std::string& line : printed.lines())
        EXPECT_EQ(line.find("gitkeep"), std::string::npos) << "printed: " << line;
}

TEST_F(ShippedLayout, NoLabelOfAnyTabOrDialogIsCutAndNoItemsOverlap) {
    for (const gui::BlockTab& tab : gui::blockTabs())
        for (const gui::SubTab& sub : tab.subTabs) {
            open({{ItemKind::TabItem, tab.label}, {ItemKind::TabItem, sub.label}});
            checkPage(tab.label + std::string(" / ") + sub.label);
            for (const gui::TreeNodeEntry& node : sub.nodes) {
                open({{ItemKind::TreeNode, node.label}});
                checkPage(tab.label + std::string(" / ") + sub.label + " / " + node.label);
            }
        }
    open({{ItemKind::CollapsingHeader, "preset queue"}, {ItemKind::CollapsingHeader, "midi macro"}});
    checkPage("preset queue and midi macro");

    // The preset dialogs, each dialog opened from the one before it.
    checkDialogs("", {
                         {"load preset ##newPresets", "choose directory ##buttonLoad"},
                         {"load preset ##newPresets", "choose preset to load ##button"},
                         {"load preset ##newPresets", "ok ##newPresetsload"},
                         {"load preset ##newPresets", "add to queue ##newPresetsload"},
                         {"save preset ##newPresets", "choose directory ##button"},
                         {"save preset ##newPresets", "choose preset slot ##button"},
                         {"save preset ##newPresets", "ok ##newPresets"},
                     });
    // The macro assignment menu: its top and block menus, and the longest group menus.
    for (const std::vector<std::string>& menus : std::vector<std::vector<std::string>>{
             {"b1", "inputs", "ch1 adjust"},
             {"b1", "fb1", "fb1 color"},
             {"b2", "b2 input", "block2 input adjust lfo"},
             {"b2", "fb2", "fb2 geo lfo2"},
             {"b3", "block1", "block1 colorize"},
             {"b3", "block2", "block2 colorize lfo 1"},
             {"b3", "final mixes", "matrix mix lfo 1"},
         }) {
        clickInView(ItemKind::Button, "select ##macro0");
        std::string place = "select ##macro0";
        for (const std::string& menu : menus) {
            checkMenu(place, menu + " ##macro0");
            place += " / " + menu;
        }
        closeDialogs();
    }

    // The settings tab, as shipped and with the rows it grows by (the volume sliders of unmuted
    // players, a camera's custom size, a second camera's row), and its dialogs.
    open({{ItemKind::TabItem, "settings"}});
    checkPage("settings");
    app().media1Mute = app().media2Mute = false;
    app().input1ResSelect = app().input2ResSelect = 7;
    app().videoDeviceNames = {"camera one", "camera two"};
    app().input2DeviceId = 1;
    checkPage("settings, players unmuted, custom camera sizes, two cameras");
    checkDialogs("settings", {
                                 {"select media1"},
                                 {"select media2"},
                                 {"select input 1"},
                                 {"select input 2"},
                                 {"select midi input"},
                                 {"save initial settings", "rename"},
                                 {"save initial settings", "save ##initSettings"},
                                 {"load initial settings", "load"},
                                 {"choose preset1 directory"},
                                 {"choose preset1"},
                                 {"choose destination"},
                             });
    std::string report;
    for (const std::string& fault : faults) report += "\n  " + fault;
    EXPECT_TRUE(faults.empty()) << faults.size() << " cut or overlapping:" << report;
}

}  // namespace
