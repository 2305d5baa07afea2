// Everything the world compiler checks before it converts a single picture: the source
// (source_reader.h), the geometry (geometry.h) and the placed objects (placement.h). Nothing
// here reads images, bodies or music, so a world's mistakes are found quickly and the checks can
// be tested on small sources alone.
#pragma once

#include <filesystem>

#include "compiled_map.h"
#include "diagnostics.h"
#include "world/camera.h"
#include "world_source.h"

namespace vavodor::world {

// The camera is first attached to the first region of this sector, then moved to region 0's
// reference point.
inline constexpr int32_t kAttachSector = static_cast<int32_t>(vavodor::kAttachSector);

struct CheckedWorld {
  WorldSource source;
  CompiledMap map;
};

// Reads and checks directory/world.toml. False when any error was reported.
bool CheckWorld(const std::filesystem::path& directory, CheckedWorld& world,
                Diagnostics& diagnostics);
// The same for a source file of any name.
bool CheckWorldFile(const std::filesystem::path& file, CheckedWorld& world,
                    Diagnostics& diagnostics);

}  // namespace vavodor::world
