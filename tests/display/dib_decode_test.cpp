/*
 * Decodes small BMP, packed bitmap and PCX images built in memory, then loads the same kinds of
 * image into surfaces from temporary files and a registered resource. The decoder tests look at
 * the raw DecodedImage, whose rows may run in either direction, so they read it through a helper
 * that counts rows from the top. The loader tests read pixels through the surface and also follow
 * the colours into the palette and the surface's colour table. Damaged input must give a failed
 * Status with an exact message, so a change of wording breaks these tests.
 */
#include "display/dib_decode.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "display/display_surface.h"
#include "display/identity_palette.h"
#include "display_fixtures.h"

namespace vavodor {
namespace {

using testing::DisplayStateGuard;
using testing::LiteralPcxData;
using testing::MakeBmp;
using testing::MakePackedDib;
using testing::MakePcx;
using testing::PutU16;
using testing::PutU32;
using testing::TempFile;
using testing::TestPixel;

// The decoded picture's pixel (x, y), y = 0 the top row.
uint8_t PictureAt(const DecodedImage& image, int32_t x, int32_t y) {
  // Bottom-up images keep the top row last: with height 3, y = 0 is memory row 2, which at a
  // stride of 8 starts at byte 16.
  const int32_t row = image.rowOrder == kTopDown ? y : image.height - 1 - y;
  return image.pixels[static_cast<size_t>(row * image.stride + x)];
}

// The ASSERT macros return from this helper alone, so after a failure here the calling test still
// runs its remaining lines. The size checks come first because the loop below indexes the pixels
// by them.
void ExpectTestPicture(const DecodedImage& image, int32_t width, int32_t height) {
  ASSERT_EQ(image.width, width);
  ASSERT_EQ(image.height, height);
  // Rows are padded to a multiple of 4: width 5 gives (5 + 3) & ~3 = 8, width 4 stays 4.
  ASSERT_EQ(image.stride, (width + 3) & ~3);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      ASSERT_EQ(PictureAt(image, x, y), TestPixel(x, y)) << x << "," << y;
    }
  }
}

TEST(BmpDecoding, BottomUpAndTopDownFilesGiveTheSamePicture) {
  // The sign of the height in the file gives the row order alone; the decoded height is 3 in both
  // cases.
  for (int32_t height : {3, -3}) {
    SCOPED_TRACE(height);
    DecodedImage image;
    ASSERT_TRUE(DecodeBmp(MakeBmp(5, height), "T.BMP", image));
    EXPECT_EQ(image.rowOrder, height > 0 ? kBottomUp : kTopDown);
    ExpectTestPicture(image, 5, 3);
    // Colour 200 of the ramp: red 200, green 55, blue 100; reserved cleared.
    EXPECT_EQ(image.colorTable[200 * 4], 100);
    EXPECT_EQ(image.colorTable[200 * 4 + 1], 55);
    EXPECT_EQ(image.colorTable[200 * 4 + 2], 200);
    // The fixture stores 0x77 in this reserved byte, so a plain copy of the table would fail here.
    EXPECT_EQ(image.colorTable[200 * 4 + 3], 0);
  }
}

TEST(BmpDecoding, ASmallColourTableAndTheRowOffsetAreHonoured) {
  std::vector<uint8_t> file = MakeBmp(4, 2);
  // Cut the table to 16 colours: the rows now follow 64 bytes of colours.
  PutU32(file, 14 + 32, 16);
  // Removes the 960 bytes of colours 16 to 255, which moves the rows up to directly behind colour
  // 15.
  file.erase(file.begin() + 14 + 40 + 64, file.begin() + 14 + 40 + 1024);
  // The file header's pixel offset has to follow the move: 14 + 40 + 64 = 118.
  PutU32(file, 10, 14 + 40 + 64);
  DecodedImage image;
  ASSERT_TRUE(DecodeBmp(file, "SMALL.BMP", image));
  ExpectTestPicture(image, 4, 2);
  EXPECT_EQ(image.colorTable[15 * 4 + 2], 15);
  // Colour 16 is past the shortened table and must stay zero. A decoder that still read 256
  // entries would take the first stored row for it and find 19 here.
  EXPECT_EQ(image.colorTable[16 * 4 + 2], 0);
}

TEST(BmpDecoding, DamagedFilesAreNamedWithTheFault) {
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
    const char* message;
  };
  std::vector<uint8_t> truncated = MakeBmp(8, 4);
  // The rows take 8 x 4 = 32 bytes, so cutting 5 leaves the 27 named in the message.
  truncated.resize(truncated.size() - 5);
  std::vector<uint8_t> wrongMagic = MakeBmp(4, 1);
  wrongMagic[0] = 'X';
  std::vector<uint8_t> fourBit = MakeBmp(4, 1);
  // Offsets in the info header are counted after the 14 bytes of the file header: the bit count is
  // at 14, the compression at 16, width and height at 4 and 8.
  PutU16(fourBit, 14 + 14, 4);
  std::vector<uint8_t> compressed = MakeBmp(4, 1);
  PutU32(compressed, 14 + 16, 1);
  std::vector<uint8_t> zeroWidth = MakeBmp(4, 1);
  PutU32(zeroWidth, 14 + 4, 0);
  std::vector<uint8_t> huge = MakeBmp(4, 1);
  PutU32(huge, 14 + 4, 100000);
  std::vector<uint8_t> bigInSmallFile = MakeBmp(4, 1);
  // Both sides are just within the limit of 16384, so the range check passes and the comparison
  // with the file's length has to catch it. The file has 1082 bytes, and the message counts the
  // 1068 after the file header.
  PutU32(bigInSmallFile, 14 + 4, 16384);
  PutU32(bigInSmallFile, 14 + 8, 16384);
  std::vector<uint8_t> tooManyColours = MakeBmp(4, 1);
  PutU32(tooManyColours, 14 + 32, 257);
  std::vector<uint8_t> badHeaderSize = MakeBmp(4, 1);
  PutU32(badHeaderSize, 14, 12);
  const Case cases[] = {
      {"short", std::vector<uint8_t>(20, 0), "D.BMP: too short for a BMP file (20 bytes)"},
      {"truncated", truncated, "D.BMP: pixel data ends after 27 of 32 bytes"},
      {"magic", wrongMagic, "D.BMP: not a BMP file (no \"BM\" at the start)"},
      {"4-bit", fourBit, "D.BMP: not an uncompressed 8-bit image (bit count 4, compression 0)"},
      {"RLE", compressed, "D.BMP: not an uncompressed 8-bit image (bit count 8, compression 1)"},
      {"width 0", zeroWidth, "D.BMP: image size 0 x 1 is out of range (1 to 16384)"},
      {"huge", huge, "D.BMP: image size 100000 x 1 is out of range (1 to 16384)"},
      {"larger than the file", bigInSmallFile,
       "D.BMP: image size 16384 x 16384 needs 268435456 bytes of pixel data, more than the 1068 "
       "bytes there are"},
      {"colours", tooManyColours, "D.BMP: 257 colours in the colour table, at most 256 fit"},
      {"header", badHeaderSize, "D.BMP: info header size 12 is not valid"},
  };
  // Each file has its own fault, and comparing the full message shows that this fault was reported
  // and not another check that happened to fail first.
  for (const Case& c : cases) {
    DecodedImage image;
    const Status status = DecodeBmp(c.file, "D.BMP", image);
    ASSERT_FALSE(status) << c.what;
    EXPECT_EQ(status.message(), c.message) << c.what;
  }
}

TEST(PackedDibDecoding, ResourceRowsAreBottomUp) {
  DecodedImage image;
  ASSERT_TRUE(DecodePackedDib(MakePackedDib(7, 2), "TITLE", image));
  EXPECT_EQ(image.rowOrder, kBottomUp);
  ExpectTestPicture(image, 7, 2);
  std::vector<uint8_t> cut = MakePackedDib(7, 2);
  // Leaves the 40-byte header and 1000 of the 1024 table bytes, so the cut falls inside the colour
  // table and no row is reached.
  cut.resize(40 + 1000);
  EXPECT_EQ(DecodePackedDib(cut, "TITLE", image).message(),
            "TITLE: the colour table of 256 entries is cut off");
}

TEST(PcxDecoding, LiteralBytesAndRunsFillRowsTopDown) {
  // Row 0: a run of 3 × 0xC5 and one literal 7; row 1: literal 1, run of 2 × 9, literal 200 as a
  // run of one (it is above 0xC0).
  const std::vector<uint8_t> data = {0xC3, 0xC5, 7, 1, 0xC2, 9, 0xC1, 200};
  DecodedImage image;
  ASSERT_TRUE(DecodePcx(MakePcx(4, 2, 4, data), "P.PCX", image));
  EXPECT_EQ(image.width, 4);
  EXPECT_EQ(image.height, 2);
  EXPECT_EQ(image.rowOrder, kTopDown);
  const std::vector<uint8_t> expected = {0xC5, 0xC5, 0xC5, 7, 1, 9, 9, 200};
  EXPECT_EQ(image.pixels, expected);
  EXPECT_EQ(image.colorTable[200 * 4 + 2], 200);  // the palette from the last 768 bytes
  EXPECT_EQ(image.colorTable[200 * 4 + 1], 55);
  EXPECT_EQ(image.colorTable[200 * 4], 100);
}

TEST(PcxDecoding, OddWidthPadsRowsAndLongLinesAreCutAtTheStride) {
  // Width 3 with 4 bytes per line (the usual even padding): the fourth byte lands in the pad.
  DecodedImage image;
  ASSERT_TRUE(DecodePcx(MakePcx(3, 2, 4, LiteralPcxData(3, 2, 4)), "P.PCX", image));
  ExpectTestPicture(image, 3, 2);
  // 10 bytes per line into a stride of 4: each row keeps its first four, nothing spills.
  ASSERT_TRUE(DecodePcx(MakePcx(4, 2, 10, LiteralPcxData(4, 2, 10)), "P.PCX", image));
  ExpectTestPicture(image, 4, 2);
  // Two rows of the stride 4. Keeping the file's 10 bytes per line would have given 20.
  EXPECT_EQ(image.pixels.size(), 8u);
}

TEST(PcxDecoding, ARunPastTheLineEndDoesNotCarryIntoTheNextRow) {
  // Row 0 takes a run of 6 for a line of 4; row 1 starts afresh with its own bytes.
  const std::vector<uint8_t> data = {0xC6, 5, 1, 2, 3, 4};
  DecodedImage image;
  // The run fills the four bytes of row 0 and its last two 5s are dropped. Carried over, they
  // would make row 1 start 5, 5, 1, 2.
  ASSERT_TRUE(DecodePcx(MakePcx(4, 2, 4, data), "P.PCX", image));
  const std::vector<uint8_t> expected = {5, 5, 5, 5, 1, 2, 3, 4};
  EXPECT_EQ(image.pixels, expected);
}

TEST(PcxDecoding, DamagedFilesAreNamedWithTheFault) {
  std::vector<uint8_t> planes = MakePcx(4, 1, 4, LiteralPcxData(4, 1, 4));
  // Byte 65 of the header is the number of planes.
  planes[65] = 3;
  std::vector<uint8_t> inverted = MakePcx(4, 1, 4, LiteralPcxData(4, 1, 4));
  // The fixture puts xmin at 2, so the width becomes 0 - 2 + 1 = -1.
  PutU16(inverted, 8, 0);  // xmax below xmin
  struct Case {
    std::vector<uint8_t> file;
    const char* message;
  };
  // In the last case the least possible size is worked out from the longest run: two bytes give at
  // most 63 pixels, so 268435456 pixels need 268435456 x 2 / 63, rounded up to 8521761 bytes. The
  // 3 bytes present are the two data bytes and the marker.
  const Case cases[] = {
      {std::vector<uint8_t>(100, 0), "P.PCX: too short for a 256-colour PCX file (100 bytes)"},
      {planes, "P.PCX: not a 256-colour PCX file (8 bits per pixel, 3 planes)"},
      {inverted, "P.PCX: image size -1 x 1 is out of range (1 to 16384)"},
      {MakePcx(4, 1, 0, {}), "P.PCX: 0 bytes per line"},
      // The marker byte 12 before the palette is read as data; then nothing is left.
      {MakePcx(4, 3, 4, LiteralPcxData(4, 2, 4)), "P.PCX: image data ends in row 2 of 3"},
      {MakePcx(4, 1, 4, {1, 2}), "P.PCX: image data ends in row 0 of 1"},
      {MakePcx(16384, 16384, 16384, {1, 2}),
       "P.PCX: image size 16384 x 16384 needs at least 8521761 bytes of image data, more than "
       "the 3 bytes there are"},
  };
  for (const Case& c : cases) {
    DecodedImage image;
    const Status status = DecodePcx(c.file, "P.PCX", image);
    ASSERT_FALSE(status) << c.message;
    EXPECT_EQ(status.message(), c.message);
  }
}

TEST(SurfaceLoaders, BmpAndPcxFilesLoadTheSamePictureInEitherRowOrder) {
  TempFile bmp("load.bmp", MakeBmp(5, 3));
  // Five pixels in lines of 6 bytes, so the loader also has to drop a pad byte that the BMP file
  // does not have in this form.
  TempFile pcx("load.pcx", MakePcx(5, 3, 6, LiteralPcxData(5, 3, 6)));
  for (int32_t orientation : {kBottomUp, kTopDown}) {
    // Set before the surface is loaded, because a surface takes its row order from displayState
    // when its memory is created.
    DisplayStateGuard guard(orientation);
    for (const auto& [path, kind] : {std::pair{bmp.path, kLoadBmp}, {pcx.path, kLoadPcx}}) {
      SCOPED_TRACE(path);
      // A new palette for every load; one already filled by the BMP file would hide whether the
      // PCX colours arrive.
      IdentityPalette palette;
      DisplaySurface dib;
      ASSERT_TRUE(dib.Load(path, &palette, kind));
      ASSERT_EQ(dib.GetSize(), (DibSize{5, 3}));
      for (int32_t y = 0; y < 3; ++y) {
        for (int32_t x = 0; x < 5; ++x) {
          ASSERT_EQ(dib.GetPixel(x, y), TestPixel(x, y)) << x << "," << y;
        }
      }
      // A palette not created yet takes the image's colours; the surface's table follows it.
      ASSERT_TRUE(palette.IsCreated());
      EXPECT_EQ(palette.GetEntries()[200], (PaletteEntry{200, 55, 100, 0}));
      EXPECT_EQ(dib.GetBitmapInfo()->colorTable[200 * 4 + 2], 200);
    }
  }
}

TEST(SurfaceLoaders, ACreatedPaletteIsKeptAndLoadReplacesAnOlderImage) {
  TempFile bmp("keep.bmp", MakeBmp(4, 2));
  IdentityPalette palette;
  std::array<uint8_t, 768> grey{};
  grey.fill(128);
  palette.CreateFromTriples(grey.data());
  DisplaySurface dib;
  // A surface that is already created ignores a further Create, so the load has to let go of this
  // 64 x 64 image before it can take the size of the file.
  dib.Create(64, 64, &palette);
  ASSERT_TRUE(dib.LoadFromBmp(bmp.path, &palette));
  EXPECT_EQ(dib.GetSize(), (DibSize{4, 2}));
  EXPECT_EQ(dib.GetImageSize(), 8);
  EXPECT_EQ(palette.GetEntries()[200].red, 128);
  // The table follows the caller's palette: 128 is its grey, where the file's own colour 200 has
  // red 200.
  EXPECT_EQ(dib.GetBitmapInfo()->colorTable[200 * 4 + 2], 128);
}

TEST(SurfaceLoaders, WithoutAPaletteTheSurfaceKeepsTheImageColours) {
  TempFile bmp("nopal.bmp", MakeBmp(4, 2));
  DisplaySurface dib;
  ASSERT_TRUE(dib.Load(bmp.path, nullptr, kLoadBmp));
  // With no palette to go through, the colours come straight from the file: red of colour 9 is 9.
  EXPECT_EQ(dib.GetBitmapInfo()->colorTable[9 * 4 + 2], 9);
  EXPECT_EQ(dib.GetBitmapInfo()->colorTable[9 * 4 + 3], 0);
}

TEST(SurfaceLoaders, ResourcesAreFoundByNameWithoutRegardToCase) {
  RegisterBitmapResource("Title", MakePackedDib(6, 4));
  DisplayStateGuard guard(kTopDown);
  IdentityPalette palette;
  DisplaySurface dib;
  ASSERT_TRUE(dib.Load("TITLE", &palette, kLoadResource));
  EXPECT_EQ(dib.GetPixel(5, 3), TestPixel(5, 3));
  EXPECT_EQ(dib.GetPixel(0, 0), TestPixel(0, 0));
  // The failed lookup comes after a good load, so the size check below can show that the old image
  // stays.
  const Status missing = dib.LoadFromResource("NOTHERE", &palette);
  EXPECT_EQ(missing.message(), "bitmap resource \"NOTHERE\": not found");
  EXPECT_EQ(dib.GetSize(), (DibSize{6, 4}));  // unchanged by the failure
}

TEST(SurfaceLoaders, LoadIntoNeedsTheSourceSizeAndKeepsTheSurface) {
  TempFile small("into_small.pcx", MakePcx(4, 2, 4, LiteralPcxData(4, 2, 4)));
  TempFile other("into_other.pcx", MakePcx(8, 2, 8, LiteralPcxData(8, 2, 8)));
  DisplaySurface dib;
  dib.Create(4, 2, nullptr);
  uint8_t* bits = dib.GetBits();
  ASSERT_TRUE(dib.LoadInto(small.path, nullptr, kLoadPcx));
  // LoadInto writes into the memory the surface already has, so pointers taken earlier remain
  // usable. Load, in contrast, may replace the memory.
  EXPECT_EQ(dib.GetBits(), bits);
  EXPECT_EQ(dib.GetPixel(3, 1), TestPixel(3, 1));
  // Wipes the first picture, whose pixel (3, 1) is 20. The zero found after the refused load then
  // proves that no pixel was written before the sizes were compared.
  dib.Fill(0);
  const Status status = dib.LoadPcxInto(other.path, nullptr);
  EXPECT_EQ(status.message(), other.path + ": the image is 8 x 2, the surface 4 x 2");
  EXPECT_EQ(dib.GetPixel(3, 1), 0);
  DisplaySurface empty;
  // A surface that was never created has no size to match, so even a good file is refused.
  EXPECT_FALSE(empty.LoadPcxInto(small.path, nullptr));
}

TEST(SurfaceLoaders, UnknownKindsDoNothingAndMissingFilesAreNamed) {
  DisplaySurface dib;
  // Kind 3 is none of the known kinds: the call reports success, although no such file exists, and
  // the surface stays uncreated.
  EXPECT_TRUE(dib.Load("whatever", nullptr, 3));
  EXPECT_TRUE(dib.LoadInto("whatever", nullptr, 3));
  EXPECT_FALSE(dib.IsCreated());
  const Status status = dib.LoadFromBmp("/nonexistent/X.BMP", nullptr);
  EXPECT_EQ(status.message(), "/nonexistent/X.BMP: cannot be opened");
  // A folder opens like a file but reports the largest offset as its length.
  const std::string folder = std::filesystem::temp_directory_path().string();
  // The resource kind is left out because it looks up a registered name and opens no file.
  for (int32_t kind : {kLoadBmp, kLoadPcx}) {
    const Status fromFolder = dib.Load(folder, nullptr, kind);
    EXPECT_EQ(fromFolder.message(), folder + ": not a file");
  }
}

}  // namespace
}  // namespace vavodor
