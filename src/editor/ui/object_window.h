// What the Edit Bitmap and Edit Polygon windows share: a modeless window on a dialog model for the
// map's selected object, the Location and Elevation groups, and OK, Cancel and Delete under what
// each window draws of its own, all three hiding it. The model has LoadSelection, HasObject,
// Refresh, the location steps, Ok, Cancel and Delete of editor/edit_bitmap_dialog.h.
#pragma once

#include <imgui.h>

#include <string>
#include <string_view>

#include "data/status.h"
#include "editor/ui/dialog_widgets.h"
#include "editor/ui/object_buttons.h"
#include "editor/ui/ui_host.h"
#include "editor/ui/ui_rect.h"
#include "editor/ui/ui_trace.h"

namespace vavodor {

class EditorSession;

// "Location" with the cross of buttons and Loc X, Y, Z, then "Elevation" with Raise, Lower and
// Ht under it.
template <typename Model>
void LocationAndElevation(ObjectButtons& buttons, Model& model) {
  EditorSession& session = buttons.session;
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
}

template <typename Model>
class ObjectWindow {
 public:
  // deleteQuestion is asked before Delete; deletedNote goes to the status bar after it.
  ObjectWindow(const char* title, std::string_view deleteQuestion, const char* deletedNote)
      : title(title), deleteQuestion(deleteQuestion), deletedNote(deletedNote) {}

  // Loads the selection and shows the window; with no object of the model's kind selected a
  // message says so.
  void Open(EditorSession& session, EditorUiHost& host) {
    const Status status = model.LoadSelection(session);
    if (!status) {
      host.ShowMessage(status.message());
      return;
    }
    open = true;
    focus = true;
  }
  bool IsOpen() const { return open; }
  const UiRect& Rect() const { return rect; }
  bool Focused() const { return focused; }
  void Refresh(EditorSession& session) { model.Refresh(session); }

  // Draws the window; fields(trace, buttons, model) draws what lies above OK, Cancel and Delete.
  template <typename Fields>
  void Draw(EditorSession& session, EditorUiHost& host, const Fields& fields) {
    if (!open) {
      return;
    }
    if (!model.HasObject()) {
      Hide(host);
      return;
    }
    bool stayOpen = true;
    UiTrace& trace = host.Trace();
    if (dialog_ui::BeginTrackedTool(trace, title, &stayOpen, focus, rect, focused)) {
      ObjectButtons buttons{session, host, title};
      fields(trace, buttons, model);
      ImGui::Spacing();
      const bool keysFree = !host.MessageOpen();
      if (dialog_ui::Button(trace, title, "OK") || (keysFree && dialog_ui::EnterPressed())) {
        buttons.Report(model.Ok(session));
        Hide(host);
      }
      ImGui::SameLine();
      if (dialog_ui::Button(trace, title, "Cancel") || (keysFree && dialog_ui::EscapePressed())) {
        model.Cancel(session);
        Hide(host);
      }
      ImGui::SameLine();
      if (dialog_ui::Button(trace, title, "Delete")) {
        host.AskYesNo(std::string(deleteQuestion), [this, &session, &host](bool yes) {
          if (yes && model.HasObject()) {
            model.Delete(session);
            host.StatusNote(deletedNote);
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

 private:
  void Hide(EditorUiHost& host) {
    open = false;
    host.Trace().Closed(title);
  }

  const char* title;
  std::string_view deleteQuestion;
  const char* deletedNote;
  Model model;
  bool open = false;
  UiRect rect;
  bool focused = false;
  bool focus = false;  // comes to the front at the next Draw
};

}  // namespace vavodor
