/*
 * Converts between window points and canvas pixels of a stretched picture: ViewToCanvas does the
 * way in, a linear scale the way out.
 */
#include "app/view_mapping.h"

namespace vavodor {
namespace {

bool IsEmpty(const ViewPicture& p) {
  return p.width <= 0 || p.height <= 0 || p.canvasWidth <= 0 || p.canvasHeight <= 0;
}

}  // namespace

std::optional<CanvasPixel> CanvasPixelAt(const ViewPicture& picture, int32_t x, int32_t y) {
  if (IsEmpty(picture)) {
    return std::nullopt;
  }
  const int32_t dx = x - picture.left;
  const int32_t dy = y - picture.top;
  // The right and bottom edges lie outside: left 10 and width 640 take x from 10 to 649.
  if (dx < 0 || dy < 0 || dx >= picture.width || dy >= picture.height) {
    return std::nullopt;
  }
  return ViewToCanvas(dx, dy, picture.width, picture.height, picture.canvasWidth,
                      picture.canvasHeight);
}

std::optional<CanvasPixel> CanvasCentre(const ViewPicture& picture) {
  // Only the canvas size counts, so a picture shown at no size still has a centre.
  if (picture.canvasWidth <= 0 || picture.canvasHeight <= 0) {
    return std::nullopt;
  }
  return CanvasPixel{true, picture.canvasWidth / 2, picture.canvasHeight / 2};
}

WindowPoint WindowPointOf(const ViewPicture& picture, float canvasX, float canvasY) {
  // Keeps the divisions below from a canvas size of 0.
  if (IsEmpty(picture)) {
    return {static_cast<float>(picture.left), static_cast<float>(picture.top)};
  }
  // With left 10, width 640 and canvasWidth 320, canvasX 5 gives 10 + 5 × 640 / 320 = 20.
  return {picture.left + canvasX * picture.width / picture.canvasWidth,
          picture.top + canvasY * picture.height / picture.canvasHeight};
}

}  // namespace vavodor
