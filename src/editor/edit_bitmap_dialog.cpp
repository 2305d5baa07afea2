/*
 * Edits one held bitmap object through plain number fields that are written to the world by Apply.
 * LoadSelection must succeed first; Ok, Cancel and Delete let the object go, after which the
 * buttons do nothing until the next load.
 */
#include "editor/edit_bitmap_dialog.h"

#include <string>

#include "editor/edit_history.h"
#include "editor/editor_session.h"
#include "world/bitmap_object.h"
#include "world/map.h"

namespace vavodor {

Status EditBitmapDialog::LoadSelection(EditorSession& session) {
  object = session.GetMap().selectedBitmapObject;
  if (object == nullptr) {
    return Status::Error("No bitmap object is selected");
  }
  savedX = object->x;
  savedZ = object->z;
  savedHeight = object->GetHeight();
  Show();
  return Status::Ok();
}

void EditBitmapDialog::Show() {
  object->GetPosition(locX, locY, locZ);
  height = object->GetHeight();
}

Status EditBitmapDialog::Apply(EditorSession& session) {
  if (object == nullptr) {
    return Status::Ok();
  }
  ChangeRecorder change(session.GetMap(), "Edit Bitmap Object");
  change.Touch(*object);
  object->SetHeight(height);
  object->MoveTo(locX, locZ, true);
  change.Commit(session.History());
  return CheckMoved(*object, locX, locZ);
}

Status EditBitmapDialog::Step(EditorSession& session, int32_t& field, int32_t step) {
  // The field keeps its step even if the move fails: from 100, a refused step to 102 leaves 102
  // shown, and the next one tries 104.
  field += step;
  return Apply(session);
}

Status EditBitmapDialog::Ok(EditorSession& session) {
  Status status = Apply(session);
  object = nullptr;
  return status;
}

void EditBitmapDialog::Cancel(EditorSession& session) {
  if (object == nullptr) {
    return;
  }
  // Cancel records a change of its own instead of undoing earlier ones, so an undo afterwards
  // brings the edited values back.
  ChangeRecorder change(session.GetMap(), "Cancel Edit Bitmap Object");
  change.Touch(*object);
  object->SetHeight(savedHeight);
  object->MoveTo(savedX, savedZ, true);
  change.Commit(session.History());
  object = nullptr;
}

void EditBitmapDialog::Delete(EditorSession& session) {
  if (object == nullptr) {
    return;
  }
  DeleteObject(session, *object, "Delete Bitmap Object");
  object = nullptr;
}

void EditBitmapDialog::Refresh(EditorSession& session) {
  if (object == nullptr) {
    return;
  }
  // Tested before Show reads the object. The values saved for Cancel are left as loaded.
  if (!IsInWorld(session, *object)) {
    object = nullptr;
    return;
  }
  Show();
}

}  // namespace vavodor
