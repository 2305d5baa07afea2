// The level editor's windows, all of them, as the application keeps them for the run: the two Add
// dialogs, Edit Wall and Edit Sector (modal), Edit Bitmap, Edit Polygon and Textures (modeless,
// made once and hidden until wanted). The application opens them from the Build commands that
// name them and draws them every pass, after its own furniture.
#pragma once

#include <vector>

#include "editor/build_commands.h"
#include "editor/ui/add_object_ui.h"
#include "editor/ui/edit_bitmap_ui.h"
#include "editor/ui/edit_polygon_ui.h"
#include "editor/ui/edit_sector_ui.h"
#include "editor/ui/edit_wall_ui.h"
#include "editor/ui/textures_ui.h"
#include "editor/ui/ui_rect.h"

namespace vavodor {

class EditorSession;
class EditorUiHost;

class EditorWindows {
 public:
  // The window the action names (the actions of the commands Edit..., Insert, Show Textures).
  void Open(CommandAction action, EditorSession& session, EditorUiHost& host);
  // One modal dialog is open: the world stands still and the frame's keys are off, as under the
  // program's other modal dialogs.
  bool ModalOpen() const;
  // After Undo or Redo: the open Edit windows show their objects as they are now.
  void Refresh(EditorSession& session);
  void Draw(EditorSession& session, EditorUiHost& host);

  // Where the modeless windows lay in the last Draw: a click there is theirs, not the view's.
  const std::vector<UiRect>& ToolRects() const { return toolRects; }
  // A modeless window had the keyboard's focus in the last Draw: Enter and Escape are its own.
  bool ToolFocused() const { return toolFocused; }

 private:
  AddObjectUi addObject;
  EditWallUi editWall;
  EditSectorUi editSector;
  EditBitmapUi editBitmap;
  EditPolygonUi editPolygon;
  TexturesUi textures;
  std::vector<UiRect> toolRects;
  bool toolFocused = false;
};

}  // namespace vavodor
