/*
 * Runs model operations from push buttons and sends failed results to the host's message box.
 * Press ties the two together, and Cross places four such buttons by hand.
 */
#include "editor/ui/object_buttons.h"

#include <imgui.h>

#include "editor/ui/dialog_widgets.h"
#include "editor/ui/ui_host.h"

namespace vavodor {
namespace {

constexpr float kStepButtonWidth = 56;

}  // namespace

// The result tells of the press, not of success: a failed action is reported and still gives true.
bool ObjectButtons::Press(const char* label, const std::function<Status()>& action) {
  if (!dialog_ui::Button(host.Trace(), window, label, kStepButtonWidth)) {
    return false;
  }
  Report(action());
  return true;
}

// Three columns of equal width: with a spacing of 8, middle is left + 64. Dec X ends at left + 56,
// and the gap of 56 + 16 = 72 puts Inc X at left + 128, leaving the middle column empty between
// them.
void ObjectButtons::Cross(const std::function<Status()>& incZ, const std::function<Status()>& decX,
                          const std::function<Status()>& incX,
                          const std::function<Status()>& decZ) {
  const float left = ImGui::GetCursorPosX();
  const float middle = left + kStepButtonWidth + ImGui::GetStyle().ItemSpacing.x;
  ImGui::SetCursorPosX(middle);
  Press("Inc Z", incZ);
  ImGui::SetCursorPosX(left);
  Press("Dec X", decX);
  ImGui::SameLine(0, kStepButtonWidth + 2 * ImGui::GetStyle().ItemSpacing.x);
  Press("Inc X", incX);
  ImGui::SetCursorPosX(middle);
  Press("Dec Z", decZ);
}

void ObjectButtons::Report(const Status& status) {
  if (!status) {
    host.ShowMessage(status.message());
  }
}

}  // namespace vavodor
