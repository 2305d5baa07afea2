#include "editor/ui/edit_bitmap_ui.h"

#include <imgui.h>

#include "editor/ui/dialog_widgets.h"
#include "editor/ui/object_buttons.h"
#include "editor/ui/ui_host.h"
#include "editor/ui/ui_trace.h"

namespace vavodor {
namespace {

constexpr const char* kTitle = "Edit Bitmap";

}  // namespace

void EditBitmapUi::Open(EditorSession& session, EditorUiHost& host) {
  const Status status = model.LoadSelection(session);
  if (!status) {
    host.ShowMessage(status.message());
    return;
  }
  open = true;
  focus = true;
}

void EditBitmapUi::Refresh(EditorSession& session) {
  model.Refresh(session);
}

void EditBitmapUi::Hide(EditorUiHost& host) {
  open = false;
  host.Trace().Closed(kTitle);
}

void EditBitmapUi::Draw(EditorSession& session, EditorUiHost& host) {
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
    ImGui::NewLine();
    ImGui::Spacing();
    const bool keysFree = !host.MessageOpen();
    if (dialog_ui::Button(trace, kTitle, "OK") || (keysFree && dialog_ui::EnterPressed())) {
      buttons.Report(model.Ok(session));
      Hide(host);
    }
    ImGui::SameLine();
    if (dialog_ui::Button(trace, kTitle, "Cancel") || (keysFree && dialog_ui::EscapePressed())) {
      model.Cancel(session);
      Hide(host);
    }
    ImGui::SameLine();
    if (dialog_ui::Button(trace, kTitle, "Delete")) {
      host.AskYesNo(std::string(kDeleteBitmapQuestion), [this, &session, &host](bool yes) {
        if (yes && model.HasObject()) {
          model.Delete(session);
          host.StatusNote("Bitmap object deleted");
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
