// Pictures mapped to the palette as ".BIN" entries.
#include <gtest/gtest.h>

#include <fstream>

#include "png_fixture.h"
#include "support/archive_builder.h"
#include "world_assets.h"

namespace vavodor::world {
namespace {

using test::TempDir;

// Index i is (i, i, i). Entry 0 is the transparent index, so black pixels take entry 1.
Palette Greys() {
  Palette p;
  for (int i = 0; i < 256; ++i) {
    p[i] = Rgb{static_cast<uint8_t>(i), static_cast<uint8_t>(i), static_cast<uint8_t>(i)};
  }
  return p;
}

std::vector<uint8_t> Solid(int w, int h, int channels, uint8_t value) {
  return std::vector<uint8_t>(size_t(w) * h * channels, value);
}

TEST(WorldImage, SpriteAlphaBelowHalfIsTransparentAndBlackIsNeverIndexZero) {
  TempDir dir;
  const std::string path = dir.File("s.png");
  // Three pixels a row, two rows: RGBA.
  const std::vector<uint8_t> rgba = {
      200, 200, 200, 0,    // fully clear
      90,  90,  90,  127,  // just below half
      0,   0,   0,   128,  // opaque enough, black
      10,  10,  10,  255,  //
      255, 255, 255, 255,  //
      128, 128, 128, 200,
  };
  ASSERT_TRUE(test::WriteTestPng(path, 3, 2, 4, rgba));
  std::vector<uint8_t> bin;
  ASSERT_TRUE(ImageToBin(path, ImageKind::kSprite, Greys(), bin));
  EXPECT_EQ(bin, (std::vector<uint8_t>{3, 0, 2, 0, 0, 0, 1, 10, 255, 128}));

  // The same picture as a texture-like plain picture: alpha means nothing.
  ASSERT_TRUE(ImageToBin(path, ImageKind::kPicture, Greys(), bin));
  EXPECT_EQ(bin, (std::vector<uint8_t>{3, 0, 2, 0, 200, 90, 1, 10, 255, 128}));
}

TEST(WorldImage, TexturesAreRowsTopFirstInAnyColourType) {
  TempDir dir;
  // A grey PNG whose pixel (x, y) is x + y: the entry holds row 0 first.
  std::vector<uint8_t> grey;
  for (int y = 0; y < 128; ++y) {
    for (int x = 0; x < 128; ++x) {
      grey.push_back(static_cast<uint8_t>(x + y));
    }
  }
  const std::string path = dir.File("t.png");
  ASSERT_TRUE(test::WriteTestPng(path, 128, 128, 1, grey));
  std::vector<uint8_t> bin;
  ASSERT_TRUE(ImageToBin(path, ImageKind::kTexture, Greys(), bin));
  ASSERT_EQ(bin.size(), 4u + 128 * 128);
  EXPECT_EQ(bin[0] | bin[1] << 8, 128);
  EXPECT_EQ(bin[2] | bin[3] << 8, 128);
  EXPECT_EQ(bin[4 + 0], 1);  // black, but not the transparent index
  EXPECT_EQ(bin[4 + 5], 5);
  EXPECT_EQ(bin[4 + 3 * 128 + 7], 10);

  // Grey with alpha, as a sprite.
  const std::string ga = dir.File("ga.png");
  ASSERT_TRUE(test::WriteTestPng(ga, 2, 1, 2, {60, 255, 60, 0}));
  ASSERT_TRUE(ImageToBin(ga, ImageKind::kSprite, Greys(), bin));
  EXPECT_EQ(bin, (std::vector<uint8_t>{2, 0, 1, 0, 60, 0}));
}

TEST(WorldImage, EachPixelTakesTheNearestEntry) {
  Palette p{};
  p[1] = Rgb{0, 0, 0};
  p[2] = Rgb{255, 255, 255};
  p[3] = Rgb{0, 0, 255};
  p[4] = Rgb{255, 0, 0};
  p[5] = Rgb{128, 128, 128};
  TempDir dir;
  const std::string path = dir.File("c.png");
  // Dark blue to black, a red to red, greys to the nearer grey; entry 0 is never chosen.
  ASSERT_TRUE(
      test::WriteTestPng(path, 4, 1, 3, {0, 0, 60, 250, 10, 10, 140, 140, 140, 230, 230, 230}));
  std::vector<uint8_t> bin;
  ASSERT_TRUE(ImageToBin(path, ImageKind::kPicture, p, bin));
  EXPECT_EQ(bin, (std::vector<uint8_t>{4, 0, 1, 0, 1, 4, 5, 2}));
}

TEST(WorldImage, WrongSizesAndUnreadableFilesAreNamed) {
  TempDir dir;
  const struct {
    ImageKind kind;
    int w, h;
    const char* message;  // after the file's path
  } cases[] = {
      {ImageKind::kTexture, 64, 128, ": a texture must be 128 x 128 pixels, this one is 64 x 128"},
      {ImageKind::kTexture, 128, 129,
       ": a texture must be 128 x 128 pixels, this one is 128 x 129"},
      {ImageKind::kSky, 511, 100,
       ": the sky must be at least 512 pixels wide, this one is 511 x 100"},
  };
  std::vector<uint8_t> bin;
  for (const auto& c : cases) {
    const std::string path =
        dir.File("p" + std::to_string(c.w) + "x" + std::to_string(c.h) + ".png");
    ASSERT_TRUE(test::WriteTestPng(path, c.w, c.h, 3, Solid(c.w, c.h, 3, 7)));
    EXPECT_EQ(ImageToBin(path, c.kind, Greys(), bin).message(), path + c.message);
  }
  const std::string sky = dir.File("sky.png");
  ASSERT_TRUE(test::WriteTestPng(sky, 512, 3, 3, Solid(512, 3, 3, 7)));
  EXPECT_TRUE(ImageToBin(sky, ImageKind::kSky, Greys(), bin));
  EXPECT_EQ(bin.size(), 4u + 512 * 3);

  const std::string missing = dir.File("missing.png");
  const Status s = ImageToBin(missing, ImageKind::kSprite, Greys(), bin);
  EXPECT_EQ(s.message(), missing + ": cannot open the file");
  const std::string text = dir.File("text.png");
  std::ofstream(text) << "hello";
  EXPECT_EQ(ImageToBin(text, ImageKind::kSprite, Greys(), bin).message(),
            text + ": not a readable PNG (no PNG signature)");
}

}  // namespace
}  // namespace vavodor::world
