/*
 * Edits one polygon object through fields that mirror its values. LoadSelection takes the object,
 * keeps its values for Cancel and fills the fields; each step, turn or spin button changes one
 * field and goes through Apply, which writes them all as one recorded change. Once Ok, Cancel or
 * Delete has let the object go, the buttons leave the world alone until another is loaded.
 */
#include "editor/edit_polygon_dialog.h"

#include "editor/edit_history.h"
#include "editor/editor_session.h"
#include "world/map.h"
#include "world/polygon_object.h"

namespace vavodor {

namespace {

// In the order of Axis, so one index picks the bit here, the box in spin and the angle in
// rotation.
constexpr std::array<uint32_t, 3> kSpinBits = {kSpinX, kSpinY, kSpinZ};

size_t Index(Axis axis) {
  return static_cast<size_t>(axis);
}

}  // namespace

Status EditPolygonDialog::LoadSelection(EditorSession& session) {
  object = session.GetMap().selectedPolygonObject;
  if (object == nullptr) {
    return Status::Error("No polygon object is selected");
  }
  saved.x = object->x;
  saved.z = object->z;
  saved.rotation = {object->rotX, object->yaw, object->rotZ};
  saved.height = object->GetHeight();
  saved.colorIndex = object->colorIndex;
  saved.red = object->red;
  saved.green = object->green;
  saved.blue = object->blue;
  saved.spinFlags = object->GetFlags() & (kSpinX | kSpinY | kSpinZ);
  Show();
  return Status::Ok();
}

void EditPolygonDialog::Show() {
  object->GetPosition(locX, locY, locZ);
  rotation = {object->rotX, object->yaw, object->rotZ};
  height = object->GetHeight();
  red = object->red;
  green = object->green;
  blue = object->blue;
  for (size_t i = 0; i < kSpinBits.size(); ++i)
    spin[i] = (object->GetFlags() & kSpinBits[i]) != 0;
}

Status EditPolygonDialog::Apply(EditorSession& session) {
  if (object == nullptr) {
    return Status::Ok();
  }
  ChangeRecorder change(session.GetMap(), "Edit Polygon Object");
  change.Touch(*object);
  // The move may be refused; the angles, height, colour and spins below still go in, and
  // CheckMoved reports the refusal at the end.
  object->MoveTo(locX, locZ, true);
  object->rotX = rotation[0];
  object->yaw = rotation[1];
  object->rotZ = rotation[2];
  object->PlaceOnFloor();
  object->SetHeight(height);
  // Moving or turning an object keeps its faces' colour; only new values choose another.
  if (red != object->red || green != object->green || blue != object->blue) {
    // ResetColors needs the palette to choose a colour; without one only the three values are
    // stored.
    if (const uint8_t* palette = session.Palette()) {
      object->ResetColors(red, green, blue, palette);
    } else {
      object->red = red;
      object->green = green;
      object->blue = blue;
    }
  }
  for (size_t i = 0; i < kSpinBits.size(); ++i) {
    if (spin[i])
      object->AddFlags(kSpinBits[i]);
    else
      object->ClearFlags(kSpinBits[i]);
  }
  change.Commit(session.History());
  return CheckMoved(*object, locX, locZ);
}

Status EditPolygonDialog::Step(EditorSession& session, int32_t& field, int32_t step) {
  field += step;
  return Apply(session);
}

Status EditPolygonDialog::Turn(EditorSession& session, Axis axis, int32_t direction) {
  // Zero counts as plus: from 100, direction 0 or 1 gives 116, and −1 gives 84.
  rotation[Index(axis)] += direction < 0 ? -kTurnStep : kTurnStep;
  return Apply(session);
}

Status EditPolygonDialog::ClickSpin(EditorSession& session, Axis axis, bool ticked) {
  spin[Index(axis)] = ticked;
  if (!ticked) {
    // With 0 loaded and 48 reached by three turns, clearing the box writes 0 again.
    rotation[Index(axis)] = saved.rotation[Index(axis)];
  }
  return Apply(session);
}

Status EditPolygonDialog::Ok(EditorSession& session) {
  Status status = Apply(session);
  object = nullptr;
  return status;
}

void EditPolygonDialog::Cancel(EditorSession& session) {
  if (object == nullptr) {
    return;
  }
  // Cancelling is a change of its own, so Undo can bring the edits back; when nothing differs,
  // Commit pushes nothing.
  ChangeRecorder change(session.GetMap(), "Cancel Edit Polygon Object");
  change.Touch(*object);
  object->rotX = saved.rotation[0];
  object->yaw = saved.rotation[1];
  object->rotZ = saved.rotation[2];
  object->MoveTo(saved.x, saved.z, true);
  object->PlaceOnFloor();
  object->SetHeight(saved.height);
  // Set directly, because choosing the nearest colour to the triple again could give another than
  // the object had.
  object->SetFaceColour(saved.colorIndex);
  object->red = saved.red;
  object->green = saved.green;
  object->blue = saved.blue;
  for (uint32_t bit : kSpinBits) {
    if ((saved.spinFlags & bit) != 0)
      object->AddFlags(bit);
    else
      object->ClearFlags(bit);
  }
  change.Commit(session.History());
  object = nullptr;
}

void EditPolygonDialog::Delete(EditorSession& session) {
  if (object == nullptr) {
    return;
  }
  DeleteObject(session, *object, "Delete Polygon Object");
  object = nullptr;
}

void EditPolygonDialog::Refresh(EditorSession& session) {
  if (object == nullptr) {
    return;
  }
  if (!IsInWorld(session, *object)) {
    object = nullptr;
    return;
  }
  // Only the fields are refilled; saved stays as loaded, so Cancel still returns to that state.
  Show();
}

}  // namespace vavodor
