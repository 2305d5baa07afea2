// The geometry compiler: from the sectors and region loops of a world source to the engine's
// map. It checks each region (at least three corners, no repeated corner, convex), checks the
// regions against one another (no two overlap; where two edges run along each other they must
// be the same edge, never a part of one, a T-junction), then shares vertices, fixes the winding,
// derives each wall's type and what lies beyond it, and pairs the walls of every opening.
#pragma once

#include "compiled_map.h"
#include "diagnostics.h"
#include "world_source.h"

namespace vavodor::world {

// Fills map from the source's sectors. False when a problem was reported; map is then
// incomplete. The start region becomes region 0; the others follow in the author's order.
bool CompileGeometry(const WorldSource& source, CompiledMap& map, Diagnostics& diagnostics);

// "region 2 of sector "hall"", or with the region's name when it has one.
std::string DescribeRegion(const WorldSource& source, int32_t sector, int32_t region);

}  // namespace vavodor::world
