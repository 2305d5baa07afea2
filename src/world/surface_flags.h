// Rendering flags of walls (Wall::flags), floors (Sector::floorFlags) and ceilings
// (Sector::ceilingFlags). The names are the editor's check boxes.
#pragma once

#include <cstdint>

namespace vavodor {

inline constexpr uint32_t kSolidSurface = 8;         // draw the texture
inline constexpr uint32_t kBackdropSurface = 16;     // closed wall painted with the sky
inline constexpr uint32_t kTransparentSurface = 32;  // carried and edited, never drawn differently
inline constexpr uint32_t kFlipTexture = 128;        // carried and edited, never drawn differently
inline constexpr uint32_t kNoEntry = 256;            // floor of a sector the camera must not enter

// The bits a wall keeps when loaded; the others are dropped.
inline constexpr uint32_t kWallLoadedFlags = kSolidSurface | kBackdropSurface | kTransparentSurface;

}  // namespace vavodor
