#include "render/wall_columns.h"

#include <cstdint>

#include <gtest/gtest.h>

#include "data/bitmap.h"
#include "draw_target.h"
#include "world/map_records.h"

namespace vavodor {
namespace {

using test::DrawTarget;

// A wall straight across the view at `depth` units from x = −length / 2 to length / 2, with a
// texture whose texel (u, v) is given.
struct FacingWall {
  FacingWall(int32_t length, int32_t depth, uint8_t (*texel)(int, int)) : texture(128, 128) {
    for (int u = 0; u < 128; ++u) {
      for (int v = 0; v < 128; ++v)
        texture.columns[u][v] = texel(u, v);
    }
    a = Vertex{-length / 2 * 1024, depth * 1024};
    b = Vertex{length / 2 * 1024, depth * 1024};
    wall.camera1 = &a;
    wall.camera2 = &b;
    wall.length = length;
    wall.texture.bitmap = &texture;
    wall.screenLeft = 160 - length / 2 * 160 / depth;
    wall.screenRight = 160 + length / 2 * 160 / depth;
  }
  Bitmap texture;
  Vertex a;
  Vertex b;
  Wall wall;
};

uint8_t Flat(int, int) {
  return 5;
}
uint8_t ColumnIndex(int u, int) {
  return static_cast<uint8_t>(u);
}
uint8_t RowIndex(int, int v) {
  return static_cast<uint8_t>(v);
}

TEST(WallSlab, ALeftEndLeftOfTheWindowStartsThereWithInterpolatedEdges) {
  DrawTarget target;
  FacingWall facing(200, 100, Flat);
  Wall& wall = facing.wall;
  wall.screenLeft = -10;
  wall.screenRight = 50;
  // The upper edge falls from row 20 to row 80, the lower one rises from 180 to 120: one row per
  // column each.
  DrawWallSlab(wall, 20 * 1024, 80 * 1024, 180 * 1024, 120 * 1024, 64, 0);
  EXPECT_EQ(target.PaintedRows(0), std::make_pair(30, 170));
  EXPECT_EQ(target.PaintedRows(1), std::make_pair(31, 169));
  EXPECT_EQ(target.PaintedRows(49), std::make_pair(79, 121));
  EXPECT_EQ(target.PaintedRows(50), std::make_pair(0, 0));

  // Cut on the right too, and on top: the edges still meet the same rows.
  target.Clear();
  target.SetWindow(0, 40, 40, 200);
  DrawWallSlab(wall, 20 * 1024, 80 * 1024, 180 * 1024, 120 * 1024, 64, 0);
  EXPECT_EQ(target.PaintedRows(0), std::make_pair(40, 170));
  EXPECT_EQ(target.PaintedRows(39), std::make_pair(69, 131));
  EXPECT_EQ(target.PaintedRows(40), std::make_pair(0, 0));
}

TEST(WallSlab, EdgesOfFractionalRowsRoundTheTopDownAndTheBottomUp) {
  DrawTarget target;
  FacingWall facing(200, 100, Flat);
  facing.wall.screenLeft = 10;
  facing.wall.screenRight = 11;
  DrawWallSlab(facing.wall, 20 * 1024 + 1023, 20 * 1024 + 1023, 30 * 1024 + 1, 30 * 1024 + 1, 64,
               0);
  EXPECT_EQ(target.PaintedRows(10), std::make_pair(20, 31));
}

TEST(WallSlab, AColumnWhoseLowerEdgeIsNotBelowItsUpperEdgeIsSkipped) {
  DrawTarget target;
  FacingWall facing(200, 100, Flat);
  facing.wall.screenLeft = 0;
  facing.wall.screenRight = 100;
  // The lower edge runs from row 50 (above the upper edge at 100) to row 150.
  DrawWallSlab(facing.wall, 100 * 1024, 100 * 1024, 50 * 1024, 150 * 1024, 64, 0);
  for (int32_t c : {0, 25, 50})
    EXPECT_EQ(target.PaintedRows(c), std::make_pair(0, 0)) << c;
  EXPECT_EQ(target.PaintedRows(51), std::make_pair(100, 101));
  EXPECT_EQ(target.PaintedRows(60), std::make_pair(100, 110));
  EXPECT_EQ(target.PaintedRows(99), std::make_pair(100, 149));
}

TEST(WallSlab, TheTextureIsAnchoredAtTheUpperEdgeAndStepsByHeight) {
  DrawTarget target;
  FacingWall facing(200, 100, RowIndex);
  facing.wall.screenLeft = 10;
  facing.wall.screenRight = 11;
  // 64 units over 128 rows: half a texel per row, from texel row 0 at the upper edge.
  DrawWallSlab(facing.wall, 50 * 1024, 50 * 1024, 178 * 1024, 178 * 1024, 64, 0);
  for (int32_t i = 0; i < 128; ++i)
    EXPECT_EQ(target.Pixel(10, 50 + i), i / 2) << i;
  // A window cutting the top keeps the texture where it was.
  target.Clear();
  target.SetWindow(0, 60, 320, 200);
  DrawWallSlab(facing.wall, 50 * 1024, 50 * 1024, 178 * 1024, 178 * 1024, 64, 0);
  EXPECT_FALSE(target.Painted(10, 59));
  EXPECT_EQ(target.Pixel(10, 60), 5);
  EXPECT_EQ(target.Pixel(10, 177), 63);
  // 300 units over 150 rows wrap at 128 texels: rows 64 and 65 show texel rows 128 and 130.
  target.Clear();
  target.SetWindow(0, 0, 320, 200);
  DrawWallSlab(facing.wall, 0, 0, 150 * 1024, 150 * 1024, 300, 0);
  EXPECT_EQ(target.Pixel(10, 63), 126);
  EXPECT_EQ(target.Pixel(10, 64), 0);
  EXPECT_EQ(target.Pixel(10, 65), 2);
}

TEST(WallSlab, ATextureColumnWrapsEvery128UnitsAlongTheWall) {
  DrawTarget target;
  FacingWall facing(300, 200, ColumnIndex);
  const Wall& wall = facing.wall;
  DrawWallSlab(wall, 90 * 1024, 90 * 1024, 110 * 1024, 110 * 1024, 64, 0);
  // 300 units show the texture 2 and 44/128 times: two wraps, ending near column 43.
  int32_t wraps = 0;
  int32_t previous = target.Pixel(wall.screenLeft, 100);
  EXPECT_LE(previous, 1);
  for (int32_t c = wall.screenLeft + 1; c < wall.screenRight; ++c) {
    const int32_t u = target.Pixel(c, 100);
    if (u < previous)
      ++wraps;
    previous = u;
  }
  EXPECT_EQ(wraps, 2);
  EXPECT_GE(previous, 40);
  EXPECT_LE(previous, 43);
  // The centre column meets the wall halfway: 150 units, texel column 22.
  EXPECT_EQ(target.Pixel(160, 100), 22);
}

TEST(WallSlab, LightFallsWithDepthAndStaysWithinTheTable) {
  struct Case {
    int32_t intensity;
    int32_t depth;
    int32_t light;
  };
  for (const Case& c : {Case{0, 160, 118}, Case{0, 1000, 66}, Case{20, 100, 142},
                        Case{200, 16, 255}, Case{-200, 1600, 0}, Case{0, 4000, 0}}) {
    DrawTarget target;
    target.ShowLight();
    target.sector.intensity = c.intensity;
    FacingWall facing(200, c.depth, Flat);
    facing.wall.screenLeft = 150;
    facing.wall.screenRight = 170;
    DrawWallSlab(facing.wall, 90 * 1024, 90 * 1024, 110 * 1024, 110 * 1024, 64, 0);
    EXPECT_EQ(target.Pixel(155, 100), c.light) << c.intensity << " at " << c.depth;
  }
}

TEST(WallSlab, ATextureTooSmallToAddressIsDrawnBlank) {
  DrawTarget target;
  FacingWall facing(200, 100, ColumnIndex);
  Bitmap small(16, 16);
  facing.wall.texture.bitmap = &small;
  DrawWallSlab(facing.wall, 90 * 1024, 90 * 1024, 110 * 1024, 110 * 1024, 64, 0);
  EXPECT_EQ(target.Pixel(150, 100), 0);
  Bitmap empty;
  facing.wall.texture.bitmap = &empty;
  target.Clear();
  DrawWallSlab(facing.wall, 90 * 1024, 90 * 1024, 110 * 1024, 110 * 1024, 64, 0);
  EXPECT_EQ(target.Pixel(150, 100), 0);
}

TEST(BackdropWall, PaintsTheSkyOverTheSlabsArea) {
  DrawTarget target;
  Bitmap sky(512, 32);
  for (int x = 0; x < 512; ++x) {
    for (int y = 0; y < 32; ++y)
      sky.columns[x][y] = static_cast<uint8_t>((x + y) % 230);
  }
  target.camera.yaw = 2048 + 30;
  BeginFrame(target.camera, target.canvas);
  FacingWall facing(200, 100, Flat);
  facing.wall.screenLeft = 0;
  facing.wall.screenRight = 320;
  DrawBackdropWall(facing.wall, sky, 50 * 1024, 50 * 1024, 150 * 1024, 150 * 1024);
  EXPECT_EQ(target.PaintedRows(7), std::make_pair(50, 150));
  const int32_t k = 32 * 65536 / 320;
  for (int32_t x : {0, 100, 159, 160, 319}) {
    for (int32_t y : {50, 99, 149}) {
      const int32_t column = (target.canvas.columnAngle[x] + 30) & 511;
      EXPECT_EQ(target.Pixel(x, y), sky.columns[column][((60 + y) * k) >> 16]) << x << "," << y;
    }
  }
}

}  // namespace
}  // namespace vavodor
