/*
 * Chains the checks of a world source: reading, then geometry, then placements. Each step works on
 * what the one before filled in, so the first failure ends the run.
 */
#include "world_check.h"

#include "geometry.h"
#include "placement.h"
#include "source_reader.h"

namespace vavodor::world {

bool CheckWorldFile(const std::filesystem::path& file, CheckedWorld& world,
                    Diagnostics& diagnostics) {
  world = CheckedWorld{};
  if (!ReadWorldSourceFile(file, world.source, diagnostics))
    return false;
  if (!CompileGeometry(world.source, world.map, diagnostics))
    return false;
  if (!CheckPlacements(world.source, world.map, diagnostics))
    return false;
  // Sector numbers start at 0, so a count equal to kAttachSector is already too small. This only
  // warns, and the check still succeeds.
  if (static_cast<int32_t>(world.map.sectors.size()) <= kAttachSector) {
    diagnostics.Warning(SourceLocation{world.source.sourceFile, 0},
                        "the camera is first attached to sector " + std::to_string(kAttachSector) +
                            "; with only " + std::to_string(world.map.sectors.size()) +
                            " sectors the engine takes sector 0");
  }
  return true;
}

bool CheckWorld(const std::filesystem::path& directory, CheckedWorld& world,
                Diagnostics& diagnostics) {
  return CheckWorldFile(directory / kWorldSourceFile, world, diagnostics);
}

}  // namespace vavodor::world
