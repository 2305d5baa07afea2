// Importing a map of a Doom-format WAD as a world source (world.toml, the palette, PNG textures,
// the sky and a ball picture) that `vavodor-world build` compiles.
//
// Each Doom sector becomes a sector named "D<index>" with its floor and ceiling heights, its
// flats and its light; its floor, holes and all, is cut into convex regions (sector_outline.h,
// convex_split.h). Lines with one side become closed walls with their middle texture; lines
// between two sectors become openings, drawn with the upper texture of the side a region lies on
// where the sector beyond has a lower ceiling, else with its lower texture; F_SKY1 ceilings show
// the sky. Textures and flats are resampled to 128 × 128; beyond the engine's 64, the most used
// are kept and every other is drawn with the kept one nearest to it in mean colour.
//
// Coordinates. Doom map units become world units by the factor 65/41 (the eye height of 41 units
// becomes the engine's 65), and the map is turned about the start point so that the start's
// facing lies along the world's +z, which is where the engine's camera looks at the start. With
// the start at (SX, SY) facing ANGLE (Doom degrees, anticlockwise from the east) and
// a = (90 − ANGLE) degrees, the Doom point (X, Y) becomes
//     x = round(65/41 × ((X − SX) cos a − (Y − SY) sin a)) − OX
//     z = round(65/41 × ((X − SX) sin a + (Y − SY) cos a)) − OZ
// where (OX, OZ) is the whole-unit centre of the turned map (printed by the import and written
// into world.toml), which keeps every coordinate inside the world's limits. The start itself is
// (−OX, −OZ). A Doom heading of B degrees is the world yaw (ANGLE − B) × 2048 / 360 (mod 2048;
// yaw grows turning right, Doom angles turning left). Heights: h = round(65/41 × H), so the eye
// at a Doom floor F + 41 is at the world's floor + 65. The field of view is 90° in both. A start
// facing a multiple of 90° turns the map exactly; any other angle rounds its points off their
// lines, so that floors split into more regions (a fifth to two fifths more on Freedoom maps).
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "diagnostics.h"

namespace vavodor::world {

inline constexpr double kDoomScale = 65.0 / 41.0;

// Where and how the viewer starts, in Doom map units and degrees.
struct DoomStart {
  double x = 0;
  double y = 0;
  double angle = 0;
};

// The mapping described above.
struct DoomToWorld {
  double startX = 0;  // Doom map units
  double startY = 0;
  double angle = 90;  // the start's facing, Doom degrees
  double cosA = 1;    // of a = 90 − angle
  double sinA = 0;
  int64_t offsetX = 0;  // world units
  int64_t offsetZ = 0;

  void SetStart(const DoomStart& start);
  // Before rounding and the offset.
  std::array<double, 2> Turned(double x, double y) const;
  std::array<int64_t, 2> Point(double x, double y) const;
  // (x, z) of a Doom point, exactly, in world units (no rounding).
  std::array<double, 2> Exact(double x, double y) const;
};

struct ImportOptions {
  std::vector<std::filesystem::path> wads;  // an IWAD, then PWADs loaded over it
  std::string mapName;
  std::filesystem::path out;
  std::optional<DoomStart> start;  // else the player-1 start
};

struct ImportResult {
  DoomToWorld mapping;
  int32_t doomSectors = 0;
  int32_t sectors = 0;  // those that got a floor
  int32_t regions = 0;
  int32_t textures = 0;  // kept
  int32_t texturesUsed = 0;
  int32_t crossings = 0;
  std::string summary;  // one line for the user
};

// Writes the world source into options.out. False, with the problem reported, when a WAD or the
// map cannot be read or the files not written; notes (textures merged, crossings) are warnings.
bool ImportDoomMap(const ImportOptions& options, Diagnostics& diagnostics,
                   ImportResult* result = nullptr);

// The name of the sector a Doom sector becomes.
std::string DoomSectorName(int32_t index);

}  // namespace vavodor::world
