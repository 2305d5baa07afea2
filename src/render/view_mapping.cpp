#include "render/view_mapping.h"

namespace vavodor {

namespace {

// The source pixel sampled at the centre of destination pixel v of `to` pixels, `from` source
// pixels spread over them; 64 bits, as a large view times a large canvas passes 32.
int32_t Sampled(int32_t v, int32_t to, int32_t from) {
  return static_cast<int32_t>((int64_t{2} * v + 1) * from / (int64_t{2} * to));
}

}  // namespace

CanvasPixel ViewToCanvas(int32_t x, int32_t y, int32_t viewWidth, int32_t viewHeight,
                         int32_t canvasWidth, int32_t canvasHeight) {
  if (x < 0 || y < 0 || x >= viewWidth || y >= viewHeight || canvasWidth <= 0 ||
      canvasHeight <= 0) {
    return CanvasPixel{};
  }
  return CanvasPixel{true, Sampled(x, viewWidth, canvasWidth),
                     Sampled(y, viewHeight, canvasHeight)};
}

}  // namespace vavodor
