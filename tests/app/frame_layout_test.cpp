#include "app/frame_layout.h"

#include <gtest/gtest.h>

namespace vavodor {
namespace {

TEST(FrameLayoutTest, RestoreSizeFollowsTheScreen) {
  struct Case {
    int32_t screenWidth;
    int32_t screenHeight;
    Size expected;
  };
  // Caption 19 and menu 19 pixels high.
  const Case cases[] = {
      {640, 480, {440, 438}}, {640, 440, {440, 432}},  // capped at the screen height − 8
      {800, 600, {700, 558}}, {1280, 1024, {740, 618}}, {400, 300, {392, 292}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FrameRestoreSize(c.screenWidth, c.screenHeight, 19, 19), c.expected)
        << c.screenWidth << " x " << c.screenHeight;
  }
}

TEST(FrameLayoutTest, AreaBetweenBarsStopsShortOfTheStatusBar) {
  FrameLayout layout;
  layout.client = {0, 0, 740, 580};
  layout.toolBarHeight = 45;
  layout.statusBarHeight = 22;
  EXPECT_EQ(AreaBetweenBars(layout), (Rect{0, 45, 740, 557}));
  layout.toolBarVisible = false;
  layout.statusBarVisible = false;
  // Without the tool bar the area starts one pixel above the client area.
  EXPECT_EQ(AreaBetweenBars(layout), (Rect{0, -1, 740, 580}));
}

}  // namespace
}  // namespace vavodor
