// The recursive sector renderer: draws a region inside a clip window after everything seen
// beyond its openings (painter's order, no depth buffer), then its floor and ceiling (or sky),
// its walls and the objects standing in it, farthest first.
//
// DrawFrame starts each frame (BeginFrame) and calls DrawRegion for the region the camera stands
// in with the whole canvas as the window. Every drawer reads renderState (render/render_state.h).
//
// The walk through openings is bounded so that a map whose openings lead in circles (partners or
// regions beyond that do not match) still finishes its frame: a region already on the current
// chain of openings is not entered again, a chain is at most kMaxOpeningDepth regions long, and a
// frame draws at most kBaseRegionDraws + kRegionDrawsPerRegion × the map's region count regions
// (a map that opens into the same regions many times over would otherwise take exponential
// time). A well-formed map never reaches any of these bounds: its regions are convex and its
// openings paired, so a chain never comes back to a region, and the windows of the chains that
// reach one region hardly overlap.
#pragma once

#include <cstdint>

#include "render/render_state.h"
#include "world/map_records.h"

namespace vavodor {

class Camera;
class Canvas;
class FrameThreads;
class Map;
class PickBuffer;

inline constexpr int32_t kNearDepth = 1024;          // 22.10; walls are projected from here on
inline constexpr int32_t kPolygonNearDepth = 10240;  // 22.10; region polygons are cut here
inline constexpr int32_t kMaxOpeningDepth = 1024;
inline constexpr int32_t kBaseRegionDraws = 65536;
inline constexpr int32_t kRegionDrawsPerRegion = 8;

// Renders the frame the camera sees into the canvas: the camera fixes its view and takes its
// gravity step (Camera::Transform), the frame begins (BeginFrame), and the region the camera
// stands in is drawn through the whole canvas; each wall projected brings its two ends into the
// camera's space (Camera::View), so only the points of the regions visited are transformed. Nothing
// when the camera has no map or stands in no region. pick, when given, records what draws each
// pixel (render/pick_buffer.h); the picture is the same with it or without. threads, when given
// (and the frame is not picked), draws the frame in column strips (render/frame_threads.h): the
// walk and every projection still run on the calling thread in the same order, and the picture is
// the same byte for byte.
void DrawFrame(Camera& camera, Canvas& canvas, PickBuffer* pick = nullptr,
               FrameThreads* threads = nullptr);

// Gives the canvas's clip buffers room for the region polygons of map: twice its largest wall
// count, as a region's polygon may grow by half when cut at the near depth.
void SizeClipBuffers(Canvas& canvas, const Map& map);

// Draws region inside window with the heights of sector (for a same-sector opening, the
// caller's), first everything visible through its openings.
void DrawRegion(Region& region, Sector& sector, const ClipWindow& window);

// Narrows window vertically to the opening of a wall into another sector; never widens it.
void NarrowPortalWindow(const Wall& wall, ClipWindow& window);

// The projection steps of DrawRegion, run once per region and frame. floorRel and ceilRel are
// the sector's floor and ceiling minus the eye height, 22.10.
void ProjectWall(Wall& wall, int32_t floorRel, int32_t ceilRel);
void ProjectRegionPolygon(Region& region, int32_t floorRel, int32_t ceilRel);

}  // namespace vavodor
