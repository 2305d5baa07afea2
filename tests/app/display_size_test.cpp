/*
 * Checks the arithmetic of the picture's size: the size rendered, the zoom, and the displayed size
 * that UpdateDisplayedSize makes from the two. Modes, scaling, the detail switch and FitTo change
 * the rendered size, and PlaceIn then centres the displayed one in an area. Sizes are whole
 * pixels, with fractions dropped and rendered widths kept at multiples of four, so the expected
 * numbers depend on the order of the steps.
 */
#include "app/display_size.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace vavodor {
namespace {

using Sizes = std::vector<std::pair<int32_t, int32_t>>;

// A 640 × 480 screen is not large enough for Doubled, so the model starts at high detail, 320 ×
// 200 at zoom 1.
DisplayModel NormalHigh() {
  DisplayModel m = DisplayModel::ForScreen(640, 480);
  m.SetNormal();
  return m;
}

// Changes the caller's model. Each step starts from the already truncated size of the one before,
// so rounding losses carry over.
Sizes ScaleRepeatedly(DisplayModel& m, float factor, int times) {
  Sizes out;
  for (int i = 0; i < times; ++i) {
    m.Scale(factor);
    out.emplace_back(m.renderWidth, m.renderHeight);
  }
  return out;
}

TEST(DisplaySizeTest, ScreenDecidesTheFirstRunMode) {
  const DisplayModel big = DisplayModel::ForScreen(1024, 768);
  EXPECT_EQ(big.displaySize, kSizeDoubled);
  EXPECT_EQ(big.zoom, kZoomTwo);
  EXPECT_EQ(big.highDetail, 0);
  EXPECT_EQ(big.renderWidth, 320);
  EXPECT_EQ(big.displayWidth, 640);
  EXPECT_EQ(big.displayHeight, 400);
  // Both dimensions must exceed 640 × 480.
  for (const auto& [w, h] : Sizes{{640, 480}, {800, 480}, {640, 600}}) {
    const DisplayModel small = DisplayModel::ForScreen(w, h);
    EXPECT_EQ(small.displaySize, kSizeNormal) << w << " x " << h;
    EXPECT_EQ(small.highDetail, 1);
    EXPECT_EQ(small.displayWidth, 320);
    EXPECT_EQ(small.renderWidth, 320);
  }
}

// Heights follow from the width by 200 / 320 and are not scaled themselves: 380 × 200 / 320 gives
// 237, whereas 227 × 1.05 would give 238.
TEST(DisplaySizeTest, BiggerStepsBySinglePrecisionFivePercent) {
  DisplayModel m = NormalHigh();
  // 320 × 1.05f is 335.99998…, truncated to 335 and then to 332; in float it would round to 336.
  EXPECT_EQ(ScaleRepeatedly(m, kBiggerFactor, 6),
            (Sizes{{332, 207}, {348, 217}, {364, 227}, {380, 237}, {396, 247}, {412, 257}}));
  EXPECT_EQ(m.displaySize, kSizeCustom);
  EXPECT_EQ(m.zoom, kZoomOne);
}

TEST(DisplaySizeTest, SmallerStepsDownUntilTheWidthIsBelow200) {
  DisplayModel m = NormalHigh();
  Sizes steps;
  // The width is tested before the step, so 200 may still shrink and the last size, 188, lies
  // below the limit.
  while (m.SmallerPossible()) {
    m.Scale(kSmallerFactor);
    steps.emplace_back(m.renderWidth, m.renderHeight);
  }
  EXPECT_EQ(steps, (Sizes{{300, 187},
                          {284, 177},
                          {268, 167},
                          {252, 157},
                          {236, 147},
                          {224, 140},
                          {212, 132},
                          {200, 125},
                          {188, 117}}));
}

TEST(DisplaySizeTest, ScalingAtLowDetailKeepsZoomTwo) {
  DisplayModel m = DisplayModel::ForScreen(1024, 768);  // Doubled, low detail, 320 × 200
  m.Scale(kBiggerFactor);
  EXPECT_EQ(m.zoom, kZoomTwo);
  EXPECT_EQ(m.renderWidth, 332);
  // Needed before the displayed size is read: it multiplies the rendered size by the zoom, 332 × 2
  // = 664 and 207 × 2 = 414.
  m.UpdateDisplayedSize();
  EXPECT_EQ(m.displayWidth, 664);
  EXPECT_EQ(m.displayHeight, 414);
}

TEST(DisplaySizeTest, HighDetailHalvesAndDoublesTheRenderedSize) {
  DisplayModel m = NormalHigh();
  m.SetDoubled();
  EXPECT_EQ(m.renderWidth, 640);
  m.ToggleHighDetail();
  EXPECT_EQ(m.zoom, kZoomTwo);
  EXPECT_EQ(m.renderWidth, 320);
  EXPECT_EQ(m.renderHeight, 200);
  m.UpdateDisplayedSize();
  EXPECT_EQ(m.displayWidth, 640);
  EXPECT_EQ(m.displayHeight, 400);
  // The way back is exact here because 640 halves to 320 with nothing cut off.
  m.ToggleHighDetail();
  EXPECT_EQ(m.zoom, kZoomOne);
  EXPECT_EQ(m.renderWidth, 640);
  EXPECT_EQ(m.renderHeight, 400);
}

TEST(DisplaySizeTest, HighDetailOffClearsTheHalvedWidthsLowBits) {
  DisplayModel m = NormalHigh();
  m.renderWidth = 332;  // a custom size: 166 → 164
  m.renderHeight = 207;
  m.ToggleHighDetail();
  EXPECT_EQ(m.renderWidth, 164);
  // The height is halved on its own, 207 / 2 = 103; taken from the new width it would be 164 × 200
  // / 320 = 102. After such a cut, doubling does not bring the old width back: 164 × 2 = 328, not
  // 332.
  EXPECT_EQ(m.renderHeight, 103);
}

TEST(DisplaySizeTest, HighDetailInWindowModeOnlyFlipsTheSwitch) {
  DisplayModel m = NormalHigh();
  m.SetWindow(true);
  m.renderWidth = 500;
  // In window mode the size comes from the area, so the 500 stays until FitTo runs again.
  m.ToggleHighDetail();
  EXPECT_EQ(m.highDetail, 0);
  EXPECT_EQ(m.zoom, kZoomWindow);
  EXPECT_EQ(m.renderWidth, 500);
}

TEST(DisplaySizeTest, WindowWithoutAcceleratedPresentationIsNormal) {
  DisplayModel m = DisplayModel::ForScreen(1024, 768);
  m.SetWindow(false);
  EXPECT_EQ(m.displaySize, kSizeNormal);
  EXPECT_EQ(m.zoom, kZoomTwo);
  // Low detail is kept when Window falls back to Normal, so 320 × 200 on the screen is rendered as
  // 160 × 100.
  EXPECT_EQ(m.renderWidth, 160);
  EXPECT_EQ(m.renderHeight, 100);
}

TEST(DisplaySizeTest, PictureTooLargeShrinksKeepingItsShape) {
  // A 500 × 300 area between the bars in Doubled low-detail mode.
  DisplayModel m = DisplayModel::ForScreen(1024, 768);
  m.SetDoubled();
  m.FitTo(500 - 7, 300 - 7);
  EXPECT_EQ(m.renderWidth, 232);
  EXPECT_EQ(m.renderHeight, 145);
  m.UpdateDisplayedSize();
  EXPECT_EQ(m.displayWidth, 464);
  EXPECT_EQ(m.displayHeight, 290);
}

// FitTo overwrites the rendered size and does not remember the one it replaced, so a larger area
// later has nothing to restore. Choosing the mode sets the full size again.
TEST(DisplaySizeTest, PictureThatFitsIsNeverEnlarged) {
  DisplayModel m = DisplayModel::ForScreen(1024, 768);
  m.SetDoubled();
  m.FitTo(493, 293);
  m.FitTo(1900, 1100);  // the window grew again
  EXPECT_EQ(m.renderWidth, 232);
  m.SetDoubled();  // choosing the mode again restores it
  m.FitTo(1900, 1100);
  EXPECT_EQ(m.renderWidth, 320);
}

TEST(DisplaySizeTest, WindowModeTakesTheWholeAreaHalvedAtLowDetail) {
  DisplayModel m = DisplayModel::ForScreen(1024, 768);
  m.SetWindow(true);
  m.FitTo(700 - 7, 500 - 7);
  // 693 / 2 = 346, lowered to 344, and 493 / 2 = 246. Unlike the other modes, Window does not keep
  // the 320 to 200 shape.
  EXPECT_EQ(m.renderWidth, 344);
  EXPECT_EQ(m.renderHeight, 246);
  m.UpdateDisplayedSize();
  EXPECT_EQ(m.displayWidth, 688);
  EXPECT_EQ(m.displayHeight, 492);
}

TEST(DisplaySizeTest, TinyAreaStillLeavesTheCanvasSomePixels) {
  DisplayModel m = NormalHigh();
  m.SetWindow(true);
  // The area can be smaller than its margin, which makes a dimension negative. The canvas still
  // needs a width that is a positive multiple of four and at least one row.
  m.FitTo(2, -3);
  EXPECT_GE(m.renderWidth, 4);
  EXPECT_GE(m.renderHeight, 1);
  EXPECT_EQ(m.renderWidth % 4, 0);
}

// The room must exceed the next size by more than 8 pixels in both directions, so 9 passes and 8
// fails. In window mode no area is enough, since the picture already fills it.
TEST(DisplaySizeTest, BiggerFitsOnlyWithRoomToSpare) {
  DisplayModel m = NormalHigh();  // Bigger would give 332 × 207 at zoom 1
  EXPECT_TRUE(m.BiggerFits({0, 0, 332 + 9, 207 + 9}));
  EXPECT_FALSE(m.BiggerFits({0, 0, 332 + 8, 207 + 9}));
  EXPECT_FALSE(m.BiggerFits({0, 0, 332 + 9, 207 + 8}));
  m.SetWindow(true);
  EXPECT_FALSE(m.BiggerFits({0, 0, 4000, 4000}));
}

TEST(DisplaySizeTest, StoredModes) {
  struct Case {
    int32_t stored;
    int32_t highDetail;
    int32_t expectedMode;
    int32_t renderWidth;
    int32_t renderHeight;
    int32_t displayWidth;
  };
  const Case cases[] = {
      {kSizeNormal, 1, kSizeNormal, 320, 200, 320},
      {kSizeDoubled, 0, kSizeDoubled, 320, 200, 640},
      {kSizeWindow, 1, kSizeNormal, 320, 200, 320},  // not accelerated
      {kSizeCustom, 1, kSizeCustom, 412, 257, 412},
      {kSizeCustom, 0, kSizeCustom, 204, 128, 408},  // 412 / 2 = 206 → 204
      {7, 1, kSizeNormal, 320, 200, 320},
      {-1, 0, kSizeNormal, 160, 100, 320},
  };
  for (const Case& c : cases) {
    DisplayModel m = NormalHigh();
    m.displaySize = c.stored;
    m.highDetail = c.highDetail;
    // The stored 412 × 257 matters for the custom mode alone; the other rows replace it with their
    // mode's own size.
    m.displayWidth = 412;
    m.displayHeight = 257;
    m.ApplyStored(false);
    EXPECT_EQ(m.displaySize, c.expectedMode) << c.stored;
    EXPECT_EQ(m.renderWidth, c.renderWidth) << c.stored;
    EXPECT_EQ(m.renderHeight, c.renderHeight) << c.stored;
    EXPECT_EQ(m.displayWidth, c.displayWidth) << c.stored;
  }
}

TEST(DisplaySizeTest, ViewIsCentredInTheAreaBetweenTheBars) {
  DisplayModel m = DisplayModel::ForScreen(1024, 768);
  m.UpdateDisplayedSize();  // 640 × 400
  // Area from y = 45 to 557, 740 wide.
  const ViewPlacement p = m.PlaceIn({0, 45, 740, 557});
  EXPECT_EQ(p, (ViewPlacement{(741 / 2) - 320, (513 / 2) - 200 + 45, 640, 400}));
  // A picture larger than the area starts left of it.
  EXPECT_EQ(m.PlaceIn({0, 0, 600, 400}).left, 300 - 320);
}

}  // namespace
}  // namespace vavodor
