// The one clipper of convex screen polygons: the floors, ceilings and sky of regions
// (Canvas::ClipRegionPolygon) and the faces of polygon objects (ClipFace, render/face_fill.h).
// Four Sutherland–Hodgman passes against the clip window (left, right, top, bottom) between the
// canvas's two preallocated buffers, so nothing is allocated while drawing. Points are 22.10
// screen coordinates. Single-threaded, like the rest of the renderer.
#pragma once

#include <cstdint>

#include "world/map_records.h"

namespace vavodor {

class Canvas;
struct ClipWindow;

// Where an edge crossing a window line is cut from. The two callers keep the rule the stored
// worlds were drawn with: the other one would move cut points by a rounding step and change
// pixels.
enum class EdgeCut {
  // From the end with the smaller coordinate across the line, so an edge two region polygons
  // share is cut at the same point whichever way each of them runs it.
  kFromLowerEnd,
  // From the edge's first end toward its second, in the order it runs (object faces).
  kFromFirstEnd,
};

// Clips the polygon of count points to window. 1 when at least three vertices remain: the
// result is in canvas.clipBufferA, canvas.clippedCount of them, starting where running all four
// passes would start it. Else 0, also when a pass would overflow the buffers, which only a
// non-convex polygon larger than they were sized for can make; clippedCount is then unchanged.
int32_t ClipPolygon(Canvas& canvas, const PolygonPoint* points, int32_t count,
                    const ClipWindow& window, EdgeCut rule);

}  // namespace vavodor
