// Reading a world source: "world.toml" in the source directory, checked against the schema below,
// with every name resolved to its list index and every file it names checked for being readable.
// Each problem goes to the diagnostics with the file and line it comes from; the geometry itself
// is checked later (geometry.h). worlds/demo/world.toml uses every key an author writes; the
// ones marked "(export)" say what archives made without the compiler hold, and export writes
// them where such an archive needs them.
//
// Top-level keys (file names relative to the source directory; unknown keys are errors):
//   palette = "file"  (.png swatch, .pal or .gpl)   or   palette_ramps = [{ first, count,
//     from = [r, g, b], to = [r, g, b] }, ...]
//   sky = "file"  (the entry "DUNES.BIN")            music = "file"  (a score, or a .mid
//     Standard MIDI File taken as it is; optional)
//   color_table = "file"  (optional: "GLOBAL.CLT" as it is, 65536 bytes, in place of the one
//     computed from the palette)
//   textures = [{ name, file }, ...]  (≤ 64, 128 × 128; entry NAME.BIN)
//   sprites = [{ name, file }, ...]   (≤ 64; entry NAME.BIN)
//   bitmap_templates = [{ name, frame = "SPRITE" } or { name, frames = [...], tag = n }, ...]
//     (10 … 64; 6 to 9 are the magic balls)
//   polygon_templates = [{ name, file = "x.obj", scale = s or [sx, sy, sz],
//     offset = [x, y, z] }, ...]  (≤ 32; entry NAME.BOD)
//   bitmap_objects = [{ template, at = [x, z], height, flags, y }, ...]
//   polygon_objects = [{ template, at = [x, z], height, rotation = [x, y, z], color,
//     rgb = [r, g, b], spin = ["x", "y", "z"], flags, y }, ...]  (y (export): the y the list
//     line carries, which the engine never reads; else the floor there plus height)
//   entries = [{ name = "ENTRY.EXT", file }, ...]  (export: more archive entries, each a file
//     taken byte for byte)
//   vertices = [[x, z], ...]  (optional: the map's first vertices in this order, used or not;
//     the others follow in the order the regions reach them)
//   [[sector]] name, floor, ceiling, floor_texture, ceiling_texture, wall_texture,
//     floor_flags, ceiling_flags, wall_flags (lists of "solid", "backdrop", "transparent",
//     "flip", "no-entry"; ["solid"] when left out), intensity (−128 … 127)
//     [[sector.region]] name, start = true (at most one; else the first region), points =
//       [[x, z], ..., { at = [x, z], texture, flags }, ...] (the table form sets the edge from
//       that corner to the next)
//     (a flag list may also hold numbers: bits as stored, named or not; textures may be given
//     by index, for one the lists do not hold)
//   [allow] (export) any_texture_size, narrow_sky (under 512 wide), few_bitmap_templates (under
//     ten): true lets the world off that rule
//   [map] header = [8 bytes], trailer = [bytes] (export: the bytes before the counts and after
//     the last sector, which nothing reads; zero and none when left out)
//     (export) vertices = [[x, z], ...], walls = [{ ends = [v1, v2], texture, flags, type,
//     beyond = [region, sector] }, ...], regions = [[wall, ...], ...]: the map record by
//     record, taken as it is; each [[sector]] then gives regions = [index, ...] in place of
//     [[sector.region]] and wall_texture / wall_flags, and any 32-bit heights and intensity
// Names are letters, digits, '_' and '-', at most 15 characters with the entry's ending.
// Characters beyond ASCII may stand only in strings and comments, as TOML has it.
#pragma once

#include <filesystem>

#include "diagnostics.h"
#include "world_source.h"

namespace vavodor::world {

inline constexpr const char* kWorldSourceFile = "world.toml";

// Reads directory/world.toml into source. False when anything was reported as an error; source
// then holds whatever could be read.
bool ReadWorldSource(const std::filesystem::path& directory, WorldSource& source,
                     Diagnostics& diagnostics);

// The same from a file of any name (the tests write their sources with it).
bool ReadWorldSourceFile(const std::filesystem::path& file, WorldSource& source,
                         Diagnostics& diagnostics);

}  // namespace vavodor::world
