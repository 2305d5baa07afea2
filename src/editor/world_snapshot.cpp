/*
 * Copies the editable fields of sectors, walls, placed objects and the editor's selection into
 * plain state values, and writes such values back. Surface and wall textures return through the
 * map's setters, while selections and current textures are assigned directly. An object's state
 * also says whether its region's list and one of the map's two lists hold it. Restoring an object
 * compares that with the lists as they stand, reserves cells, leaves lists, writes the fields and
 * only then joins lists.
 */
#include "editor/world_snapshot.h"

#include "data/node_pool.h"
#include "world/map.h"
#include "world/polygon_object.h"

namespace vavodor {

namespace {

ObjectList& MapListOf(Map& map, const ObjectState& state) {
  return state.polygon != nullptr ? map.polygonObjects : map.bitmapObjects;
}

}  // namespace

// Walks the list from its head and compares addresses, so the cost grows with the list's length;
// an empty list gives false.
bool IsListed(const ObjectList& list, const ListItem* item) {
  for (const ListNode* node = list.head; node != nullptr; node = node->next) {
    if (node->item == item)
      return true;
  }
  return false;
}

SectorState CaptureSector(Sector& sector) {
  return SectorState{&sector,
                     sector.floorHeight,
                     sector.ceilingHeight,
                     sector.floorTextureIndex,
                     sector.ceilingTextureIndex,
                     sector.floorFlags,
                     sector.ceilingFlags,
                     sector.intensity};
}

void RestoreSector(Map& map, const SectorState& state) {
  Sector& sector = *state.sector;
  sector.floorHeight = state.floorHeight;
  sector.ceilingHeight = state.ceilingHeight;
  map.SetFloorTexture(sector, state.floorTextureIndex);
  map.SetCeilingTexture(sector, state.ceilingTextureIndex);
  sector.floorFlags = state.floorFlags;
  sector.ceilingFlags = state.ceilingFlags;
  sector.intensity = state.intensity;
}

WallState CaptureWall(Wall& wall) {
  return WallState{&wall, wall.textureIndex, wall.flags};
}

void RestoreWall(Map& map, const WallState& state) {
  map.SetWallTexture(*state.wall, state.textureIndex);
  state.wall->flags = state.flags;
}

ObjectState CaptureObject(const Map& map, WorldObject& object) {
  ObjectState state;
  state.object = &object;
  // The cast gives null for an object of another kind, and that null later selects the bitmap
  // list, here and in MapListOf.
  state.polygon = dynamic_cast<PolygonObject*>(&object);
  state.region = object.region;
  state.sector = object.sector;
  state.x = object.x;
  state.y = object.y;
  state.z = object.z;
  state.height = object.height;
  state.rotX = object.rotX;
  state.yaw = object.yaw;
  state.rotZ = object.rotZ;
  state.flags = object.flags;
  state.typeIndex = object.typeIndex;
  if (state.polygon != nullptr) {
    state.colorIndex = state.polygon->colorIndex;
    state.red = state.polygon->red;
    state.green = state.polygon->green;
    state.blue = state.polygon->blue;
  }
  state.inRegionList = object.region != nullptr && IsListed(object.region->objects, &object);
  state.inMapList =
      IsListed(state.polygon != nullptr ? map.polygonObjects : map.bitmapObjects, &object);
  return state;
}

Status RestoreObject(Map& map, const ObjectState& state) {
  WorldObject& object = *state.object;
  ObjectList& mapList = MapListOf(map, state);
  const bool inRegionList = object.region != nullptr && IsListed(object.region->objects, &object);
  const bool inMapList = IsListed(mapList, &object);
  // An object listed in region A whose state names region B has to join B although it is listed
  // already, so the regions are compared as well as the two flags.
  const bool joinRegion = state.inRegionList && (!inRegionList || object.region != state.region);
  const bool joinMap = state.inMapList && !inMapList;
  // The count is 0, 1 or 2 and takes no credit for lists about to be left: moving from region A to
  // B asks for one cell. Reserving has to precede the first removal, or a failure would leave the
  // object half restored.
  const int64_t cells = (joinRegion ? 1 : 0) + (joinMap ? 1 : 0);
  if (cells > 0 && (theNodePool == nullptr || !theNodePool->Reserve(cells))) {
    return Status::Error("out of memory: the object could not be listed again");
  }
  // This must run before object.region is overwritten below, because the list to leave is that of
  // the region the object stands in now.
  if (inRegionList && (!state.inRegionList || object.region != state.region)) {
    object.region->objects.Remove(&object);
  }
  if (inMapList && !state.inMapList) {
    mapList.Remove(&object);
  }
  object.region = state.region;
  object.sector = state.sector;
  object.x = state.x;
  object.y = state.y;
  object.z = state.z;
  object.height = state.height;
  object.rotX = state.rotX;
  object.yaw = state.yaw;
  object.rotZ = state.rotZ;
  object.flags = state.flags;
  object.typeIndex = state.typeIndex;
  if (state.polygon != nullptr) {
    state.polygon->SetFaceColour(state.colorIndex);
    state.polygon->red = state.red;
    state.polygon->green = state.green;
    state.polygon->blue = state.blue;
  }
  // An insert that is redone, and only such a change lists an object in the map again, had it
  // at the head: every later insert was undone before it.
  if (joinRegion) {
    // state.region is not null here: CaptureObject sets inRegionList only for an object that has a
    // region. The cell was reserved above, so the result of AddHead is not looked at.
    state.region->objects.AddHead(&object);
  }
  if (joinMap) {
    mapList.AddHead(&object);
  }
  return Status::Ok();
}

EditorState CaptureEditorState(const Map& map) {
  return EditorState{map.selectedWall,          map.selectedSector,     map.selectedBitmapObject,
                     map.selectedPolygonObject, map.currentWallTexture, map.currentFloorTexture,
                     map.currentCeilingTexture};
}

void RestoreEditorState(Map& map, const EditorState& state) {
  map.selectedWall = state.selectedWall;
  map.selectedSector = state.selectedSector;
  map.selectedBitmapObject = state.selectedBitmapObject;
  map.selectedPolygonObject = state.selectedPolygonObject;
  map.currentWallTexture = state.currentWallTexture;
  map.currentFloorTexture = state.currentFloorTexture;
  map.currentCeilingTexture = state.currentCeilingTexture;
}

}  // namespace vavodor
