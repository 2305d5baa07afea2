// The level: the geometry (points, walls, convex regions, sectors; world/map_records.h), what the
// world lists name (sprite images, textures, object templates), the placed objects, the lookup
// tree, the sky, and the "MAP.RAM" entry exactly as read, which the editor patches and stores
// back.
//
// The engine creates one map and loads it once per world; movement, the renderer and the editor
// work on its records. The map owns every array, bitmap and buffer; records point at one another
// without owning. Single-threaded.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "data/bitmap.h"
#include "data/object_list.h"
#include "data/status.h"
#include "world/bitmap_object.h"
#include "world/fixed_math.h"
#include "world/map_records.h"
#include "world/polygon_object.h"
#include "world/region_tree.h"
#include "world/world_object.h"

namespace vavodor {

class ResMgr;

inline constexpr int32_t kMaxSpriteImages = 64;
inline constexpr int32_t kMaxTextures = 64;
inline constexpr int32_t kMaxBitmapObjectTemplates = 64;
inline constexpr int32_t kMaxPolygonObjectTemplates = 32;

class Map {
 public:
  Map();
  virtual ~Map();
  Map(const Map&) = delete;
  Map& operator=(const Map&) = delete;

  // Loads the four template lists ("MBMPS.TXT", "MTXTS.TXT", "MBMPOBJS.TXT", "MPLYOBJS.TXT"),
  // then the geometry from the entry name (normally "MAP.RAM"), then builds the lookup tree. On
  // failure the message names the entry, the record and the problem, and the map is left empty
  // as after construction (the sky excepted, which the engine loads), ready to be loaded again.
  Status Load(ResMgr& resMgr, const char* name);

  // The list loaders; lineCount receives the number of lines handled.
  Status LoadSpriteImages(ResMgr& resMgr, const char* name, int32_t& lineCount);
  Status LoadTextures(ResMgr& resMgr, const char* name, int32_t& lineCount);
  Status LoadBitmapObjectTemplates(ResMgr& resMgr, const char* name, int32_t& lineCount);
  Status LoadPolygonObjectTemplates(ResMgr& resMgr, const char* name, int32_t& lineCount);

  // Frees the placed objects and empties the two lists (their nodes are left to the pool). The
  // regions' lists still name the objects: only for a map about to be unloaded or destroyed.
  void FreePlacedObjects();

  // Set a surface's texture index and texture reference together; an index not below
  // textureCount becomes 0, as at load.
  void SetFloorTexture(Sector& sector, uint32_t index);
  void SetCeilingTexture(Sector& sector, uint32_t index);
  void SetWallTexture(Wall& wall, uint32_t index);

  // The editor's accessors.
  virtual Wall* GetSelectedWall();
  virtual void SetSelectedWall(Wall* wall);
  virtual Sector* GetSelectedSector();
  virtual void SetSelectedSector(Sector* sector);
  virtual BitmapObject* GetSelectedBitmapObject();
  virtual void SetSelectedBitmapObject(BitmapObject* object);
  virtual PolygonObject* GetSelectedPolygonObject();
  virtual void SetSelectedPolygonObject(PolygonObject* object);
  virtual int32_t GetCurrentWallTexture();
  virtual void SetCurrentWallTexture(int32_t index);
  virtual int32_t GetCurrentFloorTexture();
  virtual void SetCurrentFloorTexture(int32_t index);
  virtual int32_t GetCurrentCeilingTexture();
  virtual void SetCurrentCeilingTexture(int32_t index);

  std::vector<Vertex> vertices;  // map points (x, z), world units
  // The same points in camera space, 22.10, brought there by Camera::View for the regions a frame
  // visits; cameraViews holds the camera's viewNumber each entry is of (0: none).
  std::vector<Vertex> cameraVertices;
  std::vector<uint32_t> cameraViews;
  std::vector<Wall> walls;
  std::vector<Region> regions;
  std::vector<Sector> sectors;
  std::array<Bitmap, kMaxSpriteImages> spriteImages;  // named by "MBMPS.TXT"
  std::array<Bitmap, kMaxTextures> textures;          // named by "MTXTS.TXT"
  std::array<BitmapObject, kMaxBitmapObjectTemplates> bitmapObjectTemplates;     // "MBMPOBJS.TXT"
  std::array<PolygonObject, kMaxPolygonObjectTemplates> polygonObjectTemplates;  // "MPLYOBJS.TXT"
  uint32_t spriteImageCount = 0;           // sprite images loaded
  uint32_t bitmapObjectTemplateCount = 0;  // templates loaded
  uint32_t polygonObjectTemplateCount = 0;
  RegionTree lookupTree;
  uint32_t vertexCount = 0;
  uint32_t wallCount = 0;
  uint32_t regionCount = 0;
  uint32_t sectorCount = 0;
  Vec3 lightDirection;       // length 512, shades polygon objects: (175, −448, 175)
  ObjectList bitmapObjects;  // placed objects
  ObjectList polygonObjects;
  // Owns every placed object, listed or not: a full node pool leaves an object out of the lists.
  std::vector<std::unique_ptr<WorldObject>> placedObjects;
  int32_t time = 0;  // engine clock, ms, and its change since the previous frame
  int32_t timeDelta = 0;
  uint32_t textureCount = 0;  // textures loaded

  // Editor state: the last texture index chosen, and what the editor acts on (null: nothing).
  int32_t currentWallTexture = 0;
  int32_t currentFloorTexture = 0;
  int32_t currentCeilingTexture = 0;
  Wall* selectedWall = nullptr;
  Sector* selectedSector = nullptr;
  BitmapObject* selectedBitmapObject = nullptr;
  PolygonObject* selectedPolygonObject = nullptr;

  // The "MAP.RAM" entry as read; bytes the loader does not interpret stay as they are.
  uint32_t rawSize = 0;
  std::unique_ptr<uint8_t[]> rawImage;
  uint8_t* rawVertices = nullptr;  // start of each section inside rawImage
  uint8_t* rawWalls = nullptr;
  uint8_t* rawRegions = nullptr;
  uint8_t* rawSectors = nullptr;

  int32_t gravity = -2;  // world units per frame², for walkers; the engine sets −4
  Bitmap sky;            // the sky backdrop, loaded by the engine

 private:
  // Frees everything Load fills, leaving the state after construction.
  void Unload();
  // Load's work, which may throw std::bad_alloc.
  Status LoadEntries(ResMgr& resMgr, const char* name);
  Status ReadRawImage(ResMgr& resMgr, const char* name);
  // Turns rawImage into records (map_loader.cpp).
  Status ParseRawImage(const char* name);
};

}  // namespace vavodor
