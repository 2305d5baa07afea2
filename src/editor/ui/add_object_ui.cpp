/*
 * Runs the dialog frame by frame over a model that holds the choices. Open fills the model and
 * arms the dialog, the next Draw opens the ImGui popup, and later calls draw it and act on its
 * buttons and keys. Ok passes the input to the model and closes only on success; Close ends the
 * popup and must run while Draw is inside it.
 */
#include "editor/ui/add_object_ui.h"

#include <imgui.h>

#include <cstring>
#include <string>

#include "editor/editor_session.h"
#include "editor/ui/dialog_widgets.h"
#include "editor/ui/ui_host.h"
#include "editor/ui/ui_trace.h"
#include "world/map.h"

namespace vavodor {
namespace {

constexpr float kListWidth = 170;
constexpr float kListHeight = 180;

}  // namespace

// The title is also the popup's ImGui ID, so it must not change while the dialog is open; it
// follows the model's kind.
const char* AddObjectUi::Title() const {
  return model.Kind() == ObjectKind::kPolygon ? "Add Polygon Object" : "Add Bitmap Object";
}

void AddObjectUi::Open(ObjectKind kind, EditorSession& session, EditorUiHost& host) {
  const Status status = model.Open(kind, session);
  if (!status) {
    host.ShowMessage(status.message());
    return;
  }
  std::memset(flags, 0, sizeof flags);
  open = true;
  // Left for Draw to open, since ImGui ties a popup's ID to the window and ID stack in use, and
  // OpenPopup and BeginModal must see the same ones.
  popupOpened = false;
}

void AddObjectUi::Close(EditorUiHost& host) {
  ImGui::CloseCurrentPopup();
  host.Trace().Closed(Title());
  open = false;
}

void AddObjectUi::Ok(EditorSession& session, EditorUiHost& host) {
  // The edit works on a fixed character buffer, so the model gets the text only now.
  model.flags = flags;
  const Status status = model.Ok(session);
  if (!status) {
    host.ShowMessage(status.message());
    return;
  }
  // The new object is looked up through the map's selection for its kind; if nothing is selected
  // there, the note goes without a position.
  const Map& map = session.GetMap();
  const WorldObject* added = model.Kind() == ObjectKind::kPolygon
                                 ? static_cast<const WorldObject*>(map.selectedPolygonObject)
                                 : static_cast<const WorldObject*>(map.selectedBitmapObject);
  std::string note = model.Names()[static_cast<size_t>(model.selected)] + " added";
  if (added != nullptr) {
    note += " at (" + std::to_string(added->x) + ", " + std::to_string(added->y) + ", " +
            std::to_string(added->z) + ")";
  }
  host.StatusNote(note);
  Close(host);
}

void AddObjectUi::Draw(EditorSession& session, EditorUiHost& host) {
  if (!open) {
    return;
  }
  const char* title = Title();
  if (!popupOpened) {
    ImGui::OpenPopup(title);
    popupOpened = true;
  }
  // ImGui wants EndPopup only after a successful begin, so this path returns without it and marks
  // the dialog closed.
  if (!dialog_ui::BeginModal(title)) {
    open = false;
    host.Trace().Closed(title);
    return;
  }
  UiTrace& trace = host.Trace();
  trace.Window(title);
  bool ok = false;

  ImGui::BeginGroup();
  if (ImGui::BeginListBox("##names", ImVec2(kListWidth, kListHeight))) {
    const std::vector<std::string>& names = model.Names();
    for (size_t i = 0; i < names.size(); ++i) {
      // The position serves as ID, so two templates with the same name stay separate rows.
      ImGui::PushID(static_cast<int>(i));
      const bool chosen = model.selected == static_cast<int32_t>(i);
      if (ImGui::Selectable(names[i].c_str(), chosen, ImGuiSelectableFlags_AllowDoubleClick)) {
        model.selected = static_cast<int32_t>(i);
        // Only noted here: OK runs after all widgets are drawn, with the row already selected by
        // the line above.
        if (ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left)) {
          ok = true;
        }
      }
      trace.Item(title, "entry " + std::to_string(i));
      ImGui::PopID();
    }
    ImGui::EndListBox();
  }
  ImGui::EndGroup();
  ImGui::SameLine();

  ImGui::BeginGroup();
  dialog_ui::BeginGroupBox("Location");
  dialog_ui::IntEdit("X", model.x);
  dialog_ui::IntEdit("Y", model.y);
  dialog_ui::IntEdit("Z", model.z);
  dialog_ui::EndGroupBox();
  ImGui::NewLine();
  if (model.Kind() == ObjectKind::kPolygon) {
    dialog_ui::BeginGroupBox("Rotation");
    dialog_ui::IntEdit("X", model.rotX);
    dialog_ui::IntEdit("Y", model.rotY);
    dialog_ui::IntEdit("Z", model.rotZ);
    dialog_ui::EndGroupBox();
    ImGui::NewLine();
  }
  ImGui::AlignTextToFramePadding();
  ImGui::TextUnformatted("Flags:");
  ImGui::SameLine();
  ImGui::SetNextItemWidth(dialog_ui::kEditWidth);
  ImGui::InputText("##flags", flags, sizeof flags);
  ImGui::EndGroup();

  ImGui::Spacing();
  // The button stands first in the expression so that it is drawn even when a double-click has
  // already set ok.
  ok = dialog_ui::Button(trace, title, "OK") || ok;
  ImGui::SameLine();
  const bool cancel = dialog_ui::Button(trace, title, "Cancel");
  // While a message box is up, Enter and Escape must not also press this dialog's buttons. It is
  // read before Ok runs, which may itself raise a message.
  const bool keysFree = !host.MessageOpen();
  if (keysFree && dialog_ui::EnterPressed()) {
    ok = true;
  }
  if (ok) {
    Ok(session, host);
  } else if (cancel || (keysFree && dialog_ui::EscapePressed())) {
    Close(host);
  }
  // Must come before EndPopup, so that a message opens nested in this modal instead of competing
  // with it.
  host.DrawNestedMessages();
  ImGui::EndPopup();
}

}  // namespace vavodor
