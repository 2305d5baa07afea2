// Checks on the placed objects of a world: each must stand in a region. Their number is not
// limited: the engine's pool of list cells grows with the objects (and the balls thrown), as far
// as memory allows.
#pragma once

#include <cstdint>

#include "compiled_map.h"
#include "diagnostics.h"
#include "engine/engine.h"
#include "world_source.h"

namespace vavodor::world {

// False when an object stands in no region.
bool CheckPlacements(const WorldSource& source, const CompiledMap& map, Diagnostics& diagnostics);

// The y a placed object is saved with: its region's floor plus its height (the engine derives
// the same at load and ignores the saved value).
int32_t PlacementY(const CompiledMap& map, int32_t x, int32_t z, int32_t height);

}  // namespace vavodor::world
