#include "app/view_presenter.h"

#include <cmath>

namespace vavodor {

void ViewPresenter::Present(const PresentRect& source, const PresentRect& dest,
                            int32_t drawableWidth, int32_t drawableHeight) {
  // Edges are scaled, not sizes, so neighbouring rectangles stay flush at any scale.
  const auto edgeX = [&](int32_t v) { return static_cast<int32_t>(std::lround((x + v) * sx)); };
  const auto edgeY = [&](int32_t v) { return static_cast<int32_t>(std::lround((y + v) * sy)); };
  PresentRect moved;
  moved.x = edgeX(dest.x);
  moved.y = edgeY(dest.y);
  moved.width = edgeX(dest.x + dest.width) - moved.x;
  moved.height = edgeY(dest.y + dest.height) - moved.y;
  inner.Present(source, moved, drawableWidth, drawableHeight);
}

}  // namespace vavodor
