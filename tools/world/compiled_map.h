// The map as the engine will load it: shared vertices, walls with their derived types, the
// regions and sectors in their final order. Built by CompileGeometry (geometry.h) from a world
// source, written out as "MAP.RAM" by the map writer (map_writer.h).
//
// Coordinates are the map's (x, z) in world units; every region is convex and wound the way the
// engine expects: seen from inside, each wall's first end is on the left, so the normal
// (z1 − z2, x2 − x1) points out of the region.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace vavodor::world {

inline constexpr int32_t kNoPartner = -1;
inline constexpr uint32_t kNoSector = UINT32_MAX;

struct MapVertex {
  int32_t x = 0;
  int32_t z = 0;
};

struct MapWall {
  uint32_t texture = 0;       // texture index
  uint32_t flags = 0;         // surface flags
  int32_t type = 1;           // 1 closed, 2 opening into the same sector, 4 into another sector
  uint32_t regionBeyond = 0;  // the region through an opening; a closed wall's own region
  uint32_t sectorBeyond = 0;  // that region's sector
  uint32_t first = 0;         // vertex indices: first end, second end
  uint32_t second = 0;
  int32_t partner = kNoPartner;  // the wall from second to first, if any
  uint32_t region = 0;           // the region the wall bounds
};

struct MapRegion {
  std::vector<uint32_t> walls;  // in order around the region, chained end to start
  uint32_t sector = 0;          // kNoSector when no sector lists it (maps given record by record)
  int32_t refX = 0;  // mean of the walls' first ends, truncated toward zero, as the engine takes it
  int32_t refZ = 0;
  int32_t sourceSector = 0;  // where the author wrote it
  int32_t sourceRegion = 0;
};

struct MapSector {
  int32_t floor = 0;  // world units
  int32_t ceiling = 0;
  uint32_t floorTexture = 0;
  uint32_t ceilingTexture = 0;
  uint32_t floorFlags = 0;
  uint32_t ceilingFlags = 0;
  int32_t intensity = 0;  // the file stores intensity + 128
  std::vector<uint32_t> regions;
};

struct CompiledMap {
  std::array<uint8_t, 8> header{};  // the bytes before the counts, which nothing reads
  std::vector<uint8_t> trailer;     // the bytes after the last sector, which nothing reads
  std::vector<MapVertex> vertices;
  std::vector<MapWall> walls;
  std::vector<MapRegion> regions;  // region 0 is the start region
  std::vector<MapSector> sectors;  // in the author's order

  // The first region, in region order, whose inside test (edges included) passes at (x, z);
  // −1 when none does. The engine's lookup picks the same one.
  int32_t FindRegion(int32_t x, int32_t z) const;
};

}  // namespace vavodor::world
