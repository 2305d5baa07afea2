// The records of a map: points, walls, convex regions and sectors.
//
// The map (world/map.h) owns the arrays of records; records point at one another without owning.
// Everything but the renderer's per-frame fields is computed once by Map::Load and only read
// afterwards (the editor changes textures, flags, heights and intensities).
#pragma once

#include <cstdint>
#include <vector>

#include "data/object_list.h"

namespace vavodor {

class Bitmap;
struct Region;
struct Sector;

// A map point (x, z), world units; in Map::cameraVertices the same point in camera space, 22.10.
struct Vertex {
  int32_t x = 0;
  int32_t z = 0;
};

// One point of a region's renderer buffers: camera-space (x, z) in nearClipped, screen (x, y) in
// floorPolygon and ceilingPolygon; 22.10.
struct PolygonPoint {
  int32_t x = 0;
  int32_t y = 0;
};

struct TextureRef {
  Bitmap* bitmap = nullptr;  // one of Map::textures
  int32_t uOffset = 0;       // always 0
  int32_t vOffset = 0;       // always 0
};

// Wall types.
inline constexpr int32_t kClosedWall = 1;
inline constexpr int32_t kSameSectorOpening = 2;   // into a region of the same sector
inline constexpr int32_t kOtherSectorOpening = 4;  // into a region of sectorBeyond

struct Wall {
  int32_t type = 0;  // kClosedWall, kSameSectorOpening or kOtherSectorOpening
  int32_t x1 = 0;    // first end, world units; on the left seen from inside the region
  int32_t z1 = 0;
  int32_t x2 = 0;  // second end
  int32_t z2 = 0;
  Vertex* camera1 = nullptr;  // the first end's entry in Map::cameraVertices
  Vertex* camera2 = nullptr;
  int32_t nx = 0;  // outward normal (z1 − z2, x2 − x1); its length is the wall's length
  int32_t nz = 0;
  int32_t innerX = 0;  // 100 units inside the region from the wall's midpoint
  int32_t innerZ = 0;
  Wall* partner = nullptr;         // the wall between the same two vertices in reverse order
  Region* regionBeyond = nullptr;  // the region seen through an opening; null behind a closed wall
  Sector* sectorBeyond = nullptr;  // the neighbour sector of a kOtherSectorOpening
  int32_t length = 0;              // world units, truncated
  TextureRef texture;
  uint32_t flags = 0;  // surface flags (world/surface_flags.h)

  // Written by the renderer every frame; zero after loading.
  int32_t drawable = 0;      // faces the camera and lies on screen
  int32_t passable = 0;      // may be looked through this frame
  int32_t screenLeft = 0;    // first column, whole pixels
  int32_t screenRight = 0;   // the column after the last, whole pixels
  int32_t ceilingLeftY = 0;  // screen y, 22.10; for the partner of a kOtherSectorOpening the
  int32_t floorLeftY = 0;    // neighbour sector's heights along this wall
  int32_t ceilingRightY = 0;
  int32_t floorRightY = 0;
  int32_t depthLeft = 0;  // 22.10, after clipping
  int32_t depthRight = 0;

  uint32_t textureIndex = 0;  // into Map::textures, below Map::textureCount
};

// Start values of a region's bounding box before its points widen it.
inline constexpr int32_t kBoundsStart = 16777216;

// A convex polygon of the ground plane whose walls are chained end to start.
struct Region {
  // The inclusive inside test: for every wall (x1 − x)·nx + (z1 − z)·nz ≥ 0, with 32-bit
  // products and sum that wrap. A region without walls contains every point.
  bool Contains(int32_t x, int32_t z) const;

  std::vector<Wall*> walls;  // in order around the region
  uint32_t wallCount = 0;
  Sector* sector = nullptr;  // null when no sector lists the region
  int32_t refX = 0;          // mean of the walls' first ends, truncated toward zero
  int32_t refZ = 0;

  // Renderer state (per frame), except the buffers' sizes, which are fixed at load.
  int32_t frameStamp = 0;
  std::vector<Vertex*> cameraList;           // each wall's camera1, in wall order
  std::vector<PolygonPoint> nearClipped;     // 2 × wallCount points
  std::vector<PolygonPoint> ceilingPolygon;  // 2 × wallCount points
  std::vector<PolygonPoint> floorPolygon;    // 2 × wallCount points
  int32_t polygonCount = 0;  // points in the screen polygons; 2 × wallCount after loading

  // Bounding box of the walls' first ends, world units.
  int32_t minX = kBoundsStart;
  int32_t minZ = kBoundsStart;
  int32_t maxX = -kBoundsStart;
  int32_t maxZ = -kBoundsStart;

  ObjectList objects;     // the world objects standing in the region
  int32_t nearDepth = 0;  // whole units, per frame
  int32_t farDepth = 0;
};

// Regions under one floor, one ceiling, one light intensity and one set of surface flags.
struct Sector {
  std::vector<Region*> regions;
  uint32_t regionCount = 0;
  int32_t floorHeight = 0;  // world units
  int32_t ceilingHeight = 0;
  TextureRef floorTexture;
  TextureRef ceilingTexture;
  uint32_t floorFlags = 0;  // surface flags (world/surface_flags.h)
  uint32_t ceilingFlags = 0;
  int32_t intensity = 0;  // added to the light level; the file stores intensity + 128
  uint32_t floorTextureIndex = 3;
  uint32_t ceilingTextureIndex = 8;
};

}  // namespace vavodor
