/*
 * Reads the list of object names and turns a chosen entry into an object placed in the map. Open
 * fills the names and presets location and angles from the camera; Ok reads those fields back,
 * with whatever was edited since. Ok checks selection, template and list cells first, then creates
 * the object and moves it, and only after that hands it to the map, selects it and commits the
 * change. Until the hand-over a local unique_ptr owns the object, so an early return destroys it.
 */
#include "editor/add_object_dialog.h"

#include <memory>
#include <utility>

#include "data/node_pool.h"
#include "editor/edit_history.h"
#include "editor/editor_session.h"
#include "editor/list_names.h"
#include "world/bitmap_object.h"
#include "world/camera.h"
#include "world/map.h"
#include "world/polygon_object.h"

namespace vavodor {

namespace {

// A placed object takes a cell in the map's list and one in its region's.
constexpr int64_t kCellsPerObject = 2;

const char* ListName(ObjectKind kind) {
  return kind == ObjectKind::kPolygon ? "MPLYOBJS.TXT" : "MBMPOBJS.TXT";
}

std::string Point(int32_t x, int32_t z) {
  return "(" + std::to_string(x) + ", " + std::to_string(z) + ")";
}

}  // namespace

Status ReadObjectNames(EditorSession& session, ObjectKind kind, std::vector<std::string>& names) {
  Status status = ReadListNames(session.GetResMgr(), ListName(kind), names);
  if (kind == ObjectKind::kPolygon) {
    for (std::string& name : names)
      name = WithoutEnding(name, ".BOD");
  }
  return status;
}

// Location and angles are set before the list is read, so they are preset even when the returned
// status is an error.
Status AddObjectDialog::Open(ObjectKind objectKind, EditorSession& session) {
  kind = objectKind;
  selected = -1;
  flags.clear();
  const Camera& camera = session.GetCamera();
  x = camera.x;
  y = camera.y;
  z = camera.z;
  rotX = camera.rotX;
  rotY = camera.yaw;
  rotZ = camera.rotZ;
  return ReadObjectNames(session, kind, names);
}

Status AddObjectDialog::Ok(EditorSession& session) {
  if (selected < 0 || static_cast<size_t>(selected) >= names.size()) {
    return Status::Error(std::string(kSelectAnObject));
  }
  Map& map = session.GetMap();
  const bool polygon = kind == ObjectKind::kPolygon;
  const uint32_t templates =
      polygon ? map.polygonObjectTemplateCount : map.bitmapObjectTemplateCount;
  const std::string& name = names[static_cast<size_t>(selected)];
  if (static_cast<uint32_t>(selected) >= templates) {
    return Status::Error(name + ": line " + std::to_string(selected + 1) + " of " + ListName(kind) +
                         " has no template; the world loaded " + std::to_string(templates) +
                         "; nothing was added");
  }
  // Reserved before the object exists, so that running short of cells is found while there is
  // nothing to take back.
  if (theNodePool == nullptr || !theNodePool->Reserve(kCellsPerObject)) {
    return Status::Error("Out of memory: " + name + " could not be listed; nothing was added");
  }
  std::unique_ptr<WorldObject> object;
  if (polygon) {
    object = map.polygonObjectTemplates[static_cast<size_t>(selected)].CreateFromTemplate();
  } else {
    object = map.bitmapObjectTemplates[static_cast<size_t>(selected)].CreateFromTemplate();
  }
  ChangeRecorder change(map, polygon ? "Add Polygon Object" : "Add Bitmap Object");
  // Must come before MoveTo: the recorded before state is then that of an object not yet placed,
  // which is what undo returns to.
  change.Touch(*object);
  object->MoveTo(x, z, true);
  // MoveTo reports no status here; a region that is still null is the sign that the point hit
  // none.
  if (object->region == nullptr) {
    return Status::Error(name + ": " + Point(x, z) +
                         " lies outside every region of the map; nothing was added");
  }
  if (polygon) {
    object->rotX = rotX;
    object->yaw = rotY;
    object->rotZ = rotZ;
    object->PlaceOnFloor();
  }
  object->SetTypeIndex(selected);
  // Taken before the move below, which leaves object null. The map's vector owns the object from
  // then on; the list and the selection get the plain pointer.
  WorldObject* placed = object.get();
  map.placedObjects.push_back(std::move(object));
  if (polygon) {
    map.polygonObjects.AddHead(placed);
    map.SetSelectedPolygonObject(static_cast<PolygonObject*>(placed));
  } else {
    map.bitmapObjects.AddHead(placed);
    map.SetSelectedBitmapObject(static_cast<BitmapObject*>(placed));
  }
  change.Commit(session.History());
  return Status::Ok();
}

}  // namespace vavodor
