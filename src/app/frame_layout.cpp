/*
 * Computes the view's area between the bars and the frame's restore size by plain arithmetic.
 */
#include "app/frame_layout.h"

#include <algorithm>

namespace vavodor {

Rect AreaBetweenBars(const FrameLayout& layout) {
  Rect area = layout.client;
  // With client.top 0, a bar 28 high gives 0 + 29 - 1 = 28; a hidden one gives -1.
  area.top = layout.client.top + (layout.toolBarVisible ? layout.toolBarHeight + 1 : 0) - 1;
  area.bottom = layout.client.bottom - (layout.statusBarVisible ? layout.statusBarHeight + 1 : 0);
  return area;
}

Size FrameRestoreSize(int32_t screenWidth, int32_t screenHeight, int32_t captionHeight,
                      int32_t menuHeight) {
  Size base{740, 580};
  if (screenWidth <= 640) {
    base = {440, 400};
  } else if (screenWidth <= 800) {
    base = {700, 520};
  }
  // Leaves 8 pixels of screen free in each direction.
  return {std::min(base.width, screenWidth - 8),
          std::min(base.height + captionHeight + menuHeight, screenHeight - 8)};
}

}  // namespace vavodor
