// Which canvas pixel the screen shows where: the canvas is presented stretched into the view
// (doubled, at half detail, or at any size) by nearest-neighbour sampling at each view pixel's
// centre, as both presenters do (display/presenter.h). Picking under the mouse goes through this
// to the canvas pixel, and so names what the user sees there.
#pragma once

#include <cstdint>

namespace vavodor {

struct CanvasPixel {
  bool inside = false;  // the view pixel lies in the view, and the canvas has pixels
  int32_t x = 0;        // canvas column and row, row 0 the top of the picture
  int32_t y = 0;
  bool operator==(const CanvasPixel&) const = default;
};

// The canvas pixel shown at pixel (x, y) of a view of viewWidth × viewHeight pixels into which
// the whole canvasWidth × canvasHeight canvas is stretched: column ((2x + 1) × canvasWidth) /
// (2 × viewWidth), the pixel whose area holds the view pixel's centre, and the same for rows.
// Coordinates are those the view was drawn in: with a window whose drawable has more pixels
// than the window (a high-resolution screen), the drawable pixel under the mouse and the view's
// size in drawable pixels. At the program's own sizes (the canvas shown once or twice over) no
// view pixel's centre lies on the edge between two canvas pixels; at other stretches one can
// (when the canvas's width or height has more factors of 2 than the view's), and there the
// presenters' floating point may show either neighbour, this the right or lower one.
CanvasPixel ViewToCanvas(int32_t x, int32_t y, int32_t viewWidth, int32_t viewHeight,
                         int32_t canvasWidth, int32_t canvasHeight);

}  // namespace vavodor
