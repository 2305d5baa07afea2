// The "Edit Sector" dialog: modal, on the model of editor/edit_sector_dialog.h, for the map's
// selected sector. The Floor and Ceiling Rendering Flags groups, "Floor ID:" and "Ceiling ID:"
// in the Textures group, the heights and "Intensity:" in the Attributes group; OK writes them
// all, Cancel nothing.
#pragma once

#include "editor/edit_sector_dialog.h"
#include "editor/ui/modal_edit_ui.h"

namespace vavodor {

class EditSectorUi {
 public:
  // Opens on the selected sector; with none selected a message says so and nothing opens.
  void Open(EditorSession& session, EditorUiHost& host) { dialog.Open(session, host); }
  bool IsOpen() const { return dialog.IsOpen(); }
  void Draw(EditorSession& session, EditorUiHost& host);

 private:
  ModalEditUi<EditSectorDialog> dialog{"Edit Sector", "Sector changed"};
};

}  // namespace vavodor
