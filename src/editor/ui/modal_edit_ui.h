// What the Edit Wall and Edit Sector dialogs share: a modal window on a dialog model for the map's
// selection, with OK (Enter) and Cancel (Escape) under what each dialog draws of its own. OK
// writes the model and closes it, or leaves it open with the model's message; Cancel writes
// nothing. The model has Open(session), Ok(session) and Cancel().
#pragma once

#include <imgui.h>

#include "data/status.h"
#include "editor/ui/dialog_widgets.h"
#include "editor/ui/ui_host.h"
#include "editor/ui/ui_trace.h"

namespace vavodor {

class EditorSession;

template <typename Model>
class ModalEditUi {
 public:
  // changedNote goes to the status bar when OK has written the model.
  ModalEditUi(const char* title, const char* changedNote)
      : title(title), changedNote(changedNote) {}

  // Opens on the selection; with none a message says so and nothing opens.
  void Open(EditorSession& session, EditorUiHost& host) {
    const Status status = model.Open(session);
    if (!status) {
      host.ShowMessage(status.message());
      return;
    }
    open = true;
    popupOpened = false;
  }
  bool IsOpen() const { return open; }
  const char* Title() const { return title; }

  // Draws the dialog; fields(trace, model) draws what lies above OK and Cancel.
  template <typename Fields>
  void Draw(EditorSession& session, EditorUiHost& host, const Fields& fields) {
    if (!open) {
      return;
    }
    if (!popupOpened) {
      ImGui::OpenPopup(title);
      popupOpened = true;
    }
    if (!dialog_ui::BeginModal(title)) {
      model.Cancel();
      open = false;
      host.Trace().Closed(title);
      return;
    }
    UiTrace& trace = host.Trace();
    trace.Window(title);
    fields(trace, model);
    ImGui::NewLine();
    ImGui::Spacing();
    const bool keysFree = !host.MessageOpen();
    const bool ok =
        dialog_ui::Button(trace, title, "OK") || (keysFree && dialog_ui::EnterPressed());
    ImGui::SameLine();
    const bool cancel =
        dialog_ui::Button(trace, title, "Cancel") || (keysFree && dialog_ui::EscapePressed());
    if (ok) {
      const Status status = model.Ok(session);
      if (status) {
        host.StatusNote(changedNote);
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

 private:
  void Close(EditorUiHost& host) {
    ImGui::CloseCurrentPopup();
    host.Trace().Closed(title);
    open = false;
  }

  const char* title;
  const char* changedNote;
  Model model;
  bool open = false;
  bool popupOpened = false;
};

}  // namespace vavodor
