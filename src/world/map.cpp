/*
 * Fills the map from its resource entries and empties it again. A load first unloads whatever was
 * there, then reads the image and template lists, the raw geometry bytes, the records parsed from
 * them and the lookup tree, each step running only if the one before it succeeded. Any failure
 * unloads again, so a caller finds either a complete level or an empty one. The texture setters
 * serve both the parser and later changes, and the selection accessors keep bare pointers into the
 * loaded records.
 */
#include "world/map.h"

#include <memory>
#include <new>
#include <string>

#include "data/res_mgr.h"
#include "data/text_list.h"
#include "world/object_lists.h"

namespace vavodor {

namespace {

// The light falls from above and to the side: (100, −256, 100) scaled to this length.
constexpr float kLightDirectionLength = 512.0f;

// Back to a default-constructed record (an empty image or template owning nothing).
template <typename T>
void Reconstruct(T& record) {
  // The record is rebuilt at the same address, so a pointer to an array slot still points at a
  // valid, empty record afterwards.
  std::destroy_at(&record);
  std::construct_at(&record);
}
void ResetBitmap(Bitmap& bitmap) {
  Reconstruct(bitmap);
}

// A list line that would go beyond its array ends the load rather than write past it.
// Loads images[n] from the entry named by line n of an image list ("MBMPS.TXT", "MTXTS.TXT");
// `what` names the images in the message for a list longer than the array.
Status LoadImageList(ResMgr& resMgr, const char* name, Bitmap* images, int32_t capacity,
                     const char* what, int32_t& lineCount) {
  return WalkList(
      resMgr, name,
      [&](int32_t line, const char* token) {
        if (line >= capacity)
          return Status::Error("more than " + std::to_string(capacity) + " " + what);
        char imageName[kTokenBufferSize];
        CopyToken(token, imageName);
        return images[line].Load(resMgr, imageName);
      },
      lineCount);
}

}  // namespace

Map::Map() {
  lightDirection = Vec3{100, -256, 100};
  // The vector is about 292.5 long, so each component grows by about 1.75: 100 becomes 175 and
  // −256 becomes −448.
  NormalizeVector(lightDirection, kLightDirectionLength);
}

Map::~Map() = default;

// Must cope with a half-filled map, since Load also calls it after a failure. The sky, the clock,
// gravity and the current texture indices are left alone.
void Map::Unload() {
  // The placed objects stand in the regions freed below, and copy the templates.
  FreePlacedObjects();
  for (BitmapObject& t : bitmapObjectTemplates)
    Reconstruct(t);
  for (PolygonObject& t : polygonObjectTemplates)
    Reconstruct(t);
  bitmapObjectTemplateCount = 0;
  polygonObjectTemplateCount = 0;
  // The arrays are emptied so that the next parse resizes them from nothing and gets default
  // records. LoadRegion needs that: its running minima and maxima start from the defaults.
  vertices = {};
  cameraVertices = {};
  cameraViews = {};
  walls = {};
  regions = {};
  sectors = {};
  vertexCount = 0;
  wallCount = 0;
  regionCount = 0;
  sectorCount = 0;
  // All slots are reset, not just the counted ones, because a list that fails partway leaves its
  // count at 0 with images already loaded.
  for (Bitmap& image : spriteImages)
    ResetBitmap(image);
  spriteImageCount = 0;
  for (Bitmap& texture : textures)
    ResetBitmap(texture);
  textureCount = 0;
  lookupTree.Clear();
  rawImage.reset();
  rawSize = 0;
  rawVertices = nullptr;
  rawWalls = nullptr;
  rawRegions = nullptr;
  rawSectors = nullptr;
  // They pointed into the records just freed.
  selectedWall = nullptr;
  selectedSector = nullptr;
}

Status Map::Load(ResMgr& resMgr, const char* name) {
  // Comes before the name check, so a null name empties the map too.
  Unload();
  if (name == nullptr)
    return Status::Error("map load without an entry name");
  Status status;
  // The loaders report the allocations their data sizes; this catches whatever else runs out.
  try {
    status = LoadEntries(resMgr, name);
  } catch (const std::bad_alloc&) {
    status = Status::Error(std::string(name) + ": out of memory while loading the map");
  }
  if (!status)
    Unload();
  return status;
}

// The textures must be in before the geometry is parsed: the parser sets surfaces through the
// texture setters, which turn every index into 0 while textureCount is 0. The tree comes last
// because it is built from the finished records. The line counts are not used here.
Status Map::LoadEntries(ResMgr& resMgr, const char* name) {
  int32_t lines = 0;
  Status status = LoadSpriteImages(resMgr, "MBMPS.TXT", lines);
  if (status)
    status = LoadTextures(resMgr, "MTXTS.TXT", lines);
  if (status)
    status = LoadBitmapObjectTemplates(resMgr, "MBMPOBJS.TXT", lines);
  if (status)
    status = LoadPolygonObjectTemplates(resMgr, "MPLYOBJS.TXT", lines);
  if (status)
    status = ReadRawImage(resMgr, name);
  if (status)
    status = ParseRawImage(name);
  if (status) {
    // Build is not given the entry name, so it is put in front of its message here.
    status = lookupTree.Build(*this);
    if (!status)
      status = Status::Error(std::string(name) + ": " + status.message());
  }
  return status;
}

Status Map::ReadRawImage(ResMgr& resMgr, const char* name) {
  ResEntry* entry = resMgr.FindEntry(name);
  if (entry == nullptr) {
    return Status::Error(std::string(name) + ": entry not found in " + resMgr.FileName());
  }
  const uint32_t size = entry->size;
  // The nothrow form lets a failure be reported with the size. An empty entry gets one byte, and
  // the parser then refuses it as shorter than the 24-byte header.
  rawImage.reset(new (std::nothrow) uint8_t[size == 0 ? 1 : size]);
  if (rawImage == nullptr) {
    return Status::Error(std::string(name) + ": out of memory for " + std::to_string(size) +
                         " bytes");
  }
  // A failed seek counts as zero bytes read and so shares the short-read message.
  const uint64_t got = resMgr.Seek(entry, 0) ? resMgr.ReadFully(entry, rawImage.get(), size) : 0;
  if (got != size) {
    return Status::Error(std::string(name) + ": read " + std::to_string(got) + " of " +
                         std::to_string(size) + " bytes: " + resMgr.Error());
  }
  // Set only once every byte has arrived. After a short read the buffer stays allocated until Load
  // unloads the map.
  rawSize = size;
  return Status::Ok();
}

Status Map::LoadSpriteImages(ResMgr& resMgr, const char* name, int32_t& lineCount) {
  Status status = LoadImageList(resMgr, name, spriteImages.data(), kMaxSpriteImages,
                                "sprite images", lineCount);
  // After a failure the count is 0, even if earlier lines already filled their slots.
  spriteImageCount = status ? static_cast<uint32_t>(lineCount) : 0;
  return status;
}

Status Map::LoadTextures(ResMgr& resMgr, const char* name, int32_t& lineCount) {
  Status status = LoadImageList(resMgr, name, textures.data(), kMaxTextures, "textures", lineCount);
  textureCount = status ? static_cast<uint32_t>(lineCount) : 0;
  return status;
}

Status Map::LoadBitmapObjectTemplates(ResMgr& resMgr, const char* name, int32_t& lineCount) {
  return ReadBitmapObjectTemplates(*this, resMgr, name, lineCount);
}

Status Map::LoadPolygonObjectTemplates(ResMgr& resMgr, const char* name, int32_t& lineCount) {
  return ReadPolygonObjectTemplates(*this, resMgr, name, lineCount);
}

// The objects are destroyed last, when neither a selection nor a list refers to them any more.
void Map::FreePlacedObjects() {
  selectedBitmapObject = nullptr;
  selectedPolygonObject = nullptr;
  bitmapObjects = ObjectList();
  polygonObjects = ObjectList();
  placedObjects.clear();
}

// With 12 textures, index 11 is kept and 12 becomes 0. With none loaded the reference still points
// at slot 0, an empty bitmap, so it is never null.
void Map::SetFloorTexture(Sector& sector, uint32_t index) {
  sector.floorTextureIndex = index < textureCount ? index : 0;
  sector.floorTexture = TextureRef{&textures[sector.floorTextureIndex], 0, 0};
}

void Map::SetCeilingTexture(Sector& sector, uint32_t index) {
  sector.ceilingTextureIndex = index < textureCount ? index : 0;
  sector.ceilingTexture = TextureRef{&textures[sector.ceilingTextureIndex], 0, 0};
}

// Changes the record alone; the index stored in rawImage stays as it was read.
void Map::SetWallTexture(Wall& wall, uint32_t index) {
  wall.textureIndex = index < textureCount ? index : 0;
  wall.texture = TextureRef{&textures[wall.textureIndex], 0, 0};
}

Wall* Map::GetSelectedWall() {
  return selectedWall;
}
// Stores the pointer without owning the wall; Unload sets it to null when the walls go.
void Map::SetSelectedWall(Wall* wall) {
  selectedWall = wall;
}
Sector* Map::GetSelectedSector() {
  return selectedSector;
}
void Map::SetSelectedSector(Sector* sector) {
  selectedSector = sector;
}
BitmapObject* Map::GetSelectedBitmapObject() {
  return selectedBitmapObject;
}
void Map::SetSelectedBitmapObject(BitmapObject* object) {
  selectedBitmapObject = object;
}
PolygonObject* Map::GetSelectedPolygonObject() {
  return selectedPolygonObject;
}
void Map::SetSelectedPolygonObject(PolygonObject* object) {
  selectedPolygonObject = object;
}
int32_t Map::GetCurrentWallTexture() {
  return currentWallTexture;
}
// The index is kept as given. SetWallTexture does the range check on what it is passed: there −1
// converts to 4294967295 and becomes 0.
void Map::SetCurrentWallTexture(int32_t index) {
  currentWallTexture = index;
}
int32_t Map::GetCurrentFloorTexture() {
  return currentFloorTexture;
}
void Map::SetCurrentFloorTexture(int32_t index) {
  currentFloorTexture = index;
}
int32_t Map::GetCurrentCeilingTexture() {
  return currentCeilingTexture;
}
void Map::SetCurrentCeilingTexture(int32_t index) {
  currentCeilingTexture = index;
}

}  // namespace vavodor
