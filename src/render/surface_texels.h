// The texels a surface is drawn with. Walls and floors address their textures as 128 × 128
// texels and the sky by 512 angle columns; an image too small for that (a texture entry that was
// missing or small, an absent sky) is drawn as a blank stand-in of the right size, so the drawers
// never read past an image.
#pragma once

#include <cstdint>

namespace vavodor {

class Bitmap;

inline constexpr int32_t kTextureSize = 128;  // texels along each side, repeating
inline constexpr int32_t kTextureMask = 127;
inline constexpr int32_t kSkyColumns = 512;  // one per angle unit of a quarter turn
inline constexpr int32_t kSkyColumnMask = 511;

// The 128 × 128 column-major texels of a floor or ceiling texture.
const uint8_t* FloorTexels(const Bitmap* texture);
// The 128 column pointers (each of 128 texels) of a wall texture.
const uint8_t* const* WallColumns(const Bitmap* texture);
// The sky itself when it has 512 columns and a height the 16.16 sky step can hold, else a blank
// sky of one row.
const Bitmap& UsableSky(const Bitmap& sky);

}  // namespace vavodor
