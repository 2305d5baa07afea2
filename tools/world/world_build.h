// Building a world: checks the source (world_check.h), converts its palette, pictures, bodies
// and music, and writes OUT_DIR/VAVODOR.REZ (an archive with descriptions) and
// OUT_DIR/VAVODOR.MID. Either both are replaced or nothing is: they are written to temporary
// files first and renamed into place only when everything succeeded.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "diagnostics.h"
#include "world_check.h"

namespace vavodor::world {

inline constexpr const char* kArchiveFile = "VAVODOR.REZ";
inline constexpr const char* kMusicFile = "VAVODOR.MID";

// One archive entry as the build writes it.
struct ArchiveEntry {
  std::string name;
  std::vector<uint8_t> data;
  std::string description;  // at most 79 characters
};

// Every entry of a checked world, in archive order: palette, colour table, map, the six lists,
// textures, sprites, sky, bodies. music receives the MIDI file (empty without a score). False,
// with the problems reported, when a file cannot be converted.
bool ConvertWorld(const CheckedWorld& world, std::vector<ArchiveEntry>& entries,
                  std::vector<uint8_t>& music, Diagnostics& diagnostics);

// The whole build of sourceDirectory into outDirectory.
bool BuildWorld(const std::filesystem::path& sourceDirectory,
                const std::filesystem::path& outDirectory, Diagnostics& diagnostics);

}  // namespace vavodor::world
