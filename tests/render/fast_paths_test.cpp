// The clipper, the floor filler, the wall columns, the sky and the pictures take shortcuts for
// speed (passes that cut nothing are not run, both texture coordinates step in one register, rows
// and columns are unrolled with a last group of four that may overlap the one before, tall
// columns are drawn in bands). These tests hold them to the plain algorithm, written out here step
// by step, on many random polygons and views, and to the plain result for every column height.
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "data/bitmap.h"
#include "draw_target.h"
#include "render/bitmap_drawer.h"
#include "render/canvas.h"
#include "render/column_batch.h"
#include "render/face_fill.h"
#include "render/render_state.h"
#include "render/sky_column.h"
#include "render/surface_texels.h"
#include "render/wall_columns.h"
#include "world/bitmap_object.h"
#include "world/sine_table.h"

namespace vavodor {
namespace {

using test::DrawTarget;
using Polygon = std::vector<PolygonPoint>;

// One Sutherland–Hodgman pass as written: every edge from (last, first) on.
template <typename Inside, typename Cut>
Polygon PlainPass(const Polygon& in, Inside inside, Cut cut) {
  Polygon out;
  PolygonPoint prev = in.back();
  for (const PolygonPoint& cur : in) {
    if (inside(prev))
      out.push_back(prev);
    if (inside(prev) != inside(cur))
      out.push_back(cut(prev, cur));
    prev = cur;
  }
  return out;
}

// An edge is cut from its end with the smaller coordinate (region polygons) or from its first
// end (object faces).
PolygonPoint PlainCutX(PolygonPoint a, PolygonPoint b, int32_t x, bool fromLower) {
  if (fromLower && b.x < a.x)
    std::swap(a, b);
  return {x, a.y + static_cast<int32_t>(int64_t{x - a.x} * (b.y - a.y) / (b.x - a.x))};
}

PolygonPoint PlainCutY(PolygonPoint a, PolygonPoint b, int32_t y, bool fromLower) {
  if (fromLower && b.y < a.y)
    std::swap(a, b);
  return {a.x + static_cast<int32_t>(int64_t{y - a.y} * (b.x - a.x) / (b.y - a.y)), y};
}

// The plain clipper; empty when fewer than three vertices remain after a pass.
Polygon PlainClip(Polygon p, const ClipWindow& w, bool fromLower) {
  const int32_t x0 = w.left * 1024, x1 = w.right * 1024, y0 = w.top * 1024, y1 = w.bottom * 1024;
  p = PlainPass(
      p, [&](PolygonPoint v) { return v.x >= x0; },
      [&](PolygonPoint a, PolygonPoint b) { return PlainCutX(a, b, x0, fromLower); });
  if (p.size() < 3)
    return {};
  p = PlainPass(
      p, [&](PolygonPoint v) { return v.x < x1; },
      [&](PolygonPoint a, PolygonPoint b) { return PlainCutX(a, b, x1, fromLower); });
  if (p.size() < 3)
    return {};
  p = PlainPass(
      p, [&](PolygonPoint v) { return v.y >= y0; },
      [&](PolygonPoint a, PolygonPoint b) { return PlainCutY(a, b, y0, fromLower); });
  if (p.size() < 3)
    return {};
  p = PlainPass(
      p, [&](PolygonPoint v) { return v.y < y1; },
      [&](PolygonPoint a, PolygonPoint b) { return PlainCutY(a, b, y1, fromLower); });
  if (p.size() < 3)
    return {};
  return p;
}

// Random polygons around the window: convex ones (points on an ellipse, clockwise on the
// screen) and arbitrary ones.
Polygon RandomPolygon(std::mt19937& random, bool convex) {
  std::uniform_int_distribution<int32_t> count(3, 12);
  std::uniform_int_distribution<int32_t> coordinate(-200 * 1024, 500 * 1024);
  const int32_t n = count(random);
  Polygon p;
  if (convex) {
    const int32_t cx = coordinate(random) / 2 + 80 * 1024;
    const int32_t cy = coordinate(random) / 2 + 50 * 1024;
    const int32_t rx = std::uniform_int_distribution<int32_t>(1024, 300 * 1024)(random);
    const int32_t ry = std::uniform_int_distribution<int32_t>(1024, 300 * 1024)(random);
    const int32_t start = std::uniform_int_distribution<int32_t>(0, 2047)(random);
    for (int32_t i = 0; i < n; ++i) {
      const int32_t angle = start + i * 2048 / n;  // clockwise on the screen: y grows downwards
      p.push_back({cx + static_cast<int32_t>(int64_t{rx} * Cosine(angle) >> 16),
                   cy + static_cast<int32_t>(int64_t{ry} * Sine(angle) >> 16)});
    }
  } else {
    for (int32_t i = 0; i < n; ++i)
      p.push_back({coordinate(random), coordinate(random)});
  }
  return p;
}

// Both callers of the one clipper: region polygons and object faces, each with its own cut.
TEST(FastPaths, TheClipperGivesThePlainAlgorithmsVertices) {
  DrawTarget target;
  target.canvas.AllocClipBuffers(200);
  for (const bool regions : {true, false}) {
    std::mt19937 random(12345);
    int32_t clipped = 0;
    for (int32_t trial = 0; trial < 20000; ++trial) {
      const bool convex = trial % 2 == 0;
      const Polygon p = RandomPolygon(random, convex);
      // Every fourth window has its sides anywhere, as narrowing through openings leaves them:
      // slivers, and empty windows whose right or bottom side is not past the other one.
      const bool anyShape = trial % 4 == 3;
      std::uniform_int_distribution<int32_t> across(0, 320);
      std::uniform_int_distribution<int32_t> down(0, 200);
      const ClipWindow w =
          anyShape ? ClipWindow{across(random), down(random), across(random), down(random)}
                   : ClipWindow{std::uniform_int_distribution<int32_t>(0, 150)(random),
                                std::uniform_int_distribution<int32_t>(0, 90)(random),
                                std::uniform_int_distribution<int32_t>(160, 320)(random),
                                std::uniform_int_distribution<int32_t>(100, 200)(random)};
      const Polygon expected = PlainClip(p, w, regions);
      const int32_t n = static_cast<int32_t>(p.size());
      const int32_t result = regions ? target.canvas.ClipRegionPolygon(p.data(), n, w)
                                     : ClipFace(target.canvas, p.data(), n, w);
      ASSERT_EQ(result, expected.empty() ? 0 : 1) << "trial " << trial << " regions " << regions;
      if (result == 0)
        continue;
      ++clipped;
      ASSERT_EQ(target.canvas.clippedCount, static_cast<int32_t>(expected.size())) << trial;
      for (size_t i = 0; i < expected.size(); ++i) {
        ASSERT_EQ(target.canvas.clipBufferA[i].x, expected[i].x)
            << trial << " vertex " << i << " regions " << regions;
        ASSERT_EQ(target.canvas.clipBufferA[i].y, expected[i].y)
            << trial << " vertex " << i << " regions " << regions;
      }
    }
    EXPECT_GT(clipped, 5000);
  }
}

// The floor fill as written: edge tables, then per row the depth, the two ends' texture
// coordinates, the steps, the light, and one texel per pixel.
void PlainFloor(const Polygon& poly, int32_t width, const std::vector<int32_t>& rowDistance,
                const uint8_t* texture, const uint8_t* colours, int32_t h, int32_t nearLimit,
                int32_t farLimit, int32_t intensity, int32_t camX, int32_t camZ, int32_t yaw,
                std::vector<uint8_t>& picture) {
  std::vector<int32_t> left(rowDistance.size()), right(rowDistance.size());
  int32_t yMin = poly[0].y >> 10, yMax = yMin;
  PolygonPoint prev = poly.back();
  for (const PolygonPoint& cur : poly) {
    const int32_t yp = prev.y >> 10, yc = cur.y >> 10;
    yMin = std::min(yMin, yc);
    yMax = std::max(yMax, yc);
    if (yp < yc) {
      const int32_t dx = (cur.x - prev.x) / (yc - yp);
      for (int32_t y = yp; y < yc; ++y)
        right[y] = prev.x + (y - yp) * dx;
    } else if (yp > yc) {
      const int32_t dx = (prev.x - cur.x) / (yp - yc);
      for (int32_t y = yc; y < yp; ++y)
        left[y] = cur.x + (y - yc) * dx;
    }
    prev = cur;
  }
  const int32_t s = Sine(yaw) >> 8, c = Cosine(yaw) >> 8, centre = width / 2, focal = width / 2;
  for (int32_t y = yMin; y < yMax; ++y) {
    const int32_t xl = left[y] >> 10;
    const int32_t xr = std::min((right[y] + 1023) >> 10, width);
    const int32_t n = xr - xl;
    if (n <= 0)
      continue;
    const int32_t zs = (rowDistance[y] * h) >> 6;
    const int32_t aL = ((xl - centre) * zs * 4) / (focal * 4);
    const int32_t aR = ((xr - centre) * zs * 4) / (focal * 4);
    int32_t u = aL * c + zs * s - camX * 65536;
    int32_t v = camZ * 65536 + aL * s - zs * c;
    const int32_t du = (aR * c + zs * s - camX * 65536 - u) / n;
    const int32_t dv = (camZ * 65536 + aR * s - zs * c - v) / n;
    int32_t d = std::abs(zs >> 12);
    if (d < nearLimit)
      d = nearLimit;
    if (d > farLimit)
      d = farLimit;
    if (d > 128)
      d = 128;
    const int32_t light = std::clamp(intensity + 128 - d, 0, 255);
    for (int32_t x = xl; x < xr; ++x) {
      const uint8_t texel = texture[((u >> 16) & 127) * 128 + ((v >> 16) & 127)];
      picture[static_cast<size_t>(y) * width + x] = colours[texel * 256 + light];
      u += du;
      v += dv;
    }
  }
}

TEST(FastPaths, TheFloorFillGivesThePlainAlgorithmsPixels) {
  std::mt19937 random(777);
  std::vector<uint8_t> texture(128 * 128);
  for (uint8_t& t : texture)
    t = static_cast<uint8_t>(random());
  for (int32_t trial = 0; trial < 300; ++trial) {
    const int32_t width = trial % 10 == 0 ? 1920 : 320;
    const int32_t height = trial % 10 == 0 ? 1200 : 200;
    DrawTarget target(width, height);
    for (int i = 0; i < kColorTableSize; ++i)
      target.colours[i] = static_cast<uint8_t>(i * 7 + (i >> 8));
    target.canvas.ColorTableChanged();
    target.canvas.SetPitch(std::uniform_int_distribution<int32_t>(-60, 60)(random));
    target.camera.x = std::uniform_int_distribution<int32_t>(-30000, 30000)(random);
    target.camera.z = std::uniform_int_distribution<int32_t>(-30000, 30000)(random);
    target.camera.yaw = std::uniform_int_distribution<int32_t>(0, 4095)(random);
    target.sector.intensity = std::uniform_int_distribution<int32_t>(-60, 60)(random);
    BeginFrame(target.camera, target.canvas);
    SetRegion(&target.sector, ClipWindow{0, 0, width, height});
    Polygon p = RandomPolygon(random, true);
    for (PolygonPoint& v : p) {
      v.x = v.x * (width / 320);
      v.y = v.y * (height / 200);
    }
    const ClipWindow whole{0, 0, width, height};
    if (!target.canvas.ClipRegionPolygon(p.data(), static_cast<int32_t>(p.size()), whole)) {
      continue;
    }
    const Polygon clipped(target.canvas.clipBufferA.begin(),
                          target.canvas.clipBufferA.begin() + target.canvas.clippedCount);
    const int32_t h = std::uniform_int_distribution<int32_t>(-300, 300)(random);
    const int32_t nearLimit = std::uniform_int_distribution<int32_t>(-10, 40)(random);
    const int32_t farLimit = std::uniform_int_distribution<int32_t>(0, 200)(random);
    target.canvas.DrawFloorSpans(texture.data(), h, nearLimit, farLimit);
    std::vector<uint8_t> expected(static_cast<size_t>(width) * height, 0xEE);
    PlainFloor(clipped, width, target.canvas.rowDistance, texture.data(), target.colours.data(), h,
               nearLimit, farLimit, target.sector.intensity, target.camera.x, target.camera.z,
               target.camera.yaw, expected);
    int32_t differences = 0;
    for (int32_t y = 0; y < height; ++y) {
      for (int32_t x = 0; x < width; ++x) {
        differences += target.Pixel(x, y) != expected[static_cast<size_t>(y) * width + x];
      }
    }
    ASSERT_EQ(differences, 0) << "trial " << trial;
  }
}

// Random texels in every column of a picture.
void FillRandomly(Bitmap& picture, std::mt19937& random) {
  for (uint32_t u = 0; u < picture.width; ++u) {
    for (uint32_t v = 0; v < picture.height; ++v)
      picture.columns[u][v] = static_cast<uint8_t>(random());
  }
}

// A wall straight across the view, 100 units ahead, from 100 units left to 100 right.
struct WallAhead {
  Vertex a{-100 * 1024, 100 * 1024};
  Vertex b{100 * 1024, 100 * 1024};
  Wall wall;
  WallAhead() {
    wall.camera1 = &a;
    wall.camera2 = &b;
    wall.length = 200;
  }
};

// Columns in a test of batched drawing: a whole batch of adjacent columns and three more.
constexpr int32_t kBatchAndThree = kBatchColumns + 3;
// A canvas width with ten columns' room either side of those, a multiple of 4 as the canvas
// keeps its width.
constexpr int32_t kBatchCanvasWidth = (kBatchAndThree + 20 + 3) & ~3;

// A slab h units high over h rows steps exactly one texel row per row, so a texture whose texel
// is its row shows row i mod 128 at the slab's i-th row. Every height from one row up is drawn:
// columns shorter than a group of four, the last group overlapping the one before, and columns
// tall enough to be drawn in bands beside their neighbours; nothing is painted above or below.
TEST(FastPaths, WallColumnsOfEveryHeightShowOneTexelRowPerRow) {
  DrawTarget target(320, 400);
  Bitmap texture(128, 128);
  for (int32_t u = 0; u < 128; ++u) {
    for (int32_t v = 0; v < 128; ++v)
      texture.columns[u][v] = static_cast<uint8_t>(v);
  }
  WallAhead ahead;
  Wall& wall = ahead.wall;
  wall.texture.bitmap = &texture;
  constexpr int32_t kTop = 10;
  for (int32_t h = 1; h <= 380; ++h) {
    target.Clear();
    // A whole batch and three more columns.
    wall.screenLeft = 100;
    wall.screenRight = 100 + kBatchAndThree;
    DrawWallSlab(wall, kTop * 1024, kTop * 1024, (kTop + h) * 1024, (kTop + h) * 1024, h, 0);
    int32_t wrong = 0;
    for (int32_t x = 99; x <= wall.screenRight; ++x) {
      const bool inside = x >= 100 && x < wall.screenRight;
      for (int32_t y = 0; y < 400; ++y) {
        const bool painted = inside && y >= kTop && y < kTop + h;
        wrong += painted ? target.Pixel(x, y) != ((y - kTop) & 127) : target.Painted(x, y);
      }
    }
    ASSERT_EQ(wrong, 0) << "height " << h;
  }
}

// Sky columns of every length from one row, in both row orders and at several pitches, against
// one sky texel per row as written; the pixels above and below stay untouched.
TEST(FastPaths, SkyColumnsOfEveryLengthGiveThePlainRows) {
  std::mt19937 random(4242);
  Bitmap sky(kSkyColumns, 200);
  FillRandomly(sky, random);
  for (const int32_t orientation : {kTopDown, kBottomUp}) {
    DrawTarget target(64, 240, orientation);
    for (const int32_t pitch : {0, 37, -50}) {
      target.canvas.SetPitch(pitch);
      ASSERT_EQ(target.canvas.pitch, pitch);
      const int32_t yaw = std::uniform_int_distribution<int32_t>(0, 2047)(random);
      const SkyMapping mapping(target.canvas, sky, yaw);
      const int32_t k = static_cast<int32_t>(sky.height * 65536) /
                        (target.canvas.height + 2 * target.canvas.maxPitch);
      const int32_t firstRow = target.canvas.maxPitch - target.canvas.pitch;
      for (int32_t n = 1; n <= 230; ++n) {
        target.Clear();
        const int32_t x = n % 64;
        const int32_t y0 = (n * 7) % (240 - n + 1);
        mapping.Fill(target.canvas.rowTable[y0] + x, renderState.rowStride, x, y0, n);
        const uint8_t* column = sky.columns[(target.canvas.columnAngle[x] + yaw) & kSkyColumnMask];
        int32_t wrong = 0;
        for (int32_t y = 0; y < 240; ++y) {
          const bool inside = y >= y0 && y < y0 + n;
          wrong += inside ? target.Pixel(x, y) != column[((firstRow + y) * k) >> 16]
                          : target.Painted(x, y);
        }
        ASSERT_EQ(wrong, 0) << "orientation " << orientation << " pitch " << pitch << " rows " << n;
      }
    }
  }
}

// A backdrop wall shows at each pixel the sky of its screen row, as a sky column does: walls of
// every height around 256 rows, from where its columns are drawn in batches of bands (and a last
// band of one to three rows), a whole batch wide and more, in both row orders.
TEST(FastPaths, BackdropWallsOfEveryHeightShowThePlainSky) {
  std::mt19937 random(77);
  Bitmap sky(kSkyColumns, 200);
  FillRandomly(sky, random);
  WallAhead ahead;
  Wall& wall = ahead.wall;
  constexpr int32_t kTop = 7;
  constexpr int32_t kHeight = 340;
  for (const int32_t orientation : {kTopDown, kBottomUp}) {
    DrawTarget target(kBatchCanvasWidth, kHeight, orientation);
    const int32_t yaw = 300;
    renderState.viewAngle = yaw;
    const int32_t k = static_cast<int32_t>(sky.height * 65536) /
                      (target.canvas.height + 2 * target.canvas.maxPitch);
    const int32_t firstRow = target.canvas.maxPitch - target.canvas.pitch;
    for (int32_t h = 1; h <= 330; h += h < 240 ? 13 : 1) {
      target.Clear();
      wall.screenLeft = 10;
      wall.screenRight = 10 + kBatchAndThree;
      DrawBackdropWall(wall, sky, kTop * 1024, kTop * 1024, (kTop + h) * 1024, (kTop + h) * 1024);
      int32_t wrong = 0;
      for (int32_t x = 0; x < target.canvas.width; ++x) {
        const uint8_t* column = sky.columns[(target.canvas.columnAngle[x] + yaw) & kSkyColumnMask];
        for (int32_t y = 0; y < kHeight; ++y) {
          const bool inside =
              x >= wall.screenLeft && x < wall.screenRight && y >= kTop && y < kTop + h;
          wrong += inside ? target.Pixel(x, y) != column[((firstRow + y) * k) >> 16]
                          : target.Painted(x, y);
        }
      }
      ASSERT_EQ(wrong, 0) << "orientation " << orientation << " height " << h;
    }
  }
}

// Pictures of every height from one row, with transparent texels in runs and alone, cut by the
// window at the top and not, in both row orders, against the plain loop: one texel per pixel,
// colour 0 left as it was. From 256 rows the columns are drawn in batches of bands: heights
// around there, and a last band of one to three rows, a whole batch wide and more.
TEST(FastPaths, PicturesOfEveryHeightGiveThePlainPixels) {
  std::mt19937 random(99);
  Bitmap picture(7, 23);
  for (uint32_t u = 0; u < picture.width; ++u) {
    for (uint32_t v = 0; v < picture.height; ++v) {
      const uint32_t pick = random() % 4;
      picture.columns[u][v] = pick < 2 ? 0 : static_cast<uint8_t>(1 + random() % 255);
    }
  }
  std::vector<int32_t> heights;
  for (int32_t h = 1; h <= 330; h += h < 200 || h >= 250 ? 1 : 10)
    heights.push_back(h);
  constexpr int32_t kWidth = kBatchCanvasWidth;
  constexpr int32_t kHeight = 340;
  for (const int32_t orientation : {kTopDown, kBottomUp}) {
    DrawTarget target(kWidth, kHeight, orientation);
    for (int i = 0; i < kColorTableSize; ++i)
      target.colours[i] = static_cast<uint8_t>(i * 7 + (i >> 8));
    target.canvas.ColorTableChanged();
    target.sector.intensity = 30;
    BitmapObject sprite;
    sprite.SetFrames(&target.map, kStillPicture, {&picture});
    sprite.viewZ = 40 * 1024;
    const int32_t light =
        std::clamp(30 - (sprite.viewZ >> 14) + 128, kObjectDarkest, kObjectBrightest);
    for (const int32_t h : heights) {
      for (const int32_t windowTop : {0, 9}) {
        target.Clear();
        target.SetWindow(0, windowTop, kWidth, kHeight);
        sprite.spriteLeft = 3;
        sprite.spriteRight = 3 + kBatchAndThree;
        sprite.spriteTop = 5;
        sprite.spriteBottom = 5 + h;
        sprite.uStep = static_cast<int32_t>((int64_t{picture.width} << 16) / kBatchAndThree);
        sprite.vStep = static_cast<int32_t>((int64_t{picture.height} << 16) / h);
        DrawBitmapObject(sprite);
        int32_t wrong = 0;
        for (int32_t x = 0; x < kWidth; ++x) {
          for (int32_t y = 0; y < kHeight; ++y) {
            uint8_t expected = 0xEE;
            if (x >= sprite.spriteLeft && x < sprite.spriteRight && y >= sprite.spriteTop &&
                y < sprite.spriteBottom && y >= windowTop) {
              const int64_t u = int64_t{x - sprite.spriteLeft} * sprite.uStep;
              const int64_t v = int64_t{y - sprite.spriteTop} * sprite.vStep;
              const uint8_t texel = picture.columns[u >> 16][v >> 16];
              if (texel != 0)
                expected = target.colours[texel * 256 + light];
            }
            wrong += target.Pixel(x, y) != expected;
          }
        }
        ASSERT_EQ(wrong, 0) << "orientation " << orientation << " height " << h << " window top "
                            << windowTop;
      }
    }
  }
}

}  // namespace
}  // namespace vavodor
