// Checks on the placed objects of a world: each must stand in a region, and together they must
// leave the engine's list-cell pool room for the magic balls the viewer throws.
//
// The pool has 416 cells. A placed object takes two: one in the map's list of placed objects,
// one in the object list of the region it stands in; the camera takes one in its start region.
// A ball takes two as well (the engine's ball list and its region's list), lives 151 frames, and
// holding the throw key throws one per frame, so up to 152 balls fly at once. Keeping room for
// all of them leaves (416 − 1 − 2 × 152) / 2 = 55 placed objects.
#pragma once

#include <cstdint>

#include "compiled_map.h"
#include "diagnostics.h"
#include "engine/engine.h"
#include "world_source.h"

namespace vavodor::world {

inline constexpr int32_t kNodePoolCells = kNodePoolBytes / kNodeCellBytes;
inline constexpr int32_t kCellsPerObject = 2;
inline constexpr int32_t kCameraCells = 1;
inline constexpr int32_t kBallsInFlight = 152;
inline constexpr int32_t kMaxPlacedObjects =
    (kNodePoolCells - kCameraCells - kCellsPerObject * kBallsInFlight) / kCellsPerObject;

// False when an object stands in no region or there are more than kMaxPlacedObjects.
bool CheckPlacements(const WorldSource& source, const CompiledMap& map, Diagnostics& diagnostics);

// The y a placed object is saved with: its region's floor plus its height (the engine derives
// the same at load and ignores the saved value).
int32_t PlacementY(const CompiledMap& map, int32_t x, int32_t z, int32_t height);

}  // namespace vavodor::world
