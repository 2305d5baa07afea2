// The six text lists of a world: "MBMPS.TXT" (sprite images), "MTXTS.TXT" (textures),
// "MBMPOBJS.TXT" (bitmap-object templates), "MPLYOBJS.TXT" (polygon-object templates),
// "ABMPOBJS.TXT" and "APLYOBJS.TXT" (the placed objects). One entry per line, lines ending in
// CR LF, the placements in the formats of world/map_format.h, which the editor's Save All writes
// too.
#pragma once

#include <string>

#include "compiled_map.h"
#include "world_source.h"

namespace vavodor::world {

struct WorldLists {
  std::string spriteImages;
  std::string textures;
  std::string bitmapTemplates;
  std::string polygonTemplates;
  std::string bitmapObjects;
  std::string polygonObjects;
};

// The map gives the floor under each placed object, for the y the lists carry.
WorldLists WriteWorldLists(const WorldSource& source, const CompiledMap& map);

}  // namespace vavodor::world
