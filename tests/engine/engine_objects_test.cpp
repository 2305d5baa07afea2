// The engine's objects: the placed lists read at load and freed at unload, and the magic balls
// thrown with Insert, stepped in every frame and removed when their life runs out.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/ball.h"
#include "engine/engine.h"
#include "engine/magic_balls.h"
#include "engine_world.h"
#include "render/canvas.h"
#include "support/body_builder.h"
#include "world/bitmap_object.h"
#include "world/camera.h"
#include "world/map.h"
#include "world/polygon_object.h"
#include "world/sine_table.h"

namespace vavodor {
namespace {

using test::EntrySpec;
using test::SetEntry;
using test::ToBytes;

// Numbers handed out in order in place of std::rand.
std::vector<int> script;
size_t scripted = 0;
int Scripted() {
  return script[scripted++];
}

int32_t CountListed(const ObjectList& list) {
  int32_t n = 0;
  for (const ListNode* node = list.head; node != nullptr; node = node->next)
    ++n;
  return n;
}

// A 2 × 1 grid with four sprite images; templates 6 … 9 show sprites 0 … 3; one placed picture
// and one placed tile that spins.
std::vector<EntrySpec> ObjectWorld() {
  std::vector<EntrySpec> entries = test::EngineWorld(test::GridMap(2, 1));
  std::string sprites;
  for (int i = 0; i < 4; ++i) {
    const std::string name = "S" + std::to_string(i) + ".BIN";
    sprites += name + "\r\n";
    SetEntry(entries, name, test::BinImage(2, 3, {1, 2, 3, 4, 5, static_cast<uint8_t>(i + 1)}));
  }
  SetEntry(entries, "MBMPS.TXT", ToBytes(sprites));
  SetEntry(entries, "MBMPOBJS.TXT",
           ToBytes("A 0\r\nB 0\r\nC 0\r\nD 0\r\nE 0\r\nF A 2 0 1 0\r\n"
                   "BALL1 0\r\nBALL2 1\r\nBALL3 2\r\nBALL4 3\r\n"));
  SetEntry(entries, "MPLYOBJS.TXT", ToBytes("TILE.BOD\r\n"));
  SetEntry(entries, "TILE.BOD", test::FloorTile(16).Encode());
  SetEntry(entries, "ABMPOBJS.TXT", ToBytes("5 150 0 50 0 0\r\n"));
  SetEntry(entries, "APLYOBJS.TXT", ToBytes("0 150 0 20 0 0 0 10 150 128 128 128 2\r\n"));
  return entries;
}

class EngineObjectsTest : public ::testing::Test {
 protected:
  Status Load(const std::vector<EntrySpec>& entries) {
    const std::string path = test::WriteArchive(dir, entries, "VAVODOR.REZ");
    return engine.Load(64, 40, kTopDown, path.c_str(), 7);
  }
  void LoadWorld() {
    const Status status = Load(ObjectWorld());
    ASSERT_TRUE(status.ok()) << status.message();
  }
  Map& map() { return *engine.GetMap(); }
  // Every item of the regions' lists that is neither the camera nor a placed object.
  int32_t ListedBallObjects() {
    int32_t n = 0;
    for (const Region& region : map().regions) {
      for (const ListNode* node = region.objects.head; node != nullptr; node = node->next) {
        const bool placed = std::any_of(
            map().placedObjects.begin(), map().placedObjects.end(),
            [node](const std::unique_ptr<WorldObject>& o) { return o.get() == node->item; });
        n += placed || node->item == engine.GetCamera() ? 0 : 1;
      }
    }
    return n;
  }

  test::TempDir dir;
  Engine engine;
};

TEST_F(EngineObjectsTest, LoadPlacesTheListedObjectsAndTheFramesTurnTheBody) {
  LoadWorld();
  ASSERT_EQ(CountListed(map().bitmapObjects), 1);
  ASSERT_EQ(CountListed(map().polygonObjects), 1);
  EXPECT_EQ(map().placedObjects.size(), 2u);
  auto* tile = static_cast<PolygonObject*>(map().polygonObjects.head->item);
  EXPECT_TRUE(test::Lists(map().regions[1].objects, tile));
  const int32_t spin = tile->spinY;
  // The camera at (50, 50) looks along +z; the tile at (150, 20) lies behind and to the right.
  engine.GetCamera()->yaw = 512;  // now it lies ahead, below the eye
  engine.Frame();
  engine.Frame();
  EXPECT_EQ(tile->drawn, 1);
  EXPECT_EQ(tile->yaw, 2 * spin);
  engine.Unload();
  EXPECT_FALSE(engine.IsLoaded());
}

TEST_F(EngineObjectsTest, ABadPlacementListLeavesTheEngineUnloaded) {
  std::vector<EntrySpec> entries = ObjectWorld();
  SetEntry(entries, "APLYOBJS.TXT", ToBytes("3 150 0 20 0 0 0 10 150 128 128 128 2\r\n"));
  const Status status = Load(entries);
  EXPECT_EQ(status.message(),
            "APLYOBJS.TXT line 1: template index 3, but 1 polygon object templates were loaded");
  EXPECT_FALSE(engine.IsLoaded());
  test::RemoveEntry(entries, "ABMPOBJS.TXT");
  EXPECT_FALSE(Load(entries).ok());
}

TEST_F(EngineObjectsTest, TheFiveDrawsOfAThrowChooseTemplateSpeedPullLiftAndHeading) {
  LoadWorld();
  Camera& camera = *engine.GetCamera();
  camera.yaw = 300;
  struct Case {
    std::vector<int> draws;
    int32_t sprite, shift, ay, lift, heading;
  };
  for (const Case& c :
       {Case{{0, 0, 0, 0, 100}, 0, 10, -1, 55, 300}, Case{{7, 3, 4, 19, 0}, 3, 13, -5, 74, 200},
        Case{{5, 6, 9, 21, 399}, 1, 12, -5, 56, 399}}) {
    script = c.draws;
    scripted = 0;
    std::unique_ptr<Ball> ball = MakeThrownBall(map(), camera, Scripted);
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(scripted, 5u);
    auto& picture = static_cast<BitmapObject&>(*ball->object);
    EXPECT_EQ(picture.frames, (std::vector<Bitmap*>{&map().spriteImages[c.sprite]}));
    EXPECT_EQ(ball->vx, Sine(c.heading) >> c.shift);
    EXPECT_EQ(ball->vz, Cosine(c.heading) >> c.shift);
    EXPECT_EQ(ball->vy, 0);
    EXPECT_EQ(ball->ay, c.ay);
    EXPECT_EQ(ball->life, kBallLife);
    EXPECT_EQ(picture.x, camera.x);
    EXPECT_EQ(picture.z, camera.z);
    EXPECT_EQ(picture.y, camera.sector->floorHeight + c.lift);
    EXPECT_EQ(picture.GetHeight(), 0);
    EXPECT_EQ(picture.verticalMode, kVerticalFree);
    EXPECT_TRUE(test::Lists(camera.region->objects, &picture));
    picture.Unlink();
  }
}

TEST_F(EngineObjectsTest, AWorldWithoutBallTemplatesThrowsNothingButStillDrawsFive) {
  std::vector<EntrySpec> entries = ObjectWorld();
  SetEntry(entries, "MBMPOBJS.TXT", ToBytes("A 0\r\nB 0\r\nC 0\r\nD 0\r\nE 0\r\nF 0\r\nG 0\r\n"));
  ASSERT_TRUE(Load(entries).ok());
  script = {1, 0, 0, 0, 0};
  scripted = 0;
  EXPECT_EQ(MakeThrownBall(map(), *engine.GetCamera(), Scripted), nullptr);
  EXPECT_EQ(scripted, 5u);
  script = {0, 0, 0, 0, 0};  // template 6 exists
  scripted = 0;
  std::unique_ptr<Ball> ball = MakeThrownBall(map(), *engine.GetCamera(), Scripted);
  ASSERT_NE(ball, nullptr);
  ball->object->Unlink();
  engine.ThrowBall();
  engine.Frame();  // a throw that finds no template leaves nothing to step
}

TEST_F(EngineObjectsTest, ABallIsRemovedOnThe152ndFrameAfterItsThrow) {
  LoadWorld();
  engine.ThrowBall();
  ASSERT_NE(engine.GetBalls().head, nullptr);
  const auto* ball = static_cast<const Ball*>(engine.GetBalls().head->item);
  const WorldObject* picture = ball->object.get();
  int32_t lowest = picture->y;
  int32_t highest = picture->y;
  for (int frame = 1; frame <= 151; ++frame) {
    engine.Frame();
    ASSERT_NE(engine.GetBalls().head, nullptr) << "gone after frame " << frame;
    lowest = std::min(lowest, picture->y);
    highest = std::max(highest, picture->y);
  }
  EXPECT_LT(lowest, highest);
  EXPECT_EQ(ListedBallObjects(), 1);
  engine.Frame();
  EXPECT_EQ(engine.GetBalls().head, nullptr);
  EXPECT_EQ(ListedBallObjects(), 0);
}

TEST_F(EngineObjectsTest, TheNodePoolGrowsPastItsFirst416CellsForBalls) {
  LoadWorld();
  // Every ball takes two cells (its region's list and the ball list): 300 balls need more than
  // the 416 cells the pool starts with.
  for (int i = 0; i < 300; ++i)
    engine.ThrowBall();
  EXPECT_EQ(CountListed(engine.GetBalls()), 300);
  EXPECT_EQ(ListedBallObjects(), 300);
  EXPECT_GT(theNodePool->CellCount(), 416);
}

TEST_F(EngineObjectsTest, ABallThePoolCannotListIsReleased) {
  LoadWorld();
  // Memory running out: the pool keeps the cells it has and gets no more.
  theNodePool->SetCellLimit(theNodePool->CellCount());
  for (int i = 0; i < 300; ++i)
    engine.ThrowBall();
  const int32_t balls = CountListed(engine.GetBalls());
  EXPECT_LT(balls, 300);
  EXPECT_GT(balls, 150);
  EXPECT_EQ(ListedBallObjects(), balls);
  for (int frame = 0; frame < 152; ++frame)
    engine.Frame();
  EXPECT_EQ(engine.GetBalls().head, nullptr);
  EXPECT_EQ(ListedBallObjects(), 0);
  // The cells came back: a new throw is listed again.
  engine.ThrowBall();
  EXPECT_EQ(CountListed(engine.GetBalls()), 1);
}

TEST_F(EngineObjectsTest, TheSameSeedThrowsTheSameBalls) {
  std::vector<int32_t> first;
  for (int run = 0; run < 2; ++run) {
    LoadWorld();
    std::vector<int32_t> speeds;
    for (int i = 0; i < 5; ++i)
      engine.ThrowBall();
    for (const ListNode* node = engine.GetBalls().head; node != nullptr; node = node->next) {
      const auto* ball = static_cast<const Ball*>(node->item);
      speeds.insert(speeds.end(), {ball->vx, ball->vz, ball->ay, ball->object->y});
    }
    if (run == 0)
      first = speeds;
    else
      EXPECT_EQ(speeds, first);
  }
}

}  // namespace
}  // namespace vavodor
