// The "Edit Bitmap" window: modeless, on the model of editor/edit_bitmap_dialog.h, for the map's
// selected bitmap object. The four location buttons laid out as a cross, Loc X, Y, Z, Raise,
// Lower and Ht in the Elevation group; OK, Cancel and Delete hide it. Every button changes the
// world at once; a problem the model reports goes to a message box.
#pragma once

#include "editor/edit_bitmap_dialog.h"
#include "editor/ui/object_window.h"
#include "editor/ui/ui_rect.h"

namespace vavodor {

class EditBitmapUi {
 public:
  // Loads the selection and shows the window; with no bitmap object selected a message says so.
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
  ObjectWindow<EditBitmapDialog> window{"Edit Bitmap", kDeleteBitmapQuestion,
                                        "Bitmap object deleted"};
};

}  // namespace vavodor
