// The control window's widget calls: thin wrappers over Dear ImGui that every section uses.
//
// Each wrapper draws its widget exactly as the ImGui call of the same name does. When a
// DrawnItemLog is installed, each one also notes what it drew (kind, full label, ImGui identifier,
// rectangle, the tab / tree-node scope and the legacy-columns cell it lies in, the style colours in
// force), so a test can find an item by its label, click it and read back the frame.
// Outside strings (file, device and preset names) are drawn with text(), never as a format.
#pragma once
#include <imgui.h>

#include <array>
#include <string>
#include <vector>

namespace gui {

enum class ItemKind {
    Window,
    TabBar,
    TabItem,
    TreeNode,
    Columns,
    Text,
    Button,
    Checkbox,
    SliderFloat,
    SliderInt,
    Combo,
    ColorButton,
    Selectable,
    Separator,
    Spacing,
    CollapsingHeader,
    VSliderFloat,
    InputText,
    Menu,
    RadioButton,
};

const char* itemKindName(ItemKind kind);

struct DrawnItem {
    ItemKind kind = ItemKind::Text;
    std::string label;                 // the full label (or text, or columns / tab bar identifier)
    ImGuiID id = 0;                    // the ImGui identifier; 0 for items without one
    ImVec2 min{}, max{};               // screen rectangle
    std::string scope;                 // open tab items and tree nodes around it, joined by " / "
    std::string columnsId;             // identifier of the columns row it lies in, "" outside one
    int columnsCount = 1;              // columns of that row (for a Columns item: its own count)
    int column = 0;                    // its column within the row
    bool border = false;               // Columns: drawn with borders
    bool open = false;                 // TabBar, TabItem, TreeNode, Window, Menu: drawn open
    bool value = false;                // Checkbox: ticked after the call; Selectable: highlighted; RadioButton: chosen
    bool changed = false;              // the call reported a press or a change
    std::vector<std::string> items;    // Combo: its items
    std::string text;                  // InputText: the text it holds after the call
    float rangeMin = 0, rangeMax = 0;  // sliders
    std::string format;                // sliders
    std::array<ImVec4, ImGuiCol_COUNT> colours{};  // style colours in force when it was drawn
};

// What one or more frames drew, in drawing order.
struct DrawnItemLog {
    std::vector<DrawnItem> items;
};

// Installs the log that the wrappers write to (null: none, the default).
void setDrawnItemLog(DrawnItemLog* log);

bool beginWindow(const char* title, bool* open, ImGuiWindowFlags flags);
void endWindow();

bool beginTabBar(const char* id, ImGuiTabBarFlags flags = 0);
void endTabBar();
bool beginTabItem(const char* label);
void endTabItem();

bool treeNode(const char* label);
void treePop();

// Legacy columns: count 1 returns the layout to one column, as endColumns() does.
void columns(int count, const char* id, bool border);
void nextColumn();
void endColumns();

void text(const std::string& text);
bool button(const char* label);
bool checkbox(const char* label, bool* value);
bool sliderFloat(const char* label, float* value, float min, float max, const char* format = "%.3f");
bool sliderInt(const char* label, int* value, int min, int max, const char* format = "%d");
// The items may be outside strings: each row and the preview show their text whole ("##" in an
// item hides nothing), each row identified by its index.
bool combo(const char* label, int* current, const std::vector<const char*>& items);
bool colorButton(const char* label, const ImVec4& colour, ImGuiColorEditFlags flags, const ImVec2& size);
bool selectable(const std::string& label, bool selected);
// One row of a list whose text comes from outside (a file, directory or device name): the text is
// drawn as it is (no "##" in it hides anything), and the row's identifier is rowId within the
// current ID scope, so equal texts in one list stay separate rows. Noted with the text as label.
bool selectableRow(const std::string& text, int rowId, bool selected);
void openPopup(const std::string& id);
bool beginPopup(const std::string& id);
// flags: ImGuiWindowFlags_AlwaysAutoResize sizes the modal to its content in every frame it is
// open, so that a text that grew since its last opening shows whole.
bool beginPopupModal(const std::string& id, ImGuiWindowFlags flags = 0);
void endPopup();
void closeCurrentPopup();
void setNextWindowPos(float x, float y);

void textWrapped(const std::string& text);
bool button(const char* label, float width);  // width 0: the library's default size
bool smallButton(const std::string& label);
bool collapsingHeader(const char* label);
bool vSliderFloat(const std::string& label, float width, float height, float* value, float min, float max,
                  const char* format);
// A text field over a buffer of bufferSize bytes (at most bufferSize - 1 characters).
bool inputText(const char* label, char* buffer, std::size_t bufferSize, ImGuiInputTextFlags flags);
// A cascading menu item (always enabled); its items are drawn between a true result and endMenu.
bool beginMenu(const char* label);
void endMenu();
// The integer form: chosen while *value == buttonValue; a click stores buttonValue.
bool radioButton(const char* label, int* value, int buttonValue);
// The same radio button labelled with an outside string (a preset name): the text is drawn as it
// is, and the button's identifier is rowId within the current ID scope, as selectableRow's.
bool radioButtonRow(const std::string& text, int rowId, int* value, int buttonValue);
void pushItemWidth(float width);
void popItemWidth();
void separator();
void spacing();
void sameLine(float offsetFromStartX = 0.0f, float spacing = -1.0f);

}  // namespace gui
