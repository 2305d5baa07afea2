// A map of a Doom-format WAD: the lumps that follow its marker (MAP01, E1M1, ...): THINGS,
// LINEDEFS, SIDEDEFS, VERTEXES and SECTORS, decoded into records and checked for references that
// point outside their lists. Coordinates are Doom map units: x to the east, y to the north;
// angles in degrees, counter-clockwise from the east.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "data/status.h"
#include "wad_file.h"

namespace vavodor::world {

inline constexpr uint16_t kNoSidedef = 0xFFFF;
inline constexpr int32_t kPlayer1Start = 1;  // thing type

struct DoomVertex {
  int32_t x = 0;  // map units
  int32_t y = 0;
};

struct DoomLinedef {
  uint16_t v1 = 0;
  uint16_t v2 = 0;
  uint16_t flags = 0;
  uint16_t special = 0;
  uint16_t tag = 0;
  uint16_t front = kNoSidedef;  // sidedef on the right, going from v1 to v2
  uint16_t back = kNoSidedef;   // sidedef on the left
};

struct DoomSidedef {
  int32_t xOffset = 0;  // map units
  int32_t yOffset = 0;
  std::string upper;  // texture names, "-" for none
  std::string lower;
  std::string middle;
  uint16_t sector = 0;
};

struct DoomSector {
  int32_t floor = 0;  // map units
  int32_t ceiling = 0;
  std::string floorFlat;
  std::string ceilingFlat;
  int32_t light = 0;  // 0 … 255
  int32_t special = 0;
  int32_t tag = 0;
};

struct DoomThing {
  int32_t x = 0;  // map units
  int32_t y = 0;
  int32_t angle = 0;  // degrees
  int32_t type = 0;
  int32_t flags = 0;
};

struct DoomMap {
  std::string name;
  std::string wadName;  // the file the map came from, for messages
  std::vector<DoomVertex> vertices;
  std::vector<DoomLinedef> linedefs;
  std::vector<DoomSidedef> sidedefs;
  std::vector<DoomSector> sectors;
  std::vector<DoomThing> things;

  // The first player-1 start, or nullptr.
  const DoomThing* Player1Start() const;
};

// Reads the map called name (case does not matter) from the last file of the stack that has it.
// Refuses a map in the Hexen format (a BEHAVIOR lump), a missing or short lump, a lump whose size
// is not a whole number of records, and a linedef or sidedef that refers to a vertex, sidedef or
// sector that does not exist; each message names the file, the lump and the record.
Status ReadDoomMap(const WadStack& wads, const std::string& name, DoomMap& map);

// The names of the maps in the stack (every lump followed by THINGS and LINEDEFS), in the order
// of their files and lumps, each once.
std::vector<std::string> ListDoomMaps(const WadStack& wads);

}  // namespace vavodor::world
