#include "render/surface_texels.h"

#include <array>

#include "data/bitmap.h"

namespace vavodor {

namespace {

// (height × 65536) must stay a positive 32-bit value.
constexpr uint32_t kMaxSkyHeight = 32767;

bool IsTexture(const Bitmap* texture) {
  return texture != nullptr && texture->pixels != nullptr && texture->columns != nullptr &&
         texture->width >= kTextureSize && texture->height >= kTextureSize;
}

struct BlankTexture {
  std::array<uint8_t, kTextureSize * kTextureSize> texels{};
  std::array<const uint8_t*, kTextureSize> columns{};
  BlankTexture() {
    for (int32_t u = 0; u < kTextureSize; ++u)
      columns[u] = texels.data() + u * kTextureSize;
  }
};

const BlankTexture& Blank() {
  static const BlankTexture blank;
  return blank;
}

// A blank sky: 512 columns of one row of colour 0.
struct BlankSky {
  Bitmap bitmap;
  BlankSky() : bitmap(kSkyColumns, 1) {}
};

}  // namespace

const uint8_t* FloorTexels(const Bitmap* texture) {
  // A column-major image of at least 128 × 128 holds 16384 bytes from its first pixel on, and
  // for a 128-high image they are exactly the texels (u, v) at u × 128 + v.
  if (texture != nullptr && texture->pixels != nullptr &&
      uint64_t{texture->width} * texture->height >= uint64_t{kTextureSize} * kTextureSize) {
    return texture->pixels;
  }
  return Blank().texels.data();
}

const uint8_t* const* WallColumns(const Bitmap* texture) {
  if (IsTexture(texture))
    return texture->columns;
  return Blank().columns.data();
}

const Bitmap& UsableSky(const Bitmap& sky) {
  if (sky.columns != nullptr && sky.width >= kSkyColumns && sky.height >= 1 &&
      sky.height <= kMaxSkyHeight) {
    return sky;
  }
  static const BlankSky blank;
  return blank.bitmap;
}

}  // namespace vavodor
