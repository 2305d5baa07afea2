#include "engine/magic_balls.h"

#include <cstdlib>
#include <memory>
#include <utility>

#include "world/bitmap_object.h"
#include "world/map.h"
#include "world/sine_table.h"

namespace vavodor {

namespace {

constexpr int32_t kBallTemplates = 4;
constexpr int32_t kBaseShift = 10;  // 16.16 sine >> 10 … 13: at most 64 … 8 units per frame
constexpr int32_t kShifts = 4;
constexpr int32_t kWeakestPull = -1;  // world units per frame²
constexpr int32_t kPulls = 5;
constexpr int32_t kLowestLift = 55;  // world units above the floor
constexpr int32_t kLifts = 20;
constexpr int32_t kHeadingSpread = 200;  // 1/2048 turn, centred on the thrower's yaw

}  // namespace

std::unique_ptr<Ball> MakeThrownBall(const Map& map, const WorldObject& thrower, int (*random)()) {
  // All five numbers are drawn before anything can fail, so a throw always takes five.
  const int32_t k = random() % kBallTemplates;
  const int32_t shift = kBaseShift + random() % kShifts;
  const int32_t ay = kWeakestPull - random() % kPulls;
  const int32_t lift = kLowestLift + random() % kLifts;
  const int32_t heading = thrower.yaw + random() % kHeadingSpread - kHeadingSpread / 2;

  const uint32_t index = static_cast<uint32_t>(kFirstBallTemplate + k);
  if (index >= map.bitmapObjectTemplateCount) {
    return nullptr;  // the world lists fewer templates than its balls need
  }
  std::unique_ptr<BitmapObject> picture = map.bitmapObjectTemplates[index].CreateFromTemplate();
  if (picture->frameCount == 0) {
    return nullptr;
  }
  picture->MoveTo(thrower.x, thrower.z, true);
  if (picture->sector == nullptr) {
    return nullptr;  // never placed, so never listed
  }
  auto ball = std::make_unique<Ball>();
  ball->vx = Sine(heading) >> shift;
  ball->vz = Cosine(heading) >> shift;
  ball->vy = 0;
  ball->ay = ay;
  ball->life = kBallLife;
  picture->SetHeight(0);
  picture->y += lift;
  picture->verticalMode = kVerticalFree;
  ball->object = std::move(picture);
  return ball;
}

}  // namespace vavodor
