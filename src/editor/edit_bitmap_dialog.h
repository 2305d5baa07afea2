// The "Edit Bitmap" dialog's model: moves and raises the map's selected bitmap object, or deletes
// it. Every button acts on the world at once and is one step of the history; Cancel returns the
// object to where it was when the selection was loaded. The window code shows the edits, writes
// what the user types into them, and calls the buttons.
#pragma once

#include <cstdint>
#include <string_view>

#include "data/status.h"
#include "editor/object_edits.h"

namespace vavodor {

class BitmapObject;
class EditorSession;

inline constexpr std::string_view kDeleteBitmapQuestion = "Delete Bitmap Object, are you sure?";

class EditBitmapDialog {
 public:
  // Holds the map's selected bitmap object, remembers its position and height for Cancel and
  // shows them. With none selected it says so and holds nothing.
  Status LoadSelection(EditorSession& session);
  bool HasObject() const { return object != nullptr; }
  BitmapObject* Object() const { return object; }

  // The common tail of every button: the height, then a move to (Loc X, Loc Z), relinked. A
  // point outside every region leaves the object where it was (and says so) while the edits
  // keep what was typed. Loc Y plays no part.
  Status Apply(EditorSession& session);
  // Loc X or Loc Z ± 2, or the height ± 2; then Apply.
  Status IncX(EditorSession& session) { return Step(session, locX, kLocationStep); }
  Status DecX(EditorSession& session) { return Step(session, locX, -kLocationStep); }
  Status IncZ(EditorSession& session) { return Step(session, locZ, kLocationStep); }
  Status DecZ(EditorSession& session) { return Step(session, locZ, -kLocationStep); }
  Status Raise(EditorSession& session) { return Step(session, height, kLocationStep); }
  Status Lower(EditorSession& session) { return Step(session, height, -kLocationStep); }
  // Apply, then let the object go.
  Status Ok(EditorSession& session);
  // The position and height remembered at LoadSelection, then let the object go.
  void Cancel(EditorSession& session);
  // After "Delete Bitmap Object, are you sure?" was answered Yes: y = 10000, out of its region's
  // list so it is not drawn, still in the map's list; the map's selection is cleared and the
  // edits are not applied.
  void Delete(EditorSession& session);
  // After an undo or redo: shows the object's values again, or lets it go when it has left the
  // world (its insert was undone, or it was deleted).
  void Refresh(EditorSession& session);

  int32_t locX = 0;  // "Loc X:", world units
  int32_t locY = 0;
  int32_t locZ = 0;
  int32_t height = 0;  // "Ht:", above the floor

 private:
  Status Step(EditorSession& session, int32_t& field, int32_t step);
  void Show();

  BitmapObject* object = nullptr;
  int32_t savedX = 0;
  int32_t savedZ = 0;
  int32_t savedHeight = 0;
};

}  // namespace vavodor
