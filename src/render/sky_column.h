// How a screen column maps onto the sky backdrop, shared by sky floors and ceilings and by
// backdrop walls so that both show exactly the same sky at the same pixels.
#pragma once

#include <cstddef>
#include <cstdint>

#include "data/bitmap.h"
#include "render/canvas.h"
#include "render/group_steps.h"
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
    // The 16.16 sky row stays below 2^31: it is at most the sky's height (UsableSky keeps that
    // below 32768) in rows, as firstRow + y0 stays below the canvas height plus twice the pitch
    // limit. So it is taken unsigned, which indexes the column without a sign extension, and
    // its products and sums are those of the signed values.
    const uint32_t k = static_cast<uint32_t>(step);
    const ptrdiff_t rowStep = stride;
    uint32_t v = static_cast<uint32_t>(firstRow + y0) * k;
    if (n < 4) {
      for (; n > 0; --n, v += k, out += rowStep) {
        *out = column[v >> 16];
      }
      return;
    }
    const GroupSteps steps(k);
    auto four = [&](uint8_t* q0, uint8_t* q1, uint8_t* q2, uint8_t* q3, uint32_t v0) {
      *q0 = column[v0 >> 16];
      *q1 = column[(v0 + k) >> 16];
      *q2 = column[(v0 + steps.two) >> 16];
      *q3 = column[(v0 + steps.three) >> 16];
    };
    // The last four pixels are one group, which may overlap the group before it: each pixel
    // depends only on its own row, so the pixels they share are written twice with the same
    // values, and no remainder loop mispredicts at the end of every column. The product wraps
    // exactly as the additions do.
    uint8_t* const lastGroup = out + (n - 4) * rowStep;
    const uint32_t lastV = v + static_cast<uint32_t>(n - 4) * k;
    // The groups before the last one, each of its rows addressed from where the groups end by
    // an offset that rises to 0, so that one addition both moves on and ends the loop.
    if (const int32_t groups = (n - 1) >> 2; groups > 0) {
      const ptrdiff_t rowStep4 = 4 * rowStep;
      uint8_t* const end0 = out + groups * rowStep4;
      uint8_t* const end1 = end0 + rowStep;
      uint8_t* const end2 = end1 + rowStep;
      uint8_t* const end3 = end2 + rowStep;
      ptrdiff_t i = -groups * rowStep4;
      do {
        four(end0 + i, end1 + i, end2 + i, end3 + i, v);
        v += steps.four;
        i += rowStep4;
      } while (i != 0);
    }
    four(lastGroup, lastGroup + rowStep, lastGroup + 2 * rowStep, lastGroup + 3 * rowStep, lastV);
  }

 private:
  uint8_t* const* columns;
  const int32_t* columnAngle;  // per screen column, 1/2048 turn
  int32_t yaw;                 // 0 … 2047
  int32_t firstRow;            // sky rows above the canvas's top row: maxPitch − pitch
  int32_t step;                // sky rows per screen row, 16.16
};

}  // namespace vavodor
