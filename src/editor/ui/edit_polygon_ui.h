// The "Edit Polygon" window: modeless, on the model of editor/edit_polygon_dialog.h, for the map's
// selected polygon object. Location and Elevation as in Edit Bitmap, the three rotations with
// their "-" and "+" buttons, the colour's R, G and B, the three spin boxes; OK, Cancel and Delete
// hide it. Every button changes the world at once.
#pragma once

#include "editor/edit_polygon_dialog.h"
#include "editor/ui/object_window.h"
#include "editor/ui/ui_rect.h"

namespace vavodor {

class EditPolygonUi {
 public:
  // Loads the selection and shows the window; with no polygon object selected a message says so.
  void Open(EditorSession& session, EditorUiHost& host) { window.Open(session, host); }
  bool IsOpen() const { return window.IsOpen(); }
  // Where the window lay in the last Draw, and whether it had the keyboard focus.
  const UiRect& Rect() const { return window.Rect(); }
  bool Focused() const { return window.Focused(); }
  // After an undo or redo: the edits show the object again, or the window hides when the object
  // left the world.
  void Refresh(EditorSession& session) { window.Refresh(session); }
  void Draw(EditorSession& session, EditorUiHost& host);

 private:
  ObjectWindow<EditPolygonDialog> window{"Edit Polygon", kDeletePolygonQuestion,
                                         "Polygon object deleted"};
};

}  // namespace vavodor
