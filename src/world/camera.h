// The viewer: a walker from which the scene is drawn into a canvas.
//
// The engine attaches the camera to its map and canvas, places it, and calls Draw once per frame:
// the camera brings every map vertex into its own space, takes its gravity step, and hands over
// to the sector renderer. Its fields are the base class's: x, y (the eye), z, yaw, region,
// sector, map, and height, which is the eye height above the floor.
#pragma once

#include <cstdint>

#include "world/world_object.h"

namespace vavodor {

class Canvas;

class Camera : public WorldObject {
 public:
  // Binds the camera to map and canvas and stands it in the first region of sector 16 (of
  // sector 0 when the map has fewer sectors), y = that floor + eyeHeight; sizes the canvas's
  // clip buffers for the map's largest region. False, changing nothing, when map is null or has
  // no sector to stand in.
  bool Attach(Map* newMap, Canvas* newCanvas, int32_t eyeHeight);

  // Writes every map vertex into the map's cameraVertices (22.10), then the base step.
  void Transform() override;
  // Renders the frame into the canvas: Transform, become currentCamera, then the region the
  // camera stands in, through the whole canvas.
  void Draw() override;

  Canvas* canvas = nullptr;  // drawn into; not owned
};

}  // namespace vavodor
