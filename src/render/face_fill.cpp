#include "render/face_fill.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "render/canvas.h"
#include "render/pick_buffer.h"
#include "render/polygon_clip.h"
#include "render/render_state.h"

namespace vavodor {

namespace {

// Writes the x (22.10) of edge (prev, cur) into table for its rows, limited to the canvas rows.
void WalkEdge(int32_t* table, int32_t height, PolygonPoint upper, PolygonPoint lower) {
  const int32_t yu = upper.y >> 10;
  const int32_t yl = lower.y >> 10;
  const int32_t dx = (lower.x - upper.x) / (yl - yu);
  const int32_t first = std::max(yu, 0);
  const int32_t end = std::min(yl, height);
  int32_t x = upper.x + (first - yu) * dx;
  for (int32_t y = first; y < end; ++y, x += dx)
    table[y] = x;
}

}  // namespace

int32_t ClipFace(Canvas& canvas, const PolygonPoint* points, int32_t count,
                 const ClipWindow& window) {
  return ClipPolygon(canvas, points, count, window, EdgeCut::kFromFirstEnd);
}

void FillPolygon(Canvas& canvas, uint8_t colour) {
  const PolygonPoint* poly = canvas.clipBufferA.data();
  const int32_t count = canvas.clippedCount;
  if (count < 3)
    return;
  int32_t* left = canvas.leftEdge.data();
  int32_t* right = canvas.rightEdge.data();
  const int32_t height = canvas.height;
  int32_t yMin = poly[0].y >> 10;
  int32_t yMax = yMin;
  // Edges running down give the right edge of a clockwise face, edges running up its left one.
  PolygonPoint prev = poly[count - 1];
  for (int32_t i = 0; i < count; ++i) {
    const PolygonPoint cur = poly[i];
    const int32_t yc = cur.y >> 10;
    yMin = std::min(yMin, yc);
    yMax = std::max(yMax, yc);
    const int32_t yp = prev.y >> 10;
    if (yp < yc) {
      WalkEdge(right, height, prev, cur);
    } else if (yp > yc) {
      WalkEdge(left, height, cur, prev);
    }
    prev = cur;
  }
  // A piece of the frame fills its own rows.
  const int32_t first = std::max({yMin, 0, renderState.rowsTop});
  const int32_t end = std::min({yMax, height, renderState.rowsBottom});
  const int32_t width = canvas.width;
  // A strip of the frame fills its own columns of each row.
  const int32_t columnsLeft = std::clamp(renderState.columnsLeft, 0, width);
  const int32_t columnsRight = std::clamp(renderState.columnsRight, columnsLeft, width);
  WithPickRecorder([&](auto& pick) {
    for (int32_t y = first; y < end; ++y) {
      const int32_t lo = std::clamp(std::min(left[y], right[y]) >> 10, columnsLeft, columnsRight);
      const int32_t hi = std::clamp(std::max(left[y], right[y]) >> 10, columnsLeft, columnsRight);
      if (lo < hi) {
        std::fill(canvas.rowTable[y] + lo, canvas.rowTable[y] + hi, colour);
        pick.Row(lo, y, hi - lo);
      }
    }
  });
}

}  // namespace vavodor
