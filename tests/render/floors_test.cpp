// The region polygon clipper and the floor, ceiling and sky fills, driven directly with screen
// polygons.
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "data/bitmap.h"
#include "draw_target.h"
#include "render/canvas.h"

namespace vavodor {
namespace {

using test::DrawTarget;

using Polygon = std::vector<PolygonPoint>;

// A screen rectangle in whole pixels, clockwise on the screen.
Polygon Rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  // The sides are pixel boundaries at 1024 units a pixel, so right and bottom are exclusive:
  // Rectangle(10, 20, 300, 180) covers 290 × 160 pixels. The order matters to the floor fill,
  // which takes edges going down the screen as right ends of rows and edges going up as left ends.
  return {{left * 1024, top * 1024},
          {right * 1024, top * 1024},
          {right * 1024, bottom * 1024},
          {left * 1024, bottom * 1024}};
}

std::vector<uint8_t> FlatTexture(uint8_t texel) {
  return std::vector<uint8_t>(128 * 128, texel);
}

// A pixel counts when it differs from the 0xEE that Clear() writes, so the textures and skies
// counted here must not contain that value.
int32_t CountPainted(const DrawTarget& target) {
  int32_t n = 0;
  for (int32_t y = 0; y < target.canvas.height; ++y) {
    for (int32_t x = 0; x < target.canvas.width; ++x)
      n += target.Painted(x, y);
  }
  return n;
}

TEST(RegionClip, APolygonOutsideTheWindowLeavesNothing) {
  DrawTarget target;
  const ClipWindow window{100, 50, 200, 150};
  // Two of these touch the window without entering it: its right and bottom sides are exclusive,
  // so a rectangle starting at x = 200 or at y = 150 has no pixel inside.
  for (const Polygon& p : {Rectangle(10, 10, 90, 190), Rectangle(200, 60, 250, 100),
                           Rectangle(120, 0, 180, 49), Rectangle(120, 150, 180, 199)}) {
    EXPECT_EQ(target.canvas.ClipRegionPolygon(p.data(), static_cast<int32_t>(p.size()), window), 0);
  }
  const Polygon line{{0, 0}, {5000, 5000}};
  EXPECT_EQ(target.canvas.ClipRegionPolygon(line.data(), 2, window), 0);
}

TEST(RegionClip, APolygonCoveringTheWindowFillsExactlyTheWindow) {
  DrawTarget target;
  const std::vector<uint8_t> texture = FlatTexture(9);
  const ClipWindow window{100, 50, 200, 150};
  target.SetWindow(window.left, window.top, window.right, window.bottom);
  // The last polygon is a diamond around the window with no vertex inside it, so every vertex of
  // the result comes from a cut.
  for (const Polygon& p : {Rectangle(100, 50, 200, 150), Rectangle(0, 0, 320, 200),
                           Polygon{{150 * 1024, -500 * 1024},
                                   {900 * 1024, 100 * 1024},
                                   {150 * 1024, 700 * 1024},
                                   {-600 * 1024, 100 * 1024}}}) {
    target.Clear();
    // The clipper leaves its result in the canvas (clipBufferA and clippedCount), and the fill
    // draws from there, so each polygon must be clipped just before it is drawn.
    ASSERT_EQ(target.canvas.ClipRegionPolygon(p.data(), static_cast<int32_t>(p.size()), window), 1);
    target.canvas.DrawFloorSpans(texture.data(), -64, 0, 200);
    EXPECT_EQ(CountPainted(target), 100 * 100);
    EXPECT_TRUE(target.Painted(100, 50));
    EXPECT_TRUE(target.Painted(199, 149));  // the window's last column and last row
    EXPECT_FALSE(target.Painted(200, 149));
    EXPECT_FALSE(target.Painted(199, 150));
  }
}

TEST(RegionClip, AnEdgeSharedByTwoPolygonsIsCutAtTheSamePoint) {
  DrawTarget target;
  const ClipWindow window{100, 0, 320, 200};
  // Two triangles sharing the edge (50, 10) – (250, 170), which runs opposite ways in them.
  const PolygonPoint p{50 * 1024 + 7, 10 * 1024 + 3};
  // The odd offsets make the cut inexact, so the end it is computed from shows. From p, the end
  // with the smaller x, y is 10243 + 51193 × 163914 / 205694 = 51037 after truncation; from q it
  // would come out as 51038. Cutting both triangles from the same end makes them meet without a
  // difference.
  const PolygonPoint q{250 * 1024 + 901, 170 * 1024 + 77};
  const Polygon first{p, q, {50 * 1024, 190 * 1024}};
  const Polygon second{q, p, {300 * 1024, 10 * 1024}};
  auto cutAt100 = [&](const Polygon& poly) {
    EXPECT_EQ(target.canvas.ClipRegionPolygon(poly.data(), 3, window), 1);
    for (int32_t i = 0; i < target.canvas.clippedCount; ++i) {
      const PolygonPoint v = target.canvas.clipBufferA[i];
      // The bounds on y single out the shared edge: the first triangle's other cut lies near row
      // 185 and the second's near row 10.
      if (v.x == 100 * 1024 && v.y > 20 * 1024 && v.y < 150 * 1024)
        return v.y;
    }
    // The check that y1 is positive catches this value, so two missed cuts cannot pass as equal.
    return -1;
  };
  const int32_t y1 = cutAt100(first);
  const int32_t y2 = cutAt100(second);
  EXPECT_GT(y1, 0);
  EXPECT_EQ(y1, y2);
}

TEST(RegionClip, ANonConvexPolygonTooBigForTheBuffersIsDropped) {
  DrawTarget target;
  // A convex polygon gains at most one vertex in a pass, but the comb's outline crosses x = 100
  // twenty times: 12 of its 22 vertices stay and 20 cuts join them, making 32. The clipper must
  // answer 0 instead of writing past its buffers. With room for 64 the same comb is accepted.
  target.canvas.AllocClipBuffers(0);  // room for the slack only
  // A comb whose teeth cross the window's left edge ten times.
  Polygon comb;
  for (int32_t i = 0; i < 10; ++i) {
    comb.push_back({50 * 1024, (10 + i * 18) * 1024});
    comb.push_back({150 * 1024, (19 + i * 18) * 1024});
  }
  comb.push_back({300 * 1024, 195 * 1024});
  comb.push_back({300 * 1024, 5 * 1024});
  const ClipWindow window{100, 0, 320, 200};
  EXPECT_EQ(target.canvas.ClipRegionPolygon(comb.data(), static_cast<int32_t>(comb.size()), window),
            0);
  target.canvas.AllocClipBuffers(64);
  EXPECT_EQ(target.canvas.ClipRegionPolygon(comb.data(), static_cast<int32_t>(comb.size()), window),
            1);
}

TEST(FloorSpans, TheRowLightIsLimitedToTheRegionsDepthRange) {
  // The light is 128 less the depth / 16, after that is held between the two limits and then to
  // 128 at most. Row 150 is 50 rows below the middle: 64 × 160 / 50 = 204.8, and / 16 gives 12.8.
  // The depth is negative for a floor, so the shift rounds it to −13, and the light is 128 − 13 =
  // 115.
  struct Case {
    int32_t row;
    int32_t nearLimit;
    int32_t farLimit;
    int32_t light;
  };
  // 64 units below the eye; row 150's depth / 16 is 13, row 199's is 7 and row 101's 640.
  for (const Case& c : {Case{150, 0, 200, 115}, Case{150, 20, 200, 108}, Case{150, 0, 10, 118},
                        Case{199, 0, 200, 121}, Case{101, 0, 1000, 0}, Case{101, 0, 100, 28}}) {
    DrawTarget target;
    target.ShowLight();
    const std::vector<uint8_t> texture = FlatTexture(9);
    const Polygon p = Rectangle(0, 101, 320, 200);
    ASSERT_EQ(target.canvas.ClipRegionPolygon(p.data(), 4, ClipWindow{0, 0, 320, 200}), 1);
    target.canvas.DrawFloorSpans(texture.data(), -64, c.nearLimit, c.farLimit);
    EXPECT_EQ(target.Pixel(160, c.row), c.light)
        << c.row << " " << c.nearLimit << "…" << c.farLimit;
  }
  // Row 101 lies more than 128 × 16 units away: there the light is 128 − 128.
}

TEST(FloorSpans, TheTextureRepeatsEvery128WorldUnits) {
  std::vector<uint8_t> texture(128 * 128);
  // Texels 64 columns apart differ by 27 modulo 199, so moving the camera half a texture changes
  // the picture.
  for (size_t i = 0; i < texture.size(); ++i)
    texture[i] = static_cast<uint8_t>(i * 37 % 199);
  auto picture = [&](int32_t x, int32_t z, int32_t yaw) {
    DrawTarget target;
    target.camera.x = x;
    target.camera.z = z;
    target.camera.yaw = yaw;
    // The constructor has already begun a frame with the default camera, so another must begin
    // once the position and yaw are set.
    BeginFrame(target.camera, target.canvas);
    const Polygon p = Rectangle(0, 110, 320, 200);
    EXPECT_EQ(target.canvas.ClipRegionPolygon(p.data(), 4, ClipWindow{0, 0, 320, 200}), 1);
    target.canvas.DrawFloorSpans(texture.data(), -50, 0, 200);
    // The pixels are copied out because the canvas goes away with target on return.
    return std::vector<uint8_t>(target.canvas.pixels, target.canvas.pixels + 320 * 200);
  };
  const auto base = picture(10, 20, 300);
  // The camera's position is only added to the texture coordinates, which are masked with 127, so
  // a move by whole multiples of 128 gives the same bytes.
  EXPECT_EQ(picture(10 + 128, 20, 300), base);
  EXPECT_EQ(picture(10, 20 - 256, 300), base);
  EXPECT_NE(picture(10 + 64, 20, 300), base);
  EXPECT_NE(picture(10, 20, 301), base);
}

TEST(FloorSpans, TheTexelUnderAPixelIsTheWorldPointItShows) {
  // The texture's texel (u, v) is u: a pixel shows minus the world x of its point modulo 128.
  std::vector<uint8_t> texture(128 * 128);
  for (int u = 0; u < 128; ++u) {
    for (int v = 0; v < 128; ++v)
      texture[u * 128 + v] = static_cast<uint8_t>(u);
  }
  DrawTarget target;
  target.camera.x = 1000;
  target.camera.z = 0;
  BeginFrame(target.camera, target.canvas);
  const Polygon p = Rectangle(0, 110, 320, 200);
  ASSERT_EQ(target.canvas.ClipRegionPolygon(p.data(), 4, ClipWindow{0, 0, 320, 200}), 1);
  target.canvas.DrawFloorSpans(texture.data(), -64, 0, 200);
  // Looking along +z, the centre column's points have world x 1000 up to a hair: U = −1000.
  EXPECT_EQ(target.Pixel(160, 150), -1000 & 127);
}

TEST(SkyPolygon, FillsColumnsWithTheUnlitSky) {
  DrawTarget target;
  Bitmap sky(512, 16);
  for (int x = 0; x < 512; ++x) {
    for (int y = 0; y < 16; ++y)
      sky.columns[x][y] = static_cast<uint8_t>((x * 2 + y) % 230);
  }
  target.canvas.SetPitch(-24);
  target.camera.yaw = 77;
  BeginFrame(target.camera, target.canvas);
  const Polygon p = Rectangle(10, 20, 300, 180);
  ASSERT_EQ(target.canvas.ClipRegionPolygon(p.data(), 4, ClipWindow{0, 0, 320, 200}), 1);
  target.canvas.DrawSkyPolygon(sky);
  EXPECT_EQ(CountPainted(target), 290 * 160);
  // The sky's 16 rows are stretched over the 200 screen rows plus 60 of pitch either way, in 16.16
  // fixed point: k = 3276. Pitch −24 starts the screen at row 60 + 24 = 84 of those 320, so y =
  // 100 reads sky row 184 × 3276 >> 16 = 9.
  const int32_t k = 16 * 65536 / 320;
  for (int32_t x : {10, 160, 299}) {
    for (int32_t y : {20, 100, 179}) {
      const int32_t column = (target.canvas.columnAngle[x] + 77) & 511;
      EXPECT_EQ(target.Pixel(x, y), sky.columns[column][((60 + 24 + y) * k) >> 16]);
    }
  }
}

TEST(SkyPolygon, AnAbsentSkyPaintsBlank) {
  DrawTarget target;
  Bitmap empty;
  const Polygon p = Rectangle(10, 20, 300, 180);
  ASSERT_EQ(target.canvas.ClipRegionPolygon(p.data(), 4, ClipWindow{0, 0, 320, 200}), 1);
  target.canvas.DrawSkyPolygon(empty);
  EXPECT_EQ(target.Pixel(100, 100), 0);
  // Sky columns are picked with a mask of 511, so a picture 64 wide lacks most of them and is
  // treated as no sky. The polygon clipped above is drawn again.
  Bitmap narrow(64, 8);
  for (int x = 0; x < 64; ++x) {
    for (int y = 0; y < 8; ++y)
      narrow.columns[x][y] = 5;
  }
  target.canvas.DrawSkyPolygon(narrow);
  EXPECT_EQ(target.Pixel(100, 100), 0);
}

}  // namespace
}  // namespace vavodor
