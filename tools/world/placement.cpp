#include "placement.h"

#include <string>

namespace vavodor::world {

namespace {

std::string Position(int32_t x, int32_t z) {
  return "(" + std::to_string(x) + ", " + std::to_string(z) + ")";
}

}  // namespace

bool CheckPlacements(const WorldSource& source, const CompiledMap& map, Diagnostics& diagnostics) {
  const int32_t errorsBefore = diagnostics.ErrorCount();
  auto checkInside = [&](const char* kind, size_t index, int32_t x, int32_t z,
                         const SourceLocation& where) {
    if (map.FindRegion(x, z) < 0) {
      diagnostics.Error(where, std::string(kind) + " " + std::to_string(index) + " at " +
                                   Position(x, z) + " stands in no region");
    }
  };
  for (size_t i = 0; i < source.bitmapObjects.size(); ++i) {
    const BitmapPlacement& o = source.bitmapObjects[i];
    checkInside("bitmap object", i, o.x, o.z, o.where);
  }
  for (size_t i = 0; i < source.polygonObjects.size(); ++i) {
    const PolygonPlacement& o = source.polygonObjects[i];
    checkInside("polygon object", i, o.x, o.z, o.where);
  }
  const size_t total = source.bitmapObjects.size() + source.polygonObjects.size();
  if (total > static_cast<size_t>(kMaxPlacedObjects)) {
    // The first object beyond the limit, in the order the engine loads them.
    const size_t first = static_cast<size_t>(kMaxPlacedObjects);
    const SourceLocation& where =
        first < source.bitmapObjects.size()
            ? source.bitmapObjects[first].where
            : source.polygonObjects[first - source.bitmapObjects.size()].where;
    diagnostics.Error(where, std::to_string(total) + " placed objects; at most " +
                                 std::to_string(kMaxPlacedObjects) + " fit: each takes " +
                                 std::to_string(kCellsPerObject) + " of the engine's " +
                                 std::to_string(kNodePoolCells) + " list cells, and " +
                                 std::to_string(kCameraCells + kCellsPerObject * kBallsInFlight) +
                                 " stay free for the camera and the " +
                                 std::to_string(kBallsInFlight) +
                                 " magic balls that can fly at once");
  }
  return diagnostics.ErrorCount() == errorsBefore;
}

int32_t PlacementY(const CompiledMap& map, int32_t x, int32_t z, int32_t height) {
  const int32_t region = map.FindRegion(x, z);
  if (region < 0)
    return height;
  return map.sectors[map.regions[region].sector].floor + height;
}

}  // namespace vavodor::world
