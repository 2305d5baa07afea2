// Palette sources of the world compiler: GIMP and JASC text files, PNG swatches and ramps.
#include <gtest/gtest.h>

#include <fstream>

#include "png_fixture.h"
#include "support/archive_builder.h"
#include "world_assets.h"

namespace vavodor::world {
namespace {

using test::TempDir;

// Binary mode keeps the line ends exactly as each test spells them, CR LF or bare LF. The
// temporary stream closes at the end of the statement, so the file is complete before a loader
// opens it.
void WriteText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Compares channel by channel. Used inside EXPECT_TRUE, so a failure reports only that the colours
// differ, not their values.
bool Same(Rgb a, Rgb b) {
  return a.r == b.r && a.g == b.g && a.b == b.b;
}

TEST(WorldPaletteFile, GimpPaletteSkipsHeaderLinesAndLeavesTheRestBlack) {
  TempDir dir;
  const std::string path = dir.File("world.gpl");
  WriteText(path,
            "GIMP Palette\r\nName: Test colours\r\nColumns: 4\r\n# a comment\r\n\r\n"
            "  0   0   0\ttransparent\r\n255 128 1 warm light\r\n  7 8 9\r\n");
  Palette palette;
  // The grey fill makes the black checks on entries 3 and 255 meaningful: the loader has to
  // overwrite entries the file doesn't list, not merely leave them alone.
  palette.fill(Rgb{50, 50, 50});
  // The second load runs only when the first has failed, to print its message.
  ASSERT_TRUE(LoadPaletteFile(path, palette)) << LoadPaletteFile(path, palette).message();
  EXPECT_TRUE(Same(palette[0], Rgb{0, 0, 0}));
  EXPECT_TRUE(Same(palette[1], Rgb{255, 128, 1}));
  EXPECT_TRUE(Same(palette[2], Rgb{7, 8, 9}));
  EXPECT_TRUE(Same(palette[3], Rgb{0, 0, 0}));
  EXPECT_TRUE(Same(palette[255], Rgb{0, 0, 0}));
}

TEST(WorldPaletteFile, JascPaletteReadsTheAnnouncedColours) {
  TempDir dir;
  const std::string path = dir.File("WORLD.PAL");  // the ending is matched in any case
  WriteText(path, "JASC-PAL\r\n0100\r\n3\r\n1 2 3\r\n40 50 60\r\n255 255 255\r\n");
  Palette palette;
  ASSERT_TRUE(LoadPaletteFile(path, palette));
  EXPECT_TRUE(Same(palette[0], Rgb{1, 2, 3}));
  EXPECT_TRUE(Same(palette[1], Rgb{40, 50, 60}));
  EXPECT_TRUE(Same(palette[2], Rgb{255, 255, 255}));
  EXPECT_TRUE(Same(palette[3], Rgb{0, 0, 0}));
}

TEST(WorldPaletteFile, PngSwatchTakesTheFirst256PixelsRowByRow) {
  TempDir dir;
  const std::string path = dir.File("swatch.png");
  // 20 pixels a row: entry 25 is the sixth pixel of the second row.
  constexpr int kWidth = 20;
  // 20 x 14 gives 280 pixels, 24 more than a palette holds, so the surplus has to be ignored.
  // Entry 255 is column 15 of row 12, both counted from 0.
  constexpr int kHeight = 14;
  std::vector<uint8_t> rgb;
  for (int i = 0; i < kWidth * kHeight; ++i) {
    // The three channels differ, so swapped channels show up: pixel 25 is (25, 12, 230). Pixel 256
    // would be (0, 128, 255), so a surplus pixel written over entry 0 would change its green.
    rgb.insert(rgb.end(), {static_cast<uint8_t>(i), static_cast<uint8_t>(i / 2),
                           static_cast<uint8_t>(255 - i % 256)});
  }
  ASSERT_TRUE(test::WriteTestPng(path, kWidth, kHeight, 3, rgb));
  Palette palette;
  ASSERT_TRUE(LoadPaletteFile(path, palette));
  EXPECT_TRUE(Same(palette[0], Rgb{0, 0, 255}));
  EXPECT_TRUE(Same(palette[25], Rgb{25, 12, 230}));
  EXPECT_TRUE(Same(palette[255], Rgb{255, 127, 0}));
}

TEST(WorldPaletteFile, BadFilesNameTheFileAndLine) {
  std::string tooMany = "GIMP Palette\n";
  for (int i = 0; i < 257; ++i) {
    tooMany += "1 2 3 c\n";
  }
  const struct {
    const char* file;
    std::string text;
    const char* message;
  } cases[] = {
      {"a.gpl", "GIMP palette\n1 2 3\n", "a.gpl:1: expected \"GIMP Palette\""},
      {"b.gpl", "GIMP Palette\nName: x\n1 2\n", "b.gpl:3: expected a colour"},
      {"c.gpl", "GIMP Palette\n1 2 256 over\n", "c.gpl:2: expected a colour"},
      {"d.gpl", "GIMP Palette\n10 -2 3 under\n", "d.gpl:2: expected a colour"},
      {"e.gpl", tooMany, "e.gpl:258: more than 256 colours"},
      {"f.gpl", "GIMP Palette\n# nothing\n", "f.gpl: the palette lists no colours"},
      {"g.pal", "JASC-PAL\n0200\n1\n1 2 3\n", "g.pal:2: expected the version \"0100\""},
      {"h.pal", "JASC-PAL\n0100\n257\n", "h.pal:3: expected the number of colours"},
      {"i.pal", "JASC-PAL\n0100\n2\n1 2 3\n",
       "i.pal:4: the header announces 2 colours but the file lists 1"},
      {"j.pal", "JASC-PAL\n0100\n1\n1 2 3\n4 5 6\n", "j.pal:5: more colours than the 1"},
      {"k.pal", "JASC-PAL\n0100\n1\n1 2 3 4\n", "k.pal:4: expected a colour"},
      {"l.pal", "", "l.pal:1: expected \"JASC-PAL\""},
      {"m.act", "", "m.act: unknown palette format"},
      {"n.png", "not a picture", "n.png: not a readable PNG (no PNG signature)"},
  };
  for (const auto& c : cases) {
    // A fresh directory for each case, so no file of an earlier case is left beside the one being
    // loaded.
    TempDir dir;
    const std::string path = dir.File(c.file);
    WriteText(path, c.text);
    Palette palette;
    const Status s = LoadPaletteFile(path, palette);
    ASSERT_FALSE(s) << c.file;
    const std::string expected = dir.path().string() + "/" + c.message;  // the file, then the rest
    // Only the beginning is compared, so a message may go on after the text in the table.
    EXPECT_EQ(s.message().substr(0, expected.size()), expected);
  }
  Palette palette;
  EXPECT_EQ(LoadPaletteFile("/nonexistent/x.gpl", palette).message(),
            "/nonexistent/x.gpl: cannot open the file");
}

TEST(WorldPaletteRamps, RampsRunFromEndToEndAndLeaveGapsBlack) {
  Palette palette;
  // A ramp is its first entry, its number of entries and its two end colours. Five entries make
  // four steps, so entry 2 is a quarter of the way: red 200 / 4 = 50, green 100 - 25 = 75.
  ASSERT_TRUE(PaletteFromRamps(
      {{1, 5, {0, 100, 255}, {200, 0, 255}}, {10, 1, {9, 9, 9}, {1, 1, 1}}}, palette));
  EXPECT_TRUE(Same(palette[0], Rgb{0, 0, 0}));
  EXPECT_TRUE(Same(palette[1], Rgb{0, 100, 255}));
  EXPECT_TRUE(Same(palette[2], Rgb{50, 75, 255}));
  EXPECT_TRUE(Same(palette[3], Rgb{100, 50, 255}));
  EXPECT_TRUE(Same(palette[5], Rgb{200, 0, 255}));
  EXPECT_TRUE(Same(palette[6], Rgb{0, 0, 0}));
  EXPECT_TRUE(Same(palette[10], Rgb{9, 9, 9}));  // a ramp of one entry is its first colour

  // 256 entries span 255 steps of exactly 1, so each entry equals its index. The palette still
  // holds the earlier ramps, which must not show through.
  ASSERT_TRUE(PaletteFromRamps({{0, 256, {0, 0, 0}, {255, 255, 255}}}, palette));
  for (int i = 0; i < 256; ++i) {
    EXPECT_EQ(palette[i].g, i);
  }
}

TEST(WorldPaletteRamps, RampsOutsideThePaletteOrOverlappingAreRefused) {
  Palette palette;
  // The last entry is inclusive, 250 + 10 - 1 = 259, and messages count ramps from 1.
  EXPECT_EQ(PaletteFromRamps({{250, 10, {}, {}}}, palette).message(),
            "palette ramp 1: entries 250 to 259 do not lie within 0 to 255");
  // A negative start is refused even though the ramp would reach entry 0, and so is a ramp of no
  // entries.
  EXPECT_FALSE(PaletteFromRamps({{-1, 2, {}, {}}}, palette));
  EXPECT_FALSE(PaletteFromRamps({{3, 0, {}, {}}}, palette));
  // The first ramp ends at entry 15, where the second starts: a single shared entry is enough to
  // refuse.
  EXPECT_EQ(PaletteFromRamps({{0, 16, {}, {}}, {15, 4, {}, {}}}, palette).message(),
            "palette ramp 2: entry 15 is already set by palette ramp 1");
}

TEST(WorldPaletteBytes, RedGreenBlueInIndexOrder) {
  Palette palette{};
  palette[0] = Rgb{1, 2, 3};
  palette[255] = Rgb{4, 5, 6};
  const std::vector<uint8_t> bytes = PaletteBytes(palette);
  // 256 entries of three bytes each; entry 255 therefore fills bytes 765 to 767, the last three.
  ASSERT_EQ(bytes.size(), 768u);
  EXPECT_EQ((std::vector<uint8_t>(bytes.begin(), bytes.begin() + 3)),
            (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ((std::vector<uint8_t>(bytes.end() - 3, bytes.end())), (std::vector<uint8_t>{4, 5, 6}));
}

}  // namespace
}  // namespace vavodor::world
