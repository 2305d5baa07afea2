/*
 * Runs faces through ClipFace and then FillPolygon on a bare stage and checks which pixels change.
 * ClipFace cuts a face to a window and leaves the remaining corners in the canvas, where
 * FillPolygon finds them, so the two calls must come in that order. The tests cover winding,
 * window cuts, the rounding of cut points and very large coordinates.
 */
#include "render/face_fill.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "object_stage.h"
#include "render/render_state.h"

namespace vavodor {
namespace {

using test::kBlank;
using test::ObjectStage;

constexpr int32_t kOne = 1024;  // one pixel in 22.10

// Scales whole-pixel corners to the 22.10 form that ClipFace is given: 10 becomes 10240.
std::vector<PolygonPoint> Pixels(std::initializer_list<PolygonPoint> whole) {
  std::vector<PolygonPoint> out;
  for (PolygonPoint p : whole)
    out.push_back(PolygonPoint{p.x * kOne, p.y * kOne});
  return out;
}

class FaceFillTest : public ::testing::Test {
 protected:
  FaceFillTest() { stage.BeginFrame(false); }
  // Returns false without filling when ClipFace does not return 1, so the canvas keeps its earlier
  // pixels.
  bool Fill(const std::vector<PolygonPoint>& face, ClipWindow window, uint8_t colour = 7) {
    if (ClipFace(stage.canvas, face.data(), static_cast<int32_t>(face.size()), window) != 1) {
      return false;
    }
    FillPolygon(stage.canvas, colour);
    return true;
  }
  // The window's right and bottom are exclusive, so a painted pixel at x = w.right counts as
  // outside.
  int32_t CountOutside(ClipWindow w) const {
    return stage.Count([w](int32_t x, int32_t y, uint8_t p) {
      return p != kBlank && (x < w.left || x >= w.right || y < w.top || y >= w.bottom);
    });
  }

  ObjectStage stage;
};

TEST_F(FaceFillTest, AFaceFillsTheSamePixelsWhicheverWayItRuns) {
  const ClipWindow all{0, 0, 320, 200};
  std::vector<PolygonPoint> square = Pixels({{10, 10}, {20, 10}, {20, 20}, {10, 20}});
  ASSERT_TRUE(Fill(square, all));
  std::vector<uint8_t> clockwise(stage.canvas.pixels, stage.canvas.pixels + 320 * 200);
  // Columns and rows 10 … 19 are filled, 10 × 10 pixels; the far edges at 20 are left out.
  EXPECT_EQ(stage.CountPainted(), 100);
  EXPECT_EQ(stage.Pixel(10, 10), 7);
  EXPECT_EQ(stage.Pixel(19, 19), 7);
  EXPECT_EQ(stage.Pixel(20, 19), kBlank);

  // Blanks the canvas again; otherwise pixels left from the first fill could hide a gap in the
  // second.
  stage.BeginFrame(false);
  std::reverse(square.begin(), square.end());
  ASSERT_TRUE(Fill(square, all));
  EXPECT_TRUE(std::equal(clockwise.begin(), clockwise.end(), stage.canvas.pixels));
}

TEST_F(FaceFillTest, OnlyThePartInsideTheWindowIsFilled) {
  const ClipWindow window{15, 12, 100, 100};
  ASSERT_TRUE(Fill(Pixels({{10, 10}, {20, 10}, {20, 20}, {10, 20}}), window));
  // Columns 15 … 19 and rows 12 … 19 remain of the square.
  EXPECT_EQ(stage.CountPainted(), 5 * 8);
  EXPECT_EQ(CountOutside(window), 0);
  // Wholly outside: nothing survives the first pass that empties it.
  EXPECT_FALSE(Fill(Pixels({{120, 10}, {130, 10}, {130, 20}}), window));
  EXPECT_EQ(stage.CountPainted(), 5 * 8);
}

TEST_F(FaceFillTest, EdgesAreCutFromTheirFirstEndTowardTheirSecond) {
  // Cut at x = 1024 from C toward A, C + (1024 − C.x) × (A.y − C.y) / (A.x − C.x) truncates to
  // 2667; worked from the smaller x it would be 2666. A → B is cut from A at 341.
  const std::vector<PolygonPoint> face = {{0, 0}, {3072, 1025}, {3072, 8000}};
  ASSERT_EQ(ClipFace(stage.canvas, face.data(), 3, ClipWindow{1, 0, 100, 100}), 1);
  const std::vector<PolygonPoint> out(stage.canvas.clipBufferA.begin(),
                                      stage.canvas.clipBufferA.begin() + stage.canvas.clippedCount);
  const auto has = [&out](PolygonPoint p) {
    return std::any_of(out.begin(), out.end(),
                       [p](PolygonPoint q) { return q.x == p.x && q.y == p.y; });
  };
  // Corner A lies left of the window and gives way to two cut points; B and C stay.
  EXPECT_EQ(out.size(), 4u);
  EXPECT_TRUE(has({1024, 2667}));
  EXPECT_TRUE(has({1024, 341}));
}

TEST_F(FaceFillTest, CornersFarOffTheScreenStayInsideTheWindow) {
  // A corner just ahead of the eye projects far beyond the 32-bit-safe range of a plain cut.
  const ClipWindow window{40, 30, 280, 170};
  // The first edge spans 4,000,000,000 in x, more than a signed 32-bit difference can hold.
  const std::vector<PolygonPoint> face = {
      {-2000000000, 150 * kOne}, {2000000000, 2000000000}, {160 * kOne, -2000000000}};
  ASSERT_TRUE(Fill(face, window));
  EXPECT_GT(stage.CountPainted(), 0);
  EXPECT_EQ(CountOutside(window), 0);
}

}  // namespace
}  // namespace vavodor
