// The face clipper and flat filler of polygon objects: a projected face is clipped to the clip
// window of the region being drawn and filled with one colour.
//
// Both work on the canvas's scratch buffers (the clipped face ends in clipBufferA with
// clippedCount vertices; the fill uses leftEdge and rightEdge), so nothing is allocated while
// drawing. Points are 22.10 screen coordinates. Single-threaded, like the rest of the renderer.
#pragma once

#include <cstdint>

#include "world/map_records.h"

namespace vavodor {

class Canvas;
struct ClipWindow;

// The polygon clipper (render/polygon_clip.h) with each edge cut from its first end toward its
// second, in the order it runs. 1 when at least three vertices remain, else 0 (also when a pass
// would overflow the buffers, which no convex face can).
int32_t ClipFace(Canvas& canvas, const PolygonPoint* points, int32_t count,
                 const ClipWindow& window);

// Fills the clipped polygon row by row with the palette index colour. The face may run either
// way round on the screen: each row is filled between the smaller and the larger of its two
// edges. Rows and columns outside the canvas are never written.
void FillPolygon(Canvas& canvas, uint8_t colour);

}  // namespace vavodor
