// The viewer: a walker from which the scene is seen.
//
// The engine attaches the camera to its map and places it; once per frame the renderer (DrawFrame,
// render/sector_renderer.h) has the camera bring every map vertex into its own space and take its
// gravity step, then draws what it sees. Its fields are the base class's: x, y (the eye), z, yaw,
// region, sector, map, and height, which is the eye height above the floor.
#pragma once

#include <cstdint>

#include "world/world_object.h"

namespace vavodor {

// The sector the camera is first stood in, before the engine moves it to the start point.
inline constexpr uint32_t kAttachSector = 16;

class Camera : public WorldObject {
 public:
  // Binds the camera to map and stands it in the first region of sector kAttachSector (of
  // sector 0 when the map has fewer sectors), y = that floor + eyeHeight. False, changing
  // nothing, when map is null or has no sector to stand in.
  bool Attach(Map* newMap, int32_t eyeHeight);

  // Writes every map vertex into the map's cameraVertices (22.10), then the base step.
  void Transform(const Camera* viewer) override;
};

}  // namespace vavodor
