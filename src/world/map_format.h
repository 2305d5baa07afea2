// The stored forms of a world's map and of its placed objects, in one place: the byte layout of
// "MAP.RAM" and the line formats of the two placement lists. The map loader and the object-list
// loaders read them; the world compiler (tools/world) and the editor's Save All write them.
//
// "MAP.RAM" is a 24-byte header (8 bytes nobody interprets, then the vertex, wall, region and
// sector counts V, W, R, S), V vertex records, W wall records, R region records and S sector
// records, all fields little-endian 32-bit (data/little_endian.h), indices unsigned, the rest
// signed. A region record is its wall count n and n wall indices; a sector record is a 32-byte
// header starting with its region count n, then n region indices. Bytes after the last sector are
// kept as they are and never read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "world/map_records.h"

namespace vavodor {

inline constexpr uint32_t kMapHeaderSize = 24;
inline constexpr uint32_t kMapVertexCountOffset = 8;
inline constexpr uint32_t kMapWallCountOffset = 12;
inline constexpr uint32_t kMapRegionCountOffset = 16;
inline constexpr uint32_t kMapSectorCountOffset = 20;
inline constexpr uint32_t kMapVertexRecordSize = 8;  // x, then the map's z negated
inline constexpr uint32_t kMapWallRecordSize = 28;
inline constexpr uint32_t kMapRegionHeaderSize = 4;  // the wall count
inline constexpr uint32_t kMapSectorHeaderSize = 32;
inline constexpr uint32_t kMapIndexSize = 4;  // an entry of a region's or a sector's list

// Offsets inside a wall record; the editor's store-back patches the first two in place.
inline constexpr uint32_t kWallTextureField = 0;
inline constexpr uint32_t kWallFlagsField = 4;
inline constexpr uint32_t kWallTypeField = 8;
inline constexpr uint32_t kWallRegionBeyondField = 12;
inline constexpr uint32_t kWallSectorBeyondField = 16;
inline constexpr uint32_t kWallFirstVertexField = 20;
inline constexpr uint32_t kWallSecondVertexField = 24;

// Offsets inside a sector header.
inline constexpr uint32_t kSectorRegionCountField = 0;
inline constexpr uint32_t kSectorFloorField = 4;
inline constexpr uint32_t kSectorCeilingField = 8;
inline constexpr uint32_t kSectorFloorTextureField = 12;
inline constexpr uint32_t kSectorCeilingTextureField = 16;
inline constexpr uint32_t kSectorFloorFlagsField = 20;
inline constexpr uint32_t kSectorCeilingFlagsField = 24;
inline constexpr uint32_t kSectorLightField = 28;
// The file stores a sector's intensity plus this.
inline constexpr int32_t kIntensityBias = 128;

struct MapCounts {
  uint32_t vertices = 0;
  uint32_t walls = 0;
  uint32_t regions = 0;
  uint32_t sectors = 0;
};

// A wall record as stored.
struct MapWallRecord {
  uint32_t texture = 0;       // texture index
  uint32_t flags = 0;         // surface flags (world/surface_flags.h), all 32 bits as stored
  int32_t type = 0;           // kClosedWall, kSameSectorOpening or kOtherSectorOpening
  uint32_t regionBeyond = 0;  // region index
  uint32_t sectorBeyond = 0;  // sector index
  uint32_t first = 0;         // vertex indices of the two ends
  uint32_t second = 0;
};

// A sector header as stored, but for the intensity, which is the one the map uses.
struct MapSectorHeader {
  uint32_t regionCount = 0;  // region indices following the header
  int32_t floorHeight = 0;   // world units
  int32_t ceilingHeight = 0;
  uint32_t floorTexture = 0;  // texture indices
  uint32_t ceilingTexture = 0;
  uint32_t floorFlags = 0;  // surface flags
  uint32_t ceilingFlags = 0;
  int32_t intensity = 0;  // added to the light level; stored plus kIntensityBias
};

// The counts of a header of at least kMapHeaderSize bytes.
MapCounts DecodeMapCounts(const uint8_t* header);
// A header whose uninterpreted bytes are zero.
void AppendMapHeader(std::vector<uint8_t>& out, const MapCounts& counts);

// A map point (x, z) from its record, and back.
Vertex DecodeMapVertex(const uint8_t* record);
void AppendMapVertex(std::vector<uint8_t>& out, const Vertex& vertex);

MapWallRecord DecodeMapWall(const uint8_t* record);
void AppendMapWall(std::vector<uint8_t>& out, const MapWallRecord& wall);

MapSectorHeader DecodeMapSectorHeader(const uint8_t* header);
// The header alone; its region indices follow it.
void AppendMapSectorHeader(std::vector<uint8_t>& out, const MapSectorHeader& sector);

// The world lists are text, one entry a line; what writes them ends every line with this. The
// loaders take any line end (data/text_list.h).
inline constexpr char kListLineEnd[] = "\r\n";

// A line of "ABMPOBJS.TXT", which places a bitmap object: its numbers in the order of these
// fields, separated by single spaces.
struct PlacedBitmapLine {
  int32_t templateIndex = 0;  // into Map::bitmapObjectTemplates
  int32_t x = 0;              // world units
  int32_t y = 0;              // the floor there plus height; written, never read back
  int32_t z = 0;
  int32_t height = 0;  // above the floor
  uint32_t flags = 0;  // carried
};
inline constexpr int32_t kPlacedBitmapFields = 6;

// A line of "APLYOBJS.TXT", which places a polygon object.
struct PlacedPolygonLine {
  int32_t templateIndex = 0;  // into Map::polygonObjectTemplates
  int32_t x = 0;              // world units
  int32_t y = 0;              // the floor there plus height; written, never read back
  int32_t z = 0;
  int32_t rotX = 0;  // 1/2048 turn about x, y and z
  int32_t rotY = 0;
  int32_t rotZ = 0;
  int32_t height = 0;      // raises the body resting on the floor
  int32_t faceColour = 0;  // colour row of every face
  int32_t red = 0;         // the editor's colour, carried
  int32_t green = 0;
  int32_t blue = 0;
  uint32_t flags = 0;  // kSpinX, kSpinY, kSpinZ (world/polygon_object.h); the rest carried
};
inline constexpr int32_t kPlacedPolygonFields = 13;

// From the numbers of a line, kPlaced…Fields of them in line order.
PlacedBitmapLine PlacedBitmapFromNumbers(const int32_t* numbers);
PlacedPolygonLine PlacedPolygonFromNumbers(const int32_t* numbers);
// The line, ended by kListLineEnd.
std::string FormatPlacedBitmapLine(const PlacedBitmapLine& line);
std::string FormatPlacedPolygonLine(const PlacedPolygonLine& line);

}  // namespace vavodor
