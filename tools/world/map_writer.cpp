/*
 * Serialises a compiled map into one byte vector, appending front to back: header, vertices,
 * walls, regions, sectors, trailer. The element counts go into the header, ahead of the records
 * they describe. Regions and sectors vary in length, so each record starts with its own count.
 */
#include "map_writer.h"

#include <algorithm>

#include "data/little_endian.h"
#include "world/map_format.h"

namespace vavodor::world {

std::vector<uint8_t> MapRamBytes(const CompiledMap& map) {
  std::vector<uint8_t> out;
  AppendMapHeader(out, MapCounts{static_cast<uint32_t>(map.vertices.size()),
                                 static_cast<uint32_t>(map.walls.size()),
                                 static_cast<uint32_t>(map.regions.size()),
                                 static_cast<uint32_t>(map.sectors.size())});
  // Overwrites the start of the header just appended with the bytes the map carries. It must come
  // after AppendMapHeader, which gives out its length, and map.header must not be longer than
  // that.
  std::copy(map.header.begin(), map.header.end(), out.begin());
  for (const MapVertex& v : map.vertices)
    AppendMapVertex(out, Vertex{v.x, v.z});
  for (const MapWall& w : map.walls) {
    AppendMapWall(out, MapWallRecord{.texture = w.texture,
                                     .flags = w.flags,
                                     .type = w.type,
                                     .regionBeyond = w.regionBeyond,
                                     .sectorBeyond = w.sectorBeyond,
                                     .first = w.first,
                                     .second = w.second});
  }
  for (const MapRegion& r : map.regions) {
    // A region with four walls takes 20 bytes: the count 4, then four wall indices.
    AppendU32(out, static_cast<uint32_t>(r.walls.size()));
    for (uint32_t w : r.walls)
      AppendU32(out, w);
  }
  for (const MapSector& s : map.sectors) {
    AppendMapSectorHeader(out,
                          MapSectorHeader{.regionCount = static_cast<uint32_t>(s.regions.size()),
                                          .floorHeight = s.floor,
                                          .ceilingHeight = s.ceiling,
                                          .floorTexture = s.floorTexture,
                                          .ceilingTexture = s.ceilingTexture,
                                          .floorFlags = s.floorFlags,
                                          .ceilingFlags = s.ceilingFlags,
                                          .intensity = s.intensity});
    // The region indices follow their sector's header directly, as many as its regionCount says.
    for (uint32_t r : s.regions)
      AppendU32(out, r);
  }
  // Copied unchanged after the last sector; an empty trailer adds nothing.
  out.insert(out.end(), map.trailer.begin(), map.trailer.end());
  return out;
}

}  // namespace vavodor::world
