#include "world/map_records.h"

namespace vavodor {

bool Region::Contains(int32_t x, int32_t z) const {
  for (const Wall* wall : walls) {
    // 32-bit products and sum that wrap: the test is defined this way for every point.
    if ((wall->x1 - x) * wall->nx + (wall->z1 - z) * wall->nz < 0)
      return false;
  }
  return true;
}

}  // namespace vavodor
