/*
 * Checks the geometry tables a canvas derives from its size and pitch, and who owns the pixels,
 * palette and colour tables it points to. Init sets the size and builds the tables, SetPitch and
 * AdjustPitch move the horizon, and later calls swap in surfaces or tables that are either the
 * caller's or loaded from an archive. Many tests call Init twice or change a table midway, because
 * what survives such a step matters as much as the first result. The expected numbers mostly come
 * from a 320 by 200 canvas, whose focal length is 160 and whose level horizon is row 100.
 */
#include "render/canvas.h"

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "data/res_mgr.h"
#include "support/archive_builder.h"

namespace vavodor {
namespace {

using test::Bytes;
using test::TempDir;
using test::WriteArchive;

// The width is rounded down to a multiple of four, so 323 gives 320 and 7 gives 4. The dword count
// follows from the rounded width: 7 by 3 becomes 4 / 4 * 3 = 3. The height is not rounded, and its
// half truncates, so 3 gives 1.
TEST(CanvasInit, ClearsTheTwoLowBitsOfTheWidth) {
  struct Case {
    int32_t w, h, width, dwordCount;
  };
  for (const Case& c : {Case{322, 200, 320, 80 * 200}, Case{323, 10, 320, 80 * 10},
                        Case{320, 200, 320, 80 * 200}, Case{7, 3, 4, 1 * 3}}) {
    Canvas canvas;
    EXPECT_EQ(canvas.Init(c.w, c.h, kTopDown, nullptr, nullptr), 1);
    EXPECT_EQ(canvas.width, c.width) << c.w;
    EXPECT_EQ(canvas.centerColumn, c.width / 2) << c.w;
    EXPECT_EQ(canvas.focal, c.width / 2) << c.w;
    EXPECT_EQ(canvas.dwordCount, c.dwordCount) << c.w;
    EXPECT_EQ(canvas.shiftedHalfHeight, c.h / 2);
    EXPECT_EQ(canvas.maxPitch, 60);
    EXPECT_EQ(canvas.columnTable.size(), static_cast<size_t>(c.width));
  }
}

// A ray's cx is its column minus the centre column, so 320 columns run from -160 to 159 and are
// not symmetric. The f part is the focal length, the same in every column.
TEST(CanvasInit, ColumnTableHoldsTheRayOfEveryColumn) {
  Canvas canvas;
  canvas.Init(320, 200, kTopDown, nullptr, nullptr);
  EXPECT_EQ(canvas.columnTable[0].cx, -160);
  EXPECT_EQ(canvas.columnTable[160].cx, 0);
  EXPECT_EQ(canvas.columnTable[319].cx, 159);
  for (const ColumnRay& ray : canvas.columnTable)
    EXPECT_EQ(ray.f, 160);
}

// Row 0 is the top of the picture in both orders. With kBottomUp, row r starts at pixels + (height
// - 1 - r) * width, so the last row lies first in memory.
TEST(CanvasRowTable, FollowsTheRowOrder) {
  Canvas down;
  down.Init(320, 200, kTopDown, nullptr, nullptr);
  EXPECT_EQ(down.rowTable[0], down.pixels);
  EXPECT_EQ(down.rowTable[1], down.pixels + 320);
  EXPECT_EQ(down.rowTable[199], down.pixels + 199 * 320);

  Canvas up;
  up.Init(320, 200, kBottomUp, nullptr, nullptr);
  EXPECT_EQ(up.rowTable[0], up.pixels + 199 * 320);
  EXPECT_EQ(up.rowTable[1], up.pixels + 198 * 320);
  EXPECT_EQ(up.rowTable[199], up.pixels);
}

TEST(CanvasRowDistance, TellingRowsAtPitchZero) {
  Canvas canvas;
  canvas.Init(320, 200, kTopDown, nullptr, nullptr);
  // Each entry is this value, 2621440, divided by the row minus the horizon row. Row 150 gives
  // 2621440 / 50 = 52428.8, stored as 52428, and row 0 gives -26214.4, stored as -26214.
  const int32_t focal14 = 160 * 16384;
  EXPECT_EQ(canvas.rowDistance[101], focal14);
  EXPECT_EQ(canvas.rowDistance[150], focal14 / 50);
  EXPECT_EQ(canvas.rowDistance[199], focal14 / 99);
  EXPECT_EQ(canvas.rowDistance[0], focal14 / -100);
  EXPECT_EQ(canvas.rowDistance[99], -focal14);
  // The horizon row would divide by zero, so it repeats the entry of the row above.
  EXPECT_EQ(canvas.rowDistance[100], canvas.rowDistance[99]);
  // Truncation toward zero, on both sides of the horizon.
  EXPECT_EQ(canvas.rowDistance[150], 52428);
  EXPECT_EQ(canvas.rowDistance[0], -26214);
}

// With the horizon on row 0 there is no entry above to copy. The value expected is the one a row
// -1 would have, 2621440 / -1, so the table must not be read before its start.
TEST(CanvasRowDistance, HorizonOnRowZeroTakesTheValueOfTheRowAbove) {
  Canvas canvas;
  canvas.Init(320, 40, kTopDown, nullptr, nullptr);  // horizon row 20
  canvas.SetPitch(-10);                              // horizon row 0
  EXPECT_EQ(canvas.rowDistance[0], -160 * 16384);
  EXPECT_EQ(canvas.rowDistance[1], 160 * 16384);
}

// 512 units make a quarter turn here. Columns left of the centre hold positive values and those
// right of it the mirrored negatives, with 0 in both centre columns.
TEST(CanvasColumnAngle, TellingColumnsOf320) {
  Canvas canvas;
  canvas.Init(320, 200, kTopDown, nullptr, nullptr);
  EXPECT_EQ(canvas.columnAngle[0], 257);
  EXPECT_EQ(canvas.columnAngle[158], 509);
  EXPECT_EQ(canvas.columnAngle[159], 0);
  EXPECT_EQ(canvas.columnAngle[160], 0);
  EXPECT_EQ(canvas.columnAngle[161], -509);
  EXPECT_EQ(canvas.columnAngle[319], -257);
  // Modulo a quarter turn the angles rise from left to right, apart from the two centre columns.
  for (int32_t c = 1; c < 320; ++c) {
    // Here the masked angle falls from 509 to 0, the one place where the order breaks. Right of
    // the centre it climbs again, since -509 & 511 is 3 and -257 & 511 is 255.
    if (c == 159)
      continue;
    EXPECT_LE(canvas.columnAngle[c - 1] & 511, canvas.columnAngle[c] & 511) << c;
  }
  for (int32_t c = 0; c < 160; ++c) {
    EXPECT_EQ(canvas.columnAngle[c], -canvas.columnAngle[319 - c]) << c;
  }
}

// A step that would pass the limit is refused as a whole and leaves the pitch as it was. Five
// steps of 12 reach 60 exactly, and a sixth changes nothing.
TEST(CanvasPitch, AdjustPitchStopsAtTheLimitWithoutClamping) {
  Canvas canvas;
  canvas.Init(320, 200, kTopDown, nullptr, nullptr);
  for (int i = 0; i < 5; ++i)
    canvas.AdjustPitch(12);
  EXPECT_EQ(canvas.pitch, 60);
  EXPECT_EQ(canvas.shiftedHalfHeight, 160);
  canvas.AdjustPitch(12);
  EXPECT_EQ(canvas.pitch, 60);
  // Only the resulting pitch counts, not the size of the step: 60 - 120 = -60 is still within the
  // limit.
  canvas.AdjustPitch(-120);
  EXPECT_EQ(canvas.pitch, -60);
  canvas.SetPitch(0);
  // From 0 this would give -70, so the pitch stays 0 and does not stop at -60.
  canvas.AdjustPitch(-70);
  EXPECT_EQ(canvas.pitch, 0);
  EXPECT_EQ(canvas.shiftedHalfHeight, 100);
  canvas.SetPitch(61);
  EXPECT_EQ(canvas.pitch, 0);
}

// The pitch is added twice: shiftedHalfHeight is 100 + 30 = 130, and the horizon row is that plus
// 30 again, 160. Code that needs the horizon row cannot use shiftedHalfHeight alone.
TEST(CanvasPitch, SetPitchMovesTheHorizonTwoRowsPerUnit) {
  Canvas canvas;
  canvas.Init(320, 200, kTopDown, nullptr, nullptr);
  canvas.SetPitch(30);
  EXPECT_EQ(canvas.shiftedHalfHeight, 130);
  EXPECT_EQ(canvas.rowDistance[160], canvas.rowDistance[159]);
  EXPECT_EQ(canvas.rowDistance[159], -160 * 16384);
  EXPECT_EQ(canvas.rowDistance[161], 160 * 16384);
  EXPECT_LT(canvas.rowDistance[0], 0);
  EXPECT_GT(canvas.rowDistance[199], 0);
  // Every entry above the horizon is negative, every one below positive.
  for (int32_t r = 0; r < 200; ++r) {
    // The horizon row counts as negative because it copies row 159, hence <= and not <.
    EXPECT_EQ(canvas.rowDistance[r] < 0, r <= 160) << r;
  }
}

// A null table in a later Init means keep the current one, and the clip buffers and the external
// surface stay as well. The pitch goes back to 0, and the row tables are rebuilt for the new size
// and row order.
TEST(CanvasInit, SecondInitKeepsTablesBuffersAndAnExternalFrameBuffer) {
  std::vector<uint8_t> colours(kColorTableSize, 3);
  std::vector<uint8_t> palette(kPaletteSize, 4);
  // Sized for the second Init, which goes on using this surface at 640 by 400 without being given
  // it again.
  std::vector<uint8_t> surface(640 * 400, 5);
  Canvas canvas;
  canvas.Init(320, 200, kTopDown, colours.data(), palette.data());
  canvas.AllocClipBuffers(12);
  const PolygonPoint* clipA = canvas.clipBufferA.data();
  const size_t clipRoom = canvas.clipBufferA.size();
  canvas.UseExternalPixels(surface.data());
  EXPECT_EQ(canvas.externalPixels, 1);
  EXPECT_EQ(canvas.rowTable[1], surface.data() + 320);
  canvas.SetPitch(20);

  canvas.Init(640, 400, kBottomUp, nullptr, nullptr);
  EXPECT_EQ(canvas.colorTable, colours.data());
  EXPECT_EQ(canvas.palette, palette.data());
  EXPECT_EQ(canvas.ownsColorTable, 0);
  EXPECT_EQ(canvas.ownsPalette, 0);
  EXPECT_EQ(canvas.clipBufferA.data(), clipA);
  EXPECT_EQ(canvas.clipBufferA.size(), clipRoom);
  EXPECT_EQ(canvas.pixels, surface.data());
  EXPECT_EQ(canvas.rowTable[0], surface.data() + 399 * 640);
  EXPECT_EQ(canvas.pitch, 0);
  EXPECT_EQ(canvas.width, 640);
  EXPECT_EQ(canvas.rowDistance.size(), 400u);
  EXPECT_EQ(surface[0], 5);  // the surface's memory is never cleared by the canvas
}

// Ownership follows the table in use: a loaded table belongs to the canvas, a given one stays with
// the caller. The canvas keeps the caller's pointer and makes no copy, so the caller's memory must
// outlive its use.
TEST(CanvasInit, AGivenTableReplacesALoadedOne) {
  TempDir dir;
  Bytes clt(kColorTableSize, 9);
  const std::string path = WriteArchive(dir, {{"GLOBAL.CLT", clt}});
  ResMgr rez;
  ASSERT_TRUE(rez.Open(path.c_str(), kResMemory, 1, 99));
  Canvas canvas;
  canvas.Init(320, 200, kTopDown, nullptr, nullptr);
  ASSERT_TRUE(canvas.LoadColorTable(rez, "GLOBAL.CLT").ok());
  EXPECT_EQ(canvas.ownsColorTable, 1);
  EXPECT_EQ(canvas.colorTable[65535], 9);
  std::vector<uint8_t> mine(kColorTableSize, 1);
  canvas.Init(320, 200, kTopDown, mine.data(), nullptr);
  EXPECT_EQ(canvas.colorTable, mine.data());
  EXPECT_EQ(canvas.ownsColorTable, 0);
}

// litTable[light × 256 + colour] must equal colorTable[colour × 256 + light] however the colour
// table came, or was changed, and in every canvas mirroring this one.
::testing::AssertionResult LitTableFollows(const Canvas& canvas) {
  // A canvas without a colour table has no lit table either, and the loop below would read through
  // null.
  if (canvas.litTable == nullptr)
    return ::testing::AssertionFailure() << "no light-major table";
  for (int32_t colour = 0; colour < 256; ++colour) {
    for (int32_t light = 0; light < 256; ++light) {
      const uint8_t want = canvas.colorTable[colour * 256 + light];
      const uint8_t got = canvas.litTable[light * 256 + colour];
      if (got != want) {
        // The int braces print the bytes as numbers; a uint8_t would be streamed as a character.
        return ::testing::AssertionFailure() << "colour " << colour << " light " << light << ": "
                                             << int{got} << ", not " << int{want};
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// Gives a table that changes when colour and light are swapped. With seed 13, entry 5 * 256 + 200
// is 92 while entry 200 * 256 + 5 is 138, so a copy that was not transposed fails the check.
Bytes NumberedTable(uint32_t seed) {
  Bytes table(kColorTableSize);
  for (size_t i = 0; i < table.size(); ++i)
    table[i] = static_cast<uint8_t>((i * seed) >> 5 ^ i >> 8);
  return table;
}

// Walks one canvas through each way its colour table can change and checks the lit table after
// every step. MirrorOf is called again after each change before the strip is checked, so nothing
// here promises that an older mirror updates itself.
TEST(CanvasLitTable, FollowsTheColourTableThroughEveryChange) {
  TempDir dir;
  const Bytes loaded = NumberedTable(13);
  const std::string path = WriteArchive(dir, {{"GLOBAL.CLT", loaded}});
  ResMgr rez;
  ASSERT_TRUE(rez.Open(path.c_str(), kResMemory, 1, 99));
  Bytes given = NumberedTable(7);
  Bytes other = NumberedTable(29);

  Canvas canvas;
  canvas.Init(320, 200, kTopDown, nullptr, nullptr);
  EXPECT_EQ(canvas.litTable, nullptr);
  Canvas strip;
  canvas.Init(320, 200, kTopDown, given.data(), nullptr);
  EXPECT_TRUE(LitTableFollows(canvas)) << "a given table";
  strip.MirrorOf(canvas);
  EXPECT_EQ(strip.litTable, canvas.litTable);
  EXPECT_TRUE(LitTableFollows(strip)) << "a mirror";

  // Writes to the caller's memory behind the canvas's back, at colour 5 and light 200. The pointer
  // stays the same, so ColorTableChanged is what tells the canvas to rebuild.
  given[5 * 256 + 200] ^= 0xFF;
  canvas.ColorTableChanged();
  EXPECT_TRUE(LitTableFollows(canvas)) << "a given table changed in place";
  strip.MirrorOf(canvas);
  EXPECT_TRUE(LitTableFollows(strip)) << "a mirror after a change in place";

  canvas.Init(640, 400, kTopDown, nullptr, nullptr);
  EXPECT_TRUE(LitTableFollows(canvas)) << "a second Init keeping the table";
  canvas.Init(640, 400, kTopDown, other.data(), nullptr);
  EXPECT_TRUE(LitTableFollows(canvas)) << "a second Init with another table";
  strip.MirrorOf(canvas);
  EXPECT_EQ(strip.colorTable, other.data());
  EXPECT_TRUE(LitTableFollows(strip)) << "a mirror after another table";

  ASSERT_TRUE(canvas.LoadColorTable(rez, "GLOBAL.CLT").ok());
  EXPECT_EQ(Bytes(canvas.colorTable, canvas.colorTable + kColorTableSize), loaded);
  EXPECT_TRUE(LitTableFollows(canvas)) << "a loaded table";
  strip.MirrorOf(canvas);
  EXPECT_TRUE(LitTableFollows(strip)) << "a mirror after a load";

  // A failed load leaves the light-major table in step with whatever the colour table holds.
  Canvas fresh;
  // Starts with a given table so that there is something to compare once the load has failed.
  fresh.Init(320, 200, kTopDown, given.data(), nullptr);
  EXPECT_FALSE(fresh.LoadColorTable(rez, "MISSING.CLT").ok());
  EXPECT_TRUE(LitTableFollows(fresh)) << "after a failed load";
}

TEST(CanvasLoad, ReadsPaletteAndColourTable) {
  TempDir dir;
  Bytes pal(kPaletteSize);
  for (size_t i = 0; i < pal.size(); ++i)
    pal[i] = static_cast<uint8_t>(i * 7);
  Bytes clt(kColorTableSize);
  for (size_t i = 0; i < clt.size(); ++i)
    clt[i] = static_cast<uint8_t>(i >> 8 ^ i);
  const std::string path = WriteArchive(dir, {{"GLOBAL.PAL", pal}, {"GLOBAL.CLT", clt}});
  // Both ways of opening the archive must deliver the same bytes. Each pass uses a new canvas, so
  // nothing loaded in the first can hide a failure in the second.
  for (int32_t mode : {kResReadOnly, kResMemory}) {
    ResMgr rez;
    ASSERT_TRUE(rez.Open(path.c_str(), mode, 1, 99)) << rez.Error();
    Canvas canvas;
    canvas.Init(320, 200, kTopDown, nullptr, nullptr);
    const Status p = canvas.LoadPalette(rez, "GLOBAL.PAL");
    const Status c = canvas.LoadColorTable(rez, "GLOBAL.CLT");
    // ASSERT leaves the test here, before the copies below read through a table that was not
    // loaded.
    ASSERT_TRUE(p.ok()) << p.message();
    ASSERT_TRUE(c.ok()) << c.message();
    EXPECT_EQ(Bytes(canvas.palette, canvas.palette + kPaletteSize), pal);
    EXPECT_EQ(Bytes(canvas.colorTable, canvas.colorTable + kColorTableSize), clt);
    EXPECT_EQ(canvas.ownsPalette, 1);
  }
}

// The palette entry is one byte short of 768 and the colour table entry does not exist. Both
// failures must name the entry, and the short one must also give the size needed.
TEST(CanvasLoad, MissingOrShortEntriesFailNamingTheEntry) {
  TempDir dir;
  const std::string path = WriteArchive(dir, {{"GLOBAL.PAL", Bytes(767, 1)}});
  ResMgr rez;
  ASSERT_TRUE(rez.Open(path.c_str(), kResMemory, 1, 99));
  Canvas canvas;
  canvas.Init(320, 200, kTopDown, nullptr, nullptr);
  const Status shortPalette = canvas.LoadPalette(rez, "GLOBAL.PAL");
  EXPECT_FALSE(shortPalette.ok());
  EXPECT_NE(shortPalette.message().find("GLOBAL.PAL"), std::string::npos);
  EXPECT_NE(shortPalette.message().find("768"), std::string::npos);
  const Status missing = canvas.LoadColorTable(rez, "GLOBAL.CLT");
  EXPECT_FALSE(missing.ok());
  EXPECT_NE(missing.message().find("GLOBAL.CLT"), std::string::npos);
}

// The vectors own both surfaces, so a canvas that freed one would release the same memory twice.
// Bottom-up with 8 by 2 pixels puts row 0 at offset 8 and row 1 at the start, which shows that
// each hand-over rebuilds the row table.
TEST(CanvasHandOver, FreesItsOwnBufferAndKeepsTheSurfaces) {
  Canvas canvas;
  canvas.Init(8, 2, kBottomUp, nullptr, nullptr);
  std::vector<uint8_t> first(16), second(16);
  canvas.UseExternalPixels(first.data());
  EXPECT_EQ(canvas.rowTable[0], first.data() + 8);
  canvas.UseExternalPixels(second.data());
  EXPECT_EQ(canvas.rowTable[1], second.data());
}

}  // namespace
}  // namespace vavodor
