/*
 * Wraps Dear ImGui calls into the windows, frames and edits that the dialogs share. ImGui keeps no
 * widgets between frames, so each function draws its piece and reports the user's input in the
 * same call. Group boxes are the exception to single calls: their begin and end share a stack and
 * must be paired within a frame. Functions that take a trace also report to it what they drew.
 */
#include "editor/ui/dialog_widgets.h"

#include <imgui.h>

#include <algorithm>
#include <string>
#include <vector>

#include "editor/ui/ui_rect.h"
#include "editor/ui/ui_trace.h"

namespace vavodor::dialog_ui {
namespace {

constexpr ImGuiWindowFlags kDialogFlags = ImGuiWindowFlags_AlwaysAutoResize |
                                          ImGuiWindowFlags_NoSavedSettings |
                                          ImGuiWindowFlags_NoCollapse;
constexpr float kGroupPadding = 8;
constexpr ImU32 kGroupLine = IM_COL32(128, 128, 128, 255);
constexpr ImU32 kGroupFace = IM_COL32(192, 192, 192, 255);
constexpr ImU32 kGroupText = IM_COL32(0, 0, 0, 255);

struct OpenGroup {
  ImVec2 start;
  std::string title;
};
// EndGroupBox takes the last entry without checking, so each call needs a BeginGroupBox before it.
std::vector<OpenGroup> openGroups;  // the group boxes being drawn, innermost last

// The false turns off key repeat, so a held key counts once and cannot confirm one dialog after
// another.
bool KeyPressed(ImGuiKey key) {
  return ImGui::IsKeyPressed(ImGui::GetKeyIndex(key), false);
}

// The width is measured from where the label starts, so edits line up whatever the length of their
// labels; at 0 the edit simply follows the text.
void Label(const char* label, float labelWidth) {
  const float x = ImGui::GetCursorPosX();
  ImGui::AlignTextToFramePadding();
  ImGui::TextUnformatted(label);
  ImGui::SameLine();
  if (labelWidth > 0) {
    ImGui::SetCursorPosX(x + labelWidth);
  }
}

}  // namespace

bool BeginModal(const char* title) {
  const ImVec2 display = ImGui::GetIO().DisplaySize;
  // Set every frame, so the dialog stays centred while it resizes to its contents. The 0.5 pivot
  // puts the window's middle on the point: on an 800 × 600 display that is (400, 300).
  ImGui::SetNextWindowPos(ImVec2(display.x / 2, display.y / 2), ImGuiCond_Always,
                          ImVec2(0.5f, 0.5f));
  // White is in force only while ImGui draws the title bar; popped before returning, it does not
  // reach the contents.
  ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32_WHITE);
  const bool open = ImGui::BeginPopupModal(title, nullptr, kDialogFlags);
  ImGui::PopStyleColor();
  return open;
}

bool BeginTool(const char* title, bool* open) {
  const ImVec2 display = ImGui::GetIO().DisplaySize;
  // Placed only on appearing, so the user can drag the window away afterwards.
  ImGui::SetNextWindowPos(ImVec2(display.x / 2, display.y / 2), ImGuiCond_Appearing,
                          ImVec2(0.5f, 0.5f));
  ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32_WHITE);
  const bool shown = ImGui::Begin(title, open, kDialogFlags);
  ImGui::PopStyleColor();
  return shown;
}

bool BeginTrackedTool(UiTrace& trace, const char* title, bool* open, bool& focus, UiRect& rect,
                      bool& focused) {
  // ImGui applies this to the next window begun, so it must precede BeginTool. Clearing the
  // request keeps the window from taking the focus back every frame.
  if (focus) {
    ImGui::SetNextWindowFocus();
    focus = false;
  }
  // When the contents are not shown, rect and focused keep their earlier values.
  if (!BeginTool(title, open)) {
    return false;
  }
  trace.Window(title);
  rect = CurrentWindowRect();
  focused = ImGui::IsWindowFocused(ImGuiFocusedFlags_RootAndChildWindows);
  return true;
}

void BeginGroupBox(const char* title) {
  ImGui::BeginGroup();
  // Only the corner is noted now, because the frame's size is unknown until the contents have been
  // laid out.
  openGroups.push_back({ImGui::GetCursorScreenPos(), title});
  // Reserves a line for the title, which EndGroupBox draws later.
  ImGui::Dummy(ImVec2(0, ImGui::GetTextLineHeight()));
  ImGui::Indent(kGroupPadding);
}

void EndGroupBox() {
  ImGui::Unindent(kGroupPadding);
  ImGui::Dummy(ImVec2(0, kGroupPadding / 2));
  ImGui::EndGroup();
  const OpenGroup group = openGroups.back();
  openGroups.pop_back();
  // The group just ended is ImGui's last item, so this is the bottom right corner of its contents;
  // it must be read before another item is added.
  const ImVec2 end = ImGui::GetItemRectMax();
  ImDrawList* draw = ImGui::GetWindowDrawList();
  // The top line runs through the middle of the title: a group starting at y = 100 with a 13 pixel
  // font gets it at 106.5.
  const float titleY = group.start.y + ImGui::GetFontSize() / 2;
  const ImVec2 b(end.x + kGroupPadding, end.y);
  draw->AddRect(ImVec2(group.start.x, titleY), b, kGroupLine);
  const ImVec2 titleSize = ImGui::CalcTextSize(group.title.c_str());
  // Covers the line behind the title, with 2 pixels to spare on either side of the text. The order
  // matters: frame, then this patch, then the text.
  draw->AddRectFilled(ImVec2(group.start.x + 6, group.start.y),
                      ImVec2(group.start.x + 10 + titleSize.x, titleY + 1), kGroupFace);
  draw->AddText(ImVec2(group.start.x + 8, group.start.y), kGroupText, group.title.c_str());
  // The frame reaches past the group's right edge by its padding; so does the next item.
  ImGui::SameLine(0, 0);
  ImGui::Dummy(ImVec2(kGroupPadding, 0));
}

bool IntEdit(const char* label, int32_t& value, float labelWidth) {
  // The edits all use the hidden name "##edit", so the label is pushed to give edits with
  // different labels different IDs.
  ImGui::PushID(label);
  Label(label, labelWidth);
  ImGui::SetNextItemWidth(kEditWidth);
  // The null steps leave out the plus and minus buttons.
  const bool changed = ImGui::InputScalar("##edit", ImGuiDataType_S32, &value, nullptr, nullptr,
                                          "%d", ImGuiInputTextFlags_CharsDecimal);
  ImGui::PopID();
  return changed;
}

bool UnsignedEdit(const char* label, uint32_t& value, float labelWidth) {
  ImGui::PushID(label);
  Label(label, labelWidth);
  ImGui::SetNextItemWidth(kEditWidth);
  const bool changed = ImGui::InputScalar("##edit", ImGuiDataType_U32, &value, nullptr, nullptr,
                                          "%u", ImGuiInputTextFlags_CharsDecimal);
  ImGui::PopID();
  return changed;
}

void RenderingFlags(UiTrace& trace, std::string_view window, const char* id,
                    SurfaceFlagBoxes& flags) {
  const std::string traced = std::string(window) + "/" + id;
  ImGui::PushID(id);
  ImGui::BeginGroup();
  for (int32_t box = 0; box < kFlagBoxCount; ++box) {
    const std::string label(vavodor::FlagBoxes()[static_cast<size_t>(box)].label);
    // ImGui flips this copy; the model changes only through SetTicked, which also recomputes the
    // number.
    bool ticked = flags.Ticked(box);
    if (ImGui::Checkbox(label.c_str(), &ticked)) {
      flags.SetTicked(box, ticked);
    }
    trace.Item(traced, label);
  }
  ImGui::EndGroup();
  ImGui::SameLine();
  // Read after the boxes, so a click shows in the number in the same frame. The model is written
  // back only on a real edit, so merely drawing it loses no bits.
  uint32_t value = flags.Value();
  if (UnsignedEdit("Value:", value)) {
    flags.SetValue(value);
  }
  trace.Item(traced, "Value:");
  ImGui::PopID();
}

// With labels 20 and 40 pixels wide and a spacing of 8, the result is 48.
float LabelWidth(std::initializer_list<const char*> labels) {
  float widest = 0;
  for (const char* label : labels) {
    widest = std::max(widest, ImGui::CalcTextSize(label).x);
  }
  return widest + ImGui::GetStyle().ItemSpacing.x;
}

bool Button(UiTrace& trace, std::string_view window, const char* label, float width) {
  // A height of 0 lets ImGui choose it from the font and frame padding.
  const bool pressed = ImGui::Button(label, ImVec2(width, 0));
  trace.Item(window, label);
  return pressed;
}

// The focus may lie in a child window, such as a list box, and still count; the keypad's Enter is
// a key of its own in ImGui.
bool EnterPressed() {
  return ImGui::IsWindowFocused(ImGuiFocusedFlags_RootAndChildWindows) &&
         (KeyPressed(ImGuiKey_Enter) || KeyPressed(ImGuiKey_KeyPadEnter));
}

bool EscapePressed() {
  return ImGui::IsWindowFocused(ImGuiFocusedFlags_RootAndChildWindows) &&
         KeyPressed(ImGuiKey_Escape);
}

}  // namespace vavodor::dialog_ui

namespace vavodor {

// Gives corners, not a size: a 300 × 200 window at (10, 20) yields 10, 20, 310, 220. It must be
// called between a window's begin and end.
UiRect CurrentWindowRect() {
  const ImVec2 at = ImGui::GetWindowPos();
  const ImVec2 size = ImGui::GetWindowSize();
  return {at.x, at.y, at.x + size.x, at.y + size.y};
}

}  // namespace vavodor
