#include "engine/ball.h"

#include "world/map_records.h"

namespace vavodor {

bool StepBall(Ball& ball) {
  const int32_t old = ball.life;
  ball.life = old - 1;
  if (old < 0) {
    return false;
  }
  WorldObject& object = *ball.object;
  const Sector& sector = *object.sector;
  // Floor bounce before moving, ceiling bounce after: a ball never ends a frame in the floor.
  if (sector.floorHeight > object.y) {
    object.height = 0;
    ball.vy = -ball.vy;
    object.y = sector.floorHeight;
  }
  const int32_t targetX = object.x + ball.vx;
  const int32_t targetZ = object.z + ball.vz;
  ball.vy += ball.ay;
  object.y += ball.vy;
  if (object.y + kBallClearance > sector.ceilingHeight) {
    object.height = 0;
    ball.vy = -ball.vy;
    object.y = sector.ceilingHeight - kBallClearance;
  }
  object.MoveTo(targetX, targetZ, true);
  return true;
}

}  // namespace vavodor
