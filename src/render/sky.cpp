// The sky fill: floors and ceilings that are not "Solid Surface" show the sky backdrop, column by
// column. The sky depends only on the screen position and the view: one sky column per angle
// unit, repeating every quarter turn, and its whole height spread over the canvas height plus
// twice the pitch limit.
#include <algorithm>
#include <cstdint>

#include "data/bitmap.h"
#include "render/canvas.h"
#include "render/pick_buffer.h"
#include "render/polygon_edges.h"
#include "render/render_state.h"
#include "render/sky_column.h"
#include "render/surface_texels.h"
#include "world/map_records.h"

namespace vavodor {

void Canvas::BuildColumnEdges(int32_t& xMin, int32_t& xMax) {
  // Edges running right are the top side, edges running left the bottom.
  BuildPolygonEdges<&PolygonPoint::x, &PolygonPoint::y>(
      clipBufferA.data(), clippedCount, topEdge.data(), bottomEdge.data(), xMin, xMax,
      renderState.columnsLeft, renderState.columnsRight);
}

void Canvas::DrawSkyPolygon(const Bitmap& sky) {
  int32_t xMin = 0;
  int32_t xMax = 0;
  BuildColumnEdges(xMin, xMax);
  const SkyMapping mapping(*this, UsableSky(sky), renderState.viewAngle);
  const int32_t stride = renderState.rowStride;
  const int32_t from = std::max(xMin, renderState.columnsLeft);
  const int32_t to = std::min(xMax, renderState.columnsRight);
  // A piece of the frame keeps to its rows: the sky of a pixel follows from its place alone.
  const int32_t rowsTop = renderState.rowsTop;
  const int32_t rowsBottom = std::min(height, renderState.rowsBottom);
  WithPickRecorder([&](auto& pick) {
    for (int32_t x = from; x < to; ++x) {
      const int32_t y0 = std::max(topEdge[x] >> 10, rowsTop);
      int32_t y1 = (bottomEdge[x] + 1023) >> 10;
      if (y1 > rowsBottom)
        y1 = rowsBottom;
      if (y1 - y0 <= 0)
        continue;
      mapping.Fill(rowTable[y0] + x, stride, x, y0, y1 - y0);
      pick.Column(x, y0, y1 - y0);
    }
  });
}

}  // namespace vavodor
