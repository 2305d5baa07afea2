/*
 * Finds one map in a stack of WAD files and decodes its lumps into plain records. ReadDoomMap
 * first settles on a file and a marker, and later lookups go only through the map lumps directly
 * after that marker. Records checks the size of a lump before a loop decodes it. Sectors are read
 * before sidedefs, and vertices and sidedefs before linedefs, because references are checked
 * against the lists already read. The first problem ends the read with an error.
 */
#include "doom_map.h"

#include <algorithm>
#include <cctype>

#include "data/little_endian.h"

namespace vavodor::world {

namespace {

// Bytes per record. The decoding loops step by these, so the offsets they read must stay within
// them: a sidedef has two 2-byte offsets, 8-byte names at 4, 12 and 20, and a 2-byte sector at 28,
// which makes 30.
constexpr size_t kThingSize = 10;
constexpr size_t kLinedefSize = 14;
constexpr size_t kSidedefSize = 30;
constexpr size_t kVertexSize = 4;
constexpr size_t kSectorSize = 26;
// The lumps that may follow a map's marker, in the order the map tools write them.
constexpr std::array<const char*, 11> kMapLumps = {"THINGS", "LINEDEFS", "SIDEDEFS", "VERTEXES",
                                                   "SEGS",   "SSECTORS", "NODES",    "SECTORS",
                                                   "REJECT", "BLOCKMAP", "BEHAVIOR"};

std::string Upper(std::string s) {
  // The cast matters, because toupper is undefined for a negative char.
  for (char& c : s)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

bool IsMapLump(const std::string& name) {
  return std::find_if(kMapLumps.begin(), kMapLumps.end(),
                      [&](const char* n) { return name == n; }) != kMapLumps.end();
}

// The lump called name among those that follow the marker, else -1.
int32_t MapLump(const WadFile& wad, int32_t marker, const std::string& name) {
  const auto& lumps = wad.Lumps();
  // The first name that is not a map lump ends the search, which keeps it from running past the
  // next map's marker.
  for (size_t i = static_cast<size_t>(marker) + 1; i < lumps.size() && IsMapLump(lumps[i].name);
       ++i) {
    if (lumps[i].name == name)
      return static_cast<int32_t>(i);
  }
  return -1;
}

// Sets data and count only when the lump exists and divides evenly into records. For VERTEXES, 28
// bytes give 7 records, 30 bytes are an error, and an empty lump passes with a count of 0.
Status Records(const WadFile& wad, int32_t marker, const char* name, size_t recordSize,
               const uint8_t*& data, size_t& count) {
  const int32_t lump = MapLump(wad, marker, name);
  if (lump < 0) {
    return Status::Error(wad.Name() + ": map " + wad.Lumps()[marker].name + " has no " + name +
                         " lump after its marker (lump " + std::to_string(marker) + ")");
  }
  const uint32_t size = wad.Size(lump);
  if (size % recordSize != 0) {
    return Status::Error(wad.Describe(lump) + ": " + std::to_string(size) +
                         " bytes are not a whole number of " + std::to_string(recordSize) +
                         "-byte records (the lump is truncated or damaged)");
  }
  data = wad.Data(lump);
  count = size / recordSize;
  return Status::Ok();
}

// For messages about a lump that Records has already found, so the index is not -1 here.
std::string LumpOf(const WadFile& wad, int32_t marker, const char* name) {
  return wad.Describe(MapLump(wad, marker, name));
}

}  // namespace

// The pointer leads into things, so it is good only until that vector changes or the map is gone.
const DoomThing* DoomMap::Player1Start() const {
  for (const DoomThing& t : things) {
    if (t.type == kPlayer1Start)
      return &t;
  }
  return nullptr;
}

Status ReadDoomMap(const WadStack& wads, const std::string& requested, DoomMap& map) {
  const std::string name = Upper(requested);
  const WadFile* wad = nullptr;
  int32_t marker = -1;
  // Goes through files and lumps from the end, so a later definition of a map wins over an earlier
  // one. The name alone is not enough: LINEDEFS must be among the map lumps that follow.
  for (auto it = wads.Files().rbegin(); it != wads.Files().rend() && marker < 0; ++it) {
    for (int32_t i = static_cast<int32_t>(it->Lumps().size()) - 1; i >= 0; --i) {
      if (it->Lumps()[i].name == name && MapLump(*it, i, "LINEDEFS") >= 0) {
        wad = &*it;
        marker = i;
        break;
      }
    }
  }
  if (wad == nullptr) {
    std::string files;
    for (const WadFile& f : wads.Files())
      files += (files.empty() ? "" : ", ") + f.Name();
    return Status::Error(files + ": there is no map " + name +
                         " (a lump of that name followed by THINGS, LINEDEFS, ...)");
  }
  // Cleared only once a map has been found. If a lump is refused further on, map holds what was
  // read up to then, so it is complete only when the status is Ok.
  map = DoomMap{};
  map.name = name;
  map.wadName = wad->Name();
  // Tested before any record is decoded, because Hexen's linedefs and things are laid out
  // differently.
  if (MapLump(*wad, marker, "BEHAVIOR") >= 0) {
    return Status::Error(wad->Describe(marker) +
                         ": the map is in the Hexen format (it has a BEHAVIOR lump), which is "
                         "not read; only Doom-format maps are");
  }
  const uint8_t* p = nullptr;
  size_t n = 0;
  if (Status s = Records(*wad, marker, "VERTEXES", kVertexSize, p, n); !s)
    return s;
  for (size_t i = 0; i < n; ++i, p += kVertexSize)
    map.vertices.push_back(DoomVertex{DecodeI16(p), DecodeI16(p + 2)});

  if (Status s = Records(*wad, marker, "SECTORS", kSectorSize, p, n); !s)
    return s;
  for (size_t i = 0; i < n; ++i, p += kSectorSize) {
    DoomSector sector;
    sector.floor = DecodeI16(p);
    sector.ceiling = DecodeI16(p + 2);
    sector.floorFlat = WadName(p + 4);
    sector.ceilingFlat = WadName(p + 12);
    sector.light = DecodeI16(p + 20);
    sector.special = DecodeI16(p + 22);
    sector.tag = DecodeI16(p + 24);
    map.sectors.push_back(std::move(sector));
  }

  if (Status s = Records(*wad, marker, "SIDEDEFS", kSidedefSize, p, n); !s)
    return s;
  for (size_t i = 0; i < n; ++i, p += kSidedefSize) {
    DoomSidedef side;
    side.xOffset = DecodeI16(p);
    side.yOffset = DecodeI16(p + 2);
    side.upper = WadName(p + 4);
    side.lower = WadName(p + 12);
    side.middle = WadName(p + 20);
    side.sector = DecodeU16(p + 28);
    if (side.sector >= map.sectors.size()) {
      return Status::Error(LumpOf(*wad, marker, "SIDEDEFS") + ": sidedef " + std::to_string(i) +
                           " refers to sector " + std::to_string(side.sector) + " of " +
                           std::to_string(map.sectors.size()));
    }
    map.sidedefs.push_back(std::move(side));
  }

  if (Status s = Records(*wad, marker, "LINEDEFS", kLinedefSize, p, n); !s)
    return s;
  for (size_t i = 0; i < n; ++i, p += kLinedefSize) {
    DoomLinedef line;
    line.v1 = DecodeU16(p);
    line.v2 = DecodeU16(p + 2);
    line.flags = DecodeU16(p + 4);
    line.special = DecodeU16(p + 6);
    line.tag = DecodeU16(p + 8);
    line.front = DecodeU16(p + 10);
    line.back = DecodeU16(p + 12);
    const std::string what = LumpOf(*wad, marker, "LINEDEFS") + ": linedef " + std::to_string(i);
    for (uint16_t v : {line.v1, line.v2}) {
      if (v >= map.vertices.size()) {
        return Status::Error(what + " refers to vertex " + std::to_string(v) + " of " +
                             std::to_string(map.vertices.size()));
      }
    }
    // kNoSidedef stands for an empty side and is not an index, so it passes here.
    for (uint16_t s : {line.front, line.back}) {
      if (s != kNoSidedef && s >= map.sidedefs.size()) {
        return Status::Error(what + " refers to sidedef " + std::to_string(s) + " of " +
                             std::to_string(map.sidedefs.size()));
      }
    }
    // One side is enough, and it may be the back.
    if (line.front == kNoSidedef && line.back == kNoSidedef)
      return Status::Error(what + " has no sidedef on either side");
    map.linedefs.push_back(line);
  }

  if (Status s = Records(*wad, marker, "THINGS", kThingSize, p, n); !s)
    return s;
  for (size_t i = 0; i < n; ++i, p += kThingSize) {
    map.things.push_back(DoomThing{DecodeI16(p), DecodeI16(p + 2), DecodeI16(p + 4),
                                   DecodeI16(p + 6), DecodeI16(p + 8)});
  }
  return Status::Ok();
}

std::vector<std::string> ListDoomMaps(const WadStack& wads) {
  std::vector<std::string> names;
  for (const WadFile& wad : wads.Files()) {
    const auto& lumps = wad.Lumps();
    // THINGS and LINEDEFS must be the next two lumps, in that order. Writing i + 2 < size also
    // holds for a list of fewer than two lumps, where size - 2 would wrap round.
    for (size_t i = 0; i + 2 < lumps.size(); ++i) {
      if (lumps[i + 1].name == "THINGS" && lumps[i + 2].name == "LINEDEFS" &&
          std::find(names.begin(), names.end(), lumps[i].name) == names.end()) {
        names.push_back(lumps[i].name);
      }
    }
  }
  return names;
}

}  // namespace vavodor::world
