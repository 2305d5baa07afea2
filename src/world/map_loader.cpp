// Turning the "MAP.RAM" image into map records: the sections are measured and every count is
// checked against the entry's size before anything is allocated, and every index is checked
// against its array while the records are filled, so a damaged map ends the load with a message
// instead of records pointing anywhere.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <new>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "data/little_endian.h"
#include "world/map.h"
#include "world/map_format.h"
#include "world/surface_flags.h"

namespace vavodor {

namespace {

// Distance of a wall's inner reference point from its midpoint, world units.
constexpr double kInnerDistance = 100.0;
// The longest wall whose squared length fits a signed 32-bit sum, world units.
constexpr int64_t kMaxWallLength = 46340;

std::string Str(uint64_t v) {
  return std::to_string(v);
}

// Where each section of the image starts, found by walking the variable-sized records.
struct Layout {
  uint32_t vertexCount = 0;
  uint32_t wallCount = 0;
  uint32_t regionCount = 0;
  uint32_t sectorCount = 0;
  uint64_t vertices = kMapHeaderSize;
  uint64_t walls = 0;
  uint64_t regions = 0;
  uint64_t sectors = 0;
};

class LayoutReader {
 public:
  LayoutReader(const uint8_t* image, uint32_t size, const char* name)
      : image(image), size(size), name(name) {}

  Status Measure(Layout& layout) const {
    if (size < kMapHeaderSize) {
      return Fail(Str(size) + " bytes, shorter than the " + Str(kMapHeaderSize) + "-byte header");
    }
    const MapCounts counts = DecodeMapCounts(image);
    layout.vertexCount = counts.vertices;
    layout.wallCount = counts.walls;
    layout.regionCount = counts.regions;
    layout.sectorCount = counts.sectors;
    // 64-bit sums of 32-bit counts times small sizes cannot overflow.
    layout.walls = layout.vertices + uint64_t{kMapVertexRecordSize} * layout.vertexCount;
    layout.regions = layout.walls + uint64_t{kMapWallRecordSize} * layout.wallCount;
    if (layout.regions > size) {
      return Fail(Str(layout.vertexCount) + " vertices and " + Str(layout.wallCount) +
                  " walls need " + Str(layout.regions) + " bytes, the entry has " + Str(size));
    }
    uint64_t end = layout.regions;
    Status status = SkipRecords("region", "walls", layout.regionCount, kMapRegionHeaderSize, end);
    if (!status)
      return status;
    layout.sectors = end;
    return SkipRecords("sector", "regions", layout.sectorCount, kMapSectorHeaderSize, end);
  }

 private:
  // Walks count records of headerSize bytes, each starting with the number of 32-bit indices
  // (of items) that follow it, from at; at ends past the last one.
  Status SkipRecords(const char* what, const char* items, uint32_t count, uint32_t headerSize,
                     uint64_t& at) const {
    if (uint64_t{count} * headerSize > size - at) {
      return Fail(Str(count) + " " + what + "s of at least " + Str(headerSize) +
                  " bytes each do not fit in the " + Str(size - at) + " bytes left at offset " +
                  Str(at));
    }
    for (uint32_t i = 0; i < count; ++i) {
      if (at + headerSize > size) {
        return Fail(std::string(what) + " " + Str(i) + " of " + Str(count) +
                    " starts beyond the end of the entry (" + Str(size) + " bytes)");
      }
      const uint32_t n = DecodeU32(image + at);
      const uint64_t recordSize = headerSize + uint64_t{kMapIndexSize} * n;
      if (at + recordSize > size) {
        return Fail(std::string(what) + " " + Str(i) + " lists " + Str(n) + " " + items +
                    " and runs past the end of the entry (" + Str(size) + " bytes)");
      }
      at += recordSize;
    }
    return Status::Ok();
  }

  Status Fail(const std::string& problem) const {
    return Status::Error(std::string(name) + ": " + problem);
  }

  const uint8_t* image;
  uint32_t size;
  const char* name;
};

// Keys a wall by its (first, second) vertex entries.
uint64_t VertexPairKey(uint32_t a, uint32_t b) {
  return (uint64_t{a} << 32) | b;
}

// Fills a map's records from its rawImage, checking every index against its array. The map's
// arrays are already sized by the layout.
class MapImageParser {
 public:
  MapImageParser(Map& map, const char* name) : map(map), name(name) {}
  Status Parse(const Layout& layout);

 private:
  Status LoadWall(uint32_t index, const uint8_t* record);
  Status LinkBeyond(Wall& wall, uint32_t index, uint32_t r, uint32_t s);
  void FindPartners();
  Status LoadRegion(uint32_t index, const uint8_t*& at);
  Status LoadSector(uint32_t index, const uint8_t*& at);
  static void PrepareRenderBuffers(Region& region);
  Status Fail(const std::string& problem) const {
    return Status::Error(std::string(name) + ": " + problem);
  }

  Map& map;
  const char* name;
  std::vector<std::pair<uint32_t, uint32_t>> wallEnds;  // each wall's two vertex indices
};

Status MapImageParser::Parse(const Layout& layout) {
  uint8_t* image = map.rawImage.get();
  map.rawVertices = image + layout.vertices;
  map.rawWalls = image + layout.walls;
  map.rawRegions = image + layout.regions;
  map.rawSectors = image + layout.sectors;

  for (uint32_t i = 0; i < layout.vertexCount; ++i)
    map.vertices[i] = DecodeMapVertex(map.rawVertices + uint64_t{i} * kMapVertexRecordSize);
  map.vertexCount = layout.vertexCount;

  wallEnds.resize(layout.wallCount);
  for (uint32_t i = 0; i < layout.wallCount; ++i) {
    Status status = LoadWall(i, map.rawWalls + uint64_t{i} * kMapWallRecordSize);
    if (!status)
      return status;
  }
  map.wallCount = layout.wallCount;
  FindPartners();

  const uint8_t* at = map.rawRegions;
  for (uint32_t i = 0; i < layout.regionCount; ++i) {
    Status status = LoadRegion(i, at);
    if (!status)
      return status;
  }
  map.regionCount = layout.regionCount;

  at = map.rawSectors;
  for (uint32_t i = 0; i < layout.sectorCount; ++i) {
    Status status = LoadSector(i, at);
    if (!status)
      return status;
  }
  map.sectorCount = layout.sectorCount;

  for (Region& region : map.regions)
    PrepareRenderBuffers(region);
  return Status::Ok();
}

Status MapImageParser::LoadWall(uint32_t index, const uint8_t* record) {
  const auto [t, f, k, r, s, a, b] = DecodeMapWall(record);
  const auto what = [index] { return "wall " + Str(index); };
  for (uint32_t v : {a, b}) {
    if (v >= map.vertexCount) {
      return Fail(what() + " refers to vertex " + Str(v) + " of " + Str(map.vertexCount));
    }
  }
  wallEnds[index] = {a, b};

  Wall& wall = map.walls[index];
  map.SetWallTexture(wall, t);
  wall.type = k;
  wall.x1 = map.vertices[a].x;
  wall.z1 = map.vertices[a].z;
  wall.x2 = map.vertices[b].x;
  wall.z2 = map.vertices[b].z;
  wall.camera1 = &map.cameraVertices[a];
  wall.camera2 = &map.cameraVertices[b];

  // The length and the inner point divide by the root of a 32-bit sum of squares: a wall of no
  // length, or one too long for that sum, has no meaningful normal or inner point. The ends may
  // lie up to 2^32 - 1 apart along each axis, whose squares wrap even 64 bits, so each
  // difference is bounded before anything is squared.
  const int64_t dx = int64_t{wall.x1} - wall.x2;
  const int64_t dz = int64_t{wall.z1} - wall.z2;
  if (dx == 0 && dz == 0) {
    return Fail(what() + " has zero length (both ends at (" + std::to_string(wall.x1) + ", " +
                std::to_string(wall.z1) + "))");
  }
  const bool within = std::max(std::abs(dx), std::abs(dz)) <= kMaxWallLength &&
                      dx * dx + dz * dz <= std::numeric_limits<int32_t>::max();
  if (!within) {
    // In double the squares cannot wrap, and the root, below 2^33, converts exactly.
    const double length = std::sqrt(static_cast<double>(dx) * static_cast<double>(dx) +
                                    static_cast<double>(dz) * static_cast<double>(dz));
    return Fail(what() + " is " + Str(static_cast<uint64_t>(length)) + " units long (at most " +
                Str(kMaxWallLength) + ")");
  }
  const double root = std::sqrt(static_cast<double>(dx * dx + dz * dz));
  wall.length = static_cast<int32_t>(root);
  wall.nx = wall.z1 - wall.z2;
  wall.nz = wall.x2 - wall.x1;

  Status beyond = LinkBeyond(wall, index, r, s);
  if (!beyond)
    return beyond;

  wall.flags = f & kWallLoadedFlags;

  // Truncation can put the point a unit short of 100 (a wall 97 long gives 99.99...).
  const int32_t mx = wall.x1 + ((wall.x2 - wall.x1) >> 1);
  const int32_t mz = wall.z1 + ((wall.z2 - wall.z1) >> 1);
  const double q = kInnerDistance / root;
  wall.innerX = mx - static_cast<int32_t>(wall.nx * q);
  wall.innerZ = mz - static_cast<int32_t>(wall.nz * q);
  return Status::Ok();
}

// What a closed wall carries as its region and sector beyond is never used, and tools may leave
// it unset, so only what is looked or walked through must be valid: the region beyond every wall
// that is not closed (the renderer looks through all of them), and the sector beyond every such
// wall except a same-sector opening, across which the sector stays the same. An index that need
// not be valid and is not gives null.
Status MapImageParser::LinkBeyond(Wall& wall, uint32_t index, uint32_t r, uint32_t s) {
  const bool needsRegion = wall.type != kClosedWall;
  const bool needsSector = needsRegion && wall.type != kSameSectorOpening;
  const uint32_t regionTotal = static_cast<uint32_t>(map.regions.size());
  const uint32_t sectorTotal = static_cast<uint32_t>(map.sectors.size());
  if (needsRegion && r >= regionTotal) {
    return Fail("wall " + Str(index) + " (type " + std::to_string(wall.type) +
                ") opens into region " + Str(r) + " of " + Str(regionTotal));
  }
  if (needsSector && s >= sectorTotal) {
    return Fail("wall " + Str(index) + " (type " + std::to_string(wall.type) +
                ") opens into sector " + Str(s) + " of " + Str(sectorTotal));
  }
  wall.regionBeyond = r < regionTotal ? &map.regions[r] : nullptr;
  wall.sectorBeyond = s < sectorTotal ? &map.sectors[s] : nullptr;
  return Status::Ok();
}

// A wall's partner is the last other wall whose vertex entries are its own in reverse order.
// One pass records, per (first, second) pair, the last two walls running that way; the later of
// them that is not the wall itself is the partner.
void MapImageParser::FindPartners() {
  constexpr uint32_t kNone = UINT32_MAX;
  struct LastTwo {
    uint32_t last;
    uint32_t before;
  };
  std::unordered_map<uint64_t, LastTwo> byEnds;
  byEnds.reserve(wallEnds.size());
  for (uint32_t j = 0; j < wallEnds.size(); ++j) {
    auto [it, added] =
        byEnds.try_emplace(VertexPairKey(wallEnds[j].first, wallEnds[j].second), LastTwo{j, kNone});
    if (!added)
      it->second = LastTwo{j, it->second.last};
  }
  for (uint32_t i = 0; i < wallEnds.size(); ++i) {
    const auto it = byEnds.find(VertexPairKey(wallEnds[i].second, wallEnds[i].first));
    if (it == byEnds.end())
      continue;
    const uint32_t j = it->second.last != i ? it->second.last : it->second.before;
    if (j != kNone)
      map.walls[i].partner = &map.walls[j];
  }
}

Status MapImageParser::LoadRegion(uint32_t index, const uint8_t*& at) {
  const uint32_t n = DecodeU32(at);
  const uint8_t* list = at + kMapRegionHeaderSize;
  at = list + uint64_t{kMapIndexSize} * n;
  // The reference point divides by the wall count.
  if (n == 0)
    return Fail("region " + Str(index) + " has no walls");
  Region& region = map.regions[index];
  region.walls.resize(n);
  for (uint32_t k = 0; k < n; ++k) {
    const uint32_t w = DecodeU32(list + uint64_t{k} * kMapIndexSize);
    if (w >= map.wallCount) {
      return Fail("region " + Str(index) + " refers to wall " + Str(w) + " of " +
                  Str(map.wallCount));
    }
    region.walls[k] = &map.walls[w];
  }
  region.wallCount = n;

  int32_t sumX = 0;  // 32-bit sums, wrapping
  int32_t sumZ = 0;
  for (const Wall* wall : region.walls) {
    region.minX = std::min(region.minX, wall->x1);
    region.minZ = std::min(region.minZ, wall->z1);
    region.maxX = std::max(region.maxX, wall->x1);
    region.maxZ = std::max(region.maxZ, wall->z1);
    sumX += wall->x1;
    sumZ += wall->z1;
  }
  region.refX = sumX / static_cast<int32_t>(n);
  region.refZ = sumZ / static_cast<int32_t>(n);
  return Status::Ok();
}

// A sector record: its header, then its n region indices.
Status MapImageParser::LoadSector(uint32_t index, const uint8_t*& at) {
  Sector& sector = map.sectors[index];
  const MapSectorHeader stored = DecodeMapSectorHeader(at);
  const uint32_t n = stored.regionCount;
  map.SetFloorTexture(sector, stored.floorTexture);
  map.SetCeilingTexture(sector, stored.ceilingTexture);
  sector.floorFlags = stored.floorFlags;
  sector.ceilingFlags = stored.ceilingFlags;
  sector.intensity = stored.intensity;
  sector.floorHeight = stored.floorHeight;
  sector.ceilingHeight = stored.ceilingHeight;

  const uint8_t* list = at + kMapSectorHeaderSize;
  at = list + uint64_t{kMapIndexSize} * n;
  sector.regions.resize(n);
  for (uint32_t k = 0; k < n; ++k) {
    const uint32_t r = DecodeU32(list + uint64_t{k} * kMapIndexSize);
    if (r >= map.regionCount) {
      return Fail("sector " + Str(index) + " refers to region " + Str(r) + " of " +
                  Str(map.regionCount));
    }
    sector.regions[k] = &map.regions[r];
    map.regions[r].sector = &sector;  // a region listed by two sectors belongs to the later
  }
  sector.regionCount = n;
  return Status::Ok();
}

void MapImageParser::PrepareRenderBuffers(Region& region) {
  region.cameraList.resize(region.wallCount);
  for (uint32_t k = 0; k < region.wallCount; ++k)
    region.cameraList[k] = region.walls[k]->camera1;
  // Near clipping of a convex polygon adds at most one point; twice the wall count is ample.
  const size_t room = size_t{2} * region.wallCount;
  region.nearClipped.resize(room);
  region.ceilingPolygon.resize(room);
  region.floorPolygon.resize(room);
  region.polygonCount = static_cast<int32_t>(room);
}

}  // namespace

// Fills the records from rawImage; on failure the caller frees whatever was filled.
Status Map::ParseRawImage(const char* name) {
  Layout layout;
  Status status = LayoutReader(rawImage.get(), rawSize, name).Measure(layout);
  if (!status)
    return status;
  try {
    vertices.resize(layout.vertexCount);
    cameraVertices.resize(layout.vertexCount);
    cameraViews.resize(layout.vertexCount);
    walls.resize(layout.wallCount);
    regions.resize(layout.regionCount);
    sectors.resize(layout.sectorCount);
    return MapImageParser(*this, name).Parse(layout);
  } catch (const std::bad_alloc&) {
    return Status::Error(std::string(name) + ": out of memory for " + Str(layout.vertexCount) +
                         " vertices, " + Str(layout.wallCount) + " walls, " +
                         Str(layout.regionCount) + " regions and " + Str(layout.sectorCount) +
                         " sectors");
  }
}

}  // namespace vavodor
