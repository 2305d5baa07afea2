// Which pixel of the canvas the view shows at a point of the window, and back: the editor selects
// what is under the mouse by asking the engine what drew that canvas pixel.
//
// The view's picture is the whole canvas stretched into the destination rectangle with
// nearest-neighbour sampling (ScreenEngine::Present, display/presenter.h); render/view_mapping.h
// says which canvas pixel each pixel of the rectangle shows.
#pragma once

#include <cstdint>
#include <optional>

#include "render/view_mapping.h"

namespace vavodor {

struct ViewPicture {
  int32_t left = 0;  // the picture's top-left corner, window pixels
  int32_t top = 0;
  int32_t width = 0;  // the size it is shown at, window pixels
  int32_t height = 0;
  int32_t canvasWidth = 0;  // the rendered size, canvas pixels
  int32_t canvasHeight = 0;
  bool operator==(const ViewPicture&) const = default;
};

// The canvas pixel shown at window pixel (x, y); nullopt outside the picture or for an empty
// one.
std::optional<CanvasPixel> CanvasPixelAt(const ViewPicture& picture, int32_t x, int32_t y);

// The canvas pixel in the middle of the picture; nullopt for an empty canvas.
std::optional<CanvasPixel> CanvasCentre(const ViewPicture& picture);

// Where a canvas position (canvas pixels, fractions allowed) lies in the window, for drawing
// over the picture.
struct WindowPoint {
  float x = 0;
  float y = 0;
};
WindowPoint WindowPointOf(const ViewPicture& picture, float canvasX, float canvasY);

}  // namespace vavodor
