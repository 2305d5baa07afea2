// The "Edit Wall" dialog: modal, on the model of editor/edit_wall_dialog.h, for the map's selected
// wall. The Rendering Flags group (five boxes and "Value:") and "Texture ID:" in the Attributes
// group; OK writes both, Cancel nothing. A texture the world has not got is refused in a message
// box and the dialog stays open.
#pragma once

#include "editor/edit_wall_dialog.h"
#include "editor/ui/modal_edit_ui.h"

namespace vavodor {

class EditWallUi {
 public:
  // Opens on the selected wall; with none selected a message says so and nothing opens.
  void Open(EditorSession& session, EditorUiHost& host) { dialog.Open(session, host); }
  bool IsOpen() const { return dialog.IsOpen(); }
  void Draw(EditorSession& session, EditorUiHost& host);

 private:
  ModalEditUi<EditWallDialog> dialog{"Edit Wall", "Wall changed"};
};

}  // namespace vavodor
