#include "engine/ball.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine_world.h"
#include "world/map.h"
#include "world/world_object.h"

namespace vavodor {
namespace {

using test::LoadedMap;
using test::TempDir;

// A 2 × 1 grid of 100-unit squares, floor 0 and ceiling 128.
class BallTest : public ::testing::Test {
 protected:
  BallTest() : world(dir, test::GridMap(2, 1)) {}

  std::unique_ptr<Ball> Throw(int32_t x, int32_t z, int32_t y, int32_t vx, int32_t vz, int32_t ay) {
    auto ball = std::make_unique<Ball>();
    ball->object = std::make_unique<WorldObject>();
    ball->object->map = &world.map;
    ball->object->MoveTo(x, z, true);
    ball->object->verticalMode = kVerticalFree;
    ball->object->y = y;
    ball->vx = vx;
    ball->vz = vz;
    ball->ay = ay;
    return ball;
  }

  TempDir dir;
  LoadedMap world;
};

TEST_F(BallTest, LivesThroughItsStepsAndDiesOnTheNext) {
  std::unique_ptr<Ball> ball = Throw(50, 50, 60, 0, 0, -1);
  int steps = 0;
  while (StepBall(*ball))
    ++steps;
  // 151 steps alive, so the engine removes it on the 152nd frame after the throw.
  EXPECT_EQ(steps, kBallLife + 1);
}

TEST_F(BallTest, BouncesOffTheFloorAndTheCeiling) {
  std::unique_ptr<Ball> ball = Throw(50, 50, 0, 3, 0, -5);
  // Falls below the floor in the first step; the next step puts it back and turns it round.
  ASSERT_TRUE(StepBall(*ball));
  EXPECT_EQ(ball->object->y, -5);
  EXPECT_EQ(ball->object->x, 53);
  ASSERT_TRUE(StepBall(*ball));
  EXPECT_EQ(ball->vy, 5 - 5);
  EXPECT_EQ(ball->object->y, 0);

  std::unique_ptr<Ball> high = Throw(50, 50, 100, 0, 0, -1);
  high->vy = 20;
  ASSERT_TRUE(StepBall(*high));  // 100 + 19 + 21 passes the ceiling at 128
  EXPECT_EQ(high->object->y, 128 - kBallClearance);
  EXPECT_EQ(high->vy, -19);
  EXPECT_EQ(high->object->height, 0);
}

TEST_F(BallTest, OutsideEveryRegionItKeepsBouncingInPlace) {
  std::unique_ptr<Ball> ball = Throw(190, 50, 50, 30, 0, -3);
  ASSERT_TRUE(StepBall(*ball));  // (220, 50) lies in no region
  EXPECT_EQ(ball->object->x, 190);
  EXPECT_EQ(ball->object->region, &world.map.regions[1]);
  int32_t lowest = ball->object->y;
  int32_t highest = ball->object->y;
  while (StepBall(*ball)) {
    EXPECT_EQ(ball->object->x, 190);
    lowest = std::min(lowest, ball->object->y);
    highest = std::max(highest, ball->object->y);
  }
  EXPECT_LT(lowest, 10);
  EXPECT_GT(highest, 20);
}

TEST_F(BallTest, CrossesIntoTheNextRegionWithRelinking) {
  std::unique_ptr<Ball> ball = Throw(90, 50, 50, 20, 0, -1);
  ASSERT_TRUE(StepBall(*ball));
  EXPECT_EQ(ball->object->region, &world.map.regions[1]);
  EXPECT_TRUE(test::Lists(world.map.regions[1].objects, ball->object.get()));
  EXPECT_FALSE(test::Lists(world.map.regions[0].objects, ball->object.get()));
}

}  // namespace
}  // namespace vavodor
