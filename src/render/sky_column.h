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
    const uint32_t v = static_cast<uint32_t>(firstRow + y0) * k;
    FillColumnInGroups(out, stride, n, v, k, [column](uint32_t a) { return column[a >> 16]; });
  }

 private:
  uint8_t* const* columns;
  const int32_t* columnAngle;  // per screen column, 1/2048 turn
  int32_t yaw;                 // 0 … 2047
  int32_t firstRow;            // sky rows above the canvas's top row: maxPitch − pitch
  int32_t step;                // sky rows per screen row, 16.16
};

}  // namespace vavodor
