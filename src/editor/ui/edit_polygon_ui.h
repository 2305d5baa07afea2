// The "Edit Polygon" window: modeless, on the model of editor/edit_polygon_dialog.h, for the map's
// selected polygon object. Location and Elevation as in Edit Bitmap, the three rotations with
// their "-" and "+" buttons, the colour's R, G and B, the three spin boxes; OK, Cancel and Delete
// hide it. Every button changes the world at once.
#pragma once

#include "editor/edit_polygon_dialog.h"
#include "editor/ui/ui_rect.h"

namespace vavodor {

class EditorSession;
class EditorUiHost;

class EditPolygonUi {
 public:
  // Loads the selection and shows the window; with no polygon object selected a message says so.
  void Open(EditorSession& session, EditorUiHost& host);
  bool IsOpen() const { return open; }
  // Where the window lay in the last Draw, and whether it had the keyboard focus.
  const UiRect& Rect() const { return rect; }
  bool Focused() const { return focused; }
  // After an undo or redo, as Edit Bitmap's.
  void Refresh(EditorSession& session);
  void Draw(EditorSession& session, EditorUiHost& host);

 private:
  void Hide(EditorUiHost& host);

  EditPolygonDialog model;
  bool open = false;
  UiRect rect;
  bool focused = false;
  bool focus = false;  // comes to the front at the next Draw
};

}  // namespace vavodor
