#include "render/face_fill.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "render/canvas.h"
#include "render/render_state.h"

namespace vavodor {

namespace {

// The cut of edge (from, to) by the vertical line x, worked from `from`. The differences are
// taken in 64 bits, so the cut lies between the edge's ends even for the far-out points of a
// face corner just ahead of the eye.
PolygonPoint CutAtX(PolygonPoint from, PolygonPoint to, int32_t x) {
  const int64_t along = (int64_t{x} - from.x) * (int64_t{to.y} - from.y);
  return PolygonPoint{x, static_cast<int32_t>(from.y + along / (int64_t{to.x} - from.x))};
}

PolygonPoint CutAtY(PolygonPoint from, PolygonPoint to, int32_t y) {
  const int64_t along = (int64_t{y} - from.y) * (int64_t{to.x} - from.x);
  return PolygonPoint{static_cast<int32_t>(from.x + along / (int64_t{to.y} - from.y)), y};
}

// One Sutherland–Hodgman pass from in to out; false when fewer than three vertices remain or
// out has no room left.
template <typename Inside, typename Cut>
bool ClipPass(const PolygonPoint* in, int32_t inCount, std::vector<PolygonPoint>& out,
              int32_t& outCount, Inside inside, Cut cut) {
  const int32_t room = static_cast<int32_t>(out.size());
  PolygonPoint* dest = out.data();
  int32_t n = 0;
  PolygonPoint prev = in[inCount - 1];
  bool prevInside = inside(prev);
  for (int32_t i = 0; i < inCount; ++i) {
    const PolygonPoint cur = in[i];
    const bool curInside = inside(cur);
    if (prevInside) {
      if (n == room)
        return false;
      dest[n++] = prev;
    }
    if (prevInside != curInside) {
      if (n == room)
        return false;
      dest[n++] = cut(prev, cur);
    }
    prev = cur;
    prevInside = curInside;
  }
  outCount = n;
  return n >= 3;
}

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
  if (count < 3)
    return 0;
  const int32_t x0 = window.left * 1024;
  const int32_t x1 = window.right * 1024;
  const int32_t y0 = window.top * 1024;
  const int32_t y1 = window.bottom * 1024;
  std::vector<PolygonPoint>& a = canvas.clipBufferA;
  std::vector<PolygonPoint>& b = canvas.clipBufferB;
  int32_t n = 0;
  if (!ClipPass(
          points, count, b, n, [x0](PolygonPoint p) { return p.x >= x0; },
          [x0](PolygonPoint p, PolygonPoint q) { return CutAtX(p, q, x0); })) {
    return 0;
  }
  if (!ClipPass(
          b.data(), n, a, n, [x1](PolygonPoint p) { return p.x < x1; },
          [x1](PolygonPoint p, PolygonPoint q) { return CutAtX(p, q, x1); })) {
    return 0;
  }
  if (!ClipPass(
          a.data(), n, b, n, [y0](PolygonPoint p) { return p.y >= y0; },
          [y0](PolygonPoint p, PolygonPoint q) { return CutAtY(p, q, y0); })) {
    return 0;
  }
  if (!ClipPass(
          b.data(), n, a, n, [y1](PolygonPoint p) { return p.y < y1; },
          [y1](PolygonPoint p, PolygonPoint q) { return CutAtY(p, q, y1); })) {
    return 0;
  }
  canvas.clippedCount = n;
  return 1;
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
  const int32_t first = std::max(yMin, 0);
  const int32_t end = std::min(yMax, height);
  const int32_t width = canvas.width;
  for (int32_t y = first; y < end; ++y) {
    const int32_t lo = std::clamp(std::min(left[y], right[y]) >> 10, 0, width);
    const int32_t hi = std::clamp(std::max(left[y], right[y]) >> 10, 0, width);
    if (lo < hi)
      std::fill(canvas.rowTable[y] + lo, canvas.rowTable[y] + hi, colour);
  }
}

}  // namespace vavodor
