// The "Add Bitmap Object" and "Add Polygon Object" dialogs: modal, on the model of
// editor/add_object_dialog.h. The list of template names, the location preset from the camera
// (for bodies also the rotation), "Flags:", OK and Cancel; a double-click on a name is OK. A
// refusal is shown in a message box and the dialog stays open.
#pragma once

#include "editor/add_object_dialog.h"

namespace vavodor {

class EditorSession;
class EditorUiHost;

class AddObjectUi {
 public:
  // Fills the model and opens the dialog on the next Draw; a world whose list of names cannot be
  // read gets a message instead.
  void Open(ObjectKind kind, EditorSession& session, EditorUiHost& host);
  bool IsOpen() const { return open; }
  void Draw(EditorSession& session, EditorUiHost& host);

 private:
  const char* Title() const;
  void Ok(EditorSession& session, EditorUiHost& host);
  void Close(EditorUiHost& host);

  AddObjectDialog model;
  bool open = false;
  bool popupOpened = false;
  char flags[32] = {};
};

}  // namespace vavodor
