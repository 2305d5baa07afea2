// The geometry of the main frame: its restore size, the client rectangle and the two bars, and
// the area between the bars where the view sits. Pixels; client coordinates start at (0, 0) at
// the top-left of the client area (below the menu bar) and right and bottom are exclusive.
#pragma once

#include <cstdint>

namespace vavodor {

struct Rect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
  int32_t Width() const { return right - left; }
  int32_t Height() const { return bottom - top; }
  bool operator==(const Rect&) const = default;
};

struct FrameLayout {
  Rect client;
  bool toolBarVisible = true;
  int32_t toolBarHeight = 0;  // height of the tool bar's window rectangle
  bool statusBarVisible = true;
  int32_t statusBarHeight = 0;  // height of the status bar's window rectangle
};

// The client rectangle less the bars. The top starts at the tool bar's lower edge, or one pixel
// above the client area when the tool bar is hidden; the bottom stops one pixel short of the
// status bar.
Rect AreaBetweenBars(const FrameLayout& layout);

struct Size {
  int32_t width = 0;
  int32_t height = 0;
  bool operator==(const Size&) const = default;
};

// The frame's size when it is not maximised, from the screen size and the heights of the
// caption and of the menu bar.
Size FrameRestoreSize(int32_t screenWidth, int32_t screenHeight, int32_t captionHeight,
                      int32_t menuHeight);

inline constexpr int32_t kFrameMinWidth = 360;
inline constexpr int32_t kFrameMinHeight = 320;

}  // namespace vavodor
