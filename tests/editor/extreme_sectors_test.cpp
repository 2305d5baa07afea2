// Heights and light go into a sector as typed: a floor above its ceiling, heights at the ends of
// the 32-bit range, light far outside 0 … 255. The engine must draw such a world, with its
// pictures and bodies, from every direction without a fault and without hanging.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "editor/edit_sector_dialog.h"
#include "editor_fixture.h"
#include "render/canvas.h"

namespace vavodor {
namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kSide = 100;

// A row of three squares, each a sector of its own, joined by openings into the other sector.
test::MapBuilder SectorRow() {
  test::MapBuilder map;
  constexpr int32_t kSquares = 3;
  for (int32_t c = 0; c <= kSquares; ++c) {
    map.AddVertex(c * kSide, 0);
    map.AddVertex(c * kSide, kSide);
  }
  const auto low = [](int32_t c) { return static_cast<uint32_t>(2 * c); };
  const auto high = [](int32_t c) { return static_cast<uint32_t>(2 * c + 1); };
  for (int32_t c = 0; c < kSquares; ++c) {
    // (c, 0) → (c, 1) → (c + 1, 1) → (c + 1, 0): left, far, right, near.
    const uint32_t corners[4] = {low(c), high(c), high(c + 1), low(c + 1)};
    std::vector<uint32_t> sides;
    for (int k = 0; k < 4; ++k) {
      test::MapBuilder::WallRecord wall;
      wall.a = corners[k];
      wall.b = corners[(k + 1) % 4];
      const int32_t neighbour = k == 0 ? c - 1 : k == 2 ? c + 1 : -1;
      if (neighbour >= 0 && neighbour < kSquares) {
        wall.type = 4;
        wall.region = static_cast<uint32_t>(neighbour);
        wall.sector = static_cast<uint32_t>(neighbour);
      }
      sides.push_back(map.AddWall(wall));
    }
    test::MapBuilder::SectorRecord sector;
    sector.regions = {map.AddRegion(sides)};
    map.AddSector(sector);
  }
  return map;
}

// Pictures and bodies in every sector.
std::vector<test::EntrySpec> RowWorld() {
  std::vector<test::EntrySpec> entries = test::EditorEntries();
  std::vector<test::EntrySpec> row = test::EngineWorld(SectorRow());
  for (const test::EntrySpec& e : row) {
    if (e.name == "MAP.RAM")
      test::SetEntry(entries, e.name, e.data);
  }
  test::SetEntry(entries, "ABMPOBJS.TXT",
                 test::ToBytes("0 50 0 50 0 0\r\n1 150 0 60 20 0\r\n0 250 0 40 -30 0\r\n"));
  test::SetEntry(entries, "APLYOBJS.TXT",
                 test::ToBytes("1 60 0 30 0 0 0 10 150 128 128 128 7\r\n"
                               "0 160 0 30 0 0 0 0 150 128 128 128 2\r\n"
                               "1 260 0 70 0 0 0 -5 150 128 128 128 4\r\n"));
  return entries;
}

struct Heights {
  int32_t floor;
  int32_t ceiling;
  int32_t intensity;
};

struct ExtremeCase {
  const char* name;
  std::vector<Heights> sectors;  // left, middle (the camera's), right
  int32_t eyeAbove = 65;         // the camera's eye above its floor
};

const std::vector<ExtremeCase> kCases = {
    {"FloorAboveCeilingHere", {{0, 128, 0}, {100, 0, 0}, {0, 128, 0}}},
    {"FloorAboveCeilingBeyond", {{50, -50, 0}, {0, 128, 0}, {300, 10, 0}}},
    {"FloorAndCeilingEqual", {{64, 64, 0}, {0, 0, 0}, {-3, -3, 0}}},
    {"HeightsAtTheEnds", {{kMin, kMax, 0}, {kMin, kMax, 0}, {kMax, kMin, 0}}},
    {"HugeStepsBetweenSectors", {{kMax, kMax, 0}, {0, 128, 0}, {kMin, kMin, 0}}},
    {"CameraOnAHugeFloor", {{0, 128, 0}, {kMax - 100, kMax, 0}, {-1000000000, 1000000000, 0}}},
    {"CameraFarBelowItsCeiling", {{0, 128, 0}, {0, 1000000000, 0}, {0, 128, 0}}, 999999000},
    {"LightAtTheEnds", {{0, 128, kMax}, {0, 128, kMin}, {0, 128, kMax - 127}}},
    {"LightBelowAndAbove", {{0, 128, -256}, {0, 128, 1000}, {0, 128, -129}}},
};

class ExtremeSectorsTest : public ::testing::TestWithParam<ExtremeCase> {};

TEST_P(ExtremeSectorsTest, TheWorldStillDraws) {
  const ExtremeCase& c = GetParam();
  test::EditorWorld world(RowWorld());
  Map& map = world.map();
  ASSERT_EQ(map.sectorCount, 3u);
  // Typed into Edit Sector, as the user would.
  for (size_t i = 0; i < c.sectors.size(); ++i) {
    map.SetSelectedSector(&map.sectors[i]);
    EditSectorDialog dialog;
    ASSERT_TRUE(dialog.Open(world.editor()).ok());
    dialog.floorHeight = c.sectors[i].floor;
    dialog.ceilingHeight = c.sectors[i].ceiling;
    dialog.intensity = c.sectors[i].intensity;
    ASSERT_TRUE(dialog.Ok(world.editor()).ok());
  }
  Camera& camera = world.camera();
  camera.MoveTo(150, 50, true);
  ASSERT_EQ(camera.sector, &map.sectors[1]);
  camera.height = c.eyeAbove;
  camera.y = map.sectors[1].floorHeight + c.eyeAbove;
  // Every direction, looking up and down, with the walker step taking the eye where it goes.
  for (int32_t pitch : {0, 60, -60}) {
    world.engine.LookStraight();
    if (pitch > 0)
      world.engine.LookUp(pitch);
    if (pitch < 0)
      world.engine.LookDown(-pitch);
    for (int32_t yaw = 0; yaw < 2048; yaw += 128) {
      camera.yaw = yaw;
      world.engine.Frame();
    }
  }
  // Walking and throwing through the openings as well.
  for (int i = 0; i < 20; ++i) {
    world.engine.MoveForward(true, false);
    world.engine.ThrowBall();
    world.engine.Frame();
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ExtremeSectorsTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vavodor
