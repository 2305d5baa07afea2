#include "editor/ui/edit_wall_ui.h"

#include <imgui.h>

#include "editor/ui/dialog_widgets.h"
#include "editor/ui/ui_host.h"
#include "editor/ui/ui_trace.h"

namespace vavodor {
namespace {

constexpr const char* kTitle = "Edit Wall";

}  // namespace

void EditWallUi::Open(EditorSession& session, EditorUiHost& host) {
  const Status status = model.Open(session);
  if (!status) {
    host.ShowMessage(status.message());
    return;
  }
  open = true;
  popupOpened = false;
}

void EditWallUi::Close(EditorUiHost& host) {
  ImGui::CloseCurrentPopup();
  host.Trace().Closed(kTitle);
  open = false;
}

void EditWallUi::Draw(EditorSession& session, EditorUiHost& host) {
  if (!open) {
    return;
  }
  if (!popupOpened) {
    ImGui::OpenPopup(kTitle);
    popupOpened = true;
  }
  if (!dialog_ui::BeginModal(kTitle)) {
    model.Cancel();
    open = false;
    host.Trace().Closed(kTitle);
    return;
  }
  UiTrace& trace = host.Trace();
  trace.Window(kTitle);
  dialog_ui::BeginGroupBox("Rendering Flags");
  dialog_ui::RenderingFlags(trace, kTitle, "flags", model.flags);
  dialog_ui::EndGroupBox();
  ImGui::NewLine();
  dialog_ui::BeginGroupBox("Attributes");
  dialog_ui::IntEdit("Texture ID:", model.textureId);
  trace.Item(kTitle, "Texture ID:");
  dialog_ui::EndGroupBox();
  ImGui::NewLine();
  ImGui::Spacing();
  const bool keysFree = !host.MessageOpen();
  const bool ok = dialog_ui::Button(trace, kTitle, "OK") || (keysFree && dialog_ui::EnterPressed());
  ImGui::SameLine();
  const bool cancel =
      dialog_ui::Button(trace, kTitle, "Cancel") || (keysFree && dialog_ui::EscapePressed());
  if (ok) {
    const Status status = model.Ok(session);
    if (status) {
      host.StatusNote("Wall changed");
      Close(host);
    } else {
      host.ShowMessage(status.message());
    }
  } else if (cancel) {
    model.Cancel();
    Close(host);
  }
  host.DrawNestedMessages();
  ImGui::EndPopup();
}

}  // namespace vavodor
