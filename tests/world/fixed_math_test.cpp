#include "world/fixed_math.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "world/sine_table.h"

namespace vavodor {
namespace {

void ExpectVec(const Vec3& v, int32_t x, int32_t y, int32_t z) {
  EXPECT_EQ(v.x, x);
  EXPECT_EQ(v.y, y);
  EXPECT_EQ(v.z, z);
}

TEST(Rotate, AppliesThePlaneRotationsInTheirOrder) {
  // Worked by hand with sin 512 = 65535 and cos 512 = sineTable[1024] = -1; the shifts floor,
  // so -1000 >> 16 is -1, not 0.
  Vec3 xyz{1000, 0, 0};
  RotateXYZ(xyz, sineTable, 512, 512, 0);  // x by A does nothing to it, then y by B
  ExpectVec(xyz, -1, 0, -1000);

  Vec3 zyx{1000, 0, 0};
  RotateZYX(zyx, sineTable, 512, 512, 0);  // y by B first, then x by A carries z into y
  ExpectVec(zyx, -1, -999, 0);
}

TEST(Rotate, NegatedAnglesInTheOtherOrderUndoTheRotation) {
  // Lengths below 32768, so no intermediate component leaves the exact range.
  const Vec3 starts[] = {{1000, 0, 0}, {0, -2500, 700}, {12000, -9000, 3000}, {-20000, 20000, 1}};
  const int32_t angles[][3] = {{0, 0, 0}, {100, 200, 300}, {512, 1024, 1536}, {-77, 2000, 901}};
  for (const Vec3& start : starts) {
    for (const auto& a : angles) {
      Vec3 v = start;
      RotateXYZ(v, sineTable, a[0], a[1], a[2]);
      RotateZYX(v, sineTable, -a[0], -a[1], -a[2]);
      // Six floored shifts and the table's asymmetry cost a few units (at most 6 over 200000
      // random trials; these cases stay within 4).
      SCOPED_TRACE(testing::Message() << "start " << start.x << "," << start.y << "," << start.z
                                      << " angles " << a[0] << "," << a[1] << "," << a[2]);
      EXPECT_LE(std::abs(v.x - start.x), 4);
      EXPECT_LE(std::abs(v.y - start.y), 4);
      EXPECT_LE(std::abs(v.z - start.z), 4);
    }
  }
}

TEST(Rotate, ProductsWrapAt32Bits) {
  // 40000 × cos 0 = 2621400000 wraps to -1673567296, so a component beyond ±32767 comes back
  // wrong even at angle 0: -25537 after the two turns that touch y.
  Vec3 v{0, 40000, 0};
  RotateXYZ(v, sineTable, 0, 0, 0);
  ExpectVec(v, 0, -25537, 0);
}

TEST(Boxes, NormalizeOrdersBothAxes) {
  Box box{10, 20, 0, 5};
  NormalizeBox(box);
  EXPECT_EQ(box.x1, 0);
  EXPECT_EQ(box.y1, 5);
  EXPECT_EQ(box.x2, 10);
  EXPECT_EQ(box.y2, 20);
}

TEST(Boxes, OverlapIncludesTheEnds) {
  struct Case {
    Box p;
    Box q;
    int32_t overlap;
  };
  const Case cases[] = {
      {{0, 0, 10, 10}, {10, 10, 20, 20}, 1},        // corners touch
      {{0, 0, 10, 10}, {10, 0, 20, 10}, 1},         // edges touch
      {{0, 0, 100, 100}, {10, 10, 20, 20}, 1},      // one inside the other
      {{0, 4, 10, 6}, {4, 0, 6, 10}, 1},            // a cross: no corner inside the other box
      {{0, 0, 10, 10}, {11, 0, 20, 10}, 0},         // apart in x
      {{0, 0, 10, 10}, {0, 11, 10, 20}, 0},         // apart in y
      {{-20, -20, -11, -11}, {-10, -10, 0, 0}, 0},  // apart in both
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BoxesOverlap(c.p, c.q), c.overlap) << c.q.x1 << "," << c.q.y1;
    EXPECT_EQ(BoxesOverlap(c.q, c.p), c.overlap) << c.q.x1 << "," << c.q.y1;
  }
}

TEST(NormalizeVector, ScalesInFloatAndTruncatesTowardZero) {
  struct Case {
    Vec3 v;
    float length;
    Vec3 expected;
  };
  const Case cases[] = {
      {{100, -256, 100}, 512.0f, {175, -448, 175}},
      {{3, 4, 0}, 10.0f, {6, 8, 0}},
      {{-3, 0, -4}, 7.0f, {-4, 0, -5}},  // -4.2 and -5.6 truncate up
      {{3, 4, 0}, 0.0f, {0, 0, 0}},
      // 70000² wraps to 605032704, so the vector comes out far too short, as it always did.
      {{70000, 0, 0}, 512.0f, {1457, 0, 0}},
  };
  for (const Case& c : cases) {
    Vec3 v = c.v;
    EXPECT_EQ(NormalizeVector(v, c.length), 1) << c.v.x << "," << c.v.y << "," << c.v.z;
    ExpectVec(v, c.expected.x, c.expected.y, c.expected.z);
  }
}

TEST(NormalizeVector, RefusesVectorsWithoutALength) {
  // Zero, and a square sum that wraps negative (no root: it would fill the vector with NaN).
  const Vec3 refused[] = {{0, 0, 0}, {50000, 0, 0}};
  for (const Vec3& start : refused) {
    Vec3 v = start;
    EXPECT_EQ(NormalizeVector(v, 512.0f), 0) << start.x;
    ExpectVec(v, start.x, start.y, start.z);
  }
}

TEST(NormalizeVector, TwoComponentsFollowTheSameRule) {
  int32_t x = 100;
  int32_t y = -256;
  EXPECT_EQ(NormalizeVector2D(x, y, 512.0f), 1);
  EXPECT_EQ(x, 186);  // k = 512 / √75536 = 1.86291…
  EXPECT_EQ(y, -476);

  int32_t zx = 0;
  int32_t zy = 0;
  EXPECT_EQ(NormalizeVector2D(zx, zy, 512.0f), 0);
  EXPECT_EQ(zx, 0);
  EXPECT_EQ(zy, 0);
}

TEST(SegmentsIntersect, ClosedSegments) {
  struct Case {
    int32_t ax, ay, bx, by, cx, cy, dx, dy;
    int32_t hit;
    const char* what;
  };
  const Case cases[] = {
      {0, 0, 10, 10, 0, 10, 10, 0, 1, "crossing"},
      {0, 0, 10, 0, 10, 0, 10, 10, 1, "sharing an end"},
      {0, 0, 10, 0, 0, 0, -5, 7, 1, "sharing the first end"},
      {0, 0, 10, 0, 5, 0, 5, 5, 1, "an end on the other"},
      {0, 0, 10, 0, 5, 1, 5, 5, 0, "stops short"},
      {0, 0, 10, 10, 30, 0, 0, 30, 0, "the lines cross beyond B"},
      {0, 0, 10, 0, 0, 5, 10, 5, 0, "parallel, apart"},
      {0, 0, 10, 0, 5, 0, 15, 0, 1, "collinear, overlapping"},
      // Collinear segments always give t = u = 0, so even disjoint ones count; kept because
      // movement and the lookup tree were tuned with it.
      {0, 0, 10, 0, 20, 0, 30, 0, 1, "collinear, apart"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SegmentsIntersect(c.ax, c.ay, c.bx, c.by, c.cx, c.cy, c.dx, c.dy), c.hit) << c.what;
  }
}

TEST(ColumnWallDepth, EdgeOnWallsGiveTheTinyDepth) {
  // Along the centre column, and along the ray x × 100 = 10 × z of column 10.
  EXPECT_EQ(ColumnWallDepth(0, 160, {0, 0, 2048}, {0, 0, 8192}), 1);
  EXPECT_EQ(ColumnWallDepth(10, 100, {1024, 0, 10240}, {2048, 0, 20480}), 1);
  // Nearly edge-on: den = 1 × (0 - 15) = -15, under the limit of 16.
  EXPECT_EQ(ColumnWallDepth(0, 1, {0, 0, 1024}, {960, 0, 1024}), 1);
}

TEST(ColumnWallDepth, MeetsTheWallLine) {
  struct Case {
    int32_t cx;
    int32_t f;
    Vec3 v1;
    Vec3 v2;
    int32_t depth;
    const char* what;
  };
  const Case cases[] = {
      // Facing wall at 10 units: t = 32768, depth 160 << 6.
      {0, 160, {-5120, 0, 10240}, {5120, 0, 10240}, 10240, "facing"},
      // The ray x = z / 10 meets x = z - 4 at 4.44 units. In 4-bit fractions: den = -5760,
      // t = (-640 × 65536) / -5760 = 7281, (64 × 7281) >> 16 = 7, (7 + 64) << 6 = 4544.
      {10, 100, {0, 0, 4096}, {4096, 0, 8192}, 4544, "slanted"},
      // f × x1 × 65536 = -128000 × 65536 needs the 64-bit dividend; t = 32768, 80 + 1600.
      {0, 160, {-51200, 0, 102400}, {51200, 0, 112640}, 107520, "far"},
      // dz × t = 80000 × 32768 needs the 64-bit product: (40000 + 160) << 6.
      {0, 160, {-10240, 0, 10240}, {10240, 0, 5130240}, 2570240, "long"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ColumnWallDepth(c.cx, c.f, c.v1, c.v2), c.depth) << c.what;
  }
}

}  // namespace
}  // namespace vavodor
