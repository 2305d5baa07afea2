#include "world/camera.h"

#include "world/map.h"
#include "world/map_records.h"
#include "world/sine_table.h"

namespace vavodor {

bool Camera::Attach(Map* newMap, int32_t eyeHeight) {
  if (newMap == nullptr || newMap->sectors.empty()) {
    return false;
  }
  // Stored worlds have at least 17 sectors; a smaller map starts in its first one rather than
  // reading past the array.
  Sector& start =
      newMap->sectors.size() > kAttachSector ? newMap->sectors[kAttachSector] : newMap->sectors[0];
  if (start.regions.empty() || start.regions[0] == nullptr) {
    return false;
  }
  map = newMap;
  sector = &start;
  region = start.regions[0];
  x = region->refX;
  z = region->refZ;
  y = start.floorHeight + eyeHeight;
  height = eyeHeight;
  return true;
}

void Camera::Transform(const Camera* viewer) {
  const int32_t s = Sine(yaw);
  const int32_t c = Cosine(yaw);
  const size_t count = map->vertices.size();
  const Vertex* world = map->vertices.data();
  Vertex* view = map->cameraVertices.data();
  for (size_t i = 0; i < count; ++i) {
    const int32_t dx = world[i].x - x;
    const int32_t dz = world[i].z - z;
    view[i].x = (dx * c - dz * s) >> 6;
    view[i].z = (dz * c + dx * s) >> 6;
  }
  WorldObject::Transform(viewer);
}

}  // namespace vavodor
