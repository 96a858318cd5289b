// The list and chooser widgets, drawn in a plain test window of real ImGui frames.
#include <gtest/gtest.h>
#include <imgui.h>

#include <functional>

#include "UiHarness.h"
#include "gui/ListWidgets.h"

using gui::ItemKind;

namespace {

// Real frames of a bare ImGui context, with one window holding what draw() draws.
class WidgetFrames {
public:
    // No window backend is there to fill in the IO, so the constructor does it. ImGui starts with
    // a display size of -1 by -1 and asserts on that in a new frame. Each key gets an index of its
    // own, k + 1.
    WidgetFrames() {
        gui_.setupWithoutBackends();
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize = ImVec2(800, 800);
        for (int k = 0; k < ImGuiKey_COUNT; ++k) io.KeyMap[k] = k + 1;
    }
    // Draws one frame and returns its log. The reference is to log_, which the next call empties,
    // so results must be read or copied before that. delta_ serves for one frame and then falls
    // back to 1/30 s. The log is attached just for the frame, so nothing writes to it afterwards.
    const gui::DrawnItemLog& frame(const std::function<void()>& draw) {
        ImGuiIO& io = ImGui::GetIO();
        io.DeltaTime = delta_;
        delta_ = 1.0f / 30.0f;
        io.MousePos = mouse_;
        io.MouseDown[0] = down_;
        log_.items.clear();
        gui::setDrawnItemLog(&log_);
        gui_.begin();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(800, 800));
        ImGui::Begin("widgets");
        draw();
        ImGui::End();
        gui_.end();
        gui::setDrawnItemLog(nullptr);
        return log_;
    }
    // Returns the first match, or null. The pointer leads into log_ and is invalid after the next
    // frame. Of several rows with equal text it can give just the first, which is why clickAt()
    // takes an item.
    const gui::DrawnItem* find(ItemKind kind, const std::string& label) const {
        for (const auto& item : log_.items)
            if (item.kind == kind && item.label == label) return &item;
        return nullptr;
    }
    // Hover, press and release over the item; returns the release frame.
    const gui::DrawnItemLog& click(ItemKind kind, const std::string& label, const std::function<void()>& draw) {
        frame(draw);
        const gui::DrawnItem* item = find(kind, label);
        // ADD_FAILURE is used because the fatal ASSERT macros can't stand in a function that
        // returns a value.
        if (!item) {
            ADD_FAILURE() << "no \"" << label << "\"";
            return log_;
        }
        clickAt(*item, draw);
        return log_;
    }
    const gui::DrawnItemLog& log() const { return log_; }
    // A click on an item found in an earlier frame.
    void clickAt(const gui::DrawnItem& found, const std::function<void()>& draw) {
        // Copied because found may lie in log_, which the first frame() below clears.
        const gui::DrawnItem item = found;
        mouse_ = ImVec2((item.min.x + item.max.x) / 2, (item.min.y + item.max.y) / 2);
        // Half a second passes before the press, longer than ImGui's default double-click time of
        // 0.3 s, so two clicks in a row stay two single clicks.
        delta_ = 0.5f;
        down_ = false;
        frame(draw);
        down_ = true;
        frame(draw);
        down_ = false;
        frame(draw);
        // Parks the mouse far outside the window, so that later frames have no hovered row.
        mouse_ = ImVec2(-1000, -1000);
    }
    std::vector<std::string> rows() const {
        std::vector<std::string> result;
        for (const auto& item : log_.items)
            if (item.kind == ItemKind::Selectable) result.push_back(item.label);
        return result;
    }

private:
    ofxImGui::Gui gui_;
    gui::DrawnItemLog log_;
    ImVec2 mouse_{-1000, -1000};
    bool down_ = false;
    float delta_ = 1.0f / 30.0f;
};

}  // namespace

TEST(ListWidgets, TheListPopupShowsNumberedRowsAndAClickChoosesOne) {
    WidgetFrames w;
    int choice = 0;
    std::vector<std::string> items = {"first", "second", "third"};
    auto draw = [&] { gui::selectFromListPopup(choice, items, "input 1"); };
    w.click(ItemKind::Button, "select input 1", draw);
    // The click opened the popup; its rows are read from a frame drawn after that.
    w.frame(draw);
    EXPECT_EQ(w.rows(), (std::vector<std::string>{"0:--first", "1:--second", "2:--third"}));
    const gui::DrawnItem* current = w.find(ItemKind::Selectable, "0:--first");
    ASSERT_NE(current, nullptr);
    EXPECT_TRUE(current->value) << "the caller's choice is highlighted";
    w.click(ItemKind::Selectable, "2:--third", draw);
    EXPECT_EQ(choice, 2);
    w.frame(draw);
    EXPECT_TRUE(w.rows().empty()) << "the click closes the popup";
    EXPECT_EQ(choice, 2);
}

TEST(ListWidgets, AnEmptyListSaysNothingWasDetectedAndKeepsTheChoice) {
    WidgetFrames w;
    int choice = 1;
    auto draw = [&] { gui::selectFromListPopup(choice, {}, "input 1"); };
    w.click(ItemKind::Button, "select input 1", draw);
    w.frame(draw);
    EXPECT_NE(w.find(ItemKind::Text, "no input 1 detected"), nullptr);
    EXPECT_EQ(choice, 1);
}

TEST(ListWidgets, ChoosersReturnTheClickedRowAndOtherwiseTheCurrentOne) {
    WidgetFrames w;
    GuiApp app;
    std::array<std::string, 3> directories = {"live", "studio", "%s%n odd"};
    std::array<std::array<std::string, 128>, 3> presets{};
    for (int i = 0; i < 128; ++i) presets[1][i] = "p" + std::to_string(i);
    int directory = 0, slot = 5;
    auto draw = [&] {
        // The choosers keep no choice themselves: the caller stores what they return and passes it
        // in again in the next frame.
        directory = app.chooseDirectory(3, directories, directory);
        slot = app.choosePresetSlot(128, 1, presets, slot);
    };
    w.frame(draw);
    std::vector<std::string> rows = w.rows();
    // Rows 0 to 2 are the directories and slot n is row 3 + n, so slot 127 is row 130.
    ASSERT_EQ(rows.size(), 3u + 128u);
    EXPECT_EQ(rows[2], "%s%n odd") << "names are drawn as text";
    EXPECT_EQ(rows[3], "slot 0:-- p0");
    EXPECT_EQ(rows[130], "slot 127:-- p127");
    EXPECT_TRUE(w.find(ItemKind::Selectable, "slot 5:-- p5")->value);
    w.click(ItemKind::Selectable, "studio", draw);
    EXPECT_EQ(directory, 1);
    w.frame(draw);
    EXPECT_EQ(directory, 1);
    w.click(ItemKind::Selectable, "slot 2:-- p2", draw);
    EXPECT_EQ(slot, 2);
    // Called outside a frame with directory 7 of a table of 3, so the current slot 9 has to come
    // back without a widget.
    EXPECT_EQ(app.choosePresetSlot(128, 7, presets, 9), 9) << "a directory outside the table draws nothing";
}

// Rows of equal text ("dummy name" directories, a list with a repeated entry) are separate rows:
// each one can be clicked and chosen.
TEST(ListWidgets, EveryRowOfEqualTextCanBeChosen) {
    struct Case {
        const char* name;
        std::string rowText;
        std::function<void(GuiApp&, int&)> draw;
        const char* openButton;  // "" when the rows are drawn without a popup
    };
    std::array<std::string, 3> directories = {"dummy name", "dummy name", "dummy name"};
    std::array<std::array<std::string, 128>, 3> presets{};
    const Case cases[] = {
        {"directory chooser", "dummy name", [&](GuiApp& app, int& c) { c = app.chooseDirectory(3, directories, c); },
         ""},
        {"list popup", "0:--cam",
         [](GuiApp&, int& c) {
             gui::selectFromListPopup(c, {"cam", "cam", "cam"}, "input 1");
         },
         "select input 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Row 0 is left out, because choice starts at 0 and a click there would change nothing.
        for (int target : {1, 2}) {
            // A new context for each target, so no open popup is carried over.
            WidgetFrames w;
            GuiApp app;
            int choice = 0;
            auto draw = [&] { c.draw(app, choice); };
            // Tests the first character, which is the terminator for a case without a popup.
            if (*c.openButton) w.click(ItemKind::Button, c.openButton, draw);
            w.frame(draw);
            // These pointers hold until the next frame; clickAt() copies its item first.
            std::vector<const gui::DrawnItem*> rows;
            for (const auto& item : w.log().items)
                if (item.kind == ItemKind::Selectable) rows.push_back(&item);
            ASSERT_EQ(rows.size(), 3u);
            EXPECT_NE(rows[0]->id, rows[1]->id);
            EXPECT_NE(rows[1]->id, rows[2]->id);
            w.clickAt(*rows[target], draw);
            EXPECT_EQ(choice, target);
        }
    }
}

TEST(ListWidgets, NamesThatLookLikeIdentifiersOrFormatsStayWholeRows) {
    WidgetFrames w;
    GuiApp app;
    // ImGui hides the text after "##" in a label, and "###" changes how the identifier is formed.
    // The last name would be read as a format.
    std::array<std::string, 3> directories = {"a##b", "a###c", "%d%s"};
    int choice = 0;
    auto draw = [&] { choice = app.chooseDirectory(3, directories, choice); };
    w.frame(draw);
    EXPECT_EQ(w.rows(), (std::vector<std::string>{"a##b", "a###c", "%d%s"}));
    w.click(ItemKind::Selectable, "a###c", draw);
    EXPECT_EQ(choice, 1);
    w.click(ItemKind::Selectable, "%d%s", draw);
    EXPECT_EQ(choice, 2);

    // Every character is drawn: a row holding "##" adds as many glyphs as one of plain letters.
    auto verticesOf = [&](const std::string& name) {
        std::array<std::string, 3> one = {name, "", ""};
        int added = 0;
        w.frame([&] {
            ImDrawList* list = ImGui::GetWindowDrawList();
            const int before = list->VtxBuffer.Size;
            // The choice of -1 matches no row, so no highlight adds vertices to the count.
            app.chooseDirectory(1, one, -1);
            added = list->VtxBuffer.Size - before;
        });
        return added;
    };
    // Rules out that the comparisons below hold merely because nothing was drawn.
    EXPECT_GT(verticesOf("axxb"), 0);
    // If the text from "##" on were hidden, one glyph would be drawn here against four.
    EXPECT_EQ(verticesOf("a##b"), verticesOf("axxb"));
    EXPECT_EQ(verticesOf("a###c"), verticesOf("axxxc"));
}
