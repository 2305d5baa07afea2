#include "world/camera.h"

#include <algorithm>

#include "render/canvas.h"
#include "render/render_state.h"
#include "render/sector_renderer.h"
#include "world/map.h"
#include "world/map_records.h"
#include "world/sine_table.h"

namespace vavodor {

namespace {

// The sector the camera is first stood in, before the engine moves it to the start point.
constexpr uint32_t kAttachSector = 16;

}  // namespace

bool Camera::Attach(Map* newMap, Canvas* newCanvas, int32_t eyeHeight) {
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
  canvas = newCanvas;
  sector = &start;
  region = start.regions[0];
  x = region->refX;
  z = region->refZ;
  y = start.floorHeight + eyeHeight;
  height = eyeHeight;
  uint32_t mostWalls = 0;
  for (const Region& r : newMap->regions) {
    mostWalls = std::max(mostWalls, r.wallCount);
  }
  if (canvas != nullptr) {
    canvas->AllocClipBuffers(static_cast<int32_t>(2 * mostWalls));
  }
  return true;
}

void Camera::Transform() {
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
  WorldObject::Transform();
}

void Camera::Draw() {
  if (map == nullptr || canvas == nullptr || region == nullptr) {
    return;
  }
  Transform();
  currentCamera = this;
  BeginFrame(*this);
  DrawRegion(*region, *sector, ClipWindow{0, 0, canvas->width, canvas->height});
}

}  // namespace vavodor
