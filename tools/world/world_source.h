// A world source as the author wrote it: the contents of "world.toml" once it has been read and
// its names resolved to list indices, with the place of every item in the file, so later stages
// can tie their findings to a line.
//
// Filled by ReadWorldSource (source_reader.h); read by the geometry compiler, the list writers
// and the archive builder. Coordinates are the map's (x, z) plane in world units, heights along
// y; the "MAP.RAM" convention of storing z negated is the map writer's business alone.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "diagnostics.h"
#include "world/map.h"
#include "world_assets.h"

namespace vavodor::world {

// Capacities of the engine's fixed arrays and the limits the compiler enforces.
inline constexpr int32_t kMaxTextures = vavodor::kMaxTextures;
inline constexpr int32_t kMaxSprites = kMaxSpriteImages;
inline constexpr int32_t kMaxBitmapTemplates = kMaxBitmapObjectTemplates;
inline constexpr int32_t kMaxPolygonTemplates = kMaxPolygonObjectTemplates;
// Thrown balls take bitmap-object templates 6 to 9, so a world needs at least ten.
inline constexpr int32_t kMinBitmapTemplates = 10;
inline constexpr int32_t kMaxEntryName = 15;
// Coordinates and heights stay within ±kCoordinateLimit, so that every difference of two of them
// times a wall's normal or a 16.16 sine still fits the engine's 32-bit products.
inline constexpr int32_t kCoordinateLimit = 16383;

// Name of the sky's archive entry; the engine loads it by this name.
inline constexpr const char* kSkyEntry = "DUNES.BIN";

// An image or body file given a name in the world.
struct NamedFile {
  std::string name;  // the archive entry is name + ".BIN" (images) or ".BOD" (bodies)
  std::string file;  // relative to the source directory, as written
  SourceLocation where;
};

struct BitmapTemplateSource {
  std::string name;
  bool animated = false;
  std::vector<int32_t> frames;  // sprite indices, one for a still picture
  int32_t tag = 0;              // the number an animation carries after its frames; never used
  SourceLocation where;
};

struct BodySource {
  NamedFile body;
  std::array<double, 3> scale = {1.0, 1.0, 1.0};
  std::array<double, 3> offset = {0.0, 0.0, 0.0};  // world units, added after scaling
};

// One corner of a region; the edge from it to the next corner may carry its own texture and
// flags.
struct PointSource {
  int32_t x = 0;
  int32_t z = 0;
  std::optional<int32_t> texture;  // texture index, else the sector's wall texture
  std::optional<uint32_t> flags;   // surface flags, else the sector's wall flags
  SourceLocation where;
};

struct RegionSource {
  std::string name;  // optional, for messages
  bool start = false;
  std::vector<PointSource> points;  // the author's order and winding
  SourceLocation where;
};

struct SectorSource {
  std::string name;
  int32_t floor = 0;  // world units
  int32_t ceiling = 0;
  int32_t floorTexture = 0;  // texture indices
  int32_t ceilingTexture = 0;
  int32_t wallTexture = 0;
  uint32_t floorFlags = 0;  // surface flags
  uint32_t ceilingFlags = 0;
  uint32_t wallFlags = 0;
  int32_t intensity = 0;  // added to the light level, −128 … 127
  std::vector<RegionSource> regions;
  SourceLocation where;
};

struct BitmapPlacement {
  int32_t templateIndex = 0;
  int32_t x = 0;
  int32_t z = 0;
  int32_t height = 0;  // above the floor
  uint32_t flags = 0;
  std::optional<int32_t> y;  // the y the list carries (never read back); else floor + height
  SourceLocation where;
};

struct PolygonPlacement {
  int32_t templateIndex = 0;
  int32_t x = 0;
  int32_t z = 0;
  int32_t height = 0;
  std::array<int32_t, 3> rotation = {0, 0, 0};   // about x, y, z; 1/2048 turn
  int32_t color = 150;                           // colour row of every face
  std::array<int32_t, 3> rgb = {128, 128, 128};  // carried for the editor
  uint32_t flags = 0;                            // 1, 2, 4: spin about x, y, z
  std::optional<int32_t> y;  // the y the list carries (never read back); else floor + height
  SourceLocation where;
};

// A vertex of the map given its place in the map's vertex list.
struct VertexSource {
  int32_t x = 0;  // world units
  int32_t z = 0;
  SourceLocation where;
};

// A wall of a map given record by record: every field as "MAP.RAM" stores it.
struct WallRecordSource {
  uint32_t first = 0;  // vertex indices
  uint32_t second = 0;
  int32_t texture = 0;        // texture index
  uint32_t flags = 0;         // surface flags, every bit as stored
  int32_t type = 1;           // 1 closed, 2 opening into the same sector, 4 into another sector
  uint32_t regionBeyond = 0;  // stored as given, for a closed wall too
  uint32_t sectorBeyond = 0;
  SourceLocation where;
};

struct RegionRecordSource {
  std::vector<uint32_t> walls;  // wall indices in the region's order
  SourceLocation where;
};

// A map the region outlines cannot give, written record by record (export writes one for maps
// other tools made): the vertices, walls and regions in the map's own order, and each sector
// naming its regions by index. Nothing is derived; the compiler checks only what the engine's
// loader needs.
struct MapRecordsSource {
  std::vector<VertexSource> vertices;
  std::vector<WallRecordSource> walls;
  std::vector<RegionRecordSource> regions;
  std::vector<std::vector<uint32_t>> sectorRegions;  // per sector, in the sectors' order
  SourceLocation where;
};

// Rules of the compiler a world may be let off, for archives made without it: the engine draws
// such worlds all the same.
struct Allowances {
  bool anyTextureSize = false;      // textures other than 128 × 128 (smaller ones draw blank)
  bool narrowSky = false;           // a sky under 512 wide (drawn blank)
  bool fewBitmapTemplates = false;  // under ten templates (thrown balls then show nothing)
};

struct WorldSource {
  std::filesystem::path directory;  // where relative file names start
  std::string sourceFile;           // the path of "world.toml" as shown in messages

  // Exactly one of the two.
  std::optional<NamedFile> paletteFile;
  std::vector<PaletteRamp> paletteRamps;
  SourceLocation paletteWhere;

  NamedFile sky;
  std::optional<NamedFile> music;
  // A colour table of 65536 bytes taken as it is, in place of the one computed from the palette.
  std::optional<NamedFile> colorTable;
  // More archive entries, each a file taken byte for byte; name is the whole entry name. The
  // engine reads none of them.
  std::vector<NamedFile> extraEntries;

  std::vector<NamedFile> textures;
  std::vector<NamedFile> sprites;
  std::vector<BitmapTemplateSource> bitmapTemplates;
  std::vector<BodySource> polygonTemplates;
  std::vector<SectorSource> sectors;  // in the author's order, which the map keeps
  std::vector<BitmapPlacement> bitmapObjects;
  std::vector<PolygonPlacement> polygonObjects;
  // The map's first vertices in this order, used by its walls or not; the corners of the regions
  // not among them follow in the order the walls reach them. Export writes it for maps whose
  // vertices come in another order than the compiler's.
  std::vector<VertexSource> vertices;
  // The 8 bytes "MAP.RAM" begins with and the bytes after its last sector, which nothing reads;
  // zero and none unless given.
  std::array<uint8_t, 8> mapHeader{};
  std::vector<uint8_t> mapTrailer;
  // The map record by record, in place of the sectors' region outlines.
  std::optional<MapRecordsSource> mapRecords;
  Allowances allow;

  // The region the viewer starts in; the compiler makes it region 0.
  int32_t startSector = 0;
  int32_t startRegion = 0;  // within the sector

  std::filesystem::path Resolve(const std::string& file) const { return directory / file; }
};

}  // namespace vavodor::world
