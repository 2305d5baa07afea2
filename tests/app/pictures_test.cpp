/*
 * Checks the pictures that the program loads, carries and writes. SmallBmp() builds a tiny BMP in
 * memory, which goes through PackedDibFromBmp() and DecodePackedDib(), or through
 * RegisterTitlePicture() into a DisplaySurface that loads it by name. Other tests compare the
 * stored icon files with what the generator draws, and write PNG files into a temporary folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "app/embedded_resources.h"
#include "app/png_file.h"
#include "app/title_resource.h"
#include "display/dib_decode.h"
#include "display/display_surface.h"
#include "display/identity_palette.h"
#include "icon_art.h"
#include "render/canvas.h"
#include "support/archive_builder.h"

namespace vavodor {
namespace {

// An 8-bit BMP file of 3 × 2 pixels with values row × 10 + column (row 0 the top), its table
// colour i = (i, 2i, 3i), stored bottom-up or top-down.
std::vector<uint8_t> SmallBmp(bool topDown) {
  std::vector<uint8_t> out;
  // BMP fields are little-endian, so the low byte goes first; put32 likewise writes its low half
  // first.
  auto put16 = [&](uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
  };
  auto put32 = [&](uint32_t v) {
    put16(v & 0xFFFF);
    put16(v >> 16);
  };
  // File header 14, info header 40, colour table 256 × 4 = 1024: the pixels start at byte 1078.
  const uint32_t offset = 14 + 40 + 1024;
  out.push_back('B');
  out.push_back('M');
  // Two rows of 4 bytes each follow the table, making 1086 bytes in all.
  put32(offset + 8);
  put32(0);
  put32(offset);
  put32(40);
  put32(3);
  // A negative height marks a BMP as stored top-down.
  put32(topDown ? uint32_t(-2) : 2u);
  put16(1);
  put16(8);
  // Six zero fields complete the 40-byte header. They mean no compression and, for the colour
  // count, the full 256 entries.
  for (int i = 0; i < 6; ++i) {
    put32(0);
  }
  for (int i = 0; i < 256; ++i) {
    // Table entries are stored blue, green, red. The cast keeps the low 8 bits, so blue wraps from
    // i = 86 on: 3 × 86 = 258 gives 2.
    out.push_back(uint8_t(3 * i));
    out.push_back(uint8_t(2 * i));
    out.push_back(uint8_t(i));
    out.push_back(0);
  }
  for (int r = 0; r < 2; ++r) {
    // A bottom-up file begins with row 1, the lowest.
    const int row = topDown ? r : 1 - r;
    for (int c = 0; c < 3; ++c) {
      out.push_back(uint8_t(row * 10 + c));
    }
    out.push_back(0);  // to 4 bytes
  }
  return out;
}

TEST(TitleResourceTest, BmpBecomesABottomUpPackedBitmapInEitherRowOrder) {
  for (bool topDown : {false, true}) {
    std::vector<uint8_t> packed;
    ASSERT_TRUE(PackedDibFromBmp(SmallBmp(topDown), "t.bmp", packed).ok());
    DecodedImage image;
    ASSERT_TRUE(DecodePackedDib(packed, "packed", image).ok());
    EXPECT_EQ(image.width, 3);
    EXPECT_EQ(image.height, 2);
    ASSERT_EQ(image.rowOrder, kBottomUp);
    // Memory row 0 is the bottom row.
    EXPECT_EQ(image.pixels[0], 10) << topDown;
    EXPECT_EQ(image.pixels[2], 12) << topDown;
    // Each row takes 4 bytes with its padding, so index 4 begins the second row in memory, the top
    // one.
    EXPECT_EQ(image.pixels[4], 0) << topDown;
    EXPECT_EQ(image.colorTable[5 * 4 + 2], 5);  // red of entry 5
  }
}

TEST(TitleResourceTest, RegisteredTitleLoadsIntoASurface) {
  // Registration has to come first, since Load() finds the picture by name.
  ASSERT_TRUE(RegisterTitlePicture(SmallBmp(false)).ok());
  DisplaySurface surface;
  IdentityPalette palette;
  ASSERT_TRUE(surface.Load(kTitleBitmapName, &palette, kLoadResource).ok());
  EXPECT_EQ(surface.GetWidth(), 3);
  EXPECT_EQ(surface.GetPixel(2, 1), 12);  // y = 0 is the top whatever the memory order
  EXPECT_EQ(surface.GetPixel(1, 0), 1);
  EXPECT_TRUE(palette.IsCreated());
}

TEST(TitleResourceTest, MissingOrDamagedTitleIsReportedNotRegistered) {
  const Status missing = RegisterTitlePicture({});
  EXPECT_FALSE(missing.ok());
  EXPECT_NE(missing.message().find("title"), std::string::npos);
  std::vector<uint8_t> cut = SmallBmp(false);
  // 30 bytes end inside the info header, which runs to byte 54.
  cut.resize(30);
  const Status damaged = RegisterTitlePicture(cut);
  EXPECT_FALSE(damaged.ok());
  EXPECT_NE(damaged.message().find("title.bmp"), std::string::npos) << damaged.message();
}

TEST(TitleResourceTest, ProgramCarriesItsPictures) {
  for (std::string_view name : {kToolBarResource, kProgramIconResource, kMakerIconResource}) {
    EXPECT_GT(EmbeddedResource(name).size(), 54u) << name;
  }
  EXPECT_TRUE(EmbeddedResource("nothing.bmp").empty());
}

TEST(IconArtTest, ResourcesHoldExactlyWhatTheGeneratorDraws) {
  for (const icons::IconFile& file : icons::AllIconFiles()) {
    std::ifstream in(std::filesystem::path(VAVODOR_RESOURCES_DIR) / file.name, std::ios::binary);
    ASSERT_TRUE(in) << file.name << ": run vavodor-icons resources";
    // The extra brackets keep this from being parsed as a function declaration.
    const std::vector<uint8_t> stored((std::istreambuf_iterator<char>(in)),
                                      std::istreambuf_iterator<char>());
    EXPECT_EQ(stored, file.bytes) << file.name << " differs from vavodor-icons' drawing";
  }
}

TEST(IconArtTest, StripHasOneImagePerButtonOnTheButtonFace) {
  const icons::Image strip = icons::ToolBarStrip();
  EXPECT_EQ(strip.width, 320);
  EXPECT_EQ(strip.height, 32);
  for (int i = 0; i < icons::kToolBarImages; ++i) {
    int drawn = 0;
    for (int y = 0; y < 32; ++y) {
      for (int x = 0; x < 32; ++x) {
        // Any pixel that is not the button face counts as drawn, so a blank image fails the check
        // below.
        drawn += strip.At(i * 32 + x, y) == icons::kButtonFace ? 0 : 1;
      }
    }
    EXPECT_GT(drawn, 60) << "image " << i;
  }
}

TEST(PngFileTest, NumbersPicturesFromTheFirstFreeName) {
  test::TempDir dir;
  EXPECT_EQ(NextPictureName(dir.path()), "vavodor-0001.png");
  const std::vector<uint8_t> rgba(2 * 2 * 4, 200);
  ASSERT_TRUE(WriteRgbaPng(dir.path() / "vavodor-0001.png", rgba, 2, 2).ok());
  // Leaves a gap at 0002, which must be used before any number past 0003.
  std::ofstream(dir.path() / "vavodor-0003.png") << "x";
  EXPECT_EQ(NextPictureName(dir.path()), "vavodor-0002.png");
  std::ifstream in(dir.path() / "vavodor-0001.png", std::ios::binary);
  char signature[8] = {};
  in.read(signature, 8);
  EXPECT_EQ(std::string(signature + 1, 3), "PNG");
}

TEST(PngFileTest, RefusesWhatItCannotWrite) {
  test::TempDir dir;
  // Enough for 2 × 2 pixels at 4 bytes each; 3 × 3 would need 36.
  const std::vector<uint8_t> rgba(16, 0);
  EXPECT_FALSE(WriteRgbaPng(dir.path() / "a.png", rgba, 0, 2).ok());
  EXPECT_FALSE(WriteRgbaPng(dir.path() / "b.png", rgba, 3, 3).ok());  // too few bytes
  // The folder does not exist, so the write must fail with a message that names the file.
  const Status status = WriteRgbaPng(dir.path() / "no" / "such" / "c.png", rgba, 2, 2);
  EXPECT_FALSE(status.ok());
  EXPECT_NE(status.message().find("c.png"), std::string::npos);
}

}  // namespace
}  // namespace vavodor
