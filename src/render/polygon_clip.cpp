#include "render/polygon_clip.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "render/canvas.h"
#include "render/render_state.h"

namespace vavodor {

namespace {

// The cut of edge (a, b) by the vertical line x, worked from a, or from the end with the smaller
// x by the lower-end rule. The differences are taken in 64 bits: the same values wherever the
// 32-bit ones do not overflow, and for far-out vertices (of very tall sectors, of face corners
// just ahead of the eye) the cut still lies between the edge's ends, so inside the window.
PolygonPoint CutAtX(PolygonPoint a, PolygonPoint b, int32_t x, EdgeCut rule) {
  if (rule == EdgeCut::kFromLowerEnd && b.x < a.x)
    std::swap(a, b);
  const int64_t along = (int64_t{x} - a.x) * (int64_t{b.y} - a.y);
  return PolygonPoint{x, a.y + static_cast<int32_t>(along / (int64_t{b.x} - a.x))};
}

PolygonPoint CutAtY(PolygonPoint a, PolygonPoint b, int32_t y, EdgeCut rule) {
  if (rule == EdgeCut::kFromLowerEnd && b.y < a.y)
    std::swap(a, b);
  const int64_t along = (int64_t{y} - a.y) * (int64_t{b.x} - a.x);
  return PolygonPoint{a.x + static_cast<int32_t>(along / (int64_t{b.y} - a.y)), y};
}

// A polygon held in a buffer as a cyclic run: its vertex i is at[(first + i) mod count]. A pass
// that finds every vertex inside its line outputs the polygon unchanged but for where it starts
// (one vertex earlier), so it is not run and only the start moves: the result is the same
// sequence of vertices, in the same order, as running every pass.
struct Ring {
  const PolygonPoint* at;
  int32_t count;
  int32_t first;
};

template <typename Inside>
bool AllInside(const Ring& ring, Inside inside) {
  for (int32_t i = 0; i < ring.count; ++i) {
    if (!inside(ring.at[i]))
      return false;
  }
  return true;
}

// One pass over the edges (prev, cur) of the ring, prev starting at its last vertex: prev is
// output when inside, and the cut after it when exactly one end is inside. The vertex count, or
// −1 when the output would not fit in room (only a non-convex polygon can need more than the
// buffers were sized for; it is then not filled).
template <typename Inside, typename Cut>
int32_t ClipPass(const Ring& in, PolygonPoint* out, int32_t room, Inside inside, Cut cut) {
  int32_t n = 0;
  int32_t j = in.first;
  PolygonPoint prev = in.at[j == 0 ? in.count - 1 : j - 1];
  bool prevInside = inside(prev);
  for (int32_t i = 0; i < in.count; ++i) {
    const PolygonPoint cur = in.at[j];
    if (++j == in.count)
      j = 0;
    const bool curInside = inside(cur);
    if (prevInside) {
      if (n == room)
        return -1;
      out[n++] = prev;
    }
    if (prevInside != curInside) {
      if (n == room)
        return -1;
      out[n++] = cut(prev, cur);
    }
    prev = cur;
    prevInside = curInside;
  }
  return n;
}

// Runs one pass from ring into whichever buffer does not hold it; false when the polygon is
// gone (fewer than three vertices) or does not fit. mayClip is false when no vertex of the
// polygon given to the clipper lies outside the pass's line: then none of ring does either, as a
// cut point lies between the ends of its edge, or on a line inside this one.
template <typename Inside, typename Cut>
bool Pass(Ring& ring, std::vector<PolygonPoint>& a, std::vector<PolygonPoint>& b, bool mayClip,
          Inside inside, Cut cut) {
  const int32_t room = static_cast<int32_t>(a.size());
  if (!mayClip || AllInside(ring, inside)) {
    if (ring.count > room)
      return false;
    ring.first = ring.first == 0 ? ring.count - 1 : ring.first - 1;
    return true;
  }
  PolygonPoint* out = ring.at == a.data() ? b.data() : a.data();
  const int32_t n = ClipPass(ring, out, room, inside, cut);
  ring = Ring{out, n, 0};
  return n >= 3;
}

// Outcode bits: the vertex lies outside the window's left, right, top or bottom line.
constexpr uint32_t kLeft = 1;
constexpr uint32_t kRight = 2;
constexpr uint32_t kTop = 4;
constexpr uint32_t kBottom = 8;

}  // namespace

int32_t ClipPolygon(Canvas& canvas, const PolygonPoint* points, int32_t count,
                    const ClipWindow& window, EdgeCut rule) {
  if (count < 3)
    return 0;
  const int32_t x0 = window.left * 1024;
  const int32_t x1 = window.right * 1024;
  const int32_t y0 = window.top * 1024;
  const int32_t y1 = window.bottom * 1024;
  // The window lines that some vertex lies outside of, and whether every vertex lies outside
  // one of them, from the extremes of the vertices. A polygon wholly outside one line ends with 0
  // in that line's pass, whatever the passes before it do: their cut points lie between the ends
  // of an edge, or on a line at least as far out.
  int32_t minX = points[0].x;
  int32_t maxX = minX;
  int32_t minY = points[0].y;
  int32_t maxY = minY;
  for (int32_t i = 1; i < count; ++i) {
    const PolygonPoint p = points[i];
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  if (maxX < x0 || minX >= x1 || maxY < y0 || minY >= y1)
    return 0;
  const uint32_t someOutside = (minX < x0 ? kLeft : 0u) | (maxX >= x1 ? kRight : 0u) |
                               (minY < y0 ? kTop : 0u) | (maxY >= y1 ? kBottom : 0u);
  std::vector<PolygonPoint>& a = canvas.clipBufferA;
  std::vector<PolygonPoint>& b = canvas.clipBufferB;
  Ring ring{points, count, 0};
  if (!Pass(
          ring, b, a, (someOutside & kLeft) != 0, [x0](PolygonPoint p) { return p.x >= x0; },
          [x0, rule](PolygonPoint p, PolygonPoint q) { return CutAtX(p, q, x0, rule); }) ||
      !Pass(
          ring, a, b, (someOutside & kRight) != 0, [x1](PolygonPoint p) { return p.x < x1; },
          [x1, rule](PolygonPoint p, PolygonPoint q) { return CutAtX(p, q, x1, rule); }) ||
      !Pass(
          ring, b, a, (someOutside & kTop) != 0, [y0](PolygonPoint p) { return p.y >= y0; },
          [y0, rule](PolygonPoint p, PolygonPoint q) { return CutAtY(p, q, y0, rule); }) ||
      !Pass(
          ring, a, b, (someOutside & kBottom) != 0, [y1](PolygonPoint p) { return p.y < y1; },
          [y1, rule](PolygonPoint p, PolygonPoint q) { return CutAtY(p, q, y1, rule); })) {
    return 0;
  }
  // The result goes to clipBufferA, starting with its first vertex.
  PolygonPoint* result = a.data();
  if (ring.at == result) {
    std::rotate(result, result + ring.first, result + ring.count);
  } else {
    std::copy(ring.at + ring.first, ring.at + ring.count, result);
    std::copy(ring.at, ring.at + ring.first, result + (ring.count - ring.first));
  }
  canvas.clippedCount = ring.count;
  return 1;
}

int32_t Canvas::ClipRegionPolygon(const PolygonPoint* vertices, int32_t count,
                                  const ClipWindow& window) {
  return ClipPolygon(*this, vertices, count, window, EdgeCut::kFromLowerEnd);
}

}  // namespace vavodor
