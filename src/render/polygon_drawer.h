// Drawing the small rigid bodies that stand in the world (polygon objects,
// world/polygon_object.h).
//
// The sector renderer projects every body of a region it projects, once per frame: the faces
// that do not face the camera are culled, the others sorted far to near, shaded by the map's
// fixed light and projected to the screen into the body's view buffers, and the body turns by its
// spin. It draws the body in every drawing of that region, filling the visible faces far to near
// inside the region's clip window. Nothing is allocated while drawing. Single-threaded.
#pragma once

#include <cstdint>

namespace vavodor {

class Camera;
class PolygonObject;

// Depth (24.8) at which face corners are cut: one world unit.
inline constexpr int32_t kFaceNearDepth = 256;

// Measures the body against viewer and projects it for the frame; object.drawn tells whether
// DrawPolygonObject is to fill it, which it is when a face looks towards the camera, and only
// then does the body spin. Without a viewer, or without a body, only the base step runs.
void ProjectPolygonObject(PolygonObject& object, const Camera* viewer);

// Fills the visible faces, far to near, inside renderState's clip window, lit by the sector of
// the region being drawn.
void DrawPolygonObject(const PolygonObject& object);

}  // namespace vavodor
