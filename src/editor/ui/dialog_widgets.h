// The pieces the editor's windows are made of, drawn with Dear ImGui in the look of the program's
// other dialogs: captions in white on the navy title bar, group boxes, labelled number edits, the
// five rendering-flag boxes with their value, buttons that tell the trace where they are.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "editor/surface_flag_boxes.h"

namespace vavodor {

class UiTrace;
struct UiRect;

namespace dialog_ui {

inline constexpr float kButtonWidth = 75;  // window pixels
inline constexpr float kEditWidth = 64;

// A modal window that ImGui::OpenPopup(title) has opened, centred in the window; false once it
// has gone. Close it with ImGui::CloseCurrentPopup and end it with ImGui::EndPopup.
bool BeginModal(const char* title);
// A modeless tool window, put in the middle of the window when it appears; *open turns false when
// its close box is clicked. End it with ImGui::End whatever this returns.
bool BeginTool(const char* title, bool* open);
// BeginTool for a window that comes to the front when focus is set, which clears it. While the
// window shows it goes to the trace, rect gets where it lies and focused whether it has the
// keyboard focus. End it with ImGui::End whatever this returns.
bool BeginTrackedTool(UiTrace& trace, const char* title, bool* open, bool& focus, UiRect& rect,
                      bool& focused);

// A frame with its title on the top edge around what is drawn between the two.
void BeginGroupBox(const char* title);
void EndGroupBox();

// "Label" and a signed (unsigned) decimal edit beside it; true when the number was changed. The
// edit takes digits and a sign only. With a label width (LabelWidth) the edits of a group line
// up.
bool IntEdit(const char* label, int32_t& value, float labelWidth = 0);
bool UnsignedEdit(const char* label, uint32_t& value, float labelWidth = 0);
// The width of the widest label, with the gap to its edit.
float LabelWidth(std::initializer_list<const char*> labels);

// The five check boxes in their order and "Value:" beside them, kept in step by the model. Their
// places go to the trace as WINDOW/ID/LABEL.
void RenderingFlags(UiTrace& trace, std::string_view window, const char* id,
                    SurfaceFlagBoxes& flags);

// A push button; its place goes to the trace as WINDOW/LABEL.
bool Button(UiTrace& trace, std::string_view window, const char* label, float width = kButtonWidth);

// Enter and Escape, pressed while the window being drawn has the focus.
bool EnterPressed();
bool EscapePressed();

}  // namespace dialog_ui
}  // namespace vavodor
