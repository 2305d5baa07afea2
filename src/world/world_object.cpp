#include "world/world_object.h"

#include "world/camera.h"
#include "world/fixed_math.h"
#include "world/map.h"
#include "world/map_records.h"
#include "world/sine_table.h"
#include "world/surface_flags.h"

namespace vavodor {

void WorldObject::Transform(const Camera* viewer) {
  if (viewer != nullptr) {
    MeasureAgainst(*viewer);
  }
  if (verticalMode == kVerticalWalker) {
    StepWalker();
  }
}

void WorldObject::MeasureAgainst(const Camera& camera) {
  const int32_t s = Sine(camera.yaw);
  const int32_t c = Cosine(camera.yaw);
  const int32_t dx = x - camera.x;
  const int32_t dz = z - camera.z;
  viewX = (dx * c - dz * s) >> 6;
  viewZ = (dx * s + dz * c) >> 6;
  viewY = ToFixed10(y - camera.y);
  // cos 0 is 65535 in the table, so an object 100 units straight ahead has the key 99².
  const int32_t unitsX = viewX >> 10;
  const int32_t unitsZ = viewZ >> 10;
  distanceKey = unitsX * unitsX + unitsZ * unitsZ;
}

void WorldObject::StepWalker() {
  if (sector == nullptr || map == nullptr) {
    return;  // not placed yet: there is no floor to fall to
  }
  const int32_t floor = sector->floorHeight;
  const int32_t gravity = map->gravity;
  const int32_t standing = floor + height;
  if (standing < y) {
    y += vy;
    vy += gravity;
  }
  if (standing > y) {
    if (floor > y) {
      y = standing;
      vy = 0;
      return;
    }
    // Below standing height but above the floor: rise by the magnitude of a growing vy.
    vy += gravity;
    y -= vy;
    if (y > standing) {
      y = standing;
      vy = 0;
    }
  }
}

void WorldObject::GetPosition(int32_t& outX, int32_t& outY, int32_t& outZ) const {
  outX = x;
  outY = y;
  outZ = z;
}

void WorldObject::MoveTo(int32_t newX, int32_t newZ, bool relink) {
  if (map == nullptr) {
    return;
  }
  Region* found = nullptr;
  if (Region* const* candidate = map->lookupTree.FindCandidates(newX, newZ)) {
    for (; *candidate != nullptr; ++candidate) {
      if ((*candidate)->Contains(newX, newZ)) {
        found = *candidate;
        break;
      }
    }
  }
  // A region that no sector lists has no floor to stand on; it counts as no place at all.
  if (found == nullptr || found->sector == nullptr) {
    return;
  }
  if (!relink && (found->sector->floorFlags & kNoEntry) != 0) {
    return;
  }
  Region* previous = region;
  region = found;
  sector = found->sector;
  x = newX;
  z = newZ;
  if (verticalMode == kVerticalHeld) {
    y = sector->floorHeight + height;
  }
  if (relink && found != previous) {
    if (previous != nullptr) {
      previous->objects.Remove(this);
    }
    found->objects.AddHead(this);
  }
}

void WorldObject::Walk(int32_t distance, bool relink) {
  if (region == nullptr) {
    return;  // never placed: there are no walls to walk between
  }
  const int32_t targetX = x + ((Sine(yaw) * distance) >> 16);
  const int32_t targetZ = z + ((Cosine(yaw) * distance) >> 16);
  if (region->Contains(targetX, targetZ)) {
    x = targetX;
    z = targetZ;
    return;
  }
  // Leaving the region: the first opening crossed on the way from a wall's inner point to the
  // target lets the step through; crossed closed walls do not end the search.
  for (const Wall* wall : region->walls) {
    if (wall->type != kSameSectorOpening && wall->type != kOtherSectorOpening) {
      continue;
    }
    if (SegmentsIntersect(wall->innerX, wall->innerZ, targetX, targetZ, wall->x1, wall->z1,
                          wall->x2, wall->z2) != 0) {
      MoveTo(targetX, targetZ, relink);
      return;
    }
  }
}

void WorldObject::Unlink() {
  if (region != nullptr) {
    region->objects.Remove(this);
  }
}

}  // namespace vavodor
