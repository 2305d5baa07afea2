#include "editor/saved_entries.h"

#include <cstring>
#include <functional>

#include "data/map.h"
#include "editor/object_edits.h"
#include "render/bitmap_object.h"
#include "render/polygon_object.h"

namespace vavodor {

namespace {

uint32_t GetU32(const uint8_t* p) {
  return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

void PutU32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i)
    p[i] = static_cast<uint8_t>(v >> (8 * i));
}

void PutI32(uint8_t* p, int32_t v) {
  PutU32(p, static_cast<uint32_t>(v));
}

void AppendLine(std::string& text, std::initializer_list<int64_t> values) {
  bool first = true;
  for (int64_t v : values) {
    if (!first)
      text += ' ';
    text += std::to_string(v);
    first = false;
  }
  text += "\r\n";
}

// Flags are written as the signed numbers the lines are read back as.

// Calls write for each object of list that is saved, in the order it was read: from the tail,
// since every object went in at the head.
void ForSavedObjects(const ObjectList& list, const std::function<void(WorldObject&)>& write) {
  for (const ListNode* node = list.tail; node != nullptr; node = node->prev) {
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
  image.assign(map.rawImage.get(), map.rawImage.get() + map.rawSize);
  const uint64_t size = map.rawSize;
  const uint64_t walls = static_cast<uint64_t>(map.rawWalls - map.rawImage.get());
  for (uint32_t i = 0; i < map.wallCount; ++i) {
    const uint64_t at = walls + uint64_t{i} * kMapWallRecordSize;
    if (at + kMapWallRecordSize > size)
      return Short("wall", i);
    const Wall& wall = map.walls[i];
    PutU32(&image[at + kWallTextureField], wall.textureIndex);
    PutU32(&image[at + kWallFlagsField], wall.flags);
  }
  uint64_t at = static_cast<uint64_t>(map.rawSectors - map.rawImage.get());
  for (uint32_t i = 0; i < map.sectorCount; ++i) {
    if (at + kMapSectorHeaderSize > size)
      return Short("sector", i);
    const Sector& sector = map.sectors[i];
    uint8_t* record = &image[at];
    PutI32(record + kSectorFloorHeightField, sector.floorHeight);
    PutI32(record + kSectorCeilingHeightField, sector.ceilingHeight);
    PutU32(record + kSectorFloorTextureField, sector.floorTextureIndex);
    PutU32(record + kSectorCeilingTextureField, sector.ceilingTextureIndex);
    PutU32(record + kSectorFloorFlagsField, sector.floorFlags);
    PutU32(record + kSectorCeilingFlagsField, sector.ceilingFlags);
    PutI32(record + kSectorLightField, sector.intensity + kIntensityBias);
    at += kMapSectorHeaderSize + uint64_t{kMapIndexSize} * GetU32(record + kSectorRegionCountField);
  }
  return Status::Ok();
}

std::string PlacedBitmapObjectsText(const Map& map) {
  std::string text;
  ForSavedObjects(map.bitmapObjects, [&text](WorldObject& o) {
    int32_t x = 0, y = 0, z = 0;
    o.GetPosition(x, y, z);
    AppendLine(text,
               {o.GetTypeIndex(), x, y, z, o.GetHeight(), static_cast<int32_t>(o.GetFlags())});
  });
  return text;
}

std::string PlacedPolygonObjectsText(const Map& map) {
  std::string text;
  ForSavedObjects(map.polygonObjects, [&text](WorldObject& object) {
    auto& o = static_cast<PolygonObject&>(object);
    int32_t x = 0, y = 0, z = 0;
    o.GetPosition(x, y, z);
    AppendLine(text, {o.GetTypeIndex(), x, y, z, o.rotX, o.yaw, o.rotZ, o.GetHeight(), o.colorIndex,
                      o.red, o.green, o.blue, static_cast<int32_t>(o.GetFlags())});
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
