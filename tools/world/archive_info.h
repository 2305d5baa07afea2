// "vavodor-world info": loads an archive the way the engine does (the engine's own Load, with
// every loader it calls) and describes the world as "key: value" lines, then lists the problems
// found. The keys: vertices, walls, regions, sectors, textures, sprites, bitmap_templates,
// polygon_templates, bitmap_objects, polygon_objects, bounds (minX minZ maxX maxZ), start (region
// 0's reference point x z) and attach_sector.
#pragma once

#include <ostream>
#include <string>

namespace vavodor::world {

// Writes the description to out and returns 0; when the world cannot be loaded, writes the
// reason to out as a "problem:" line and returns 1.
int PrintArchiveInfo(const std::string& archivePath, std::ostream& out);

}  // namespace vavodor::world
