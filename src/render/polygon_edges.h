// Edge tables of a convex screen polygon, shared by the floor filler (edges per row) and the sky
// filler (edges per column): one algorithm with the roles of x and y exchanged.
#pragma once

#include <algorithm>
#include <cstdint>

#include "world/map_records.h"

namespace vavodor {

// Walks the polygon's edges (22.10 points, the last point joined to the first). For every whole
// step s in [from, to) of the `along` coordinate that an edge spans, it stores the edge's `across`
// coordinate (22.10, stepped by a truncated per-step slope) in rising[s] when the edge runs
// toward larger `along`, else in falling[s]; a piece of the frame needs only its own rows or
// columns, and an edge entered k steps on is where k additions of the slope take it, as the
// product wraps exactly as they do. lo and hi receive the least and greatest whole `along`
// reached, of the whole polygon.
template <int32_t PolygonPoint::*along, int32_t PolygonPoint::*across>
void BuildPolygonEdges(const PolygonPoint* poly, int32_t count, int32_t* rising, int32_t* falling,
                       int32_t& lo, int32_t& hi, int32_t from, int32_t to) {
  lo = poly[0].*along >> 10;
  hi = lo;
  PolygonPoint prev = poly[count - 1];
  for (int32_t i = 0; i < count; ++i) {
    const PolygonPoint cur = poly[i];
    const int32_t sp = prev.*along >> 10;
    const int32_t sc = cur.*along >> 10;
    if (sc < lo)
      lo = sc;
    if (sc > hi)
      hi = sc;
    if (sp < sc) {
      const int32_t step = (cur.*across - prev.*across) / (sc - sp);
      const int32_t first = std::max(sp, from);
      int32_t v = prev.*across + (first - sp) * step;
      for (int32_t s = first; s < std::min(sc, to); ++s, v += step)
        rising[s] = v;
    } else if (sp > sc) {
      const int32_t step = (prev.*across - cur.*across) / (sp - sc);
      const int32_t first = std::max(sc, from);
      int32_t v = cur.*across + (first - sc) * step;
      for (int32_t s = first; s < std::min(sp, to); ++s, v += step)
        falling[s] = v;
    }
    prev = cur;
  }
}

}  // namespace vavodor
