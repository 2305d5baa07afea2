/*
 * Finds the region under a placed object, either to report objects that stand in none or to turn a
 * height above the floor into a y.
 */
#include "placement.h"

#include <string>

namespace vavodor::world {

namespace {

std::string Position(int32_t x, int32_t z) {
  return "(" + std::to_string(x) + ", " + std::to_string(z) + ")";
}

}  // namespace

bool CheckPlacements(const WorldSource& source, const CompiledMap& map, Diagnostics& diagnostics) {
  // Errors already reported by other checks must not count against the placements, so the result
  // compares the count before and after. Every object is checked, so one run reports them all.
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
  return diagnostics.ErrorCount() == errorsBefore;
}

int32_t PlacementY(const CompiledMap& map, int32_t x, int32_t z, int32_t height) {
  const int32_t region = map.FindRegion(x, z);
  // The negative test guards the index that follows it. Without a region or a valid sector the
  // height is returned alone, as if the floor were 0; with a floor of 128, a height of 16 gives
  // 144.
  if (region < 0 || map.regions[region].sector >= map.sectors.size())
    return height;
  return map.sectors[map.regions[region].sector].floor + height;
}

}  // namespace vavodor::world
