/*
 * Marks, recognises and deletes placed objects, and checks whether a move took effect. Deletion is
 * a special y value rather than removal from the map's list, so a listed object must also pass
 * IsDeleted to count as in the world.
 */
#include "editor/object_edits.h"

#include <string>

#include "editor/edit_history.h"
#include "editor/editor_session.h"
#include "editor/world_snapshot.h"
#include "world/bitmap_object.h"
#include "world/map.h"
#include "world/polygon_object.h"

namespace vavodor {

bool IsDeleted(const WorldObject& object) {
  return object.y == kDeletedY;
}

bool IsInWorld(const EditorSession& session, const WorldObject& object) {
  const Map& map = session.GetMap();
  // The object's real type decides which of the map's two lists is searched.
  const bool polygon = dynamic_cast<const PolygonObject*>(&object) != nullptr;
  return !IsDeleted(object) && IsListed(polygon ? map.polygonObjects : map.bitmapObjects, &object);
}

Status CheckMoved(const WorldObject& object, int32_t x, int32_t z) {
  if (object.x == x && object.z == z) {
    return Status::Ok();
  }
  return Status::Error("(" + std::to_string(x) + ", " + std::to_string(z) +
                       ") lies outside every region; the object stays where it was");
}

void DeleteObject(EditorSession& session, WorldObject& object, const char* label) {
  Map& map = session.GetMap();
  ChangeRecorder change(map, label);
  // Recorded before y changes, so Undo has the old height to put back.
  change.Touch(object);
  object.y = kDeletedY;
  object.Unlink();
  // Cleared before Commit, as the selections are part of the change: Undo brings the selection
  // back with the object.
  if (map.selectedBitmapObject == &object)
    map.SetSelectedBitmapObject(nullptr);
  if (map.selectedPolygonObject == &object)
    map.SetSelectedPolygonObject(nullptr);
  change.Commit(session.History());
}

}  // namespace vavodor
