// The colour lookup table. Row c holds colour c under every light level L: the colour's channels
// are multiplied by L / 128 (rounded, held at 255), so L = 0 is black, L = 128 the colour itself
// and higher levels brighten it the way more light on a surface would, keeping its hue until a
// channel saturates. Each scaled colour becomes the nearest palette entry. Two fix-ups follow:
// L = 128 is c itself even where the palette repeats a colour under a lower index, and the
// brightness along a row never goes backwards, because a shade that flickers darker as the light
// rises shows as a ring of wrong colour across a floor lit by distance.
#include <vector>

#include "color_match.h"
#include "world_assets.h"

namespace vavodor::world {
namespace {

constexpr int32_t kUnitLight = 128;

uint8_t ScaleChannel(uint8_t channel, int32_t light) {
  const int32_t v = (channel * light + kUnitLight / 2) / kUnitLight;
  return static_cast<uint8_t>(v > 255 ? 255 : v);
}

Rgb ScaleColour(Rgb c, int32_t light) {
  return Rgb{ScaleChannel(c.r, light), ScaleChannel(c.g, light), ScaleChannel(c.b, light)};
}

// Makes one row's brightness rise with the light: going down from L = 128 nothing may be brighter
// than the level above it, going up nothing darker than the level below.
void MakeMonotone(const ColorMatcher& matcher, uint8_t* row) {
  for (int32_t l = kUnitLight - 1; l >= 0; --l) {
    if (matcher.Lightness(row[l]) > matcher.Lightness(row[l + 1])) {
      row[l] = row[l + 1];
    }
  }
  for (int32_t l = kUnitLight + 1; l < 256; ++l) {
    if (matcher.Lightness(row[l]) < matcher.Lightness(row[l - 1])) {
      row[l] = row[l - 1];
    }
  }
}

}  // namespace

std::vector<uint8_t> ComputeColorTable(const Palette& palette) {
  std::vector<uint8_t> table(256 * 256);
  ColorMatcher matcher(palette, /*skipZero=*/false);
  for (int32_t c = 0; c < 256; ++c) {
    uint8_t* row = &table[c * 256];
    for (int32_t l = 0; l < 256; ++l) {
      row[l] = matcher.Nearest(ScaleColour(palette[c], l));
    }
    row[kUnitLight] = static_cast<uint8_t>(c);
    MakeMonotone(matcher, row);
  }
  return table;
}

}  // namespace vavodor::world
