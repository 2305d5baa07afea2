// Nearest-palette-colour search shared by the colour lookup table and the image mapping. Colours
// are compared in CIELAB (D65), where the straight-line distance follows the eye's sense of
// difference far better than distances in RGB, most of all among the dark shades that the
// lighting produces. The palette is converted once; the search itself is integer only, so a
// given palette and colour always give the same index.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "world_assets.h"

namespace vavodor::world {

// CIELAB coordinates scaled by kLabScale and rounded: L* 0..3200, a* and b* about −4300..4300.
struct Lab {
  int32_t l = 0;
  int32_t a = 0;
  int32_t b = 0;
};

constexpr int32_t kLabScale = 32;

Lab RgbToLab(Rgb colour);

// Squared CIE76 distance of two scaled colours; at most about 1.2e8, so it fits 32 bits.
inline int32_t LabDistance(const Lab& x, const Lab& y) {
  const int32_t dl = x.l - y.l;
  const int32_t da = x.a - y.a;
  const int32_t db = x.b - y.b;
  return dl * dl + da * da + db * db;
}

class ColorMatcher {
 public:
  // With `skipZero`, index 0 is never the answer (it is the transparent index of pictures).
  ColorMatcher(const Palette& palette, bool skipZero);

  // The lowest palette index at the smallest distance from `colour`; remembered per colour.
  uint8_t Nearest(Rgb colour);

  // Scaled L* of a palette entry: how bright it looks.
  int32_t Lightness(uint8_t index) const { return entries[index].l; }

 private:
  std::array<Lab, 256> entries;
  int32_t firstIndex;
  std::unordered_map<uint32_t, uint8_t> cache;
};

}  // namespace vavodor::world
