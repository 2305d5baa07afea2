#include "world/world_object.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "world/camera.h"
#include "world/map.h"
#include "world/sine_table.h"

namespace vavodor {
namespace {

TEST(WorldObjectTransformTest, ObjectAheadIsJustShortOfItsDistance) {
  Camera camera;
  WorldObject object;
  object.z = 100;
  object.y = 30;
  camera.y = 10;
  object.Transform(&camera);
  EXPECT_EQ(object.viewX, 0);
  // cos 0 is 65535: (100 × 65535) >> 6 falls just short of 100 × 1024.
  EXPECT_EQ(object.viewZ, (100 * 65535) >> 6);
  EXPECT_LT(object.viewZ, 100 * 1024);
  EXPECT_EQ(object.distanceKey, 99 * 99);
  EXPECT_EQ(object.viewY, 20 * 1024);
}

TEST(WorldObjectTransformTest, MeasuresInTheCamerasHeading) {
  Camera camera;
  camera.x = 50;
  camera.z = -20;
  camera.yaw = 512;  // looking along +x
  WorldObject object;
  object.x = 50 + 200;
  object.z = -20;
  object.Transform(&camera);
  const int32_t s = Sine(512);
  const int32_t c = Cosine(512);
  EXPECT_EQ(object.viewX, (200 * c) >> 6);
  EXPECT_EQ(object.viewZ, (200 * s) >> 6);
  EXPECT_EQ(object.distanceKey, (object.viewX >> 10) * (object.viewX >> 10) +
                                    (object.viewZ >> 10) * (object.viewZ >> 10));
  // Straight ahead, about 200 units away.
  EXPECT_NEAR(object.viewZ >> 10, 200, 1);
  EXPECT_NEAR(object.viewX >> 10, 0, 1);
}

TEST(WorldObjectTransformTest, WithoutCameraOnlyTheWalkerStepRuns) {
  Map map;
  map.gravity = -4;
  Sector sector;
  sector.floorHeight = 0;
  WorldObject object;
  object.map = &map;
  object.sector = &sector;
  object.verticalMode = kVerticalWalker;
  object.height = 65;
  object.y = 30;  // above the floor, below standing height
  object.viewX = 7;
  object.distanceKey = 9;
  object.Transform(nullptr);
  EXPECT_EQ(object.viewX, 7);
  EXPECT_EQ(object.distanceKey, 9);
  EXPECT_EQ(object.y, 34);
}

// The walker's y after each step, from a start y and vy, on a floor at 100 with height 65
// (standing height 165) and gravity −4.
struct WalkerCase {
  const char* name;
  int32_t startY;
  int32_t startVy;
  std::vector<int32_t> ys;  // after steps 1, 2, ...
  int32_t finalVy;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const WalkerCase& c, std::ostream* out) {
  *out << c.name;
}

class WalkerStepTest : public ::testing::TestWithParam<WalkerCase> {};

TEST_P(WalkerStepTest, FollowsGravity) {
  const WalkerCase& c = GetParam();
  Map map;
  map.gravity = -4;
  Sector sector;
  sector.floorHeight = 100;
  WorldObject walker;
  walker.map = &map;
  walker.sector = &sector;
  walker.verticalMode = kVerticalWalker;
  walker.height = 65;
  walker.y = c.startY;
  walker.vy = c.startVy;
  std::vector<int32_t> ys;
  for (size_t i = 0; i < c.ys.size(); ++i) {
    walker.Transform(nullptr);
    ys.push_back(walker.y);
  }
  EXPECT_EQ(ys, c.ys);
  EXPECT_EQ(walker.vy, c.finalVy);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WalkerStepTest,
    ::testing::Values(
        WalkerCase{"StandingStaysPut", 165, 0, {165, 165, 165}, 0},
        // 20 below standing height, above the floor: rises by 4, 8, then 12 overshoots.
        WalkerCase{"RisesInGrowingSteps", 145, 0, {149, 157, 165, 165}, 0},
        // Below the floor itself: put on standing height at once.
        WalkerCase{"BelowFloorIsLiftedAtOnce", 90, -30, {165}, 0},
        // A jump of 64: changes of 0, −4, −8, −12, −16, −20, then below standing height the
        // walker is pushed back up and put on it.
        WalkerCase{"JumpFallsBack", 229, 0, {229, 225, 217, 205, 189, 169, 165, 165}, 0},
        // Walking off a ledge 100 high: falls as after a jump, lands on standing height.
        WalkerCase{"FallsOffALedge", 265, 0, {265, 261, 253, 241, 225, 205, 181, 165}, 0}),
    [](const ::testing::TestParamInfo<WalkerCase>& info) { return info.param.name; });

TEST(WorldObjectTest, OnlyWalkersStep) {
  Map map;
  map.gravity = -4;
  Sector sector;
  for (int32_t mode : {kVerticalHeld, kVerticalFree}) {
    WorldObject object;
    object.map = &map;
    object.sector = &sector;
    object.verticalMode = mode;
    object.y = 500;
    object.Transform(nullptr);
    EXPECT_EQ(object.y, 500) << mode;
    EXPECT_EQ(object.vy, 0) << mode;
  }
}

TEST(WorldObjectTest, AccessorsAndFlags) {
  WorldObject object;
  EXPECT_EQ(object.spinX, 10);
  EXPECT_EQ(object.spinY, 20);
  EXPECT_EQ(object.spinZ, 40);
  object.SetFlags(0x12);
  object.AddFlags(0x05);
  object.ClearFlags(0x10);
  EXPECT_EQ(object.GetFlags(), 0x07u);
  object.SetHeight(10);
  object.AddHeight(-3);
  EXPECT_EQ(object.GetHeight(), 7);
  object.x = 1;
  object.y = 2;
  object.z = 3;
  int32_t x = 0;
  int32_t y = 0;
  int32_t z = 0;
  object.GetPosition(x, y, z);
  EXPECT_EQ((std::vector<int32_t>{x, y, z}), (std::vector<int32_t>{1, 2, 3}));
}

}  // namespace
}  // namespace vavodor
