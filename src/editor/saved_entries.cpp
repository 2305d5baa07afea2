/*
 * Builds the contents of the three entries in memory and writes nothing to disk. The map image is
 * a copy of the loaded one with fields overwritten in place, so its size and layout stay as they
 * were, while the two texts are built afresh from the object lists. Both texts and the count walk
 * the lists through one helper, so they agree on the order and on which objects are left out.
 */
#include "editor/saved_entries.h"

#include <cstring>
#include <functional>

#include "data/little_endian.h"
#include "editor/object_edits.h"
#include "world/bitmap_object.h"
#include "world/map.h"
#include "world/map_format.h"
#include "world/polygon_object.h"

namespace vavodor {

namespace {

// Calls write for each object of list that is saved, in the order it was read: from the tail,
// since every object went in at the head.
void ForSavedObjects(const ObjectList& list, const std::function<void(WorldObject&)>& write) {
  for (const ListNode* node = list.tail; node != nullptr; node = node->prev) {
    // A deleted object can still be linked in its list, so each one is tested here rather than
    // trusting the list to hold live objects only.
    auto& object = *static_cast<WorldObject*>(node->item);
    if (!IsDeleted(object))
      write(object);
  }
}

Status Short(const char* what, uint64_t index) {
  return Status::Error("MAP.RAM: " + std::string(what) + " " + std::to_string(index) +
                       " lies beyond the end of the map image");
}

}  // namespace

Status PatchedMapImage(const Map& map, std::vector<uint8_t>& image) {
  if (map.rawImage == nullptr || map.rawSize == 0) {
    return Status::Error("MAP.RAM: no map image is loaded");
  }
  // Patching a copy leaves the loaded image untouched. After an error image holds a partly patched
  // copy, so the caller must not store it.
  image.assign(map.rawImage.get(), map.rawImage.get() + map.rawSize);
  const uint64_t size = map.rawSize;
  // The map's record pointers point into its own image; as offsets they serve for the copy too.
  const uint64_t walls = static_cast<uint64_t>(map.rawWalls - map.rawImage.get());
  for (uint32_t i = 0; i < map.wallCount; ++i) {
    // Widened to 64 bits before multiplying, so a large wall count cannot wrap round and slip past
    // the bounds check.
    const uint64_t at = walls + uint64_t{i} * kMapWallRecordSize;
    if (at + kMapWallRecordSize > size)
      return Short("wall", i);
    const Wall& wall = map.walls[i];
    EncodeU32(&image[at + kWallTextureField], wall.textureIndex);
    EncodeU32(&image[at + kWallFlagsField], wall.flags);
  }
  // Sector records vary in length, so the offset is carried from one to the next instead of being
  // computed from i.
  uint64_t at = static_cast<uint64_t>(map.rawSectors - map.rawImage.get());
  for (uint32_t i = 0; i < map.sectorCount; ++i) {
    if (at + kMapSectorHeaderSize > size)
      return Short("sector", i);
    const Sector& sector = map.sectors[i];
    uint8_t* record = &image[at];
    EncodeU32(record + kSectorFloorField, static_cast<uint32_t>(sector.floorHeight));
    EncodeU32(record + kSectorCeilingField, static_cast<uint32_t>(sector.ceilingHeight));
    EncodeU32(record + kSectorFloorTextureField, sector.floorTextureIndex);
    EncodeU32(record + kSectorCeilingTextureField, sector.ceilingTextureIndex);
    EncodeU32(record + kSectorFloorFlagsField, sector.floorFlags);
    EncodeU32(record + kSectorCeilingFlagsField, sector.ceilingFlags);
    // The bias shifts the signed intensity for storage: −128 is written as 0, and 0 as 128.
    EncodeU32(record + kSectorLightField, static_cast<uint32_t>(sector.intensity + kIntensityBias));
    // Steps over the header and the region indices behind it: a sector with 3 regions advances by
    // the header plus 3 × kMapIndexSize. The count comes from the record itself.
    at += kMapSectorHeaderSize +
          uint64_t{kMapIndexSize} * DecodeU32(record + kSectorRegionCountField);
  }
  return Status::Ok();
}

std::string PlacedBitmapObjectsText(const Map& map) {
  std::string text;
  ForSavedObjects(map.bitmapObjects, [&text](WorldObject& o) {
    int32_t x = 0, y = 0, z = 0;
    o.GetPosition(x, y, z);
    text += FormatPlacedBitmapLine(
        PlacedBitmapLine{o.GetTypeIndex(), x, y, z, o.GetHeight(), o.GetFlags()});
  });
  return text;
}

std::string PlacedPolygonObjectsText(const Map& map) {
  std::string text;
  ForSavedObjects(map.polygonObjects, [&text](WorldObject& object) {
    // The cast relies on this list holding nothing but PolygonObject items.
    auto& o = static_cast<PolygonObject&>(object);
    int32_t x = 0, y = 0, z = 0;
    o.GetPosition(x, y, z);
    text += FormatPlacedPolygonLine(PlacedPolygonLine{o.GetTypeIndex(), x, y, z, o.rotX, o.yaw,
                                                      o.rotZ, o.GetHeight(), o.colorIndex, o.red,
                                                      o.green, o.blue, o.GetFlags()});
  });
  return text;
}

int32_t SavedObjectCount(const Map& map, bool polygons) {
  int32_t count = 0;
  ForSavedObjects(polygons ? map.polygonObjects : map.bitmapObjects,
                  [&count](WorldObject&) { ++count; });
  return count;
}

}  // namespace vavodor
