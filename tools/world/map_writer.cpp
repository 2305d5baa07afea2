#include "map_writer.h"

#include <cstddef>

#include "data/little_endian.h"

namespace vavodor::world {

namespace {

// The file stores a sector's intensity plus this.
constexpr int32_t kIntensityBias = 128;

class Writer {
 public:
  void U32(uint32_t v) { AppendU32(bytes, v); }
  void I32(int32_t v) { AppendI32(bytes, v); }
  void Count(size_t n) { U32(static_cast<uint32_t>(n)); }

  std::vector<uint8_t> bytes;
};

}  // namespace

std::vector<uint8_t> MapRamBytes(const CompiledMap& map) {
  Writer out;
  out.U32(0);
  out.U32(0);
  out.Count(map.vertices.size());
  out.Count(map.walls.size());
  out.Count(map.regions.size());
  out.Count(map.sectors.size());
  for (const MapVertex& v : map.vertices) {
    out.I32(v.x);
    out.I32(-v.z);
  }
  for (const MapWall& w : map.walls) {
    out.U32(w.texture);
    out.U32(w.flags);
    out.I32(w.type);
    out.U32(w.regionBeyond);
    out.U32(w.sectorBeyond);
    out.U32(w.first);
    out.U32(w.second);
  }
  for (const MapRegion& r : map.regions) {
    out.Count(r.walls.size());
    for (uint32_t w : r.walls)
      out.U32(w);
  }
  for (const MapSector& s : map.sectors) {
    out.Count(s.regions.size());
    out.I32(s.floor);
    out.I32(s.ceiling);
    out.U32(s.floorTexture);
    out.U32(s.ceilingTexture);
    out.U32(s.floorFlags);
    out.U32(s.ceilingFlags);
    out.I32(s.intensity + kIntensityBias);
    for (uint32_t r : s.regions)
      out.U32(r);
  }
  return std::move(out.bytes);
}

}  // namespace vavodor::world
