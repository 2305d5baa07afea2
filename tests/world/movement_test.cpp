// Moving objects between regions: placement by lookup, walking through openings, being stopped
// by closed walls and "No Entry" floors, and the regions' object lists.
#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

#include "support/loaded_map.h"
#include "world/camera.h"
#include "world/map.h"
#include "world/sine_table.h"
#include "world/surface_flags.h"
#include "world/world_object.h"

namespace vavodor {
namespace {

using test::Lists;
using test::LoadedMap;
using test::MapBuilder;
using test::TempDir;

constexpr int32_t kNorth = 0;    // +z
constexpr int32_t kEast = 512;   // +x
constexpr int32_t kWest = 1536;  // −x

// One side of a room: the wall from this corner to the next, and what lies beyond it.
struct Side {
  int32_t x;
  int32_t z;
  int32_t type = kClosedWall;
  uint32_t regionBeyond = 0;
  uint32_t sectorBeyond = 0;
};

// Builds rooms whose corners are shared by coordinates, so walls between two rooms are partners.
class RoomBuilder {
 public:
  // Corners in wall order (inside on the right); returns the region index.
  uint32_t AddRoom(const std::vector<Side>& sides) {
    std::vector<uint32_t> walls;
    for (size_t i = 0; i < sides.size(); ++i) {
      const Side& from = sides[i];
      const Side& to = sides[(i + 1) % sides.size()];
      MapBuilder::WallRecord wall;
      wall.a = Vertex(from.x, from.z);
      wall.b = Vertex(to.x, to.z);
      wall.type = from.type;
      wall.region = from.regionBeyond;
      wall.sector = from.sectorBeyond;
      walls.push_back(map.AddWall(wall));
    }
    return map.AddRegion(walls);
  }
  void AddSector(std::vector<uint32_t> regions, uint32_t floorFlags = kSolidSurface,
                 int32_t floor = 0) {
    MapBuilder::SectorRecord sector;
    sector.regions = std::move(regions);
    sector.floorFlags = floorFlags;
    sector.floor = floor;
    map.AddSector(sector);
  }

  MapBuilder map;

 private:
  uint32_t Vertex(int32_t x, int32_t z) {
    const auto key = std::make_pair(x, z);
    auto found = vertices.find(key);
    if (found == vertices.end())
      found = vertices.emplace(key, map.AddVertex(x, z)).first;
    return found->second;
  }
  std::map<std::pair<int32_t, int32_t>, uint32_t> vertices;
};

// Regions along x, all z 0..100: A 0..100 and B 100..130 (sector 0), C 130..230 (sector 1,
// "No Entry" when asked); and E, z 100..200 above A behind a closed wall (sector 0).
// A–B is a same-sector opening, B–C an opening into sector 1.
enum : uint32_t { kA, kB, kC, kE };
MapBuilder StripMap(bool noEntryC) {
  RoomBuilder rooms;
  rooms.AddRoom({{0, 0}, {0, 100}, {100, 100, kSameSectorOpening, kB, 0}, {100, 0}});
  rooms.AddRoom({{100, 0, kSameSectorOpening, kA, 0},
                 {100, 100},
                 {130, 100, kOtherSectorOpening, kC, 1},
                 {130, 0}});
  rooms.AddRoom({{130, 0, kOtherSectorOpening, kB, 0}, {130, 100}, {230, 100}, {230, 0}});
  rooms.AddRoom({{0, 100}, {0, 200}, {100, 200}, {100, 100}});
  rooms.AddSector({kA, kB, kE});
  rooms.AddSector({kC}, kSolidSurface | (noEntryC ? kNoEntry : 0u), 40);
  return rooms.map;
}

class MovementTest : public ::testing::Test {
 protected:
  void Load(const MapBuilder& builder) { world = std::make_unique<LoadedMap>(dir, builder); }
  Map& map() { return world->map; }
  Region* region(uint32_t i) { return &map().regions[i]; }
  // An object placed with relinking on, as the engine places its camera.
  void Place(WorldObject& object, int32_t x, int32_t z, int32_t mode) {
    object.map = &map();
    object.verticalMode = mode;
    object.MoveTo(x, z, true);
    ASSERT_NE(object.region, nullptr);
  }

  TempDir dir;
  std::unique_ptr<LoadedMap> world;
};

TEST_F(MovementTest, MoveToPlacesByLookupAndSetsHeldHeight) {
  Load(StripMap(false));
  WorldObject held;
  held.height = 7;
  Place(held, 180, 50, kVerticalHeld);
  EXPECT_EQ(held.region, region(kC));
  EXPECT_EQ(held.sector, &map().sectors[1]);
  EXPECT_EQ(held.y, 40 + 7);
  EXPECT_TRUE(Lists(region(kC)->objects, &held));

  WorldObject walker;
  walker.y = 999;
  Place(walker, 50, 50, kVerticalWalker);
  EXPECT_EQ(walker.y, 999);  // walkers and free objects keep their y
}

TEST_F(MovementTest, MoveToNowhereChangesNothing) {
  Load(StripMap(false));
  WorldObject object;
  Place(object, 50, 50, kVerticalHeld);
  // (150, 150) is inside the bounds but in no region; the others are outside the bounds.
  for (const auto& [x, z] : std::vector<std::pair<int32_t, int32_t>>{
           {150, 150}, {231, 50}, {-1, 50}, {50, 201}, {50, -1}}) {
    object.MoveTo(x, z, true);
    EXPECT_EQ(object.region, region(kA)) << x << "," << z;
    EXPECT_EQ(object.x, 50);
    EXPECT_EQ(object.z, 50);
  }
  // On the bounds' edge and on a wall's line counts as inside.
  object.MoveTo(230, 100, true);
  EXPECT_EQ(object.region, region(kC));
}

TEST_F(MovementTest, RelinkingFollowsTheMoveAndSameRegionChangesNoList) {
  Load(StripMap(false));
  WorldObject first;
  WorldObject second;
  Place(first, 20, 20, kVerticalHeld);
  Place(second, 30, 30, kVerticalHeld);
  ASSERT_EQ(region(kA)->objects.head->item, &second);
  first.MoveTo(60, 60, true);  // same region: the list keeps its order
  EXPECT_EQ(region(kA)->objects.head->item, &second);
  EXPECT_EQ(region(kA)->objects.tail->item, &first);
  first.MoveTo(180, 50, true);
  EXPECT_FALSE(Lists(region(kA)->objects, &first));
  EXPECT_TRUE(Lists(region(kC)->objects, &first));
  first.Unlink();
  EXPECT_FALSE(Lists(region(kC)->objects, &first));
  EXPECT_EQ(first.region, region(kC));  // Unlink leaves region and sector set
  EXPECT_EQ(first.sector, &map().sectors[1]);
}

TEST_F(MovementTest, WalkInsideTheRegionNeedsNoLookup) {
  Load(StripMap(false));
  WorldObject object;
  Place(object, 50, 50, kVerticalHeld);
  object.yaw = 256;  // north-east
  object.Walk(20, true);
  EXPECT_EQ(object.x, 50 + ((Sine(256) * 20) >> 16));
  EXPECT_EQ(object.z, 50 + ((Cosine(256) * 20) >> 16));
  EXPECT_EQ(object.region, region(kA));
  const int32_t x = object.x;
  const int32_t z = object.z;
  object.yaw = 256 + 1024;
  object.Walk(-20, true);  // backwards along the opposite heading
  EXPECT_EQ(object.x, x + ((Sine(1280) * -20) >> 16));
  EXPECT_EQ(object.z, z + ((Cosine(1280) * -20) >> 16));
  EXPECT_GT(object.x, x);
}

TEST_F(MovementTest, CameraWalksThroughAnOpeningWithoutChangingLists) {
  Load(StripMap(false));
  Camera camera;
  Place(camera, 90, 50, kVerticalWalker);
  camera.yaw = kEast;
  camera.Walk(20, false);
  EXPECT_EQ(camera.region, region(kB));
  EXPECT_EQ(camera.x, 90 + ((Sine(kEast) * 20) >> 16));
  // Walking never moves the camera from one region's list to another.
  EXPECT_TRUE(Lists(region(kA)->objects, &camera));
  EXPECT_FALSE(Lists(region(kB)->objects, &camera));
}

TEST_F(MovementTest, ClosedWallsStopTheStepEvenWithARegionBeyond) {
  Load(StripMap(false));
  WorldObject object;
  Place(object, 50, 90, kVerticalHeld);
  object.yaw = kNorth;  // E lies beyond A's closed top wall
  object.Walk(20, true);
  EXPECT_EQ(object.region, region(kA));
  EXPECT_EQ(object.z, 90);
  object.yaw = kWest;  // nothing beyond the left wall
  object.x = 10;
  object.Walk(20, true);
  EXPECT_EQ(object.x, 10);
}

TEST_F(MovementTest, NoEntryFloorStopsTheCameraButNotARelinkingMover) {
  Load(StripMap(true));
  Camera camera;
  Place(camera, 120, 50, kVerticalWalker);
  camera.yaw = kEast;
  camera.Walk(20, false);
  EXPECT_EQ(camera.region, region(kB));
  EXPECT_EQ(camera.x, 120);

  WorldObject ball;
  Place(ball, 120, 50, kVerticalFree);
  ball.yaw = kEast;
  ball.Walk(20, true);
  EXPECT_EQ(ball.region, region(kC));
  EXPECT_TRUE(Lists(region(kC)->objects, &ball));
}

TEST_F(MovementTest, LongStepLandsWhereverTheLookupFindsTheTarget) {
  Load(StripMap(false));
  Camera camera;
  Place(camera, 90, 50, kVerticalWalker);
  camera.yaw = kEast;
  camera.Walk(50, false);  // over B, which is only 30 wide, into C
  EXPECT_EQ(camera.region, region(kC));
  EXPECT_EQ(camera.sector, &map().sectors[1]);
}

TEST_F(MovementTest, StepOutsideAClosedWallsLinePassesThroughAnOpening) {
  // A square with its north-east corner cut off by a closed wall; the lower 80 units of its
  // east side open into B.
  RoomBuilder rooms;
  rooms.AddRoom({{0, 0}, {0, 100}, {80, 100}, {100, 80, kSameSectorOpening, 1, 0}, {100, 0}});
  rooms.AddRoom({{100, 0, kSameSectorOpening, 0, 0}, {100, 80}, {100, 100}, {200, 100}, {200, 0}});
  rooms.AddSector({0, 1});
  Load(rooms.map);
  WorldObject object;
  Place(object, 90, 75, kVerticalHeld);
  object.yaw = kEast;
  object.Walk(20, true);  // the target is beyond the cut corner's line and the opening's
  EXPECT_EQ(object.region, region(1));
}

}  // namespace
}  // namespace vavodor
