#include "engine/engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include <string>
#include <vector>

#include "data/node_pool.h"
#include "engine_world.h"
#include "render/canvas.h"
#include "render/render_state.h"
#include "world/camera.h"
#include "world/map.h"
#include "world/sine_table.h"
#include "world/surface_flags.h"

namespace vavodor {
namespace {

using test::EngineWorld;
using test::EntrySpec;
using test::GridMap;
using test::Lists;
using test::MapBuilder;
using test::TempDir;

// 17 or more separate rooms side by side, each its own sector; sector i's floor is 10 × i.
MapBuilder RoomsMap(int count) {
  MapBuilder map;
  for (int i = 0; i < count; ++i) {
    const int32_t x = i * 200;
    const uint32_t region = map.AddPolygon({{x, 0}, {x, 100}, {x + 100, 100}, {x + 100, 0}});
    MapBuilder::SectorRecord sector;
    sector.floor = 10 * i;
    sector.ceiling = 300;
    sector.regions = {region};
    map.AddSector(sector);
  }
  return map;
}

class EngineTest : public ::testing::Test {
 protected:
  Status Load(const std::vector<EntrySpec>& entries, int32_t width = 64, int32_t height = 40) {
    const std::string path = test::WriteArchive(dir, entries, "VAVODOR.REZ");
    return engine.Load(width, height, kTopDown, path.c_str(), 1);
  }
  void LoadGrid() {
    const Status status = Load(EngineWorld(GridMap(3, 3)));
    ASSERT_TRUE(status.ok()) << status.message();
  }
  Camera& camera() { return *engine.GetCamera(); }

  TempDir dir;
  Engine engine;
};

TEST_F(EngineTest, LoadStandsTheCameraAtTheFirstRegionsReferencePoint) {
  LoadGrid();
  EXPECT_TRUE(engine.IsLoaded());
  EXPECT_TRUE(engine.IsReady());
  const Map& map = *engine.GetMap();
  EXPECT_EQ(map.gravity, kWorldGravity);
  EXPECT_EQ(camera().x, map.regions[0].refX);
  EXPECT_EQ(camera().z, map.regions[0].refZ);
  EXPECT_EQ(camera().region, &map.regions[0]);
  EXPECT_EQ(camera().yaw, 0);
  EXPECT_EQ(camera().height, kEyeHeight);
  EXPECT_EQ(camera().verticalMode, kVerticalWalker);
  // Attach already stood it in region 0 (the first region of the only sector), so placing it
  // there with relinking on finds no change of region and lists it nowhere.
  EXPECT_FALSE(Lists(map.regions[0].objects, &camera()));
  EXPECT_EQ(engine.GetCanvas()->width, 64);
  EXPECT_EQ(engine.GetCanvas()->height, 40);
  EXPECT_NE(theNodePool, nullptr);
  EXPECT_EQ(map.sky.width, 64u);
}

TEST_F(EngineTest, CameraStartsAboveTheSeventeenthSectorAndSettles) {
  const Status status = Load(EngineWorld(RoomsMap(18)));
  ASSERT_TRUE(status.ok()) << status.message();
  // Attach stood it in sector 16 (floor 160); the start point is in region 0 (floor 0).
  EXPECT_EQ(camera().y, 160 + kEyeHeight);
  EXPECT_EQ(camera().sector, &engine.GetMap()->sectors[0]);
  // Moved there from sector 16's region with relinking on, so listed in region 0.
  EXPECT_TRUE(Lists(engine.GetMap()->regions[0].objects, &camera()));
  for (int i = 0; i < 40; ++i)
    engine.Frame();
  EXPECT_EQ(camera().y, kEyeHeight);
  EXPECT_EQ(camera().vy, 0);
}

TEST_F(EngineTest, SmallMapAttachesToItsFirstSector) {
  const Status status = Load(EngineWorld(RoomsMap(3)));
  ASSERT_TRUE(status.ok()) << status.message();
  EXPECT_EQ(camera().y, kEyeHeight);  // sector 0's floor, 0, plus the eye height

  // The canvas has room for twice the largest wall count of the map's regions.
  EXPECT_GE(engine.GetCanvas()->clipBufferA.size(), 8u);

  Map& map = *engine.GetMap();
  Camera other;
  EXPECT_TRUE(other.Attach(&map, 30));
  EXPECT_EQ(other.sector, &map.sectors[0]);
  EXPECT_EQ(other.region, map.sectors[0].regions[0]);
  EXPECT_EQ(other.x, map.sectors[0].regions[0]->refX);
  EXPECT_EQ(other.y, 30);
  EXPECT_FALSE(Camera().Attach(nullptr, 30));
}

struct LoadFailure {
  const char* name;
  const char* entry;  // removed, or replaced by bad bytes
  bool truncate;
  const char* expected;  // part of the message
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const LoadFailure& c, std::ostream* out) {
  *out << c.name;
}

class EngineLoadFailureTest : public EngineTest,
                              public ::testing::WithParamInterface<LoadFailure> {};

TEST_P(EngineLoadFailureTest, ReportsTheFailingLoaderAndStaysUnloaded) {
  const LoadFailure& c = GetParam();
  std::vector<EntrySpec> entries = EngineWorld(GridMap(2, 1));
  if (c.truncate) {
    test::SetEntry(entries, c.entry, test::Bytes{1, 2, 3});
  } else {
    test::RemoveEntry(entries, c.entry);
  }
  const Status status = Load(entries);
  ASSERT_FALSE(status.ok());
  EXPECT_NE(status.message().find(c.expected), std::string::npos) << status.message();
  EXPECT_FALSE(engine.IsLoaded());
  EXPECT_FALSE(engine.IsReady());
  EXPECT_EQ(engine.GetMap(), nullptr);
  EXPECT_EQ(engine.GetCamera(), nullptr);
  EXPECT_EQ(theNodePool, nullptr);
  // Nothing acts on a partial world.
  engine.Frame();
  engine.MoveForward(true, false);
  engine.TurnLeft(false, true);
  engine.LookUp(12);
  engine.Jump(64);
  engine.SetTime(55);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EngineLoadFailureTest,
    ::testing::Values(LoadFailure{"NoPalette", "GLOBAL.PAL", false, "GLOBAL.PAL"},
                      LoadFailure{"ShortPalette", "GLOBAL.PAL", true, "GLOBAL.PAL"},
                      LoadFailure{"NoColorTable", "GLOBAL.CLT", false, "GLOBAL.CLT"},
                      LoadFailure{"NoMap", "MAP.RAM", false, "MAP.RAM"},
                      LoadFailure{"TruncatedMap", "MAP.RAM", true, "MAP.RAM"},
                      LoadFailure{"NoTextureList", "MTXTS.TXT", false, "MTXTS.TXT"},
                      LoadFailure{"NoSky", "DUNES.BIN", false, "DUNES.BIN"},
                      LoadFailure{"ShortSky", "DUNES.BIN", true, "DUNES.BIN"}),
    [](const ::testing::TestParamInfo<LoadFailure>& info) { return info.param.name; });

TEST_F(EngineTest, MissingArchiveIsReported) {
  const std::string path = dir.File("NOWHERE.REZ");
  const Status status = engine.Load(64, 40, kTopDown, path.c_str(), 1);
  ASSERT_FALSE(status.ok());
  EXPECT_NE(status.message().find("NOWHERE.REZ"), std::string::npos) << status.message();
  EXPECT_FALSE(engine.IsLoaded());
}

TEST_F(EngineTest, MapWithoutSectorsIsReported) {
  MapBuilder map;
  map.AddPolygon({{0, 0}, {0, 100}, {100, 100}, {100, 0}});
  const Status status = Load(EngineWorld(map));
  ASSERT_FALSE(status.ok());
  EXPECT_NE(status.message().find("MAP.RAM"), std::string::npos) << status.message();
  EXPECT_FALSE(engine.IsLoaded());
}

TEST_F(EngineTest, AFailedLoadAfterAGoodOneLeavesNothingLoaded) {
  LoadGrid();
  std::vector<EntrySpec> entries = EngineWorld(GridMap(2, 2));
  test::RemoveEntry(entries, "DUNES.BIN");
  EXPECT_FALSE(Load(entries).ok());
  EXPECT_FALSE(engine.IsLoaded());
  LoadGrid();  // and a later good one works again
  engine.Frame();
  EXPECT_TRUE(engine.IsLoaded());
}

TEST_F(EngineTest, UnloadFreesTheWorld) {
  LoadGrid();
  engine.Frame();
  engine.Unload();
  EXPECT_FALSE(engine.IsLoaded());
  EXPECT_EQ(engine.GetMap(), nullptr);
  EXPECT_EQ(engine.GetCanvas(), nullptr);
  EXPECT_EQ(theNodePool, nullptr);
  EXPECT_EQ(renderState.currentCamera, nullptr);
  engine.Frame();
  engine.Unload();
}

TEST_F(EngineTest, WalksAndTurnsByTheStepsRunningOrNot) {
  LoadGrid();
  const int32_t x = camera().x;
  const int32_t z = camera().z;
  engine.MoveForward(false, true);  // strafe makes no difference to a forward step
  EXPECT_EQ(camera().z, z + ((Cosine(0) * 20) >> 16));
  engine.MoveBackward(true, false);
  EXPECT_EQ(camera().z, z + ((Cosine(0) * 20) >> 16) + ((Cosine(0) * -50) >> 16));
  EXPECT_EQ(camera().x, x);
  engine.TurnRight(false, false);
  EXPECT_EQ(camera().yaw, 20);
  engine.TurnLeft(true, false);
  EXPECT_EQ(camera().yaw, -30);
  engine.SetWalkStep(7);
  engine.SetRunStep(9);
  EXPECT_EQ(engine.GetWalkStep(), 7);
  EXPECT_EQ(engine.GetRunStep(), 9);
  engine.TurnRight(false, false);
  engine.TurnRight(true, false);
  EXPECT_EQ(camera().yaw, -14);
}

TEST_F(EngineTest, StrafingStepsSidewaysWithoutTurning) {
  LoadGrid();
  const int32_t x = camera().x;
  const int32_t z = camera().z;
  engine.TurnLeft(true, true);  // Left with Alt and Shift: 50 to the left
  EXPECT_EQ(camera().yaw, 0);
  EXPECT_EQ(camera().x, x + ((Sine(-512) * 50) >> 16));
  EXPECT_EQ(camera().z, z + ((Cosine(-512) * 50) >> 16));
  EXPECT_LT(camera().x, x);
  engine.TurnRight(false, true);
  EXPECT_EQ(camera().yaw, 0);
  EXPECT_EQ(camera().x, x + ((Sine(-512) * 50) >> 16) + ((Sine(512) * 20) >> 16));
}

TEST_F(EngineTest, WalkingIsStoppedByAClosedWallAndANoEntryFloor) {
  // Region 0, then through an opening region 1 in a "No Entry" sector.
  MapBuilder map;
  const uint32_t a0 = map.AddVertex(0, 0);
  const uint32_t a1 = map.AddVertex(0, 100);
  const uint32_t a2 = map.AddVertex(100, 100);
  const uint32_t a3 = map.AddVertex(100, 0);
  const uint32_t b2 = map.AddVertex(200, 100);
  const uint32_t b3 = map.AddVertex(200, 0);
  const auto wall = [&](uint32_t a, uint32_t b, int32_t type, uint32_t region, uint32_t sector) {
    MapBuilder::WallRecord w;
    w.a = a;
    w.b = b;
    w.type = type;
    w.region = region;
    w.sector = sector;
    return map.AddWall(w);
  };
  map.AddRegion(
      {wall(a0, a1, 1, 0, 0), wall(a1, a2, 1, 0, 0), wall(a2, a3, 4, 1, 1), wall(a3, a0, 1, 0, 0)});
  map.AddRegion(
      {wall(a3, a2, 4, 0, 0), wall(a2, b2, 1, 0, 0), wall(b2, b3, 1, 0, 0), wall(b3, a3, 1, 0, 0)});
  MapBuilder::SectorRecord open;
  open.regions = {0};
  map.AddSector(open);
  MapBuilder::SectorRecord closed;
  closed.regions = {1};
  closed.floorFlags = kSolidSurface | kNoEntry;
  map.AddSector(closed);
  const Status status = Load(EngineWorld(map));
  ASSERT_TRUE(status.ok()) << status.message();

  engine.TurnRight(false, false);  // not quite straight north
  for (int i = 0; i < 10; ++i)
    engine.MoveForward(false, false);
  EXPECT_LE(camera().z, 100);
  EXPECT_EQ(camera().region, &engine.GetMap()->regions[0]);
  camera().yaw = 512;  // east, towards the "No Entry" sector
  for (int i = 0; i < 10; ++i)
    engine.MoveForward(false, false);
  EXPECT_LE(camera().x, 100);
  EXPECT_EQ(camera().region, &engine.GetMap()->regions[0]);
}

TEST_F(EngineTest, PitchStaysWithinItsLimit) {
  LoadGrid();
  std::vector<int32_t> pitches;
  for (int i = 0; i < 6; ++i) {
    engine.LookUp(12);
    pitches.push_back(engine.GetCanvas()->pitch);
  }
  EXPECT_EQ(pitches, (std::vector<int32_t>{12, 24, 36, 48, 60, 60}));
  engine.LookDown(12);
  EXPECT_EQ(engine.GetCanvas()->pitch, 48);
  engine.LookStraight();
  EXPECT_EQ(engine.GetCanvas()->pitch, 0);
}

TEST_F(EngineTest, SetTimeKeepsTheDifferenceAndTellsTheMap) {
  LoadGrid();
  engine.SetTime(55);
  engine.SetTime(165);
  EXPECT_EQ(engine.GetMap()->time, 165);
  EXPECT_EQ(engine.GetMap()->timeDelta, 110);
}

TEST_F(EngineTest, JumpRisesAndGravityBringsTheCameraBack) {
  LoadGrid();
  const int32_t standing = camera().y;
  ASSERT_EQ(standing, kEyeHeight);
  engine.Jump(64);
  EXPECT_EQ(camera().y, standing + 64);
  std::vector<int32_t> drops;
  for (int i = 0; i < 4; ++i) {
    const int32_t before = camera().y;
    engine.Frame();
    drops.push_back(before - camera().y);
  }
  EXPECT_EQ(drops, (std::vector<int32_t>{0, 4, 8, 12}));
  for (int i = 0; i < 10; ++i)
    engine.Frame();
  EXPECT_EQ(camera().y, standing);
}

TEST_F(EngineTest, ACameraListedInItsRegionFallsTwiceAsFast) {
  const Status status = Load(EngineWorld(RoomsMap(18)));
  ASSERT_TRUE(status.ok()) << status.message();
  for (int i = 0; i < 40; ++i)
    engine.Frame();
  ASSERT_EQ(camera().y, kEyeHeight);
  engine.Jump(64);
  // The camera is listed in the region it stands in, so when that region is drawn its walker
  // step runs a second time: each frame takes two steps of the fall.
  engine.Frame();
  EXPECT_EQ(camera().y, kEyeHeight + 64 - 4);
  engine.Frame();
  EXPECT_EQ(camera().y, kEyeHeight + 64 - 4 - 8 - 12);
}

TEST_F(EngineTest, FrameMakesTheCameraCurrentAndDrawsEveryPixel) {
  LoadGrid();
  Canvas& canvas = *engine.GetCanvas();
  const size_t size = static_cast<size_t>(canvas.width) * static_cast<size_t>(canvas.height);
  std::fill(canvas.pixels, canvas.pixels + size, test::kNeverDrawn);
  engine.Frame();
  EXPECT_EQ(renderState.currentCamera, &camera());
  // Floors, ceilings and walls paint every pixel of the view each frame.
  EXPECT_EQ(std::count(canvas.pixels, canvas.pixels + size, test::kNeverDrawn), 0);
}

// A texture of one colour, and a colour table that leaves every colour as it is, so each
// pixel tells which surface drew it.
test::Bytes SolidTexture(uint8_t colour) {
  return test::BinImage(test::kTextureSide, test::kTextureSide,
                        test::Bytes(test::kTextureSide * test::kTextureSide, colour));
}

TEST_F(EngineTest, TheFarWallStartsAtTheColumnItsEndsProjectTo) {
  // A room 200 wide and 600 deep; the camera stands at its centre (100, 300) looking north at
  // the far wall, 300 ahead, whose ends are 100 to either side.
  MapBuilder map;
  const uint32_t sw = map.AddVertex(0, 0);
  const uint32_t nw = map.AddVertex(0, 600);
  const uint32_t ne = map.AddVertex(200, 600);
  const uint32_t se = map.AddVertex(200, 0);
  MapBuilder::WallRecord far;
  far.a = nw;
  far.b = ne;
  far.texture = 1;
  map.AddRegion({map.AddWall(sw, nw), map.AddWall(far), map.AddWall(ne, se), map.AddWall(se, sw)});
  MapBuilder::SectorRecord sector;
  sector.regions = {0};
  map.AddSector(sector);
  std::vector<EntrySpec> entries = EngineWorld(map);
  test::SetEntry(entries, "T0.BIN", SolidTexture(10));
  test::SetEntry(entries, "T1.BIN", SolidTexture(200));
  test::Bytes identity;
  for (int c = 0; c < 256; ++c)
    identity.insert(identity.end(), 256, static_cast<uint8_t>(c));
  test::SetEntry(entries, "GLOBAL.CLT", identity);
  const Status status = Load(entries, 320, 200);
  ASSERT_TRUE(status.ok()) << status.message();
  ASSERT_EQ(camera().x, 100);
  ASSERT_EQ(camera().z, 300);
  engine.Frame();

  // Left end in camera space: x = (−100 × 65535) >> 6 = −102399, z = (300 × 65535) >> 6 =
  // 307195; its column is ((−102399 × 163840) / 307195 + 163840) >> 10 = 106. The right end,
  // x = 102398, gives the column after the last, 213.
  const Canvas& canvas = *engine.GetCanvas();
  const uint8_t* horizon = canvas.rowTable[100];
  for (int column = 106; column < 213; ++column) {
    EXPECT_EQ(horizon[column], 200) << column;
  }
  EXPECT_EQ(horizon[105], 10);
  EXPECT_EQ(horizon[213], 10);
}

}  // namespace
}  // namespace vavodor
