// The "Edit Sector" dialog: modal, on the model of editor/edit_sector_dialog.h, for the map's
// selected sector. The Floor and Ceiling Rendering Flags groups, "Floor ID:" and "Ceiling ID:"
// in the Textures group, the heights and "Intensity:" in the Attributes group; OK writes them
// all, Cancel nothing.
#pragma once

#include "editor/edit_sector_dialog.h"

namespace vavodor {

class EditorSession;
class EditorUiHost;

class EditSectorUi {
 public:
  // Opens on the selected sector; with none selected a message says so and nothing opens.
  void Open(EditorSession& session, EditorUiHost& host);
  bool IsOpen() const { return open; }
  void Draw(EditorSession& session, EditorUiHost& host);

 private:
  void Close(EditorUiHost& host);

  EditSectorDialog model;
  bool open = false;
  bool popupOpened = false;
};

}  // namespace vavodor
