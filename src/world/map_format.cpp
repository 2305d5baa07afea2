/*
 * Converts between the stored forms of a map and plain structs, in both directions and without
 * keeping state. Each decoder has an appending counterpart that uses the same offsets, so what one
 * writes the other reads back. Two values change on the way: a vertex's z swaps sign and a
 * sector's intensity loses or gains its bias. The decoders take bare pointers and check neither
 * sizes nor indices, so the map loader measures the image first and checks indices as it fills the
 * records.
 */
#include "world/map_format.h"

#include <initializer_list>

#include "data/little_endian.h"

namespace vavodor {

namespace {

// Room for a record of size bytes at the end of out; its start.
uint8_t* Grow(std::vector<uint8_t>& out, uint32_t size) {
  // The old size is kept as an offset because resize may move the buffer. For the same reason the
  // returned pointer holds only until out grows again, so a record is finished before the next is
  // begun.
  const size_t at = out.size();
  out.resize(at + size);
  return out.data() + at;
}

// Numbers separated by single spaces, the line ended.
std::string NumberLine(std::initializer_list<int64_t> numbers) {
  std::string line;
  // The space goes in front of each number but the first, so none trails: 3, −20, 0 gives "3 −20
  // 0" and the line end.
  for (int64_t n : numbers) {
    if (!line.empty())
      line += ' ';
    line += std::to_string(n);
  }
  return line + kListLineEnd;
}

}  // namespace

// The counts come back unchecked; LayoutReader::Measure holds them against the entry's size before
// anything is allocated.
MapCounts DecodeMapCounts(const uint8_t* header) {
  return MapCounts{
      DecodeU32(header + kMapVertexCountOffset), DecodeU32(header + kMapWallCountOffset),
      DecodeU32(header + kMapRegionCountOffset), DecodeU32(header + kMapSectorCountOffset)};
}

void AppendMapHeader(std::vector<uint8_t>& out, const MapCounts& counts) {
  // Grow's new bytes are zero, which is what leaves the first 8 bytes of the header zero.
  uint8_t* header = Grow(out, kMapHeaderSize);
  EncodeU32(header + kMapVertexCountOffset, counts.vertices);
  EncodeU32(header + kMapWallCountOffset, counts.walls);
  EncodeU32(header + kMapRegionCountOffset, counts.regions);
  EncodeU32(header + kMapSectorCountOffset, counts.sectors);
}

Vertex DecodeMapVertex(const uint8_t* record) {
  // A stored (40, 300) is the map point (40, −300).
  return Vertex{DecodeI32(record), -DecodeI32(record + 4)};
}

void AppendMapVertex(std::vector<uint8_t>& out, const Vertex& vertex) {
  AppendI32(out, vertex.x);
  AppendI32(out, -vertex.z);
}

// The values are matched to the struct's fields by position, and LoadWall unpacks them by position
// too. A reordered field must be moved in all three places, as the mostly unsigned fields would
// swap without a compile error.
MapWallRecord DecodeMapWall(const uint8_t* record) {
  return MapWallRecord{
      DecodeU32(record + kWallTextureField),      DecodeU32(record + kWallFlagsField),
      DecodeI32(record + kWallTypeField),         DecodeU32(record + kWallRegionBeyondField),
      DecodeU32(record + kWallSectorBeyondField), DecodeU32(record + kWallFirstVertexField),
      DecodeU32(record + kWallSecondVertexField)};
}

void AppendMapWall(std::vector<uint8_t>& out, const MapWallRecord& wall) {
  uint8_t* record = Grow(out, kMapWallRecordSize);
  EncodeU32(record + kWallTextureField, wall.texture);
  EncodeU32(record + kWallFlagsField, wall.flags);
  // The cast keeps the bits, so a negative type survives the round trip.
  EncodeU32(record + kWallTypeField, static_cast<uint32_t>(wall.type));
  EncodeU32(record + kWallRegionBeyondField, wall.regionBeyond);
  EncodeU32(record + kWallSectorBeyondField, wall.sectorBeyond);
  EncodeU32(record + kWallFirstVertexField, wall.first);
  EncodeU32(record + kWallSecondVertexField, wall.second);
}

// A stored light of 100 gives intensity −28, and 128 gives 0.
MapSectorHeader DecodeMapSectorHeader(const uint8_t* header) {
  return MapSectorHeader{DecodeU32(header + kSectorRegionCountField),
                         DecodeI32(header + kSectorFloorField),
                         DecodeI32(header + kSectorCeilingField),
                         DecodeU32(header + kSectorFloorTextureField),
                         DecodeU32(header + kSectorCeilingTextureField),
                         DecodeU32(header + kSectorFloorFlagsField),
                         DecodeU32(header + kSectorCeilingFlagsField),
                         DecodeI32(header + kSectorLightField) - kIntensityBias};
}

// The caller must append exactly regionCount indices next, since readers find the following record
// from that count: 3 regions make 32 + 12 = 44 bytes.
void AppendMapSectorHeader(std::vector<uint8_t>& out, const MapSectorHeader& sector) {
  uint8_t* header = Grow(out, kMapSectorHeaderSize);
  EncodeU32(header + kSectorRegionCountField, sector.regionCount);
  EncodeU32(header + kSectorFloorField, static_cast<uint32_t>(sector.floorHeight));
  EncodeU32(header + kSectorCeilingField, static_cast<uint32_t>(sector.ceilingHeight));
  EncodeU32(header + kSectorFloorTextureField, sector.floorTexture);
  EncodeU32(header + kSectorCeilingTextureField, sector.ceilingTexture);
  EncodeU32(header + kSectorFloorFlagsField, sector.floorFlags);
  EncodeU32(header + kSectorCeilingFlagsField, sector.ceilingFlags);
  EncodeU32(header + kSectorLightField, static_cast<uint32_t>(sector.intensity + kIntensityBias));
}

// Reads six numbers, so v must hold at least kPlacedBitmapFields. Flags of −1 become 0xFFFFFFFF.
PlacedBitmapLine PlacedBitmapFromNumbers(const int32_t* v) {
  return PlacedBitmapLine{v[0], v[1], v[2], v[3], v[4], static_cast<uint32_t>(v[5])};
}

// Reads thirteen numbers in field order; a new field changes this, kPlacedPolygonFields and
// FormatPlacedPolygonLine together.
PlacedPolygonLine PlacedPolygonFromNumbers(const int32_t* v) {
  return PlacedPolygonLine{v[0],
                           v[1],
                           v[2],
                           v[3],
                           v[4],
                           v[5],
                           v[6],
                           v[7],
                           v[8],
                           v[9],
                           v[10],
                           v[11],
                           static_cast<uint32_t>(v[12])};
}

// Flags of 0x80000000 are written as −2147483648, which fits the int32_t that
// PlacedBitmapFromNumbers takes, where 2147483648 would not.
std::string FormatPlacedBitmapLine(const PlacedBitmapLine& p) {
  // Flags go out as the signed numbers the list loaders read them back as.
  return NumberLine({p.templateIndex, p.x, p.y, p.z, p.height, static_cast<int32_t>(p.flags)});
}

// The order must match PlacedPolygonFromNumbers, which tells the numbers apart by position alone.
std::string FormatPlacedPolygonLine(const PlacedPolygonLine& p) {
  return NumberLine({p.templateIndex, p.x, p.y, p.z, p.rotX, p.rotY, p.rotZ, p.height, p.faceColour,
                     p.red, p.green, p.blue, static_cast<int32_t>(p.flags)});
}

}  // namespace vavodor
