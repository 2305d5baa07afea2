/*
 * Checks that a 256-colour palette holds the same entries whichever byte order or file its colours
 * came from. Colours go in as red-first triples, blue-first triples, four-byte quads or the tables
 * of BMP and PCX files, and come back through GetEntries, GetColorTable and GetRgbTriples. A
 * palette counts as created only once one of these has filled it, and Destroy ends that state. The
 * failure cases hold that an unsuccessful load reports its reason and leaves the earlier colours
 * in place.
 */
#include "display/identity_palette.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "display_fixtures.h"

namespace vavodor {
namespace {

using testing::LiteralPcxData;
using testing::MakeBmp;
using testing::MakePcx;
using testing::TempFile;

TEST(PalId, TheThreeLayoutsGiveTheSameEntries) {
  uint8_t rgb[768];
  uint8_t bgr[768];
  uint8_t quads[1024];
  for (int i = 0; i < 256; ++i) {
    // The green cast wraps modulo 256: entry 255 gets 765 - 512 = 253, the value expected further
    // down.
    const uint8_t r = static_cast<uint8_t>(i), g = static_cast<uint8_t>(i * 3),
                  b = static_cast<uint8_t>(255 - i);
    rgb[i * 3] = r, rgb[i * 3 + 1] = g, rgb[i * 3 + 2] = b;
    bgr[i * 3] = b, bgr[i * 3 + 1] = g, bgr[i * 3 + 2] = r;
    // The fourth byte is deliberately not zero: the entries compared below must still have 0
    // there, so it may not be copied into them.
    quads[i * 4] = b, quads[i * 4 + 1] = g, quads[i * 4 + 2] = r, quads[i * 4 + 3] = 0x55;
  }
  // Entry 0 now differs from the other two layouts, which is why the comparison loop starts at 1.
  bgr[0] = 10, bgr[1] = 20, bgr[2] = 30;
  IdentityPalette fromRgb, fromBgr, fromQuads;
  fromRgb.CreateFromTriples(rgb);
  fromBgr.CreateFromBgrTriples(bgr);
  fromQuads.CreateFromQuads(quads);
  // A first triple (10, 20, 30) in blue, green, red order: red 30, green 20, blue 10.
  EXPECT_EQ(fromBgr.GetEntries()[0], (PaletteEntry{30, 20, 10, 0}));
  for (int i = 1; i < 256; ++i) {
    ASSERT_EQ(fromRgb.GetEntries()[i], fromBgr.GetEntries()[i]) << i;
    ASSERT_EQ(fromRgb.GetEntries()[i], fromQuads.GetEntries()[i]) << i;
  }
  // Without a hardware palette no entry is replaced by a static colour or flagged.
  EXPECT_EQ(fromRgb.GetEntries()[0], (PaletteEntry{0, 0, 255, 0}));
  EXPECT_EQ(fromRgb.GetEntries()[255], (PaletteEntry{255, 253, 0, 0}));

  uint8_t table[1024];
  fromRgb.GetColorTable(table);
  EXPECT_EQ(table[7 * 4], 248);     // blue
  EXPECT_EQ(table[7 * 4 + 1], 21);  // green
  EXPECT_EQ(table[7 * 4 + 2], 7);   // red
  EXPECT_EQ(table[7 * 4 + 3], 0);
  uint8_t triples[768];
  fromQuads.GetRgbTriples(triples);
  // The round trip starts from the quads, so it also shows that blue-first input leaves red first.
  EXPECT_EQ(std::vector<uint8_t>(triples, triples + 768), std::vector<uint8_t>(rgb, rgb + 768));
}

TEST(PalId, ANeverCreatedPaletteWritesNothingAndDestroyUncreates) {
  IdentityPalette palette;
  EXPECT_FALSE(palette.IsCreated());
  uint8_t table[1024];
  std::fill(std::begin(table), std::end(table), 0x3C);
  palette.GetColorTable(table);
  EXPECT_TRUE(std::all_of(std::begin(table), std::end(table), [](uint8_t b) { return b == 0x3C; }));
  palette.CreateFromSystem();
  EXPECT_TRUE(palette.IsCreated());
  // Created from the system, the palette has zeroed entries here, yet it still counts as created.
  EXPECT_EQ(palette.GetEntries()[100], PaletteEntry{});
  palette.Destroy();
  EXPECT_FALSE(palette.IsCreated());
}

TEST(PalId, LoadsTheColourTablesOfBmpAndPcxFiles) {
  TempFile bmp("pal.bmp", MakeBmp(4, 1));
  TempFile pcx("pal.pcx", MakePcx(4, 1, 4, LiteralPcxData(4, 1, 4)));
  for (const auto& [path, kind] : {std::pair{bmp.path, kLoadBmp}, {pcx.path, kLoadPcx}}) {
    IdentityPalette palette;
    ASSERT_TRUE(palette.Load(path, kind)) << path;
    // Red, green and blue all differ, so a loader that swapped channels for either format would
    // fail.
    EXPECT_EQ(palette.GetEntries()[200], (PaletteEntry{200, 55, 100, 0})) << path;
  }
  IdentityPalette untouched;
  // Kind 3 reports success but loads nothing, so success alone does not mean that the palette is
  // created.
  EXPECT_TRUE(untouched.Load(bmp.path, 3));
  EXPECT_FALSE(untouched.IsCreated());
}

TEST(PalId, ShortOrMissingFilesLeaveThePaletteUnchanged) {
  // 500 bytes are too few for both formats: the BMP table would end at byte 54 + 1024 = 1078, and
  // the PCX table takes the last 768 bytes.
  TempFile shortFile("pal_short.bmp", std::vector<uint8_t>(500, 1));
  IdentityPalette palette;
  std::array<uint8_t, 768> rgb{};
  rgb.fill(9);
  palette.CreateFromTriples(rgb.data());
  Status status = palette.LoadFromBmp(shortFile.path);
  EXPECT_EQ(status.message(), shortFile.path +
                                  ": too short for a palette (500 bytes, the palette needs 1024 "
                                  "bytes at byte 54)");
  status = palette.LoadFromPcx(shortFile.path);
  EXPECT_EQ(status.message(),
            shortFile.path +
                ": too short for a palette (500 bytes, the palette needs 768 bytes "
                "at the end)");
  EXPECT_FALSE(palette.Load("/nonexistent/P.PCX", kLoadPcx));
  // A folder exists but cannot be read as a file, and has a message of its own.
  const std::string folder = std::filesystem::temp_directory_path().string();
  EXPECT_EQ(palette.LoadFromPcx(folder).message(), folder + ": not a file");
  // The nines from CreateFromTriples are still there after four failed loads.
  EXPECT_EQ(palette.GetEntries()[3], (PaletteEntry{9, 9, 9, 0}));
}

}  // namespace
}  // namespace vavodor
