// The macro assignment menu in real ImGui frames: a plain window holding a "select ##macro<k>"
// button and its popup, as the "midi macro" section draws them, with the menu as the popup's body.
// Menus open as the pointer rests on their items, radios and "dunzo" buttons are clicked.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "UiHarness.h"
#include "gui/MacroMenus.h"
#include "gui/Widgets.h"

using gui::ItemKind;

namespace {

std::string suffixed(const std::string& text, int macro) { return text + " ##macro" + std::to_string(macro); }
std::string popupOf(int macro) { return "select ##macro" + std::to_string(macro); }

// The menu tree as the control window shows it: one row per group menu and per delay-time pair,
// in drawing order, with the slot its radios bind, its entry count and its first label position.
struct MenuRow {
    int slot;
    const char* top;
    const char* block;
    const char* item;  // group menu text; "" for the delay-time pair standing in the block menu
    int entries;
    int firstLabel;
};
const MenuRow kMenuRows[] = {
    {0, "b1", "inputs", "ch1 adjust", 15, 1},
    {1, "b1", "inputs", "ch2 mix and key", 6, 17},
    {2, "b1", "inputs", "ch2 adjust", 15, 33},
    {3, "b1", "inputs", "ch1 adjust lfo", 16, 49},
    {4, "b1", "inputs", "ch2 mix and key lfo", 6, 65},
    {5, "b1", "inputs", "ch2 adjust lfo", 16, 81},
    {14, "b1", "fb1", "", 0, 97},
    {6, "b1", "fb1", "fb1 mix and key", 6, 98},
    {7, "b1", "fb1", "fb1 geo", 10, 114},
    {8, "b1", "fb1", "fb1 color", 11, 130},
    {9, "b1", "fb1", "fb1 filters", 9, 146},
    {10, "b1", "fb1", "fb1 mix and key lfo", 6, 162},
    {11, "b1", "fb1", "fb1 geo lfo1", 8, 178},
    {12, "b1", "fb1", "fb1 geo lfo2", 10, 194},
    {13, "b1", "fb1", "fb1 color lfo", 6, 210},
    {15, "b2", "b2 input", "block2 input adjust", 15, 226},
    {16, "b2", "b2 input", "block2 input adjust lfo", 16, 242},
    {25, "b2", "fb2", "", 0, 322},
    {17, "b2", "fb2", "fb2 mix and key", 6, 258},
    {18, "b2", "fb2", "fb2 geo", 10, 274},
    {19, "b2", "fb2", "fb2 color", 11, 290},
    {20, "b2", "fb2", "fb2 filters", 9, 306},
    {21, "b2", "fb2", "fb2 mix and key lfo", 6, 323},
    {22, "b2", "fb2", "fb2 geo lfo1", 8, 339},
    {23, "b2", "fb2", "fb2 geo lfo2", 10, 355},
    {24, "b2", "fb2", "fb2 color lfo", 6, 371},
    {26, "b3", "block1", "block1 geo", 10, 387},
    {27, "b3", "block1", "block1 colorize", 15, 403},
    {28, "b3", "block1", "block1 Filters", 5, 419},
    {29, "b3", "block1", "block1 geo lfo 1", 8, 435},
    {30, "b3", "block1", "block1 geo lfo 2", 10, 451},
    {31, "b3", "block1", "block1 colorize lfo 1", 12, 467},
    {32, "b3", "block1", "block1 colorize lfo 2", 12, 483},
    {33, "b3", "block1", "block1 colorize lfo 3", 6, 499},
    {34, "b3", "block2", "block2 geo", 10, 515},
    {35, "b3", "block2", "block2 colorize", 15, 531},
    {36, "b3", "block2", "block2 Filters", 5, 547},
    {37, "b3", "block2", "block2 geo lfo 1", 8, 563},
    {38, "b3", "block2", "block2 geo lfo 2", 10, 579},
    {39, "b3", "block2", "block2 colorize lfo 1", 12, 595},
    {40, "b3", "block2", "block2 colorize lfo 2", 12, 611},
    {41, "b3", "block2", "block2 colorize lfo 3", 6, 627},
    {42, "b3", "final mixes", "matrix mix", 9, 643},
    {43, "b3", "final mixes", "final mix and key", 6, 659},
    {44, "b3", "final mixes", "matrix mix lfo 1", 12, 675},
    {45, "b3", "final mixes", "matrix mix lfo 2", 6, 691},
    {46, "b3", "final mixes", "final mix and key lfo", 6, 707},
};

const MenuRow& rowOfSlot(int slot) {
    for (const MenuRow& row : kMenuRows)
        if (row.slot == slot) return row;
    throw std::out_of_range("no menu row for slot " + std::to_string(slot));
}

// Every selection of every macro set to a mark of its own, so that any change shows.
void markAllSelections(GuiApp& app) {
    for (int k = 0; k < 16; ++k)
        for (int s = 0; s < kMacroSlotCount; ++s) app.macros[k].selections[s] = 100 + k * 50 + s;
}

class MacroMenu : public ::testing::Test {
protected:
    MacroMenu() {
        app().fillMacroLabels();
        // The button and popup of the macro under test, as the "midi macro" section draws them.
        ui.drawInstead([this](GuiApp& a) {
            const std::string popup = popupOf(macro_);
            if (gui::button(popup.c_str())) gui::openPopup(popup);
            if (gui::beginPopup(popup)) {
                gui::drawMacroAssignmentMenu(a, macro_);
                gui::endPopup();
            }
        });
    }

    GuiApp& app() { return ui.app(); }

    // Opens macro k's popup with its button.
    void openPopup(int macro) {
        macro_ = macro;
        ui.click(ItemKind::Button, popupOf(macro));
        ui.frame();
        ASSERT_TRUE(popupShown()) << popupOf(macro) << " did not open";
    }
    // Closes the open popup with its own "dunzo". After a click inside one of its menus, the
    // toolkit takes the first click on the popup to close the menus above it and to focus the
    // popup, and the second to press the button.
    void closePopup() {
        for (int click = 0; click < 2 && popupShown(); ++click) {
            ui.click(ItemKind::Button, "dunzo", popupOf(macro_));
            ui.frame();
        }
        ASSERT_FALSE(popupShown()) << popupOf(macro_) << " did not close";
    }
    bool popupShown() {
        for (const auto& item : ui.drawn().items)
            if (item.kind == ItemKind::Menu && item.label == suffixed("b1", macro_)) return true;
        return false;
    }

    // The scope of the items inside the given menus of the open popup.
    std::string scopeIn(const std::vector<std::string>& menus) const {
        std::vector<std::string> parts = {popupOf(macro_)};
        for (const std::string& menu : menus) parts.push_back(suffixed(menu, macro_));
        return scopeOf(parts);
    }

    // Rests the pointer on the item of menu `text` inside `parents` until the menu is open (the
    // frame it opens in is the last one drawn). False when there is no such item or it stays shut.
    bool pointAt(const std::vector<std::string>& parents, const std::string& text) {
        const std::string label = suffixed(text, macro_);
        const std::string scope = scopeIn(parents);
        const gui::DrawnItem* item = ui.find(ItemKind::Menu, label, scope);
        if (item && item->open) return true;
        for (int attempt = 0; attempt < 3 && !item; ++attempt) {
            ui.frame();
            item = ui.find(ItemKind::Menu, label, scope);
        }
        if (!item) return false;
        ui.moveMouse((item->min.x + item->max.x) * 0.5f, (item->min.y + item->max.y) * 0.5f);
        for (int attempt = 0; attempt < 3; ++attempt) {
            ui.frame();
            item = ui.find(ItemKind::Menu, label, scope);
            if (item && item->open) return true;
        }
        return false;
    }
    // Opens the menus of a path one after the other, e.g. {"b1", "inputs", "ch1 adjust"}.
    void openMenus(const std::vector<std::string>& path) {
        for (std::size_t i = 0; i < path.size(); ++i) {
            const std::vector<std::string> parents(path.begin(), path.begin() + i);
            ASSERT_TRUE(pointAt(parents, path[i])) << "menu \"" << suffixed(path[i], macro_) << "\" did not open";
        }
    }
    std::vector<std::string> pathTo(const MenuRow& row) const {
        std::vector<std::string> path = {row.top, row.block};
        if (*row.item) path.push_back(row.item);
        return path;
    }

    // The radio buttons the last frame drew directly inside the given menus.
    std::vector<const gui::DrawnItem*> radiosIn(const std::vector<std::string>& menus) const {
        const std::string scope = scopeIn(menus);
        std::vector<const gui::DrawnItem*> radios;
        for (const auto& item : ui.drawn().items)
            if (item.kind == ItemKind::RadioButton && item.scope == scope) radios.push_back(&item);
        return radios;
    }
    std::vector<std::string> labelsOf(const std::vector<const gui::DrawnItem*>& items) const {
        std::vector<std::string> labels;
        for (const gui::DrawnItem* item : items) labels.push_back(item->label);
        return labels;
    }
    // The labels of the menus the last frame drew inside the given menus, open or not.
    std::vector<std::string> menusIn(const std::vector<std::string>& menus) const {
        const std::string scope = scopeIn(menus);
        std::vector<std::string> labels;
        for (const auto& item : ui.drawn().items)
            if (item.kind == ItemKind::Menu && item.scope == scope) labels.push_back(item.label);
        return labels;
    }
    int openMenuCount() const {
        int open = 0;
        for (const auto& item : ui.drawn().items) open += item.kind == ItemKind::Menu && item.open;
        return open;
    }

    UiHarness ui;
    int macro_ = 0;
};

}  // namespace

// Every menu of every macro's menu carries that macro's hidden suffix; every radio carries the
// label table's text without one, and shows as chosen exactly while its own slot holds its value.
TEST_F(MacroMenu, EveryMacroShowsEveryMenuWithItsSuffixAndEveryRadioBindsItsOwnSlot) {
    for (int k = 0; k < 16; ++k) {
        SCOPED_TRACE("macro " + std::to_string(k));
        openPopup(k);
        if (HasFatalFailure()) return;
        EXPECT_EQ(menusIn({}), (std::vector<std::string>{suffixed("b1", k), suffixed("b2", k), suffixed("b3", k)}));
        std::string lastTop, lastBlock;
        std::vector<std::string> groupMenus;  // of the block menu being walked, in drawing order
        for (const MenuRow& row : kMenuRows) {
            SCOPED_TRACE(std::string(row.top) + " / " + row.block + " / " + row.item);
            const std::vector<std::string> path = pathTo(row);
            openMenus(path);
            if (HasFatalFailure()) return;
            if (row.top != lastTop) {
                std::vector<std::string> blockMenus;  // of this top menu, in drawing order
                for (const MenuRow& other : kMenuRows) {
                    const std::string block = suffixed(other.block, k);
                    if (other.top == std::string(row.top) && (blockMenus.empty() || blockMenus.back() != block))
                        blockMenus.push_back(block);
                }
                EXPECT_EQ(menusIn({row.top}), blockMenus);
            }
            if (row.block != lastBlock) {
                groupMenus.clear();
                for (const MenuRow& other : kMenuRows)
                    if (other.block == std::string(row.block) && *other.item)
                        groupMenus.push_back(suffixed(other.item, k));
                EXPECT_EQ(menusIn({row.top, row.block}), groupMenus);
                lastTop = row.top, lastBlock = row.block;
            }

            // The radios of this row: "none", then the delay's label or the group's entry labels.
            std::vector<std::string> expected = {"none"};
            if (*row.item) {
                for (int i = 0; i < row.entries; ++i) expected.push_back(app().parameterLabels[row.firstLabel - 1 + i]);
            } else {
                expected.push_back(row.slot == kFb1DelayTimeSlot ? "fb1 delay time" : "fb2 delay time");
            }
            ASSERT_EQ(labelsOf(radiosIn(path)), expected);

            // Each value of the slot marks exactly its own radio; a value no radio carries marks none.
            const int values = int(expected.size());
            int& selection = app().macros[k].selections[row.slot];
            for (int value = 0; value <= values; ++value) {
                selection = value;
                ui.frame();
                const auto radios = radiosIn(path);
                ASSERT_EQ(int(radios.size()), values);
                for (int r = 0; r < values; ++r)
                    EXPECT_EQ(radios[r]->value, r == value)
                        << radios[r]->label << " with slot " << row.slot << " at " << value;
                EXPECT_EQ(selection, value) << "the menu leaves its own slot alone";
            }
            // A click on the last radio stores its value in the row's slot.
            selection = 0;
            ui.click(ItemKind::RadioButton, expected.back(), scopeIn(path));
            EXPECT_EQ(selection, values - 1) << expected.back();
            selection = 0;
        }
        closePopup();
    }
}

// Opening a group menu, even only by resting the pointer on its item, sets the macro's 46 other
// selections to 0 in the frame in which it opens, the delay times included, and keeps the group's
// own; no other macro's selection changes. Opening top and block menus clears nothing.
TEST_F(MacroMenu, OpeningAGroupMenuClearsTheMacrosOtherSelectionsAndOnlyThat) {
    struct Case {
        int macro;
        int slot;  // of the group menu opened
    };
    const Case cases[] = {{0, 0}, {5, 17}, {7, 28}, {10, 46}, {15, 13}, {1, 15}};
    for (const Case& c : cases) {
        const MenuRow& row = rowOfSlot(c.slot);
        SCOPED_TRACE("macro " + std::to_string(c.macro) + ", " + row.item);
        openPopup(c.macro);
        if (HasFatalFailure()) return;
        markAllSelections(app());
        const auto before = app().macros;

        openMenus({row.top, row.block});
        if (HasFatalFailure()) return;
        for (int k = 0; k < 16; ++k)
            EXPECT_EQ(app().macros[k].selections, before[k].selections) << "top and block menus change nothing";

        ASSERT_TRUE(pointAt({row.top, row.block}, row.item));
        for (int k = 0; k < 16; ++k) {
            for (int s = 0; s < kMacroSlotCount; ++s) {
                const int expected = k == c.macro && s != c.slot ? 0 : before[k].selections[s];
                EXPECT_EQ(app().macros[k].selections[s], expected) << "macro " << k << " slot " << s;
            }
        }
        // The group's own selection (a value no radio carries) stays while the menu stays open.
        ui.frames(3);
        EXPECT_EQ(app().macros[c.macro].selections[c.slot], before[c.macro].selections[c.slot]);

        closePopup();
    }
}

// Looking into another group's menu on the way drops the entry chosen before; leaving by "dunzo"
// keeps the menu's choice.
TEST_F(MacroMenu, PassingThroughAnotherGroupMenuDropsTheEarlierChoice) {
    openPopup(3);
    ASSERT_FALSE(HasFatalFailure());
    openMenus({"b1", "inputs", "ch1 adjust"});
    ASSERT_FALSE(HasFatalFailure());
    ui.click(ItemKind::RadioButton, app().parameterLabels[2], scopeIn({"b1", "inputs", "ch1 adjust"}));
    EXPECT_EQ(app().macros[3].selections[0], 3);

    ASSERT_TRUE(pointAt({"b1", "inputs"}, "ch2 mix and key"));
    EXPECT_EQ(app().macros[3].selections[0], 0);
    ASSERT_TRUE(pointAt({"b1", "inputs"}, "ch1 adjust"));
    ui.frame();
    const auto radios = radiosIn({"b1", "inputs", "ch1 adjust"});
    ASSERT_FALSE(radios.empty());
    EXPECT_EQ(radios[0]->label, "none");
    EXPECT_TRUE(radios[0]->value) << "\"none\" shows as chosen";
    EXPECT_EQ(app().macros[3].selections, (std::array<int, kMacroSlotCount>{}));
}

// A delay-time radio sets its own slot and nothing else, for macro 5's fb2 choice as for the
// others'; "none" beside it sets that slot to 0 alone.
TEST_F(MacroMenu, ADelayTimeChoiceSetsOnlyItsOwnSlot) {
    struct Case {
        int macro;
        const char* top;
        const char* block;
        const char* radio;
        int slot;
    };
    const Case cases[] = {
        {5, "b2", "fb2", "fb2 delay time", 25},
        {5, "b1", "fb1", "fb1 delay time", 14},
        {12, "b1", "fb1", "fb1 delay time", 14},
        {9, "b2", "fb2", "fb2 delay time", 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("macro " + std::to_string(c.macro) + ", " + c.radio);
        openPopup(c.macro);
        if (HasFatalFailure()) return;
        markAllSelections(app());
        app().macros[c.macro].selections[c.slot] = 0;
        openMenus({c.top, c.block});
        if (HasFatalFailure()) return;
        auto expected = app().macros;

        ui.click(ItemKind::RadioButton, c.radio, scopeIn({c.top, c.block}));
        expected[c.macro].selections[c.slot] = 1;
        for (int k = 0; k < 16; ++k) EXPECT_EQ(app().macros[k].selections, expected[k].selections) << "macro " << k;

        ui.click(ItemKind::RadioButton, "none", scopeIn({c.top, c.block}));
        expected[c.macro].selections[c.slot] = 0;
        for (int k = 0; k < 16; ++k) EXPECT_EQ(app().macros[k].selections, expected[k].selections) << "macro " << k;

        closePopup();
    }
}

// A chosen delay time stays beside the group entry chosen before it, until a group menu opens.
TEST_F(MacroMenu, ADelayTimeChosenAfterAnEntryKeepsTheEntry) {
    openPopup(0);
    ASSERT_FALSE(HasFatalFailure());
    openMenus({"b3", "final mixes", "matrix mix"});
    ASSERT_FALSE(HasFatalFailure());
    ui.click(ItemKind::RadioButton, app().parameterLabels[643 - 1 + 1], scopeIn({"b3", "final mixes", "matrix mix"}));
    openMenus({"b1", "fb1"});
    ASSERT_FALSE(HasFatalFailure());
    ui.click(ItemKind::RadioButton, "fb1 delay time", scopeIn({"b1", "fb1"}));
    openMenus({"b2", "fb2"});
    ASSERT_FALSE(HasFatalFailure());
    ui.click(ItemKind::RadioButton, "fb2 delay time", scopeIn({"b2", "fb2"}));
    EXPECT_EQ(app().macros[0].selections[42], 2);
    EXPECT_EQ(app().macros[0].selections[14], 1);
    EXPECT_EQ(app().macros[0].selections[25], 1);

    ASSERT_TRUE(pointAt({"b2", "fb2"}, "fb2 geo"));
    EXPECT_EQ(app().macros[0].selections[42], 0);
    EXPECT_EQ(app().macros[0].selections[14], 0);
    EXPECT_EQ(app().macros[0].selections[25], 0);
}

// Radios close nothing: after each click the whole cascade is still open, and the performer can
// try one entry after the other.
TEST_F(MacroMenu, RadiosKeepTheMenuOpen) {
    openPopup(11);
    ASSERT_FALSE(HasFatalFailure());
    const std::vector<std::string> path = {"b2", "fb2", "fb2 color"};
    openMenus(path);
    ASSERT_FALSE(HasFatalFailure());
    for (int entry : {4, 7, 0}) {
        const std::string radio = entry == 0 ? "none" : app().parameterLabels[290 - 1 + entry - 1];
        ui.click(ItemKind::RadioButton, radio, scopeIn(path));
        EXPECT_EQ(app().macros[11].selections[19], entry) << radio;
        ui.frames(2);
        EXPECT_TRUE(popupShown());
        EXPECT_EQ(openMenuCount(), 3) << "b2, fb2 and fb2 color stay open after a click on " << radio;
    }
    // A click on a delay-time radio closes only the group menu opened beside it.
    ui.click(ItemKind::RadioButton, "fb2 delay time", scopeIn({"b2", "fb2"}));
    ui.frames(2);
    EXPECT_TRUE(popupShown());
    EXPECT_EQ(openMenuCount(), 2) << "b2 and fb2 stay open";
    EXPECT_EQ(app().macros[11].selections[25], 1);
}

// Each of the four "dunzo" buttons closes the whole popup with every menu open in it, changing no
// selection; the popup opens again with only its top menus.
TEST_F(MacroMenu, EveryDunzoClosesTheWholePopup) {
    const std::vector<std::vector<std::string>> dunzoPlaces = {{}, {"b1"}, {"b2"}, {"b3"}};
    for (const auto& place : dunzoPlaces) {
        SCOPED_TRACE("dunzo in \"" + (place.empty() ? popupOf(14) : suffixed(place[0], 14)) + "\"");
        openPopup(14);
        if (HasFatalFailure()) return;
        // A cascade open by pointing, with a group menu open unless the dunzo is in another top menu.
        if (place.empty() || place[0] == "b2") openMenus({"b2", "fb2", "fb2 geo lfo2"});
        if (!place.empty() && place[0] != "b2") openMenus({place[0], place[0] == "b1" ? "fb1" : "final mixes"});
        if (HasFatalFailure()) return;
        ASSERT_GE(openMenuCount(), 2);
        markAllSelections(app());
        ui.frame();  // an open group menu clears the rest of macro 14's selections here
        const auto before = app().macros;

        ui.click(ItemKind::Button, "dunzo", scopeIn(place));
        ui.frames(2);
        EXPECT_FALSE(popupShown());
        EXPECT_EQ(openMenuCount(), 0);
        for (int k = 0; k < 16; ++k) EXPECT_EQ(app().macros[k].selections, before[k].selections) << "macro " << k;

        openPopup(14);
        if (HasFatalFailure()) return;
        ui.frame();
        EXPECT_EQ(openMenuCount(), 0) << "the popup opens again with only its top menus";
        closePopup();
    }
}

// A group menu shows "none" alone on its first row and its entries two to a row, 30 pixels
// apart, an odd count ending with its last entry alone.
TEST_F(MacroMenu, AGroupMenuLaysItsEntriesOutTwoToARow) {
    for (int slot : {28, 3, 0}) {
        const MenuRow& row = rowOfSlot(slot);
        SCOPED_TRACE(row.item);
        openPopup(6);
        if (HasFatalFailure()) return;
        openMenus(pathTo(row));
        if (HasFatalFailure()) return;
        ui.frame();
        const auto radios = radiosIn(pathTo(row));
        ASSERT_EQ(int(radios.size()), row.entries + 1);
        auto sameRow = [](const gui::DrawnItem* a, const gui::DrawnItem* b) { return a->min.y == b->min.y; };
        EXPECT_LT(radios[0]->max.y, radios[1]->min.y + 1) << "\"none\" stands alone";
        for (int entry = 1; entry <= row.entries; ++entry) {
            const gui::DrawnItem* item = radios[entry];
            if (entry % 2 == 0) {
                EXPECT_TRUE(sameRow(radios[entry - 1], item)) << item->label;
                EXPECT_FLOAT_EQ(item->min.x, radios[entry - 1]->max.x + 30.0f) << item->label;
            } else {
                EXPECT_FLOAT_EQ(item->min.x, radios[0]->min.x) << item->label << " starts a row";
                EXPECT_GT(item->min.y, radios[entry - 1]->min.y) << item->label << " starts a row";
            }
        }
        closePopup();
    }
}

// In the control frame's own "midi macro" section: the macros are applied before the popups are
// drawn, so an entry chosen in one frame is driven by the macro from the next frame on.
TEST_F(MacroMenu, TheNextFramesMacroApplicationDrivesTheChosenEntry) {
    ui.drawInstead(nullptr);
    ui.open({{ItemKind::CollapsingHeader, "midi macro"}});
    ASSERT_FALSE(HasFatalFailure());
    app().macros[2].value = 0.75f;
    app().macros[2].targetLabel = "earlier";
    openPopup(2);
    ASSERT_FALSE(HasFatalFailure());
    const std::vector<std::string> path = {"b1", "fb1", "fb1 geo"};
    openMenus(path);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(app().macros[2].targetLabel, "earlier") << "looking into a menu drives nothing";

    ui.click(ItemKind::RadioButton, app().parameterLabels[114 - 1 + 3], scopeIn(path));
    EXPECT_EQ(app().macros[2].selections[7], 4);
    EXPECT_FLOAT_EQ(app().fb1Geo1.values[3], 0.0f) << "not yet in the frame of the click";
    ui.frame();
    EXPECT_FLOAT_EQ(app().fb1Geo1.values[3], 0.75f);
    EXPECT_EQ(app().macros[2].targetLabel, "fb1 rotate <->");
    app().macros[2].value = -0.5f;
    ui.frames(2);
    EXPECT_FLOAT_EQ(app().fb1Geo1.values[3], -0.5f) << "the macro goes on driving its entry";
    for (int k = 0; k < 16; ++k) {
        if (k == 2) continue;
        EXPECT_EQ(app().macros[k].selections, (std::array<int, kMacroSlotCount>{})) << "macro " << k;
    }
}
