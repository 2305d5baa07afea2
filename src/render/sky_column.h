// How a screen column maps onto the sky backdrop, shared by sky floors and ceilings and by
// backdrop walls so that both show exactly the same sky at the same pixels.
#pragma once

#include <cstddef>
#include <cstdint>

#include "data/bitmap.h"
#include "render/canvas.h"
#include "render/surface_texels.h"

namespace vavodor {

class SkyMapping {
 public:
  // sky must be usable (UsableSky): 512 columns at least.
  SkyMapping(const Canvas& canvas, const Bitmap& sky, int32_t viewAngle)
      : columns(sky.columns),
        columnAngle(canvas.columnAngle.data()),
        yaw(viewAngle & 2047),
        firstRow(canvas.maxPitch - canvas.pitch),
        step(static_cast<int32_t>(sky.height * 65536) / (canvas.height + 2 * canvas.maxPitch)) {}

  // Writes n sky pixels of screen column x from row y0 down, starting at out; stride is the
  // address step to the row below. No colour lookup: the sky is unlit. Inlined into every
  // caller, the plain and the picked drawing alike (render/pick_buffer.h).
  [[gnu::always_inline]] void Fill(uint8_t* out, int32_t stride, int32_t x, int32_t y0,
                                   int32_t n) const {
    // Locals, so the byte stores cannot make the compiler reload the members.
    const uint8_t* const column = columns[(columnAngle[x] + yaw) & kSkyColumnMask];
    const int32_t k = step;
    const ptrdiff_t rowStep = stride;
    int32_t v = (firstRow + y0) * k;  // 16.16 sky row
    if (n < 4) {
      for (; n > 0; --n, v += k, out += rowStep) {
        *out = column[v >> 16];
      }
      return;
    }
    auto four = [&](uint8_t* at, int32_t v0) {
      at[0] = column[v0 >> 16];
      at[rowStep] = column[(v0 + k) >> 16];
      at[2 * rowStep] = column[(v0 + 2 * k) >> 16];
      at[3 * rowStep] = column[(v0 + 3 * k) >> 16];
    };
    // The last four pixels are one group, which may overlap the group before it: each pixel
    // depends only on its own row, so the pixels they share are written twice with the same
    // values, and no remainder loop mispredicts at the end of every column. The product wraps
    // exactly as the additions do.
    uint8_t* const lastGroup = out + (n - 4) * rowStep;
    const int32_t lastV = v + (n - 4) * k;
    for (; n > 4; n -= 4, v += 4 * k, out += 4 * rowStep) {
      four(out, v);
    }
    four(lastGroup, lastV);
  }

 private:
  uint8_t* const* columns;
  const int32_t* columnAngle;  // per screen column, 1/2048 turn
  int32_t yaw;                 // 0 … 2047
  int32_t firstRow;            // sky rows above the canvas's top row: maxPitch − pitch
  int32_t step;                // sky rows per screen row, 16.16
};

}  // namespace vavodor
