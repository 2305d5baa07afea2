#include "hicolor_icons.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace vavodor::icons {
namespace {

bool Near(const Rgb& a, const Rgb& b) {
  constexpr int kTolerance = 20;  // two steps of the corridor's shading
  return std::abs(a.r - b.r) <= kTolerance && std::abs(a.g - b.g) <= kTolerance &&
         std::abs(a.b - b.b) <= kTolerance;
}

// Every menu size shows the picture of the 32 × 32 icon: the same colours at the same places
// (ceiling, walls, floor, the light at the centre) and a black frame all round.
TEST(HicolorIconsTest, EverySizeShowsTheSamePicture) {
  const Image reference = ProgramIcon(kIconSize);
  struct Place {
    double fx, fy;  // fractions of the width and height
  };
  const Place places[] = {{0.5, 0.15},  {0.5, 0.85}, {0.15, 0.5},  {0.85, 0.5},
                          {0.51, 0.51}, {0.3, 0.1},  {0.92, 0.62}, {0.62, 0.92}};
  for (int size : kHicolorSizes) {
    const Image icon = ProgramIcon(size);
    ASSERT_EQ(icon.width, size);
    ASSERT_EQ(icon.height, size);
    for (const Place& p : places) {
      const Rgb& got = icon.At(int(p.fx * size), int(p.fy * size));
      const Rgb& want = reference.At(int(p.fx * kIconSize), int(p.fy * kIconSize));
      EXPECT_TRUE(Near(got, want)) << size << " px at " << p.fx << ", " << p.fy << ": "
                                   << int(got.r) << " " << int(got.g) << " " << int(got.b);
    }
    for (int i = 0; i < size; ++i) {
      for (const Rgb& edge :
           {icon.At(i, 0), icon.At(i, size - 1), icon.At(0, i), icon.At(size - 1, i)}) {
        ASSERT_EQ(edge, (Rgb{0, 0, 0})) << size << " px, edge pixel " << i;
      }
    }
  }
}

TEST(HicolorIconsTest, PngHoldsTheImageInTheThemesLayout) {
  EXPECT_EQ(HicolorIconPath(48), "48x48/apps/vavodor.png");
  const Image icon = ProgramIcon(48);
  const std::vector<uint8_t> png = EncodePng(icon);
  int w = 0;
  int h = 0;
  int channels = 0;
  std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
      stbi_load_from_memory(png.data(), int(png.size()), &w, &h, &channels, 3), stbi_image_free);
  ASSERT_NE(pixels, nullptr);
  ASSERT_EQ(w, 48);
  ASSERT_EQ(h, 48);
  EXPECT_EQ(channels, 3);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const stbi_uc* p = pixels.get() + (y * w + x) * 3;
      ASSERT_EQ((Rgb{p[0], p[1], p[2]}), icon.At(x, y)) << x << ", " << y;
    }
  }
}

}  // namespace
}  // namespace vavodor::icons
