#include "editor/ui/edit_sector_ui.h"

#include <imgui.h>

#include "editor/ui/dialog_widgets.h"
#include "editor/ui/ui_host.h"
#include "editor/ui/ui_trace.h"

namespace vavodor {
namespace {

constexpr const char* kTitle = "Edit Sector";

}  // namespace

void EditSectorUi::Open(EditorSession& session, EditorUiHost& host) {
  const Status status = model.Open(session);
  if (!status) {
    host.ShowMessage(status.message());
    return;
  }
  open = true;
  popupOpened = false;
}

void EditSectorUi::Close(EditorUiHost& host) {
  ImGui::CloseCurrentPopup();
  host.Trace().Closed(kTitle);
  open = false;
}

void EditSectorUi::Draw(EditorSession& session, EditorUiHost& host) {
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
  dialog_ui::BeginGroupBox("Floor Rendering Flags");
  dialog_ui::RenderingFlags(trace, kTitle, "floor", model.floorFlags);
  dialog_ui::EndGroupBox();
  ImGui::SameLine();
  dialog_ui::BeginGroupBox("Ceiling Rendering Flags");
  dialog_ui::RenderingFlags(trace, kTitle, "ceiling", model.ceilingFlags);
  dialog_ui::EndGroupBox();
  ImGui::NewLine();
  dialog_ui::BeginGroupBox("Textures");
  const float ids = dialog_ui::LabelWidth({"Floor ID:", "Ceiling ID:"});
  dialog_ui::UnsignedEdit("Floor ID:", model.floorId, ids);
  trace.Item(kTitle, "Floor ID:");
  dialog_ui::UnsignedEdit("Ceiling ID:", model.ceilingId, ids);
  trace.Item(kTitle, "Ceiling ID:");
  dialog_ui::EndGroupBox();
  ImGui::SameLine();
  dialog_ui::BeginGroupBox("Attributes");
  const float attributes =
      dialog_ui::LabelWidth({"Floor Height:", "Ceiling Height:", "Intensity:"});
  dialog_ui::IntEdit("Floor Height:", model.floorHeight, attributes);
  trace.Item(kTitle, "Floor Height:");
  dialog_ui::IntEdit("Ceiling Height:", model.ceilingHeight, attributes);
  trace.Item(kTitle, "Ceiling Height:");
  dialog_ui::IntEdit("Intensity:", model.intensity, attributes);
  trace.Item(kTitle, "Intensity:");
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
      host.StatusNote("Sector changed");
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
