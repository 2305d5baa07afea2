// Turning a Wavefront OBJ file into a ".BOD" polygon body: V, F, the vertices (x, y, z) and the
// faces (corner count, vertex indices), all 32-bit little-endian.
//
// The engine's world is left-handed (y up, x to the right of a viewer looking along +z), OBJ
// files are right-handed, so z is negated on the way in: the body looks as modelled, not
// mirrored. The same flip turns the faces, which OBJ winds counter-clockwise seen from outside,
// into the order the engine's facing test wants: each face's normal, (P1 − P0) × (P2 − P1),
// pointing away from a viewer who sees the face.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "diagnostics.h"
#include "world_source.h"

namespace vavodor::world {

// Body coordinates stay within ±kBodyCoordinateLimit, which keeps the engine's 24.8 body
// transform within 32 bits.
inline constexpr int32_t kBodyCoordinateLimit = 4096;

// Reads the template's OBJ file (only triangles and quads), applies its scale and offset (in the
// OBJ file's axes: vertex × scale + offset, rounded to whole units), flips z and fills bod.
// False, with the file and line reported, for unreadable files, other faces, faces whose first
// three corners do not make a normal, and vertices out of range.
bool ObjToBody(const std::filesystem::path& objPath, const BodySource& body,
               std::vector<uint8_t>& bod, Diagnostics& diagnostics);

}  // namespace vavodor::world
