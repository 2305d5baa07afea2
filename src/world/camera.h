// The viewer: a walker from which the scene is seen.
//
// The engine attaches the camera to its map and places it; once per frame the renderer (DrawFrame,
// render/sector_renderer.h) has the camera fix its view and take its gravity step (Transform),
// then draws what it sees, bringing into the camera's space only the map points of the regions it
// visits (View): a frame costs what is seen, not the size of the world. Its fields are the base
// class's: x, y (the eye), z, yaw, region, sector, map, and height, which is the eye height above
// the floor; and the view its space is measured in.
#pragma once

#include <cstdint>

#include "world/map.h"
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

  // Fixes the view the map's cameraVertices are measured in (a new one when the camera has moved
  // or turned, or stands on another map, since the last), then the base step. Transform puts no
  // point into the view itself: View does, for the points a frame needs.
  void Transform(const Camera* viewer) override;

  // Brings the map point whose entry in the map's cameraVertices is at into the camera's space
  // (22.10), unless it is there already in the current view. An address outside that array is
  // left alone. Inline: the renderer calls it for both ends of every wall it projects.
  void View(const Vertex* at) const {
    const Vertex* const base = map->cameraVertices.data();
    const size_t i =
        (reinterpret_cast<uintptr_t>(at) - reinterpret_cast<uintptr_t>(base)) / sizeof(Vertex);
    if (i >= map->cameraViews.size() || map->cameraViews[i] == viewNumber)
      return;
    map->cameraViews[i] = viewNumber;
    const int32_t dx = map->vertices[i].x - spaceX;
    const int32_t dz = map->vertices[i].z - spaceZ;
    map->cameraVertices[i].x = (dx * spaceCos - dz * spaceSin) >> 6;
    map->cameraVertices[i].z = (dz * spaceCos + dx * spaceSin) >> 6;
  }

  // The view: it advances with every change of position, heading or map, 0 before the first.
  // Entries of cameraVertices stamped with another number are stale.
  uint32_t viewNumber = 0;

 private:
  // What the current view was fixed from: the position (world units), the sine and cosine of
  // the heading (16.16) and the map.
  int32_t spaceX = 0;
  int32_t spaceZ = 0;
  int32_t spaceSin = 0;
  int32_t spaceCos = 0;
  const Map* spaceMap = nullptr;
};

}  // namespace vavodor
