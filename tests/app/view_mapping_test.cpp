// Which canvas pixel the view shows at a window pixel: the rendered canvas stretched into the
// picture's rectangle with nearest-neighbour sampling, as the presenters draw it.
#include "app/view_mapping.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vavodor {
namespace {

TEST(ViewMappingTest, EveryShownPixelNamesTheCanvasPixelUnderItsCentre) {
  struct Case {
    const char* name;
    ViewPicture picture;
  };
  const Case cases[] = {
      {"Normal: one to one", {50, 120, 320, 200, 320, 200}},
      {"Doubled at low detail", {50, 120, 640, 400, 320, 200}},
      {"Doubled at high detail", {50, 120, 640, 400, 640, 400}},
      {"a custom size, not a multiple", {7, 90, 661, 413, 330, 206}},
      {"shown smaller than rendered", {0, 64, 300, 190, 640, 400}},
      {"a wide screen at high detail", {0, 64, 3840, 2160, 3840, 2160}},
  };
  for (const Case& c : cases) {
    const ViewPicture& p = c.picture;
    int32_t last = -1;
    for (int32_t d = 0; d < p.width; ++d) {
      const std::optional<CanvasPixel> pixel = CanvasPixelAt(p, p.left + d, p.top);
      ASSERT_TRUE(pixel) << c.name << " column " << d;
      const double centre = (d + 0.5) * p.canvasWidth / p.width;
      EXPECT_EQ(pixel->x, static_cast<int32_t>(std::floor(centre))) << c.name << " column " << d;
      EXPECT_GE(pixel->x, last) << c.name;
      last = pixel->x;
    }
    EXPECT_LT(last, p.canvasWidth) << c.name;
    if (p.width >= p.canvasWidth) {
      EXPECT_EQ(last, p.canvasWidth - 1) << c.name << ": the last column is shown";
    }
    for (int32_t d = 0; d < p.height; ++d) {
      const std::optional<CanvasPixel> pixel = CanvasPixelAt(p, p.left, p.top + d);
      ASSERT_TRUE(pixel) << c.name << " row " << d;
      EXPECT_EQ(pixel->y, static_cast<int32_t>(std::floor((d + 0.5) * p.canvasHeight / p.height)))
          << c.name << " row " << d;
    }
  }
}

TEST(ViewMappingTest, OutsideThePictureIsNoPixel) {
  const ViewPicture p{50, 120, 640, 400, 320, 200};
  EXPECT_EQ(CanvasPixelAt(p, 50, 120), (CanvasPixel{true, 0, 0}));
  EXPECT_EQ(CanvasPixelAt(p, 689, 519), (CanvasPixel{true, 319, 199}));
  for (const auto& [x, y] : {std::pair{49, 200}, {690, 200}, {300, 119}, {300, 520}, {-5, -5}}) {
    EXPECT_FALSE(CanvasPixelAt(p, x, y)) << x << ", " << y;
  }
  // Before the world has loaded there is no canvas.
  EXPECT_FALSE(CanvasPixelAt({50, 120, 640, 400, 0, 0}, 100, 200));
  EXPECT_FALSE(CanvasPixelAt({50, 120, 0, 0, 320, 200}, 50, 120));
  EXPECT_FALSE(CanvasCentre({50, 120, 640, 400, 0, 0}));
}

TEST(ViewMappingTest, TheMiddleAndTheWayBack) {
  const ViewPicture p{50, 120, 640, 400, 320, 200};
  EXPECT_EQ(CanvasCentre(p), (CanvasPixel{true, 160, 100}));
  EXPECT_EQ(CanvasCentre({0, 0, 641, 401, 321, 201}), (CanvasPixel{true, 160, 100}));
  // The way back puts a canvas position where the picture shows it, so that a mark drawn over
  // the picture covers the pixels it names.
  for (int32_t x : {0, 1, 160, 319}) {
    const WindowPoint w = WindowPointOf(p, x + 0.5f, 0.5f);
    EXPECT_EQ(CanvasPixelAt(p, static_cast<int32_t>(w.x), static_cast<int32_t>(w.y)),
              (CanvasPixel{true, x, 0}));
  }
  const WindowPoint corner = WindowPointOf(p, 320, 200);
  EXPECT_FLOAT_EQ(corner.x, 690);
  EXPECT_FLOAT_EQ(corner.y, 520);
}

}  // namespace
}  // namespace vavodor
