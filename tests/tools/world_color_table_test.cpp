// The colour lookup table: row c is colour c under light levels 0..255.
#include <gtest/gtest.h>

#include "color_match.h"
#include "world_assets.h"

namespace vavodor::world {
namespace {

Palette Greys() {
  Palette p;
  for (int i = 0; i < 256; ++i) {
    p[i] = Rgb{static_cast<uint8_t>(i), static_cast<uint8_t>(i), static_cast<uint8_t>(i)};
  }
  return p;
}

// Sixteen ramps of sixteen shades, from near black to a light version of the hue, as a world
// palette is laid out; two of its entries repeat earlier ones.
Palette Ramps() {
  const Rgb tops[16] = {{250, 250, 250}, {230, 60, 40},   {60, 200, 60},   {60, 90, 230},
                        {240, 220, 90},  {200, 140, 80},  {150, 60, 200},  {40, 200, 200},
                        {255, 160, 30},  {120, 120, 90},  {90, 120, 140},  {220, 170, 150},
                        {110, 70, 40},   {200, 200, 255}, {255, 100, 180}, {140, 200, 90}};
  std::vector<PaletteRamp> ramps;
  for (int r = 0; r < 16; ++r) {
    ramps.push_back(PaletteRamp{r * 16, 16, Rgb{4, 4, 4}, tops[r]});
  }
  Palette p;
  EXPECT_TRUE(PaletteFromRamps(ramps, p));
  p[0] = Rgb{0, 0, 0};
  p[200] = p[100];
  p[201] = p[0];
  return p;
}

class WorldColorTable : public ::testing::TestWithParam<int> {
 protected:
  Palette palette = GetParam() == 0 ? Greys() : Ramps();
  std::vector<uint8_t> table = ComputeColorTable(palette);
  int32_t Lightness(uint8_t index) const { return RgbToLab(palette[index]).l; }
};

TEST_P(WorldColorTable, UnitLightGivesTheColourItself) {
  ASSERT_EQ(table.size(), 65536u);
  for (int c = 0; c < 256; ++c) {
    EXPECT_EQ(table[c * 256 + 128], c) << "colour " << c;
  }
}

TEST_P(WorldColorTable, NoLightGivesTheDarkestEntry) {
  int32_t darkest = Lightness(0);
  for (int i = 1; i < 256; ++i) {
    darkest = std::min(darkest, Lightness(static_cast<uint8_t>(i)));
  }
  for (int c = 0; c < 256; ++c) {
    EXPECT_EQ(Lightness(table[c * 256]), darkest) << "colour " << c;
  }
}

TEST_P(WorldColorTable, BrightnessNeverFallsAsTheLightRises) {
  for (int c = 0; c < 256; ++c) {
    for (int l = 1; l < 256; ++l) {
      ASSERT_LE(Lightness(table[c * 256 + l - 1]), Lightness(table[c * 256 + l]))
          << "colour " << c << " light " << l;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Palettes, WorldColorTable, ::testing::Values(0, 1));

TEST(WorldColorTableScaling, LightScalesTheChannelsAndStopsAtWhite) {
  const std::vector<uint8_t> table = ComputeColorTable(Greys());
  EXPECT_EQ(table[200 * 256 + 64], 100);  // half the light, half the value
  EXPECT_EQ(table[200 * 256 + 32], 50);
  EXPECT_EQ(table[100 * 256 + 255], 199);  // 100 × 255 / 128
  EXPECT_EQ(table[200 * 256 + 255], 255);  // held at white
}

TEST(WorldColorTableScaling, DarkShadesKeepTheirHue) {
  // Greys and reds of every lightness: a dimmed red must stay red rather than fall to a grey of
  // like lightness.
  Palette p;
  for (int i = 0; i < 128; ++i) {
    const auto v = static_cast<uint8_t>(2 * i);
    p[i] = Rgb{v, v, v};
    p[128 + i] = Rgb{v, 0, 0};
  }
  const std::vector<uint8_t> table = ComputeColorTable(p);
  const int red = 255;  // (254, 0, 0)
  for (int l = 16; l <= 255; ++l) {
    EXPECT_GE(table[red * 256 + l], 128) << "light " << l;
  }
  // (127, 0, 0) lies between (126, 0, 0) and (128, 0, 0).
  EXPECT_NEAR(table[red * 256 + 64], 128 + 63.5, 0.5);
}

TEST(WorldColorMatch, NearestSkipsIndexZeroWhenAsked) {
  Palette p = Greys();
  ColorMatcher withZero(p, false);
  ColorMatcher withoutZero(p, true);
  EXPECT_EQ(withZero.Nearest(Rgb{0, 0, 0}), 0);
  EXPECT_EQ(withoutZero.Nearest(Rgb{0, 0, 0}), 1);
  EXPECT_EQ(withoutZero.Nearest(Rgb{0, 0, 0}), 1);  // again, from the cache
  EXPECT_EQ(withoutZero.Nearest(Rgb{77, 77, 77}), 77);
}

}  // namespace
}  // namespace vavodor::world
