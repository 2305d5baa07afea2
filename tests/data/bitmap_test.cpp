/*
 * Checks that Bitmap turns pictures stored in rows into pixels held in columns, from archive
 * entries and from PCX files, and that a failed load leaves the bitmap as it was. The archive
 * tests share a fixture that writes a small archive for each test and opens it either read-only,
 * where the bitmap owns a copy, or in memory, where it borrows the archive's bytes. The PCX tests
 * build their files with PcxFile and WritePcx. In both, column x starts at pixels + x * height.
 */
#include "data/bitmap.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/res_mgr.h"
#include "support/archive_builder.h"

namespace vavodor {
namespace {

using test::BinImage;
using test::Bytes;
using test::PutU16;
using test::TempDir;
using test::WriteArchive;

Bytes ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Rows top first of a width × height picture whose pixel (x, y) is y × 16 + x.
Bytes GradientRows(uint16_t width, uint16_t height) {
  Bytes rows;
  for (uint16_t y = 0; y < height; ++y) {
    for (uint16_t x = 0; x < width; ++x)
      rows.push_back(static_cast<uint8_t>(y * 16 + x));
  }
  return rows;
}

// Checks a GradientRows picture after loading: the pixel stored at y * width + x must now sit at x
// * height + y. In the 5 × 3 picture, pixel (4, 2) has the value 2 × 16 + 4 = 36 and lies at index
// 4 × 3 + 2 = 14. A failed ASSERT returns from this helper only, not from the calling test.
void ExpectGradient(const Bitmap& bitmap, uint32_t width, uint32_t height) {
  ASSERT_EQ(bitmap.width, width);
  ASSERT_EQ(bitmap.height, height);
  ASSERT_NE(bitmap.columns, nullptr);
  for (uint32_t x = 0; x < width; ++x) {
    EXPECT_EQ(bitmap.columns[x], bitmap.pixels + x * height) << "column " << x;
    for (uint32_t y = 0; y < height; ++y) {
      EXPECT_EQ(bitmap.columns[x][y], y * 16 + x) << "pixel " << x << ", " << y;
    }
  }
}

class BitmapLoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // SHORT.BIN claims 128 × 128 = 16384 pixels but carries 896, STUB.BIN is too short for the
    // 4-byte header, and FLAT.BIN and THIN.BIN each have one zero dimension.
    path = WriteArchive(dir, {{"TWO.BIN", BinImage(2, 3, {1, 2, 3, 4, 5, 6})},
                              {"GRAD.BIN", BinImage(5, 3, GradientRows(5, 3))},
                              {"SHORT.BIN", BinImage(128, 128, Bytes(896, 7))},
                              {"STUB.BIN", {2, 0}},
                              {"FLAT.BIN", BinImage(4, 0, {})},
                              {"THIN.BIN", BinImage(0, 5, {})}});
  }
  void Open(int32_t mode) { ASSERT_TRUE(rez.Open(path.c_str(), mode, 1, 99)) << rez.Error(); }
  void TearDown() override {
    // LoadingOverAnOwnedImageReplacesIt ends with the archive open, as does a test that stops at a
    // failed ASSERT in between, so it is closed here.
    if (rez.IsOpen())
      rez.Close();
  }

  // Members are destroyed in reverse order, so the directory outlives rez and its open file.
  TempDir dir;
  std::string path;
  ResMgr rez;
};

TEST_F(BitmapLoadTest, FileModeCopiesPixelsIntoColumnsAndLeavesArchiveAlone) {
  const Bytes fileBefore = ReadFileBytes(path);
  Open(kResReadOnly);
  Bitmap two;
  ASSERT_TRUE(two.Load(rez, "TWO.BIN").ok());
  EXPECT_EQ(two.width, 2u);
  EXPECT_EQ(two.height, 3u);
  EXPECT_EQ(two.ownsPixels, 1);
  // The rows 1 2, 3 4 and 5 6 read downwards give the columns 1 3 5 and 2 4 6.
  EXPECT_EQ(Bytes(two.columns[0], two.columns[0] + 3), (Bytes{1, 3, 5}));
  EXPECT_EQ(Bytes(two.columns[1], two.columns[1] + 3), (Bytes{2, 4, 6}));
  EXPECT_EQ(Bytes(two.pixels, two.pixels + 6), (Bytes{1, 3, 5, 2, 4, 6}));

  Bitmap grad;
  ASSERT_TRUE(grad.Load(rez, "GRAD.BIN").ok());
  ExpectGradient(grad, 5, 3);
  // Loaded twice from the file, the same picture.
  ASSERT_TRUE(grad.Load(rez, "GRAD.BIN").ok());
  ExpectGradient(grad, 5, 3);

  Bytes entry(10);
  // The entry is read back through the archive: the reordering touched only the bitmap's copy, so
  // the 4-byte header and the six pixels still come in row order.
  EXPECT_EQ(rez.Read("TWO.BIN", entry.data(), 10, 0), 10);
  EXPECT_EQ(entry, BinImage(2, 3, {1, 2, 3, 4, 5, 6}));
  rez.Close();
  EXPECT_EQ(ReadFileBytes(path), fileBefore);
}

TEST_F(BitmapLoadTest, MemoryModeReordersInPlaceOnceAndSharesThePixels) {
  Open(kResMemory);
  Bitmap first;
  ASSERT_TRUE(first.Load(rez, "GRAD.BIN").ok());
  EXPECT_EQ(first.ownsPixels, 0);
  // The pixels lie just behind the entry's 4-byte header in the archive's own memory, which is why
  // ownsPixels is 0.
  EXPECT_EQ(first.pixels, rez.GetEntryData("GRAD.BIN") + 4);
  // The entry itself remembers that its bytes are in column order. Reordering them a second time
  // would scramble the picture for this bitmap and for each other one that shares them.
  EXPECT_TRUE(rez.FindEntry("GRAD.BIN")->inColumnOrder);
  ExpectGradient(first, 5, 3);

  // A second bitmap of the same entry, and the first one loaded again, keep the picture.
  Bitmap second;
  ASSERT_TRUE(second.Load(rez, "GRAD.BIN").ok());
  EXPECT_EQ(second.pixels, first.pixels);
  ExpectGradient(second, 5, 3);
  ASSERT_TRUE(first.Load(rez, "GRAD.BIN").ok());
  ExpectGradient(first, 5, 3);

  Bitmap two;
  ASSERT_TRUE(two.Load(rez, "TWO.BIN").ok());
  EXPECT_EQ(two.pixels, rez.GetEntryData("TWO.BIN") + 4);
  EXPECT_EQ(Bytes(two.columns[0], two.columns[0] + 3), (Bytes{1, 3, 5}));
  EXPECT_EQ(Bytes(two.columns[1], two.columns[1] + 3), (Bytes{2, 4, 6}));

  // Bitmaps that borrow from the image may be destroyed after the archive is closed.
  rez.Close();
}

TEST_F(BitmapLoadTest, LoadingOverAnOwnedImageReplacesIt) {
  Open(kResReadOnly);
  Bitmap bitmap(7, 9);
  ASSERT_TRUE(bitmap.Load(rez, "TWO.BIN").ok());
  EXPECT_EQ(bitmap.width, 2u);
  EXPECT_EQ(bitmap.columns[1][2], 6);
  // The same rez is opened again in the other mode, and Open refuses while an archive is still
  // open.
  rez.Close();

  // From a file image to a borrowed one, and back.
  Open(kResMemory);
  ASSERT_TRUE(bitmap.Load(rez, "GRAD.BIN").ok());
  EXPECT_EQ(bitmap.ownsPixels, 0);
  ExpectGradient(bitmap, 5, 3);
  ASSERT_TRUE(bitmap.Create(3, 2));
  EXPECT_EQ(bitmap.ownsPixels, 1);
  EXPECT_EQ(bitmap.width, 3u);
}

TEST_F(BitmapLoadTest, BadEntriesFailByNameAndLeaveTheBitmapAsItWas) {
  struct Case {
    const char* name;
    std::string message;
  };
  for (int32_t mode : {kResReadOnly, kResMemory}) {
    SCOPED_TRACE(mode);
    Open(mode);
    // 128 × 128 pixels and the 4-byte header make 16388 bytes, while the entry holds 896 + 4 =
    // 900.
    const std::vector<Case> cases = {
        {"WALL1.BIN", "WALL1.BIN: entry not found in " + path},
        {"SHORT.BIN", "SHORT.BIN: image of 128 x 128 needs 16388 bytes, entry holds 900"},
        {"STUB.BIN", "STUB.BIN: entry holds 2 bytes, too few for the 4-byte image header"},
    };
    for (const Case& c : cases) {
      Bitmap bitmap;
      ASSERT_TRUE(bitmap.Load(rez, "TWO.BIN").ok());
      // The pointer is kept, not only the contents: a failed load must not even have replaced the
      // storage.
      const uint8_t* pixelsBefore = bitmap.pixels;
      Status status = bitmap.Load(rez, c.name);
      EXPECT_FALSE(status.ok());
      EXPECT_EQ(status.message(), c.message);
      EXPECT_EQ(bitmap.pixels, pixelsBefore);
      EXPECT_EQ(bitmap.width, 2u);
      EXPECT_EQ(bitmap.columns[1][2], 6);

      Bitmap empty;
      EXPECT_FALSE(empty.Load(rez, c.name).ok());
      EXPECT_EQ(empty.pixels, nullptr);
      EXPECT_EQ(empty.columns, nullptr);
    }
    rez.Close();
  }
}

TEST_F(BitmapLoadTest, ZeroWidthOrHeightGivesTheEmptyImage) {
  for (int32_t mode : {kResReadOnly, kResMemory}) {
    SCOPED_TRACE(mode);
    Open(mode);
    for (const char* name : {"FLAT.BIN", "THIN.BIN"}) {
      // Starts with a 3 × 3 image to show that the empty result replaces it. FLAT.BIN gives a
      // width of 4 and THIN.BIN a height of 5, yet both dimensions end as 0.
      Bitmap bitmap(3, 3);
      ASSERT_TRUE(bitmap.Load(rez, name).ok()) << name;
      EXPECT_EQ(bitmap.width, 0u);
      EXPECT_EQ(bitmap.height, 0u);
      EXPECT_EQ(bitmap.pixels, nullptr);
      EXPECT_EQ(bitmap.columns, nullptr);
    }
    rez.Close();
  }
}

TEST(BitmapTest, CreateGivesZeroedColumnsOwnedByTheBitmap) {
  Bitmap bitmap(3, 2);
  ASSERT_NE(bitmap.pixels, nullptr);
  EXPECT_EQ(bitmap.ownsPixels, 1);
  for (uint32_t x = 0; x < 3; ++x) {
    EXPECT_EQ(bitmap.columns[x], bitmap.pixels + x * 2);
    EXPECT_EQ(bitmap.columns[x][0], 0);
    EXPECT_EQ(bitmap.columns[x][1], 0);
  }
  // A zero dimension counts as success and drops the 3 × 2 image held before.
  ASSERT_TRUE(bitmap.Create(0, 4));
  EXPECT_EQ(bitmap.width, 0u);
  EXPECT_EQ(bitmap.pixels, nullptr);
  EXPECT_EQ(bitmap.columns, nullptr);

  Bitmap none;
  EXPECT_EQ(none.pixels, nullptr);
  EXPECT_EQ(none.columns, nullptr);
  EXPECT_EQ(none.ownsPixels, 1);
}

// A PCX file: 128-byte header (Ymin at 6, Ymax at 10, bytes per line at 66), the encoded data,
// the 768-byte palette.
Bytes PcxFile(uint16_t bytesPerLine, uint16_t yMin, uint16_t yMax, const Bytes& data,
              const Bytes& palette) {
  Bytes file(128, 0);
  file[0] = 0x0A;
  Bytes field;
  PutU16(field, yMin);
  // This zero fills offsets 8 and 9, so that yMax lands at 10.
  PutU16(field, 0);
  PutU16(field, yMax);
  std::copy(field.begin(), field.end(), file.begin() + 6);
  // The width of the loaded picture comes from this field, low byte first.
  file[66] = static_cast<uint8_t>(bytesPerLine);
  file[67] = static_cast<uint8_t>(bytesPerLine >> 8);
  file.insert(file.end(), data.begin(), data.end());
  file.insert(file.end(), palette.begin(), palette.end());
  return file;
}

// The bytes count down from 255 to 0 three times, so a palette read from a slightly wrong offset
// would not compare equal.
Bytes TestPalette() {
  Bytes palette(768);
  for (size_t i = 0; i < palette.size(); ++i)
    palette[i] = static_cast<uint8_t>(255 - i % 256);
  return palette;
}

// Each call writes the same IMAGE.PCX, so a second file in one directory replaces the first.
std::string WritePcx(const TempDir& dir, const Bytes& file) {
  const std::string path = dir.File("IMAGE.PCX");
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  return path;
}

Bytes Column(const Bitmap& bitmap, uint32_t x) {
  return Bytes(bitmap.columns[x], bitmap.columns[x] + bitmap.height);
}

TEST(BitmapPcxTest, DecodesRunsIntoColumnsAndReadsThePaletteFromTheEnd) {
  TempDir dir;
  // 3 × 2: a literal, a run of 0 (value 0x77 dropped), a run of two 9s, then a run of five 1s
  // cut after three; the trailing bytes are never used.
  const Bytes data = {0x05, 0xC0, 0x77, 0xC2, 0x09, 0xC5, 0x01, 0x33, 0x44};
  // Rows 10 to 11 give a height of 11 - 10 + 1 = 2. In row order the pixels decode to 5 9 9 and 1
  // 1 1, which makes the columns 5 1, 9 1 and 9 1.
  const std::string path = WritePcx(dir, PcxFile(3, 10, 11, data, TestPalette()));
  Bitmap bitmap;
  Bytes palette(768, 0);
  ASSERT_TRUE(bitmap.LoadPcx(path.c_str(), palette.data()).ok());
  EXPECT_EQ(bitmap.width, 3u);
  EXPECT_EQ(bitmap.height, 2u);
  EXPECT_EQ(bitmap.ownsPixels, 1);
  EXPECT_EQ(Column(bitmap, 0), (Bytes{5, 1}));
  EXPECT_EQ(Column(bitmap, 1), (Bytes{9, 1}));
  EXPECT_EQ(Column(bitmap, 2), (Bytes{9, 1}));
  EXPECT_EQ(palette, TestPalette());

  Bitmap noPalette;
  EXPECT_TRUE(noPalette.LoadPcx(path.c_str(), nullptr).ok());
}

TEST(BitmapPcxTest, DecodingStopsAtTheEndOfTheDataBeforeThePalette) {
  TempDir dir;
  // 2 × 2 needs four pixels; the data ends after one pixel and a run marker without its value,
  // so the palette's bytes must not be taken for pixels.
  const std::string path = WritePcx(dir, PcxFile(2, 0, 1, {0x06, 0xC3}, TestPalette()));
  Bitmap bitmap;
  ASSERT_TRUE(bitmap.LoadPcx(path.c_str(), nullptr).ok());
  // The three pixels without data stay 0, and the load still counts as a success.
  EXPECT_EQ(Column(bitmap, 0), (Bytes{6, 0}));
  EXPECT_EQ(Column(bitmap, 1), (Bytes{0, 0}));
}

// Two bytes of data give at most 63 pixels; a header asking for more than the data could give
// is refused before anything is allocated (65535 x 65536 would take 4 GB, and as much again to
// reorder), and the bitmap keeps what it held.
TEST(BitmapPcxTest, PicturesLargerThanTheirDataCouldGiveAreRefused) {
  TempDir dir;
  // The least data is two bytes for each full run of 63 pixels, plus one byte if a single pixel is
  // left over or two if more are. 64 × 64 = 65 × 63 + 1 needs 131 bytes; 65535 × 65536 = 68173043
  // × 63 + 51 needs 136346086 + 2.
  const struct {
    uint16_t bytesPerLine, yMin, yMax;
    size_t dataBytes;
    const char* message;  // after the path; empty when the file loads
  } cases[] = {
      {65535, 0, 65535, 4,
       ": image of 65535 x 65536 needs at least 136346088 bytes of run-length data, the file "
       "holds 4"},
      {64, 0, 63, 130,
       ": image of 64 x 64 needs at least 131 bytes of run-length data, the file "
       "holds 130"},
      {64, 0, 63, 131, ""},  // 65 runs of 63 and one pixel fill all 4096
      {63, 7, 7, 2, ""},
      {64, 7, 7, 2,
       ": image of 64 x 1 needs at least 3 bytes of run-length data, the file holds 2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    Bytes data;
    while (data.size() + 2 <= c.dataBytes) {
      data.push_back(0xFF);  // a run of 63 pixels of 5
      data.push_back(5);
    }
    // An odd size ends in one literal pixel; with 131 bytes it is the last of the 4096.
    if (data.size() < c.dataBytes)
      data.push_back(5);
    const std::string path =
        WritePcx(dir, PcxFile(c.bytesPerLine, c.yMin, c.yMax, data, TestPalette()));
    Bitmap bitmap(2, 3);
    const Status status = bitmap.LoadPcx(path.c_str(), nullptr);
    if (*c.message == '\0') {
      ASSERT_TRUE(status.ok()) << status.message();
      EXPECT_EQ(bitmap.width, c.bytesPerLine);
      // The last pixel is 5 only if decoding reached the very end of the picture.
      EXPECT_EQ(bitmap.columns[bitmap.width - 1][bitmap.height - 1], 5);
      continue;
    }
    EXPECT_EQ(status.message(), path + c.message);
    EXPECT_EQ(bitmap.width, 2u);
    EXPECT_EQ(bitmap.height, 3u);
  }
}

TEST(BitmapPcxTest, UnreadableOrTruncatedFilesFailWithTheirName) {
  TempDir dir;
  const std::string missing = dir.File("NONE.PCX");
  Bitmap bitmap(2, 2);
  Status status = bitmap.LoadPcx(missing.c_str(), nullptr);
  EXPECT_FALSE(status.ok());
  // With a position of 0, rfind can match only at the start, so this compares a prefix.
  EXPECT_EQ(status.message().rfind(missing + ": cannot read", 0), 0u) << status.message();
  EXPECT_EQ(bitmap.width, 2u);

  Bytes truncated = PcxFile(2, 0, 1, {1, 2, 3, 4}, TestPalette());
  // One byte short of the smallest file: 128 + 767 = 895, while header and palette alone take 896.
  truncated.resize(128 + 767);
  const std::string path = WritePcx(dir, truncated);
  status = bitmap.LoadPcx(path.c_str(), nullptr);
  EXPECT_FALSE(status.ok());
  EXPECT_EQ(status.message(), path +
                                  ": file holds 895 bytes, a PCX image needs at least 896 "
                                  "(128-byte header and 768-byte palette)");
  EXPECT_EQ(bitmap.width, 2u);

  // With yMax below yMin the height would be 4 - 5 + 1 = 0; the header is refused rather than read
  // as an empty picture.
  const std::string upsideDown = WritePcx(dir, PcxFile(2, 5, 4, {}, TestPalette()));
  status = bitmap.LoadPcx(upsideDown.c_str(), nullptr);
  EXPECT_FALSE(status.ok());
  EXPECT_EQ(status.message(), upsideDown + ": PCX header gives rows 5 to 4");
}

}  // namespace
}  // namespace vavodor
