// The parts of the world the editor changes, captured so that a change can be undone and redone:
// a sector's heights, surfaces and light, a wall's texture and flags, a placed object's place,
// angles, colour and flags together with the lists it is in, and the editor's own state on the
// map (what is selected, the current textures).
//
// A state names its record by pointer; records and placed objects live as long as the map, and
// the editor never frees a placed object (an insert that is undone only leaves the lists), so the
// pointers stay good for the editor's whole session. Restoring a state writes every field it
// holds, through the map's texture setters where a texture reference goes with an index.
#pragma once

#include <cstdint>

#include "data/object_list.h"
#include "data/status.h"

namespace vavodor {

class BitmapObject;
class Map;
class PolygonObject;
class WorldObject;
struct Region;
struct Sector;
struct Wall;

struct SectorState {
  Sector* sector = nullptr;
  int32_t floorHeight = 0;  // world units
  int32_t ceilingHeight = 0;
  uint32_t floorTextureIndex = 0;
  uint32_t ceilingTextureIndex = 0;
  uint32_t floorFlags = 0;  // surface flags (data/surface_flags.h)
  uint32_t ceilingFlags = 0;
  int32_t intensity = 0;
  bool operator==(const SectorState&) const = default;
};

struct WallState {
  Wall* wall = nullptr;
  uint32_t textureIndex = 0;
  uint32_t flags = 0;  // surface flags
  bool operator==(const WallState&) const = default;
};

struct ObjectState {
  WorldObject* object = nullptr;
  PolygonObject* polygon = nullptr;  // the same object when it is a polygon object, else null
  Region* region = nullptr;          // where it stands; null before it was first placed
  Sector* sector = nullptr;
  int32_t x = 0;  // world units
  int32_t y = 0;
  int32_t z = 0;
  int32_t height = 0;  // above the floor
  int32_t rotX = 0;    // 1/2048 turn
  int32_t yaw = 0;
  int32_t rotZ = 0;
  uint32_t flags = 0;
  int32_t typeIndex = 0;
  int32_t colorIndex = 0;  // polygon objects: the faces' colour row and the editor's triple
  int32_t red = 0;
  int32_t green = 0;
  int32_t blue = 0;
  bool inRegionList = false;  // listed in its region's objects, so it is drawn
  bool inMapList = false;     // listed in the map's placed objects, so Save All writes it
  bool operator==(const ObjectState&) const = default;
};

// What the editor has selected and the current texture of each kind of surface.
struct EditorState {
  Wall* selectedWall = nullptr;
  Sector* selectedSector = nullptr;
  BitmapObject* selectedBitmapObject = nullptr;
  PolygonObject* selectedPolygonObject = nullptr;
  int32_t currentWallTexture = 0;
  int32_t currentFloorTexture = 0;
  int32_t currentCeilingTexture = 0;
  bool operator==(const EditorState&) const = default;
};

SectorState CaptureSector(Sector& sector);
void RestoreSector(Map& map, const SectorState& state);

WallState CaptureWall(Wall& wall);
void RestoreWall(Map& map, const WallState& state);

// The map tells which of its two lists the object belongs in.
ObjectState CaptureObject(const Map& map, WorldObject& object);
// Takes the list cells it needs first: when memory runs out it fails and changes nothing.
Status RestoreObject(Map& map, const ObjectState& state);

EditorState CaptureEditorState(const Map& map);
void RestoreEditorState(Map& map, const EditorState& state);

// True when item is listed in list.
bool IsListed(const ObjectList& list, const ListItem* item);

}  // namespace vavodor
