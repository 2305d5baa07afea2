// The sky fill: floors and ceilings that are not "Solid Surface" show the sky backdrop, column by
// column. The sky depends only on the screen position and the view: one sky column per angle
// unit, repeating every quarter turn, and its whole height spread over the canvas height plus
// twice the pitch limit.
#include <cstdint>

#include "data/bitmap.h"
#include "data/map_records.h"
#include "render/canvas.h"
#include "render/render_state.h"
#include "render/sky_column.h"
#include "render/surface_texels.h"

namespace vavodor {

void Canvas::BuildColumnEdges(int32_t& xMin, int32_t& xMax) {
  const PolygonPoint* poly = clipBufferA.data();
  const int32_t count = clippedCount;
  int32_t* top = topEdge.data();
  int32_t* bottom = bottomEdge.data();
  xMin = poly[0].x >> 10;
  xMax = xMin;
  PolygonPoint prev = poly[count - 1];
  for (int32_t i = 0; i < count; ++i) {
    const PolygonPoint cur = poly[i];
    const int32_t xp = prev.x >> 10;
    const int32_t xc = cur.x >> 10;
    if (xc < xMin)
      xMin = xc;
    if (xc > xMax)
      xMax = xc;
    if (xp < xc) {
      const int32_t dy = (cur.y - prev.y) / (xc - xp);
      int32_t y = prev.y;
      for (int32_t x = xp; x < xc; ++x, y += dy)
        top[x] = y;
    } else if (xp > xc) {
      const int32_t dy = (prev.y - cur.y) / (xp - xc);
      int32_t y = cur.y;
      for (int32_t x = xc; x < xp; ++x, y += dy)
        bottom[x] = y;
    }
    prev = cur;
  }
}

void Canvas::DrawSkyPolygon(const Bitmap& sky) {
  int32_t xMin = 0;
  int32_t xMax = 0;
  BuildColumnEdges(xMin, xMax);
  const SkyMapping mapping(*this, UsableSky(sky), renderState.viewAngle);
  const int32_t stride = renderState.rowStride;
  for (int32_t x = xMin; x < xMax; ++x) {
    const int32_t y0 = topEdge[x] >> 10;
    int32_t y1 = (bottomEdge[x] + 1023) >> 10;
    if (y1 > height)
      y1 = height;
    if (y1 - y0 <= 0)
      continue;
    mapping.Fill(rowTable[y0] + x, stride, x, y0, y1 - y0);
  }
}

}  // namespace vavodor
