/*
 * Lays out the polygon object's controls in the shared object window, which runs the lambda only
 * while it is open and its model still has an object. Two ImGui groups form the columns: location
 * and elevation at the left, rotation, colour and spin at the right. Rotation edits write straight
 * into the model's fields, while the turn buttons and spin boxes call the model with the session
 * at once and hand its status to Report.
 */
#include "editor/ui/edit_polygon_ui.h"

#include <imgui.h>

#include <string>

#include "editor/ui/dialog_widgets.h"
#include "editor/ui/ui_trace.h"

namespace vavodor {
namespace {

constexpr float kTurnButtonWidth = 24;

}  // namespace

void EditPolygonUi::Draw(EditorSession& session, EditorUiHost& host) {
  window.Draw(session, host, [&](UiTrace& trace, ObjectButtons& buttons, EditPolygonDialog& model) {
    const auto report = [&](const Status& status) { buttons.Report(status); };

    ImGui::BeginGroup();
    LocationAndElevation(buttons, model);
    ImGui::EndGroup();
    ImGui::SameLine();

    ImGui::BeginGroup();
    dialog_ui::BeginGroupBox("Rotation");
    const char* axes[] = {"X", "Y", "Z"};
    for (size_t i = 0; i < 3; ++i) {
      // The loop index serves as Axis value, label index and rotation index alike, so the three
      // orders must agree.
      const Axis axis = static_cast<Axis>(i);
      // Each row has an edit labelled "##angle"; without the row's index on the ID stack all three
      // would share one ImGui ID.
      ImGui::PushID(static_cast<int>(i));
      ImGui::AlignTextToFramePadding();
      ImGui::TextUnformatted(axes[i]);
      ImGui::SameLine();
      // ImGui shows only what stands before "##", so "-##X" appears as "-".
      const std::string minus = std::string("-##") + axes[i];
      const std::string plus = std::string("+##") + axes[i];
      if (dialog_ui::Button(trace, buttons.window, minus.c_str(), kTurnButtonWidth)) {
        report(model.Turn(session, axis, -1));
      }
      ImGui::SameLine();
      ImGui::SetNextItemWidth(dialog_ui::kEditWidth);
      // The null step pointers keep ImGui from adding step buttons of its own beside the edit.
      ImGui::InputScalar("##angle", ImGuiDataType_S32, &model.rotation[i], nullptr, nullptr, "%d",
                         ImGuiInputTextFlags_CharsDecimal);
      ImGui::SameLine();
      if (dialog_ui::Button(trace, buttons.window, plus.c_str(), kTurnButtonWidth)) {
        report(model.Turn(session, axis, 1));
      }
      ImGui::PopID();
    }
    dialog_ui::EndGroupBox();
    ImGui::NewLine();
    dialog_ui::BeginGroupBox("Color");
    dialog_ui::IntEdit("R:", model.red);
    dialog_ui::IntEdit("G:", model.green);
    dialog_ui::IntEdit("B:", model.blue);
    dialog_ui::EndGroupBox();
    ImGui::SameLine();
    dialog_ui::BeginGroupBox("Spin");
    for (size_t i = 0; i < 3; ++i) {
      // The checkbox flips this copy; ClickSpin gets the wanted state, and the next pass reads the
      // model's own value again.
      bool ticked = model.spin[i];
      if (ImGui::Checkbox(axes[i], &ticked)) {
        report(model.ClickSpin(session, static_cast<Axis>(i), ticked));
      }
      trace.Item(buttons.window, std::string("Spin ") + axes[i]);
    }
    dialog_ui::EndGroupBox();
    ImGui::EndGroup();
  });
}

}  // namespace vavodor
