/*
 * Builds small worlds in memory, writes them to an archive, loads them through Map::Load and
 * compares the result with values worked out by hand. Sound worlds check what the loader derives:
 * normals, inner points, partners, pointers between tables and the lookup tree. Damaged worlds
 * check that each fault gives its own message and leaves the map as it was when constructed.
 * SquareMap is the base for most cases, which change one field of it or patch its encoded bytes,
 * so its layout and the offsets used further down must change together.
 */
#include "world/map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/res_mgr.h"
#include "support/archive_builder.h"
#include "support/map_builder.h"
#include "support/world_fixture.h"

namespace vavodor {
namespace {

using test::Bytes;
using test::EntrySpec;
using test::MapBuilder;

// Writes the entries as an archive, opens it in the given mode and loads "MAP.RAM" into map.
class MapLoadTest : public ::testing::Test {
 protected:
  Status Load(Map& map, const std::vector<EntrySpec>& entries, int32_t mode = kResReadOnly) {
    // Assigning the new manager destroys the previous one before the next archive is written, so a
    // test may call Load repeatedly.
    rez = std::make_unique<ResMgr>();
    path = test::WriteArchive(dir, entries);
    // EXPECT rather than ASSERT, because gtest's fatal assertions return without a value and this
    // function returns a Status.
    EXPECT_TRUE(rez->Open(path.c_str(), mode, 1, 99)) << rez->Error();
    return map.Load(*rez, "MAP.RAM");
  }

  // Members are destroyed in reverse order, so the manager goes before the directory its archive
  // was written to.
  test::TempDir dir;
  std::string path;
  std::unique_ptr<ResMgr> rez;
};

// The state after construction, which a failed load must restore.
void ExpectEmpty(const Map& map) {
  EXPECT_TRUE(map.vertices.empty());
  EXPECT_TRUE(map.cameraVertices.empty());
  EXPECT_TRUE(map.walls.empty());
  EXPECT_TRUE(map.regions.empty());
  EXPECT_TRUE(map.sectors.empty());
  EXPECT_EQ(map.vertexCount, 0u);
  EXPECT_EQ(map.wallCount, 0u);
  EXPECT_EQ(map.regionCount, 0u);
  EXPECT_EQ(map.sectorCount, 0u);
  EXPECT_EQ(map.textureCount, 0u);
  EXPECT_EQ(map.rawImage, nullptr);
  EXPECT_EQ(map.rawSize, 0u);
  EXPECT_EQ(map.rawVertices, nullptr);
  EXPECT_EQ(map.rawSectors, nullptr);
  EXPECT_EQ(map.spriteImages[0].pixels, nullptr);
  EXPECT_EQ(map.textures[0].pixels, nullptr);
  // An empty tree is an inner root with no children, not an empty leaf, and a lookup in it gives
  // null instead of an empty list.
  EXPECT_EQ(map.lookupTree.FindCandidates(0, 0), nullptr);
  EXPECT_EQ(map.lookupTree.root.isLeaf, 0);
  EXPECT_EQ(map.lookupTree.root.children[0], nullptr);
  EXPECT_EQ(map.selectedWall, nullptr);
  EXPECT_EQ(map.selectedSector, nullptr);
}

// One square region 0..100 × 0..100 in one sector, vertices listed (0, 0), (0, 100),
// (100, 100), (100, 0); plus a spare vertex stored as (10, 20).
MapBuilder SquareMap() {
  // The corners run so that the inside lies to the right of each wall; the signs of the normals
  // and the inner points expected below depend on that order. The spare vertex belongs to no wall,
  // and the trailer follows the last sector so that the loader has to accept bytes it does not
  // read.
  MapBuilder b;
  b.AddPolygon({{0, 0}, {0, 100}, {100, 100}, {100, 0}});
  b.vertices.push_back({10, 20});
  MapBuilder::SectorRecord s;
  s.floor = -16;
  s.ceiling = 112;
  s.floorTexture = 1;
  s.ceilingTexture = 0;
  s.floorFlags = 8;
  s.ceilingFlags = 0x110;
  s.light = 100;
  s.regions = {0};
  b.AddSector(s);
  b.trailer = {0xAA, 0xBB, 0xCC};
  return b;
}

// The light direction is what NormalizeVector makes of (100, -256, 100) at length 512: the root of
// 85536 is about 292.5, so the factor is about 1.75 and the results truncate to 175 and -448.
TEST(MapTest, ConstructedMapIsEmptyWithDefaults) {
  Map map;
  ExpectEmpty(map);
  EXPECT_EQ(map.gravity, -2);
  EXPECT_EQ(map.lightDirection.x, 175);
  EXPECT_EQ(map.lightDirection.y, -448);
  EXPECT_EQ(map.lightDirection.z, 175);
  Sector fresh;
  EXPECT_EQ(fresh.floorTextureIndex, 3u);
  EXPECT_EQ(fresh.ceilingTextureIndex, 8u);
}

// This load opens the archive with kResMemory while the other tests use the read-only default, so
// both modes are covered. The ASSERTs on the counts come before the tables are indexed, since a
// short table would otherwise be read past its end.
TEST_F(MapLoadTest, SquareRegionGetsEveryDerivedField) {
  Map map;
  const MapBuilder built = SquareMap();
  ASSERT_TRUE(Load(map, test::WorldEntries(built), kResMemory).ok());

  ASSERT_EQ(map.vertexCount, 5u);
  ASSERT_EQ(map.cameraVertices.size(), 5u);
  // The stored second coordinate is negated on load. The spare vertex shows it because it is
  // pushed in its stored form, while the polygon's corners were given in map coordinates.
  EXPECT_EQ(map.vertices[4].x, 10);  // stored (10, 20)
  EXPECT_EQ(map.vertices[4].z, -20);
  ASSERT_EQ(map.wallCount, 4u);
  ASSERT_EQ(map.regionCount, 1u);
  ASSERT_EQ(map.sectorCount, 1u);
  EXPECT_EQ(map.textureCount, 2u);

  const Wall& w = map.walls[0];  // (0, 0) → (0, 100)
  EXPECT_EQ(w.type, kClosedWall);
  EXPECT_EQ(w.x1, 0);
  EXPECT_EQ(w.z1, 0);
  EXPECT_EQ(w.x2, 0);
  EXPECT_EQ(w.z2, 100);
  // The normal is (z1 - z2, x2 - x1) = (0 - 100, 0 - 0), which points out of the region. The inner
  // point goes the other way from the midpoint (0, 50), 100 units along the normal's direction,
  // and so ends at (100, 50).
  EXPECT_EQ(w.nx, -100);
  EXPECT_EQ(w.nz, 0);
  EXPECT_EQ(w.length, 100);
  EXPECT_EQ(w.innerX, 100);
  EXPECT_EQ(w.innerZ, 50);
  EXPECT_EQ(w.camera1, &map.cameraVertices[0]);
  EXPECT_EQ(w.camera2, &map.cameraVertices[1]);
  EXPECT_EQ(w.partner, nullptr);
  EXPECT_EQ(w.flags, 8u);
  EXPECT_EQ(w.texture.bitmap, &map.textures[0]);
  EXPECT_EQ(w.drawable, 0);
  EXPECT_EQ(map.walls[3].innerX, 50);  // (100, 0) → (0, 0): inside is +z
  EXPECT_EQ(map.walls[3].innerZ, 100);

  const Region& r = map.regions[0];
  EXPECT_TRUE(r.Contains(100, 50));  // on the opposite wall: the test includes zero
  EXPECT_TRUE(r.Contains(50, 50));
  EXPECT_FALSE(r.Contains(-100, 50));
  EXPECT_FALSE(r.Contains(50, 101));
  ASSERT_EQ(r.wallCount, 4u);
  // The camera list runs parallel to the wall list and holds the first corner of each wall, so a
  // closed outline names each of its corners once.
  for (uint32_t k = 0; k < 4; ++k) {
    EXPECT_EQ(r.walls[k], &map.walls[k]);
    EXPECT_EQ(r.cameraList[k], map.walls[k].camera1);
  }
  // The reference point is the mean of the corners: (0 + 0 + 100 + 100) / 4 = 50 on both axes.
  EXPECT_EQ(r.refX, 50);
  EXPECT_EQ(r.refZ, 50);
  EXPECT_EQ(r.minX, 0);
  EXPECT_EQ(r.minZ, 0);
  EXPECT_EQ(r.maxX, 100);
  EXPECT_EQ(r.maxZ, 100);
  EXPECT_EQ(r.sector, &map.sectors[0]);
  EXPECT_EQ(r.polygonCount, 8);
  EXPECT_EQ(r.nearClipped.size(), 8u);
  EXPECT_EQ(r.floorPolygon.size(), 8u);
  EXPECT_EQ(r.ceilingPolygon.size(), 8u);
  EXPECT_EQ(r.objects.head, nullptr);

  const Sector& s = map.sectors[0];
  ASSERT_EQ(s.regionCount, 1u);
  EXPECT_EQ(s.regions[0], &map.regions[0]);
  EXPECT_EQ(s.floorHeight, -16);
  EXPECT_EQ(s.ceilingHeight, 112);
  EXPECT_EQ(s.floorTextureIndex, 1u);
  EXPECT_EQ(s.floorTexture.bitmap, &map.textures[1]);
  EXPECT_EQ(s.ceilingTexture.bitmap, &map.textures[0]);
  EXPECT_EQ(s.floorFlags, 8u);
  EXPECT_EQ(s.ceilingFlags, 0x110u);  // sector flags are kept whole
  // The stored light of 100 comes out 128 lower, as a signed value.
  EXPECT_EQ(s.intensity, -28);

  // The image is kept byte for byte, uninterpreted header and trailing bytes included.
  const Bytes image = built.Encode();
  ASSERT_EQ(map.rawSize, image.size());
  EXPECT_EQ(Bytes(map.rawImage.get(), map.rawImage.get() + map.rawSize), image);
  // The raw pointers address the tables inside the kept image. A vertex takes 8 bytes and a wall
  // 28; the region takes 5 × 4, one word for its wall count and four for the wall indices.
  EXPECT_EQ(map.rawVertices - map.rawImage.get(), 24);
  EXPECT_EQ(map.rawWalls - map.rawImage.get(), 24 + 5 * 8);
  EXPECT_EQ(map.rawRegions - map.rawImage.get(), 24 + 5 * 8 + 4 * 28);
  EXPECT_EQ(map.rawSectors - map.rawImage.get(), 24 + 5 * 8 + 4 * 28 + 5 * 4);
  EXPECT_EQ(map.spriteImages[0].width, 1u);
  EXPECT_EQ(map.textures[1].height, 2u);

  // The candidate list has no separate length: a null pointer ends it, so a caller walks it until
  // it meets null.
  const Region* const* found = map.lookupTree.FindCandidates(50, 50);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found[0], &map.regions[0]);
  EXPECT_EQ(found[1], nullptr);
}

// The inner point is the midpoint less 100 / length times the normal, with the fraction dropped
// only after multiplying. The cases cover both directions of a wall, odd differences, negative
// coordinates and a root that is not whole.
TEST_F(MapLoadTest, WallLengthsAndInnerPointsTruncate) {
  struct Case {
    int32_t x1, z1, x2, z2;
    int32_t length, innerX, innerZ;
  };
  // The third case shows that the factor uses the unrounded root: 100 / √2 is 70.7, giving 70 and
  // -70. With the stored length of 1 the point would land at (100, -100).
  const Case cases[] = {
      {0, 0, 3, 4, 5, 81, -58},   // q = 20: midpoint (1, 2) less 20 × (−4, 3)
      {3, 4, 0, 0, 5, -79, 62},   // the midpoint shift is arithmetic: 3 + (−3 >> 1) = 1
      {0, 0, 1, 1, 1, 70, -70},   // length ⌊√2⌋
      {0, 0, 0, 97, 97, 99, 48},  // 97 × (100 / 97) falls short of 100 and truncates to 99
      {-5, -5, -5, -105, 100, -105, -55},
  };
  MapBuilder b;
  // These walls belong to no region and the map has no sector, which the loader accepts; wall
  // fields are derived without either.
  for (const Case& c : cases)
    b.AddWall(b.AddVertex(c.x1, c.z1), b.AddVertex(c.x2, c.z2));
  Map map;
  ASSERT_TRUE(Load(map, test::WorldEntries(b)).ok());
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    const Wall& w = map.walls[i];
    EXPECT_EQ(w.nx, cases[i].z1 - cases[i].z2);
    EXPECT_EQ(w.nz, cases[i].x2 - cases[i].x1);
    EXPECT_EQ(w.length, cases[i].length);
    EXPECT_EQ(w.innerX, cases[i].innerX);
    EXPECT_EQ(w.innerZ, cases[i].innerZ);
  }
}

// An index counts as valid only below the number of textures loaded, here 2, not below the 64
// slots the map has room for.
TEST_F(MapLoadTest, TextureIndicesOutOfRangeBecomeZeroAndFlagsKeepThreeBits) {
  MapBuilder b = SquareMap();
  b.walls[0].texture = 1;
  b.walls[1].texture = 2;  // == textureCount
  // This value and 0x80000000 below are negative when read as signed, so a signed comparison with
  // the count would let them through.
  b.walls[2].texture = 0xFFFFFFFF;
  // Slot 63 exists in the texture array but holds no loaded texture, so it has to fall back to 0
  // as well.
  b.walls[3].texture = 63;
  b.walls[0].flags = 0x1FF;
  b.walls[1].flags = 0x100;
  b.sectors[0].floorTexture = 2;
  b.sectors[0].ceilingTexture = 0x80000000;
  Map map;
  ASSERT_TRUE(Load(map, test::WorldEntries(b, 2)).ok());
  const uint32_t expected[] = {1, 0, 0, 0};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(map.walls[i].textureIndex, expected[i]) << i;
    EXPECT_EQ(map.walls[i].texture.bitmap, &map.textures[expected[i]]) << i;
    EXPECT_EQ(map.walls[i].texture.uOffset, 0);
  }
  // Only the bits of 0x38 survive: 0x1FF & 0x38 = 0x38, and 0x100 & 0x38 = 0.
  EXPECT_EQ(map.walls[0].flags, 0x38u);
  EXPECT_EQ(map.walls[1].flags, 0u);
  EXPECT_EQ(map.sectors[0].floorTextureIndex, 0u);
  EXPECT_EQ(map.sectors[0].ceilingTextureIndex, 0u);
  EXPECT_EQ(map.sectors[0].floorTexture.bitmap, &map.textures[0]);

  // The editor's setters apply the same rule.
  map.SetWallTexture(map.walls[0], 1);
  EXPECT_EQ(map.walls[0].textureIndex, 1u);
  EXPECT_EQ(map.walls[0].texture.bitmap, &map.textures[1]);
  // Each setter must change the index and the bitmap pointer together, as both are read
  // separately; after a refused index the pair names texture 0, not the texture set before.
  map.SetWallTexture(map.walls[0], 2);
  EXPECT_EQ(map.walls[0].textureIndex, 0u);
  EXPECT_EQ(map.walls[0].texture.bitmap, &map.textures[0]);
  map.SetFloorTexture(map.sectors[0], 1);
  EXPECT_EQ(map.sectors[0].floorTextureIndex, 1u);
  EXPECT_EQ(map.sectors[0].floorTexture.bitmap, &map.textures[1]);
  map.SetCeilingTexture(map.sectors[0], 1);
  EXPECT_EQ(map.sectors[0].ceilingTexture.bitmap, &map.textures[1]);
  map.SetCeilingTexture(map.sectors[0], 64);
  EXPECT_EQ(map.sectors[0].ceilingTextureIndex, 0u);
  EXPECT_EQ(map.sectors[0].ceilingTexture.bitmap, &map.textures[0]);
}

// Partners are matched by vertex index, not by position, so two vertices at the same place keep
// their walls apart.
TEST_F(MapLoadTest, PartnersAreReversedVertexEntriesLastMatchWinning) {
  MapBuilder b;
  const uint32_t p = b.AddVertex(0, 0);
  const uint32_t q = b.AddVertex(0, 100);
  const uint32_t pTwin = b.AddVertex(0, 0);  // same place as p, another entry
  b.AddWall(p, q);                           // 0
  b.AddWall(q, p);                           // 1
  b.AddWall(p, q);                           // 2: runs like 0, so not its partner
  b.AddWall(q, p);                           // 3
  b.AddWall(q, pTwin);                       // 4: reverse of 0 and 2 by place only
  b.AddWall(pTwin, q);                       // 5
  Map map;
  ASSERT_TRUE(Load(map, test::WorldEntries(b)).ok());
  // Walls 1 and 3 both reverse wall 0, and the later one is taken. With such duplicates
  // partnership is not mutual: wall 0 points to 3, but 3 points to 2. Code that follows partner
  // twice may therefore end at another wall.
  EXPECT_EQ(map.walls[0].partner, &map.walls[3]);
  EXPECT_EQ(map.walls[1].partner, &map.walls[2]);
  EXPECT_EQ(map.walls[2].partner, &map.walls[3]);
  EXPECT_EQ(map.walls[3].partner, &map.walls[2]);
  EXPECT_EQ(map.walls[4].partner, &map.walls[5]);
  EXPECT_EQ(map.walls[5].partner, &map.walls[4]);
}

// In a plain grid no wall is duplicated, so here, unlike above, partners do point back at each
// other.
TEST_F(MapLoadTest, GridPartnersAndOpenings) {
  MapBuilder b;
  b.AddSquareGrid(3, 2, 64);
  Map map;
  ASSERT_TRUE(Load(map, test::WorldEntries(b)).ok());
  for (const Wall& w : map.walls) {
    if (w.type == kClosedWall) {
      EXPECT_EQ(w.partner, nullptr);
      continue;
    }
    ASSERT_NE(w.partner, nullptr);
    EXPECT_EQ(w.partner->partner, &w);
    // The region beyond an opening is the one its partner belongs to.
    const Region* beyond = w.regionBeyond;
    // The region beyond comes from an index stored with the wall, while the partner is found by
    // comparing vertices. The two are derived independently and must lead to the same neighbour.
    ASSERT_NE(beyond, nullptr);
    EXPECT_NE(std::find(beyond->walls.begin(), beyond->walls.end(), w.partner),
              beyond->walls.end());
  }
}

TEST_F(MapLoadTest, RegionSectorsAndReferencePoints) {
  MapBuilder b;
  const uint32_t r0 = b.AddPolygon({{0, 0}, {-1, 1}, {-1, 0}});  // x sum −2: 0, not −1
  const uint32_t r1 = b.AddPolygon({{-10, -10}, {-10, 10}, {10, 10}, {10, -10}});
  const uint32_t r2 = b.AddPolygon({{20, 0}, {20, 10}, {30, 10}});
  MapBuilder::SectorRecord first;
  first.regions = {r0, r1};
  MapBuilder::SectorRecord second;
  second.regions = {r1};
  b.AddSector(first);
  b.AddSector(second);
  Map map;
  ASSERT_TRUE(Load(map, test::WorldEntries(b)).ok());
  EXPECT_EQ(map.regions[r0].refX, 0);
  EXPECT_EQ(map.regions[r0].refZ, 0);
  EXPECT_EQ(map.regions[r0].sector, &map.sectors[0]);
  EXPECT_EQ(map.regions[r1].sector, &map.sectors[1]);  // listed by both: the later wins
  EXPECT_EQ(map.regions[r2].sector, nullptr);          // listed by none
  // Sector 0 still lists the shared region although that region now points to sector 1, so the two
  // directions need not agree when a region is listed twice.
  EXPECT_EQ(map.sectors[0].regions[1], &map.regions[r1]);
  EXPECT_EQ(map.regions[r2].minX, 20);
  EXPECT_EQ(map.regions[r2].maxZ, 10);
  // (20 + 20 + 30) / 3 = 23.3, truncated to 23.
  EXPECT_EQ(map.regions[r2].refX, 23);
}

// Closed walls may carry any region and sector index: unused, they become null. A same-sector
// opening needs no sector beyond.
TEST_F(MapLoadTest, UnusedIndicesBeyondAWallBecomeNull) {
  // Wall 0 stays closed, wall 1 opens within its sector and wall 2 opens into another, so each
  // kind meets the index checks that apply to it.
  MapBuilder b = SquareMap();
  b.walls[0].region = 9000;
  b.walls[0].sector = 0xFFFFFFFF;
  b.walls[1].type = kSameSectorOpening;
  b.walls[1].region = 0;
  b.walls[1].sector = 77;
  b.walls[2].type = kOtherSectorOpening;
  b.walls[2].region = 0;
  b.walls[2].sector = 0;
  Map map;
  ASSERT_TRUE(Load(map, test::WorldEntries(b)).ok());
  // A closed wall loses its region only when the index is out of range; wall 3 below is closed and
  // keeps region 0. A non-null regionBeyond is therefore no sign of an opening, and code has to
  // look at the type.
  EXPECT_EQ(map.walls[0].regionBeyond, nullptr);
  EXPECT_EQ(map.walls[0].sectorBeyond, nullptr);
  EXPECT_EQ(map.walls[1].regionBeyond, &map.regions[0]);
  EXPECT_EQ(map.walls[1].sectorBeyond, nullptr);
  EXPECT_EQ(map.walls[2].regionBeyond, &map.regions[0]);
  EXPECT_EQ(map.walls[2].sectorBeyond, &map.sectors[0]);
  EXPECT_EQ(map.walls[3].regionBeyond, &map.regions[0]);  // index 0 is in range
}

// Writes v with its lowest byte first, the order of the map's integers. The caller keeps offset +
// 3 inside the image.
void PatchU32(Bytes& image, size_t offset, uint32_t v) {
  for (int i = 0; i < 4; ++i)
    image[offset + i] = static_cast<uint8_t>(v >> (8 * i));
}

// One way to spoil a sound world. The damage runs on a fresh copy of the entries, and the message
// needs to match only the start of the real one, so it may stop before details that do not matter.
struct BadWorld {
  const char* label;
  std::function<void(std::vector<EntrySpec>&)> damage;
  std::string message;  // "@" stands for the archive's path
};

// SquareMap has 5 vertices, 4 walls, 1 region (4 walls), 1 sector (1 region): walls at 64,
// regions at 176, sectors at 196, the end of the sector at 232, then 3 trailing bytes.
std::vector<BadWorld> BadWorlds() {
  // Changes the records before encoding. The lambdas capture by value because the returned
  // functions run after BadWorlds has ended, when references to its locals would dangle.
  const auto withMap = [](std::function<void(MapBuilder&)> change) {
    return [change](std::vector<EntrySpec>& entries) {
      MapBuilder b = SquareMap();
      change(b);
      test::SetEntry(entries, "MAP.RAM", b.Encode());
    };
  };
  // Overwrites one word after encoding, so that a count can disagree with the table it describes.
  // Offsets 8, 12, 16 and 20 are the header's vertex, wall, region and sector counts.
  const auto patched = [](size_t offset, uint32_t v) {
    return [offset, v](std::vector<EntrySpec>& entries) {
      Bytes image = SquareMap().Encode();
      PatchU32(image, offset, v);
      test::SetEntry(entries, "MAP.RAM", image);
    };
  };
  const auto truncated = [](size_t size) {
    return [size](std::vector<EntrySpec>& entries) {
      Bytes image = SquareMap().Encode();
      image.resize(size);
      test::SetEntry(entries, "MAP.RAM", image);
    };
  };
  // Repeats one existing entry, so a list of 65 lines fails on its length and not on a missing
  // image.
  const auto listOf = [](int lines, const char* image) {
    std::string text;
    for (int i = 0; i < lines; ++i)
      text += std::string(image) + "\r\n";
    return test::ToBytes(text);
  };
  // Vertices and walls have fixed sizes and are checked in one sum: 24 + 8 × 4294967295 + 4 × 28 =
  // 34359738496. Regions and sectors vary in length, so their count is first held against the
  // smallest possible record, then each record against the end of the entry.
  return {
      {"missing map", [](auto& e) { test::RemoveEntry(e, "MAP.RAM"); },
       "MAP.RAM: entry not found in @"},
      {"missing sprite list", [](auto& e) { test::RemoveEntry(e, "MBMPS.TXT"); },
       "MBMPS.TXT: entry not found in @"},
      {"missing texture list", [](auto& e) { test::RemoveEntry(e, "MTXTS.TXT"); },
       "MTXTS.TXT: entry not found in @"},
      {"missing texture image", [](auto& e) { test::RemoveEntry(e, "T1.BIN"); },
       "MTXTS.TXT line 2: T1.BIN: entry not found in @"},
      {"short texture image",
       [](auto& e) {
         // Three pixels for a 2 × 2 image, one too few.
         test::SetEntry(e, "T0.BIN", test::BinImage(2, 2, {1, 2, 3}));
       },
       "MTXTS.TXT line 1: T0.BIN: "},
      {"65 sprite images",
       [listOf](auto& e) { test::SetEntry(e, "MBMPS.TXT", listOf(65, "SPRITE.BIN")); },
       "MBMPS.TXT line 65: more than 64 sprite images"},
      {"65 textures", [listOf](auto& e) { test::SetEntry(e, "MTXTS.TXT", listOf(65, "T0.BIN")); },
       "MTXTS.TXT line 65: more than 64 textures"},
      {"no header", truncated(23), "MAP.RAM: 23 bytes, shorter than the 24-byte header"},
      {"vertex count too large", patched(8, 0xFFFFFFFF),
       "MAP.RAM: 4294967295 vertices and 4 walls need 34359738496 bytes, the entry has 235"},
      // 28 × 2^30 wraps to 0 in 32 bits.
      {"wall count wrapping", patched(12, 0x40000000),
       "MAP.RAM: 5 vertices and 1073741824 walls need 30064771136 bytes, the entry has 235"},
      {"region count too large", patched(16, 0xFFFFFFFF),
       "MAP.RAM: 4294967295 regions of at least 4 bytes each do not fit in the 59 bytes left "
       "at offset 176"},
      // 4 × 2^30 wraps to 0 in 32 bits.
      {"region wall count wrapping", patched(176, 0x40000000),
       "MAP.RAM: region 0 lists 1073741824 walls and runs past the end of the entry (235 "
       "bytes)"},
      {"sector count too large", patched(20, 3),
       "MAP.RAM: 3 sectors of at least 32 bytes each do not fit in the 39 bytes left at offset "
       "196"},
      {"sector cut short", truncated(231),
       "MAP.RAM: sector 0 lists 1 regions and runs past the end of the entry (231 bytes)"},
      {"vertex index", withMap([](MapBuilder& b) { b.walls[1].b = 9000; }),
       "MAP.RAM: wall 1 refers to vertex 9000 of 5"},
      {"wall index", withMap([](MapBuilder& b) { b.regions[0][2] = 4; }),
       "MAP.RAM: region 0 refers to wall 4 of 4"},
      {"region index", withMap([](MapBuilder& b) { b.sectors[0].regions = {1}; }),
       "MAP.RAM: sector 0 refers to region 1 of 1"},
      {"opening into no region", withMap([](MapBuilder& b) {
         // Region 1 equals the region count, the smallest index that is out of range.
         b.walls[3].type = kSameSectorOpening;
         b.walls[3].region = 1;
       }),
       "MAP.RAM: wall 3 (type 2) opens into region 1 of 1"},
      {"opening into no sector", withMap([](MapBuilder& b) {
         b.walls[2].type = kOtherSectorOpening;
         // The same value passes on a closed wall; it is refused here because this type needs a
         // sector beyond. The wall's region index is left in range so that the sector is what
         // fails.
         b.walls[2].sector = 0xFFFFFFFF;
       }),
       "MAP.RAM: wall 2 (type 4) opens into sector 4294967295 of 1"},
      {"unknown type looked through", withMap([](MapBuilder& b) {
         // Type 3 is neither of the opening types 2 and 4, yet its region index has to be in range
         // just as theirs does.
         b.walls[2].type = 3;
         b.walls[2].region = 5;
       }),
       "MAP.RAM: wall 2 (type 3) opens into region 5 of 1"},
      {"region without walls", withMap([](MapBuilder& b) { b.AddRegion({}); }),
       "MAP.RAM: region 1 has no walls"},
      {"wall of zero length", withMap([](MapBuilder& b) { b.walls[0].b = 0; }),
       "MAP.RAM: wall 0 has zero length (both ends at (0, 0))"},
      {"wall too long", withMap([](MapBuilder& b) {
         // Wall 2 now runs from (100, 100) to (50000, 0). Wall 3 becomes too long as well, but the
         // lower index is reported. The limit is the largest length whose square fits a signed
         // 32-bit integer: 46340² = 2147395600.
         b.vertices[3] = {50000, 0};
       }),
       "MAP.RAM: wall 2 is 49900 units long (at most 46340)"},
      // Ends 3e9 apart on both axes: the 64-bit sum of the squares wraps negative.
      {"wall whose squared length wraps 64 bits", withMap([](MapBuilder& b) {
         b.vertices[0] = {-1500000000, -1500000000};
         b.vertices[1] = {1500000000, 1500000000};
       }),
       "MAP.RAM: wall 0 is 4242640687 units long (at most 46340)"},
      {"wall across the whole coordinate range", withMap([](MapBuilder& b) {
         // The difference of the ends is 4294967295, which in 32 bits would wrap to -1 and pass
         // for a wall one unit long.
         b.vertices[0] = {INT32_MIN, 0};
         b.vertices[1] = {INT32_MAX, 0};
       }),
       "MAP.RAM: wall 0 is 4294967295 units long (at most 46340)"},
  };
}

TEST_F(MapLoadTest, BadWorldsEndTheLoadWithAMessageAndLeaveTheMapEmpty) {
  Map map;
  for (const BadWorld& bad : BadWorlds()) {
    SCOPED_TRACE(bad.label);
    // Built anew for each case, so that one kind of damage cannot carry over into the next.
    std::vector<EntrySpec> entries = test::WorldEntries(SquareMap());
    bad.damage(entries);
    const Status status = Load(map, entries);
    ASSERT_FALSE(status.ok());
    std::string expected = bad.message;
    // The path is known only once Load has written the archive, so the placeholder is filled in
    // here and not in the table.
    if (const size_t at = expected.find('@'); at != std::string::npos) {
      expected.replace(at, 1, path);
    }
    EXPECT_EQ(status.message().substr(0, expected.size()), expected) << status.message();
    // From the second case on, the map held the sound world loaded at the end of the previous
    // round, so this also shows that a failed load drops the old world instead of keeping it.
    ExpectEmpty(map);
    // The same map loads a sound world afterwards.
    ASSERT_TRUE(Load(map, test::WorldEntries(SquareMap())).ok());
    EXPECT_EQ(map.wallCount, 4u);
  }
}

TEST_F(MapLoadTest, LoadingAgainReplacesTheWorldAndClearsSelections) {
  Map map;
  ASSERT_TRUE(Load(map, test::WorldEntries(SquareMap())).ok());
  map.SetSelectedWall(&map.walls[1]);
  map.SetSelectedSector(&map.sectors[0]);
  map.SetCurrentWallTexture(5);
  MapBuilder grid;
  grid.AddSquareGrid(2, 2, 50);
  ASSERT_TRUE(Load(map, test::WorldEntries(grid, 3)).ok());
  // Four regions of four walls each; an edge between two regions has a wall for either side.
  EXPECT_EQ(map.wallCount, 16u);
  EXPECT_EQ(map.textureCount, 3u);
  // The selections pointed into the tables of the first world, which the second load replaced, so
  // keeping them would leave dangling pointers.
  EXPECT_EQ(map.GetSelectedWall(), nullptr);
  EXPECT_EQ(map.GetSelectedSector(), nullptr);
  // The value is a plain index and is not held to the texture count: it stays 5 although the
  // worlds have 2 and 3 textures.
  EXPECT_EQ(map.GetCurrentWallTexture(), 5);  // the editor's choice outlives the world
}

}  // namespace
}  // namespace vavodor
