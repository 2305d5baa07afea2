// Exporting a built world: writes a world source (world.toml, PNG pictures in the world's
// palette, OBJ bodies, the palette as a GIMP palette, the music as the MIDI file beside the
// archive) from any archive the engine loads, whether the compiler, the level editor or anything
// else wrote it. A picture whose colours would not map back to the same palette entries is
// written as an indexed PNG with the world's palette, a colour table that is not the palette's as
// a file of its own, and entries beyond what a world needs as files taken byte for byte. The map
// comes out as region outlines when they build it byte for byte (with its vertex order when that
// is not the compiler's), else record by record; the rules the world breaks go into [allow].
// The source is then built in memory and compared with the archive entry by entry; whatever the
// source cannot say (descriptions, the entries' order, list lines laid out otherwise) comes out
// as a warning naming the entry and what is lost.
#pragma once

#include <filesystem>

#include "diagnostics.h"

namespace vavodor::world {

// False, with the problem reported, when the archive cannot be read or the source not written.
// Warnings alone leave it true.
bool ExportWorld(const std::filesystem::path& archive, const std::filesystem::path& outDirectory,
                 Diagnostics& diagnostics);

}  // namespace vavodor::world
