// The control window's widget wrappers and the optional record of what they drew.
#include "gui/Widgets.h"

#include <imgui_internal.h>  // GetItemID, the item and text calls under the row widgets

#include <cstring>

namespace gui {
namespace {

// Shared by all the wrappers here: each calls ImGui first, whether or not a log is set, and then
// adds a record if this is not null. The pointer is borrowed, so the log must outlive its
// installation. The scope and columns state below is kept up to date even without a log.
DrawnItemLog* activeLog = nullptr;
// Outermost entry first. Open popups, combo lists and menus are pushed here too, so an entry must
// be popped by the end call that matches its begin call.
std::vector<std::string> scopeStack;  // open tab items and tree nodes
std::string currentColumnsId;
// Never below 1. A value of 1 means no columns row is open, and describe() then skips asking ImGui
// for the column index.
int currentColumnsCount = 1;

// Joins the stack from the outside in: entries "settings" and "merge" give "settings / merge", and
// an empty stack gives "".
std::string scopeText() {
    std::string result;
    for (const std::string& part : scopeStack) {
        if (!result.empty()) result += " / ";
        result += part;
    }
    return result;
}

// An item's record with what the wrappers know of its surroundings: scope, columns cell, colours.
DrawnItem describe(ItemKind kind, const std::string& label) {
    // Leaves id, min and max at their zero defaults. The caller fills them in, because the right
    // source differs: ImGui's last item, the window's own rectangle, or values taken before a
    // popup opened.
    DrawnItem item;
    item.kind = kind;
    item.label = label;
    item.scope = scopeText();
    item.columnsId = currentColumnsId;
    item.columnsCount = currentColumnsCount;
    item.column = currentColumnsCount > 1 ? ImGui::GetColumnIndex() : 0;
    const ImGuiStyle& style = ImGui::GetStyle();
    // The colours are copied by value, so a style colour pushed or popped later in the frame does
    // not alter the record. A wrapper must therefore take its record while the item's colours are
    // still in force.
    for (int c = 0; c < ImGuiCol_COUNT; ++c) item.colours[c] = style.Colors[c];
    return item;
}

// Notes the item just drawn (ImGui's last item) in the log, if one is installed.
DrawnItem* note(ItemKind kind, const std::string& label, bool hasId) {
    if (!activeLog) return nullptr;
    DrawnItem item = describe(kind, label);
    // Items without an identifier, such as text, pass hasId false and keep id 0, so that no stale
    // or meaningless identifier is recorded.
    if (hasId) item.id = ImGui::GetItemID();
    item.min = ImGui::GetItemRectMin();
    item.max = ImGui::GetItemRectMax();
    activeLog->items.push_back(std::move(item));
    return &activeLog->items.back();
}

// Notes a tab item or tree node just drawn; while it is open, the items drawn next lie in its scope.
bool noteScope(ItemKind kind, const char* label, bool open) {
    // The record is made before the label is pushed, so a tab or node has its parent's scope, not
    // its own. A closed one pushes nothing, which matches ImGui: the end call belongs only to a
    // begin that returned true.
    if (DrawnItem* item = note(kind, label, true)) item->open = open;
    if (open) scopeStack.emplace_back(label);
    return open;
}

// The empty check matters when setDrawnItemLog() cleared the stack while a scope was open: the end
// call that follows then has nothing left to pop.
void closeScope() {
    if (!scopeStack.empty()) scopeStack.pop_back();
}

}  // namespace

// The switch has no default, so a compiler can warn when a new ItemKind lacks a name. A value
// outside the enumeration gives "?".
const char* itemKindName(ItemKind kind) {
    // clang-format off
    switch (kind) {
        case ItemKind::Window: return "window";
        case ItemKind::TabBar: return "tab bar";
        case ItemKind::TabItem: return "tab item";
        case ItemKind::TreeNode: return "tree node";
        case ItemKind::Columns: return "columns";
        case ItemKind::Text: return "text";
        case ItemKind::Button: return "button";
        case ItemKind::Checkbox: return "checkbox";
        case ItemKind::SliderFloat: return "float slider";
        case ItemKind::SliderInt: return "int slider";
        case ItemKind::Combo: return "combo";
        case ItemKind::ColorButton: return "colour button";
        case ItemKind::Selectable: return "selectable";
        case ItemKind::Separator: return "separator";
        case ItemKind::Spacing: return "spacing";
        case ItemKind::CollapsingHeader: return "collapsing header";
        case ItemKind::VSliderFloat: return "vertical slider";
        case ItemKind::InputText: return "text field";
        case ItemKind::Menu: return "menu";
        case ItemKind::RadioButton: return "radio button";
    }
    // clang-format on
    return "?";
}

// Does not take ownership and does not empty the log, so records of several frames add up until
// the caller clears them. It belongs between frames: resetting the scope and columns state inside
// an open tab or columns row would make later records lose their surroundings.
void setDrawnItemLog(DrawnItemLog* log) {
    activeLog = log;
    scopeStack.clear();
    currentColumnsId.clear();
    currentColumnsCount = 1;
}

bool beginWindow(const char* title, bool* open, ImGuiWindowFlags flags) {
    bool shown = ImGui::Begin(title, open, flags);
    // note() is bypassed because it would take the rectangle of ImGui's last item, which after
    // Begin is not the whole window. The rectangle is built from position and size instead.
    if (activeLog) {
        DrawnItem item = describe(ItemKind::Window, title);
        item.open = shown;
        item.min = ImGui::GetWindowPos();
        item.max = ImVec2(item.min.x + ImGui::GetWindowWidth(), item.min.y + ImGui::GetWindowHeight());
        activeLog->items.push_back(std::move(item));
    }
    return shown;
}

// Unlike the tab, tree, popup and menu end calls, this one is due after every beginWindow(), even
// one that returned false.
void endWindow() { ImGui::End(); }

bool beginTabBar(const char* id, ImGuiTabBarFlags flags) {
    bool open = ImGui::BeginTabBar(id, flags);
    if (DrawnItem* item = note(ItemKind::TabBar, id, false)) item->open = open;
    return open;
}

void endTabBar() { ImGui::EndTabBar(); }

// The ImGui call is an argument, so it has finished before noteScope() starts, and the tab item is
// then ImGui's last item. Call endTabItem() only after a true result, or both ImGui's stack and
// the scope stack go out of step.
bool beginTabItem(const char* label) { return noteScope(ItemKind::TabItem, label, ImGui::BeginTabItem(label)); }

void endTabItem() {
    ImGui::EndTabItem();
    closeScope();
}

bool treeNode(const char* label) { return noteScope(ItemKind::TreeNode, label, ImGui::TreeNode(label)); }

void treePop() {
    ImGui::TreePop();
    closeScope();
}

// Any count of 1 or less clears the remembered row, and a null id is remembered as "".
void columns(int count, const char* id, bool border) {
    ImGui::Columns(count, id, border);
    currentColumnsId = count > 1 && id ? id : "";
    currentColumnsCount = count > 1 ? count : 1;
    if (count > 1 && activeLog) {
        // Runs after ImGui::Columns and the state update, so the record describes the new row:
        // count 3 gives columnsCount 3 and column 0. No item is drawn here, so its rectangle stays
        // zero.
        DrawnItem item = describe(ItemKind::Columns, id ? id : "");
        item.border = border;
        activeLog->items.push_back(std::move(item));
    }
}

void nextColumn() { ImGui::NextColumn(); }

void endColumns() { columns(1, nullptr, false); }

// The end pointer is passed explicitly, so the length comes from the string and not from a
// terminator. A "%" in the text has no special meaning.
void text(const std::string& text) {
    ImGui::TextUnformatted(text.c_str(), text.c_str() + text.size());
    note(ItemKind::Text, text, false);
}

bool button(const char* label) {
    bool pressed = ImGui::Button(label);
    if (DrawnItem* item = note(ItemKind::Button, label, true)) item->changed = pressed;
    return pressed;
}

bool checkbox(const char* label, bool* value) {
    bool changed = ImGui::Checkbox(label, value);
    if (DrawnItem* item = note(ItemKind::Checkbox, label, true)) {
        item->changed = changed;
        // Read after the call, so a click in this frame is already included.
        item->value = *value;
    }
    return changed;
}

bool sliderFloat(const char* label, float* value, float min, float max, const char* format) {
    bool changed = ImGui::SliderFloat(label, value, min, max, format);
    if (DrawnItem* item = note(ItemKind::SliderFloat, label, true)) {
        item->changed = changed;
        item->rangeMin = min;
        item->rangeMax = max;
        // Copied into a std::string, so format must not be null while a log is installed.
        item->format = format;
    }
    return changed;
}

bool sliderInt(const char* label, int* value, int min, int max, const char* format) {
    bool changed = ImGui::SliderInt(label, value, min, max, format);
    if (DrawnItem* item = note(ItemKind::SliderInt, label, true)) {
        item->changed = changed;
        // Limits are stored as float, for example 0 and 127 as 0.0 and 127.0. Whole numbers beyond
        // 16777216 may be rounded in the record, while the slider itself still works with int.
        item->rangeMin = float(min);
        item->rangeMax = float(max);
        item->format = format;
    }
    return changed;
}

// ImGui::Combo's own steps (a combo box of selectable rows, the default popup height), so that the
// rows are noted like every other item.
bool combo(const char* label, int* current, const std::vector<const char*>& items) {
    const int count = int(items.size());
    // An index outside the list is allowed: the combo then shows no preview and no row is
    // highlighted. An empty list gives the same result.
    const char* preview = *current >= 0 && *current < count ? items[*current] : nullptr;
    // The combo's frame, noted before its popup (if open) becomes ImGui's last item.
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    // The identifier and rectangle are taken before BeginCombo, which moves the layout cursor and,
    // when open, switches to the popup's window, where the same label would hash to another
    // identifier.
    const ImGuiID id = ImGui::GetID(label);
    const ImVec2 min = ImGui::GetCursorScreenPos();
    const ImVec2 max(min.x + ImGui::CalcItemWidth(), min.y + ImGui::GetFrameHeight());
    const bool visible = !window->SkipItems && ImGui::IsRectVisible(min, max);
    // ImGui's own preview would hide what follows a "##": the combo gets none, and the text is
    // drawn whole where ImGui draws it, left of the arrow button.
    const bool open = ImGui::BeginCombo(label, nullptr, ImGuiComboFlags_None);
    if (preview && visible) {
        const ImVec2 padding = ImGui::GetStyle().FramePadding;
        const ImVec2 textMin(min.x + padding.x, min.y + padding.y);
        // Stops the text short of the square arrow button. With min.x 10, width 100 and frame
        // height 20, the text is clipped at x = 90. ImMax keeps the limit from falling left of the
        // frame when the combo is narrower than the button.
        const ImVec2 textMax(ImMax(min.x, max.x - ImGui::GetFrameHeight()), max.y);
        ImGui::RenderTextClippedEx(window->DrawList, textMin, textMax, preview, preview + std::strlen(preview),
                                   nullptr);
    }
    if (activeLog) {
        // Made before the rows run, so changed stays false here. A pick shows up in the changed
        // flag of that row's own Selectable record.
        DrawnItem item = describe(ItemKind::Combo, label);
        item.id = id;
        item.min = min;
        item.max = max;
        item.open = open;
        item.items.assign(items.begin(), items.end());
        activeLog->items.push_back(std::move(item));
    }
    if (!open) return false;
    // Rows are recorded inside the combo's scope, which tells them apart from equal texts
    // elsewhere.
    scopeStack.emplace_back(label);
    bool changed = false;
    for (int i = 0; i < count; ++i) {
        const bool selected = i == *current;
        // Picking the row that is already current also counts, so a true result means a row was
        // pressed, not that the index differs.
        if (selectableRow(items[i], i, selected)) {
            changed = true;
            *current = i;
        }
        // Makes the current row the starting point for keyboard navigation when the list opens.
        if (selected) ImGui::SetItemDefaultFocus();
    }
    ImGui::EndCombo();
    scopeStack.pop_back();
    // The press happened on a row inside the popup, so the combo itself has to be marked for
    // IsItemEdited() to report it to the caller.
    if (changed) ImGui::MarkItemEdited(id);
    return changed;
}

bool colorButton(const char* label, const ImVec4& colour, ImGuiColorEditFlags flags, const ImVec2& size) {
    bool pressed = ImGui::ColorButton(label, colour, flags, size);
    if (DrawnItem* item = note(ItemKind::ColorButton, label, true)) item->changed = pressed;
    return pressed;
}

bool selectable(const std::string& label, bool selected) {
    bool pressed = ImGui::Selectable(label.c_str(), selected);
    if (DrawnItem* item = note(ItemKind::Selectable, label, true)) {
        item->changed = pressed;
        // This is the highlight as passed in, not a state after the click; a press appears in
        // changed.
        item->value = selected;
    }
    return pressed;
}

bool selectableRow(const std::string& text, int rowId, bool selected) {
    // The selectable itself has no visible label; the text is drawn where the selectable would
    // have drawn its own, and the layout reserves its width so that popups fit it.
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    const char* begin = text.c_str();
    const char* end = begin + text.size();
    const ImVec2 textSize = ImGui::CalcTextSize(begin, end, false);
    // Taken before Selectable moves the cursor. The baseline offset lines the text up with taller
    // framed items earlier on the same line.
    ImVec2 textPos = window->DC.CursorPos;
    textPos.y += window->DC.CurrLineTextBaseOffset;
    // Each row uses the same hidden label "##row", so only rowId keeps them apart. It must be
    // unique within the caller's ID scope, or two rows would share one identifier and their
    // clicks.
    ImGui::PushID(rowId);
    const bool pressed =
        ImGui::Selectable("##row", selected, ImGuiSelectableFlags_SpanAvailWidth, ImVec2(textSize.x, 0.0f));
    ImGui::PopID();
    // AddText goes straight to the draw list, past ImGui's own item checks, so rows that are
    // skipped or scrolled out of view are left out here.
    if (!window->SkipItems && ImGui::IsItemVisible())
        window->DrawList->AddText(textPos, ImGui::GetColorU32(ImGuiCol_Text), begin, end);
    if (DrawnItem* item = note(ItemKind::Selectable, text, true)) {
        item->changed = pressed;
        item->value = selected;
    }
    return pressed;
}

// ImGui hashes the name with the current ID stack, so this and beginPopup() must be called at the
// same ID level.
void openPopup(const std::string& id) { ImGui::OpenPopup(id.c_str()); }

bool beginPopup(const std::string& id) {
    bool open = ImGui::BeginPopup(id.c_str());
    // The popup gets no record of its own; its id appears only in the scope of the items inside
    // it. endPopup() removes it and is due only after a true result.
    if (open) scopeStack.push_back(id);
    return open;
}

bool beginPopupModal(const std::string& id, ImGuiWindowFlags flags) {
    // The null pointer means no close button, so the content must offer its own way out through
    // closeCurrentPopup().
    bool open = ImGui::BeginPopupModal(id.c_str(), nullptr, flags);
    if (open) scopeStack.push_back(id);
    return open;
}

void endPopup() {
    ImGui::EndPopup();
    closeScope();
}

// Only asks for the closing: endPopup() is still needed in the same frame.
void closeCurrentPopup() { ImGui::CloseCurrentPopup(); }

// Applies to the next window begun, so it must come before that begin call.
void setNextWindowPos(float x, float y) { ImGui::SetNextWindowPos(ImVec2(x, y)); }

void textWrapped(const std::string& text) {
    // A wrap position of 0 wraps at the right end of the content region. The pop restores the
    // previous setting, so later text is not affected.
    ImGui::PushTextWrapPos(0.0f);
    ImGui::TextUnformatted(text.c_str(), text.c_str() + text.size());
    ImGui::PopTextWrapPos();
    note(ItemKind::Text, text, false);
}

bool button(const char* label, float width) {
    bool pressed = ImGui::Button(label, ImVec2(width, 0.0f));
    if (DrawnItem* item = note(ItemKind::Button, label, true)) item->changed = pressed;
    return pressed;
}

bool smallButton(const std::string& label) {
    bool pressed = ImGui::SmallButton(label.c_str());
    if (DrawnItem* item = note(ItemKind::Button, label, true)) item->changed = pressed;
    return pressed;
}

bool collapsingHeader(const char* label) {
    bool open = ImGui::CollapsingHeader(label);
    // A header opens no scope: items under it keep the surrounding one, and no end call is needed.
    if (DrawnItem* item = note(ItemKind::CollapsingHeader, label, true)) item->open = open;
    return open;
}

bool vSliderFloat(const std::string& label, float width, float height, float* value, float min, float max,
                  const char* format) {
    bool changed = ImGui::VSliderFloat(label.c_str(), ImVec2(width, height), value, min, max, format);
    if (DrawnItem* item = note(ItemKind::VSliderFloat, label, true)) {
        item->changed = changed;
        item->rangeMin = min;
        item->rangeMax = max;
        item->format = format;
    }
    return changed;
}

bool inputText(const char* label, char* buffer, std::size_t bufferSize, ImGuiInputTextFlags flags) {
    bool changed = ImGui::InputText(label, buffer, bufferSize, flags);
    if (DrawnItem* item = note(ItemKind::InputText, label, true)) {
        item->changed = changed;
        // Copies up to the terminator, so the buffer must hold terminated text.
        item->text = buffer;
    }
    return changed;
}

void pushItemWidth(float width) { ImGui::PushItemWidth(width); }
void popItemWidth() { ImGui::PopItemWidth(); }

bool beginMenu(const char* label) {
    const bool open = ImGui::BeginMenu(label, true);
    if (activeLog) {
        // An open menu has begun its own window, whose title bar is now ImGui's last item; the
        // menu's item in the parent is the last item that window's Begin set aside.
        ImGuiContext& g = *ImGui::GetCurrentContext();
        const ImGuiLastItemData& menuItem =
            open ? g.CurrentWindowStack.back().ParentLastItemDataBackup : g.LastItemData;
        // Described before the label is pushed, so the menu is recorded in its parent's scope and
        // its entries in its own.
        DrawnItem item = describe(ItemKind::Menu, label);
        item.id = menuItem.ID;
        item.min = menuItem.Rect.Min;
        item.max = menuItem.Rect.Max;
        item.open = open;
        activeLog->items.push_back(std::move(item));
    }
    if (open) scopeStack.emplace_back(label);
    return open;
}

void endMenu() {
    ImGui::EndMenu();
    if (!scopeStack.empty()) scopeStack.pop_back();
}

bool radioButton(const char* label, int* value, int buttonValue) {
    const bool pressed = ImGui::RadioButton(label, value, buttonValue);
    if (DrawnItem* item = note(ItemKind::RadioButton, label, true)) {
        item->changed = pressed;
        item->value = *value == buttonValue;
    }
    return pressed;
}

bool radioButtonRow(const std::string& text, int rowId, int* value, int buttonValue) {
    // ImGui::RadioButton's layout and look, with the text drawn as it is instead of as a label: a
    // circle a frame high, then the text, both one hit box.
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    bool pressed = false;
    if (!window->SkipItems) {
        const ImGuiStyle& style = ImGui::GetStyle();
        ImGui::PushID(rowId);
        // The row's identifier is computed inside the pushed scope and kept, so the ID stack can
        // be restored at once. Rows in one scope therefore need different rowId values.
        const ImGuiID id = window->GetID("##radio");
        ImGui::PopID();
        const char* begin = text.c_str();
        const char* end = begin + text.size();
        const ImVec2 textSize = ImGui::CalcTextSize(begin, end, false);
        const float side = ImGui::GetFrameHeight();
        const ImVec2 pos = window->DC.CursorPos;
        const ImRect circleBox(pos, ImVec2(pos.x + side, pos.y + side));
        // Empty text adds no gap, leaving just the circle. With frame height 19, inner spacing 4
        // and text 50 wide, the hit box is 19 + 4 + 50 = 73 wide.
        const float textGap = textSize.x > 0.0f ? style.ItemInnerSpacing.x + textSize.x : 0.0f;
        const ImRect box(pos, ImVec2(pos.x + side + textGap, pos.y + textSize.y + style.FramePadding.y * 2.0f));
        // Advances the layout even when ItemAdd() then rejects the item as clipped, so scrolling
        // does not shift the rows below. A clipped row is neither drawn nor pressable.
        ImGui::ItemSize(box, style.FramePadding.y);
        if (ImGui::ItemAdd(box, id)) {
            const bool chosen = *value == buttonValue;  // drawn as it was before this frame's press
            bool hovered = false, held = false;
            pressed = ImGui::ButtonBehavior(box, id, &hovered, &held);
            if (pressed) {
                *value = buttonValue;
                ImGui::MarkItemEdited(id);
            }
            // Rounded to whole pixels so that the frame and the dot share one sharp centre.
            const ImVec2 centre(IM_ROUND(circleBox.GetCenter().x), IM_ROUND(circleBox.GetCenter().y));
            const float radius = (side - 1.0f) * 0.5f;
            const ImGuiCol fill = held && hovered ? ImGuiCol_FrameBgActive
                                  : hovered       ? ImGuiCol_FrameBgHovered
                                                  : ImGuiCol_FrameBg;
            ImGui::RenderNavHighlight(box, id);
            window->DrawList->AddCircleFilled(centre, radius, ImGui::GetColorU32(fill), 16);
            if (chosen) {
                // The dot shrinks with the frame: height 19 gives radius 9 and inset 3, so a dot
                // of radius 6. The inset is at least 1, so a rim stays visible in small frames.
                const float inset = ImMax(1.0f, IM_FLOOR(side / 6.0f));
                window->DrawList->AddCircleFilled(centre, radius - inset, ImGui::GetColorU32(ImGuiCol_CheckMark), 16);
            }
            if (style.FrameBorderSize > 0.0f) {
                window->DrawList->AddCircle(ImVec2(centre.x + 1, centre.y + 1), radius,
                                            ImGui::GetColorU32(ImGuiCol_BorderShadow), 16, style.FrameBorderSize);
                window->DrawList->AddCircle(centre, radius, ImGui::GetColorU32(ImGuiCol_Border), 16,
                                            style.FrameBorderSize);
            }
            if (textSize.x > 0.0f)
                ImGui::RenderText(
                    ImVec2(circleBox.Max.x + style.ItemInnerSpacing.x, circleBox.Min.y + style.FramePadding.y), begin,
                    end, false);
        }
    }
    if (DrawnItem* item = note(ItemKind::RadioButton, text, true)) {
        item->changed = pressed;
        // Read after the press, so a newly clicked row is recorded as chosen although its dot
        // first appears in the next frame.
        item->value = *value == buttonValue;
    }
    return pressed;
}

void separator() {
    ImGui::Separator();
    note(ItemKind::Separator, "", false);
}

void spacing() {
    ImGui::Spacing();
    note(ItemKind::Spacing, "", false);
}

// With the default spacing of -1, ImGui uses the style's own item spacing.
void sameLine(float offsetFromStartX, float spacing) { ImGui::SameLine(offsetFromStartX, spacing); }

}  // namespace gui
