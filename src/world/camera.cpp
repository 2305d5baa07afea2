#include "world/camera.h"

#include <algorithm>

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
  if (viewNumber == 0 || map != spaceMap || x != spaceX || z != spaceZ || s != spaceSin ||
      c != spaceCos) {
    spaceX = x;
    spaceZ = z;
    spaceSin = s;
    spaceCos = c;
    spaceMap = map;
    if (++viewNumber == 0) {
      // Stamps of the old cycle could match the new numbers: forget them all.
      viewNumber = 1;
      if (map != nullptr)
        std::fill(map->cameraViews.begin(), map->cameraViews.end(), 0u);
    }
  }
  WorldObject::Transform(viewer);
}

}  // namespace vavodor
