// The geometry compiler on a small source of two sectors: the start region moves to index 0,
// vertices are shared, every loop is wound for the engine whichever way it was written, walls
// get their types, what lies beyond them and their partners, and the map loader of the project
// reads the result back the same way.
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "compiled_map.h"
#include "data/res_mgr.h"
#include "map_writer.h"
#include "support/archive_builder.h"
#include "tools/world_source_fixture.h"
#include "world/map.h"
#include "world_check.h"

namespace vavodor::test {
namespace {

using world::CompiledMap;
using world::MapWall;

// Sector "a": a west room written counter-clockwise with its south edge textured T1, and an
// east room, the start, sharing the edge x = 100. Sector "b": a north room written the engine's
// way round, sharing the west room's north edge, with a higher floor and a lower ceiling.
constexpr const char* kTwoSectors = R"(
[[sector]]
name = "a"
floor = 0
ceiling = 100
floor_texture = "T0"
ceiling_texture = "T0"
wall_texture = "T0"
  [[sector.region]]
  name = "west"
  points = [{ at = [0, 0], texture = "T1" }, [100, 0], [100, 100], [0, 100]]
  [[sector.region]]
  name = "east"
  start = true
  points = [[100, 0], [200, 0], [200, 100], [100, 100]]

[[sector]]
name = "b"
floor = 20
ceiling = 80
floor_texture = "T0"
ceiling_texture = "T0"
wall_texture = "T0"
  [[sector.region]]
  name = "north"
  points = [[0, 100], [0, 200], [100, 200], [100, 100]]
)";

class WorldGeometryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WorldSourceText source;
    source.textures = 2;
    source.sectors = kTwoSectors;
    world::Diagnostics diagnostics;
    ASSERT_TRUE(world::CheckWorldFile(source.Write(dir), checked, diagnostics))
        << diagnostics.Text();
  }

  const CompiledMap& Map() const { return checked.map; }
  world::MapVertex First(const MapWall& w) const { return Map().vertices[w.first]; }
  world::MapVertex Second(const MapWall& w) const { return Map().vertices[w.second]; }

  // The wall of region r running from (x1, z1) to (x2, z2); fails the test when there is none.
  const MapWall& WallOf(uint32_t r, int32_t x1, int32_t z1, int32_t x2, int32_t z2) const {
    for (uint32_t w : Map().regions[r].walls) {
      const MapWall& wall = Map().walls[w];
      if (First(wall).x == x1 && First(wall).z == z1 && Second(wall).x == x2 &&
          Second(wall).z == z2) {
        return wall;
      }
    }
    ADD_FAILURE() << "region " << r << " has no wall (" << x1 << ", " << z1 << ") to (" << x2
                  << ", " << z2 << ")";
    return Map().walls.front();
  }

  TempDir dir;
  world::CheckedWorld checked;
};

TEST_F(WorldGeometryTest, StartRegionFirstThenTheAuthorsOrder) {
  ASSERT_EQ(Map().regions.size(), 3u);
  EXPECT_EQ(Map().regions[0].sourceRegion, 1);  // east, the start
  EXPECT_EQ(Map().regions[1].sourceRegion, 0);  // west
  EXPECT_EQ(Map().regions[2].sourceSector, 1);  // north
  ASSERT_EQ(Map().sectors.size(), 2u);
  EXPECT_EQ(Map().sectors[0].regions, (std::vector<uint32_t>{1, 0}));
  EXPECT_EQ(Map().sectors[1].regions, (std::vector<uint32_t>{2}));
  EXPECT_EQ(Map().regions[0].refX, 150);
  EXPECT_EQ(Map().regions[0].refZ, 50);
}

TEST_F(WorldGeometryTest, VerticesAreShared) {
  EXPECT_EQ(Map().vertices.size(), 8u);
  EXPECT_EQ(Map().walls.size(), 12u);
}

TEST_F(WorldGeometryTest, EveryLoopIsChainedAndWoundWithNormalsOutward) {
  for (uint32_t r = 0; r < Map().regions.size(); ++r) {
    const auto& walls = Map().regions[r].walls;
    int64_t area2 = 0;
    for (size_t k = 0; k < walls.size(); ++k) {
      const MapWall& wall = Map().walls[walls[k]];
      const MapWall& next = Map().walls[walls[(k + 1) % walls.size()]];
      EXPECT_EQ(wall.second, next.first) << "region " << r << " wall " << k;
      area2 += int64_t{First(wall).x} * Second(wall).z - int64_t{Second(wall).x} * First(wall).z;
      // The reference point passes the engine's inside test, the point beyond the midpoint
      // along the normal fails it.
      const int32_t nx = First(wall).z - Second(wall).z;
      const int32_t nz = Second(wall).x - First(wall).x;
      const auto inside = [&](int32_t x, int32_t z) {
        return (First(wall).x - x) * nx + (First(wall).z - z) * nz >= 0;
      };
      EXPECT_TRUE(inside(Map().regions[r].refX, Map().regions[r].refZ));
      const int32_t mx = (First(wall).x + Second(wall).x) / 2;
      const int32_t mz = (First(wall).z + Second(wall).z) / 2;
      EXPECT_FALSE(inside(mx + nx / 10, mz + nz / 10));
    }
    EXPECT_LT(area2, 0) << "region " << r;
  }
}

TEST_F(WorldGeometryTest, TypesBeyondAndPartners) {
  // east (0) | west (1) share x = 100 within sector a: type 2 both ways.
  const MapWall& eastSide = WallOf(0, 100, 0, 100, 100);
  const MapWall& westSide = WallOf(1, 100, 100, 100, 0);
  EXPECT_EQ(eastSide.type, 2);
  EXPECT_EQ(eastSide.regionBeyond, 1u);
  EXPECT_EQ(eastSide.sectorBeyond, 0u);
  EXPECT_EQ(westSide.type, 2);
  EXPECT_EQ(westSide.regionBeyond, 0u);
  EXPECT_EQ(&Map().walls[eastSide.partner], &westSide);
  EXPECT_EQ(&Map().walls[westSide.partner], &eastSide);

  // west (1) | north (2, sector b) share z = 100: type 4, the other sector beyond.
  const MapWall& westTop = WallOf(1, 0, 100, 100, 100);
  const MapWall& northBottom = WallOf(2, 100, 100, 0, 100);
  EXPECT_EQ(westTop.type, 4);
  EXPECT_EQ(westTop.regionBeyond, 2u);
  EXPECT_EQ(westTop.sectorBeyond, 1u);
  EXPECT_EQ(northBottom.type, 4);
  EXPECT_EQ(northBottom.regionBeyond, 1u);
  EXPECT_EQ(northBottom.sectorBeyond, 0u);
  EXPECT_EQ(&Map().walls[westTop.partner], &northBottom);

  // Closed walls name their own region and sector; the reversed west loop keeps the south
  // edge's own texture.
  const MapWall& westSouth = WallOf(1, 100, 0, 0, 0);
  EXPECT_EQ(westSouth.type, 1);
  EXPECT_EQ(westSouth.regionBeyond, 1u);
  EXPECT_EQ(westSouth.sectorBeyond, 0u);
  EXPECT_EQ(westSouth.partner, world::kNoPartner);
  EXPECT_EQ(westSouth.texture, 1u);
  EXPECT_EQ(WallOf(1, 0, 0, 0, 100).texture, 0u);
  int closed = 0;
  for (const MapWall& w : Map().walls)
    closed += w.type == 1 ? 1 : 0;
  EXPECT_EQ(closed, 8);
}

TEST_F(WorldGeometryTest, MapLoaderReadsTheSameMap) {
  const Bytes ram = world::MapRamBytes(Map());
  // The file keeps the second coordinate negated.
  auto u32 = [&](size_t at) {
    return static_cast<int32_t>(ram[at] | ram[at + 1] << 8 | ram[at + 2] << 16 |
                                static_cast<uint32_t>(ram[at + 3]) << 24);
  };
  for (size_t v = 0; v < Map().vertices.size(); ++v) {
    EXPECT_EQ(u32(24 + 8 * v), Map().vertices[v].x);
    EXPECT_EQ(u32(28 + 8 * v), -Map().vertices[v].z);
  }

  const std::string path = WriteArchive(dir, {{"MBMPS.TXT", {}},
                                              {"MTXTS.TXT", ToBytes("T0.BIN\r\nT1.BIN\r\n")},
                                              {"MBMPOBJS.TXT", {}},
                                              {"MPLYOBJS.TXT", {}},
                                              {"T0.BIN", BinImage(128, 128, Bytes(128 * 128, 1))},
                                              {"T1.BIN", BinImage(128, 128, Bytes(128 * 128, 2))},
                                              {"MAP.RAM", ram}});
  ResMgr rez;
  ASSERT_TRUE(rez.Open(path.c_str(), kResMemory, 1, 99)) << rez.Error();
  vavodor::Map map;
  const Status loaded = map.Load(rez, "MAP.RAM");
  ASSERT_TRUE(loaded) << loaded.message();
  ASSERT_EQ(map.regionCount, 3u);
  for (uint32_t w = 0; w < map.wallCount; ++w) {
    const Wall& wall = map.walls[w];
    const MapWall& mine = Map().walls[w];
    EXPECT_EQ(wall.type, mine.type);
    if (mine.partner == world::kNoPartner) {
      EXPECT_EQ(wall.partner, nullptr);
    } else {
      EXPECT_EQ(wall.partner, &map.walls[mine.partner]);
    }
  }
  for (uint32_t r = 0; r < map.regionCount; ++r) {
    const Region& region = map.regions[r];
    EXPECT_EQ(region.refX, Map().regions[r].refX);
    EXPECT_EQ(region.refZ, Map().regions[r].refZ);
    EXPECT_TRUE(region.Contains(region.refX, region.refZ));
    for (const Wall* wall : region.walls)
      EXPECT_TRUE(region.Contains(wall->innerX, wall->innerZ));
  }
  EXPECT_EQ(map.sectors[1].floorHeight, 20);
  EXPECT_EQ(map.sectors[1].ceilingHeight, 80);
  EXPECT_EQ(map.regions[2].sector, &map.sectors[1]);
  rez.Close();
}

}  // namespace
}  // namespace vavodor::test
