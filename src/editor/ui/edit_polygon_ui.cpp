#include "editor/ui/edit_polygon_ui.h"

#include <imgui.h>

#include <string>

#include "editor/ui/dialog_widgets.h"
#include "editor/ui/object_buttons.h"
#include "editor/ui/ui_host.h"
#include "editor/ui/ui_trace.h"

namespace vavodor {
namespace {

constexpr const char* kTitle = "Edit Polygon";
constexpr float kTurnButtonWidth = 24;

}  // namespace

void EditPolygonUi::Open(EditorSession& session, EditorUiHost& host) {
  const Status status = model.LoadSelection(session);
  if (!status) {
    host.ShowMessage(status.message());
    return;
  }
  open = true;
  focus = true;
}

void EditPolygonUi::Refresh(EditorSession& session) {
  model.Refresh(session);
}

void EditPolygonUi::Hide(EditorUiHost& host) {
  open = false;
  host.Trace().Closed(kTitle);
}

void EditPolygonUi::Draw(EditorSession& session, EditorUiHost& host) {
  if (!open) {
    return;
  }
  if (!model.HasObject()) {
    Hide(host);
    return;
  }
  bool stayOpen = true;
  if (focus) {
    ImGui::SetNextWindowFocus();
    focus = false;
  }
  if (dialog_ui::BeginTool(kTitle, &stayOpen)) {
    UiTrace& trace = host.Trace();
    trace.Window(kTitle);
    rect = CurrentWindowRect();
    focused = ImGui::IsWindowFocused(ImGuiFocusedFlags_RootAndChildWindows);
    ObjectButtons buttons{session, host, kTitle};
    const auto report = [&](const Status& status) { buttons.Report(status); };

    ImGui::BeginGroup();
    dialog_ui::BeginGroupBox("Location");
    buttons.Cross([&] { return model.IncZ(session); }, [&] { return model.DecX(session); },
                  [&] { return model.IncX(session); }, [&] { return model.DecZ(session); });
    dialog_ui::IntEdit("Loc X:", model.locX);
    dialog_ui::IntEdit("Loc Y:", model.locY);
    dialog_ui::IntEdit("Loc Z:", model.locZ);
    dialog_ui::EndGroupBox();
    ImGui::NewLine();
    dialog_ui::BeginGroupBox("Elevation");
    buttons.Press("Raise", [&] { return model.Raise(session); });
    ImGui::SameLine();
    buttons.Press("Lower", [&] { return model.Lower(session); });
    dialog_ui::IntEdit("Ht:", model.height);
    dialog_ui::EndGroupBox();
    ImGui::EndGroup();
    ImGui::SameLine();

    ImGui::BeginGroup();
    dialog_ui::BeginGroupBox("Rotation");
    const char* axes[] = {"X", "Y", "Z"};
    for (size_t i = 0; i < 3; ++i) {
      const Axis axis = static_cast<Axis>(i);
      ImGui::PushID(static_cast<int>(i));
      ImGui::AlignTextToFramePadding();
      ImGui::TextUnformatted(axes[i]);
      ImGui::SameLine();
      const std::string minus = std::string("-##") + axes[i];
      const std::string plus = std::string("+##") + axes[i];
      if (dialog_ui::Button(trace, kTitle, minus.c_str(), kTurnButtonWidth)) {
        report(model.Turn(session, axis, -1));
      }
      ImGui::SameLine();
      ImGui::SetNextItemWidth(dialog_ui::kEditWidth);
      ImGui::InputScalar("##angle", ImGuiDataType_S32, &model.rotation[i], nullptr, nullptr, "%d",
                         ImGuiInputTextFlags_CharsDecimal);
      ImGui::SameLine();
      if (dialog_ui::Button(trace, kTitle, plus.c_str(), kTurnButtonWidth)) {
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
      bool ticked = model.spin[i];
      if (ImGui::Checkbox(axes[i], &ticked)) {
        report(model.ClickSpin(session, static_cast<Axis>(i), ticked));
      }
      trace.Item(kTitle, std::string("Spin ") + axes[i]);
    }
    dialog_ui::EndGroupBox();
    ImGui::EndGroup();

    ImGui::Spacing();
    const bool keysFree = !host.MessageOpen();
    if (dialog_ui::Button(trace, kTitle, "OK") || (keysFree && dialog_ui::EnterPressed())) {
      report(model.Ok(session));
      Hide(host);
    }
    ImGui::SameLine();
    if (dialog_ui::Button(trace, kTitle, "Cancel") || (keysFree && dialog_ui::EscapePressed())) {
      model.Cancel(session);
      Hide(host);
    }
    ImGui::SameLine();
    if (dialog_ui::Button(trace, kTitle, "Delete")) {
      host.AskYesNo(std::string(kDeletePolygonQuestion), [this, &session, &host](bool yes) {
        if (yes && model.HasObject()) {
          model.Delete(session);
          host.StatusNote("Polygon object deleted");
          Hide(host);
        }
      });
    }
  }
  ImGui::End();
  if (!stayOpen) {
    model.Cancel(session);
    Hide(host);
  }
}

}  // namespace vavodor
