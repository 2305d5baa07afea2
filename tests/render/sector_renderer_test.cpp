// Pictures of small worlds whose right answer follows from the projection and lighting rules:
// where a wall starts, the light of a floor row and of a wall, the sky a view angle shows, the
// window an opening gives the region beyond it and the order in which regions are drawn.
#include "render/sector_renderer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "render/canvas.h"
#include "render/render_state.h"
#include "render_fixture.h"
#include "world/sine_table.h"
#include "world/surface_flags.h"

namespace vavodor {
namespace {

using test::kUnpainted;
using test::MapBuilder;
using test::RecordingObject;
using test::RenderFixture;
using test::SectorOf;

using Points = std::vector<std::pair<int32_t, int32_t>>;

// Walls through the given vertex indices, in order and closed, each a closed textured wall.
std::vector<uint32_t> Ring(MapBuilder& map, const std::vector<uint32_t>& corners) {
  std::vector<uint32_t> walls;
  for (size_t i = 0; i < corners.size(); ++i) {
    walls.push_back(map.AddWall(corners[i], corners[(i + 1) % corners.size()]));
  }
  return walls;
}

std::vector<uint32_t> Vertices(MapBuilder& map, const Points& points) {
  std::vector<uint32_t> out;
  for (const auto& [x, z] : points)
    out.push_back(map.AddVertex(x, z));
  return out;
}

// One room 2000 wide and `depth` deep around the origin, its far side split at x = 200 into
// wall 1 (texture 1) and wall 2 (texture 2); floor 0, ceiling 128, intensity 20.
MapBuilder SplitFarWallRoom(int32_t depth = 1000) {
  MapBuilder map;
  const auto v =
      Vertices(map, {{-1000, -1000}, {-1000, depth}, {200, depth}, {1000, depth}, {1000, -1000}});
  const auto walls = Ring(map, v);
  map.walls[walls[1]].texture = 1;
  map.walls[walls[2]].texture = 2;
  MapBuilder::SectorRecord sector = SectorOf(0, 128, kSolidSurface, kSolidSurface, 20);
  sector.regions = {map.AddRegion(walls)};
  map.AddSector(sector);
  return map;
}

TEST(WallProjection, AWallStartsAtTheColumnItsFirstEndProjectsTo) {
  RenderFixture world(SplitFarWallRoom());
  world.FillTexture(1, [](int, int) { return 11; });
  world.FillTexture(2, [](int, int) { return 22; });
  world.Place(0, 64, 0, 0, 0);
  world.Draw();
  // (200, 1000) in camera space is x = (200 × 65535) >> 6 = 204796, z = 1023984 (cos 0 falls
  // short of one), so it projects to (204796 × 163840) / 1023984 + 163840 = 196607: just left
  // of column 192.
  const Wall& second = world.map.walls[2];
  EXPECT_EQ(second.screenLeft, 191);
  EXPECT_EQ(world.map.walls[1].screenRight, 191);
  EXPECT_EQ(world.Pixel(190, 100), 11);
  EXPECT_EQ(world.Pixel(191, 100), 22);
  EXPECT_EQ(world.Pixel(319, 100), 22);
  // Its right end, at x = z = 1000, projects to exactly the canvas's right edge.
  EXPECT_EQ(second.screenRight, 320);
  EXPECT_EQ(second.depthLeft, 1023984);
}

TEST(WallProjection, AnEndCloserThanOneUnitStartsAtColumnZero) {
  MapBuilder map;
  // A wall from just behind the camera on its left to far ahead on its right.
  const auto v = Vertices(map, {{-300, 0}, {-300, 1000}, {300, 1000}, {300, 0}});
  const auto walls = Ring(map, v);
  MapBuilder::SectorRecord sector = SectorOf(0, 128);
  sector.regions = {map.AddRegion(walls)};
  map.AddSector(sector);
  RenderFixture world(map);
  world.Place(0, 64, 0, 0, 0);
  world.Draw();
  // The left wall (−300, 0) → (−300, 1000) has its first end at depth 0, behind the near depth.
  const Wall& left = world.map.walls[0];
  ASSERT_EQ(left.drawable, 1);
  EXPECT_EQ(left.screenLeft, 0);
  // Column 0's ray x = −z meets the wall's line x = −300 at depth 300 units.
  EXPECT_NEAR(left.depthLeft, 300 * 1024, 400);
  EXPECT_GE(left.depthLeft, kNearDepth);
  // The near wall lies wholly behind the camera and is not drawn.
  EXPECT_EQ(world.map.walls[3].drawable, 0);
}

TEST(WallProjection, ACameraOnTheWallLineTreatsItAsFacing) {
  RenderFixture world(SplitFarWallRoom());
  world.Place(0, 64, 0, 0, 0);
  BeginFrame(world.camera, world.canvas);
  world.camera.Transform(&world.camera);
  // A camera exactly on the far wall's line, looking along it: side is 0.
  world.camera.z = 1000;
  Wall& far = world.map.walls[1];
  ProjectWall(far, -64 * 1024, 64 * 1024);
  EXPECT_EQ((far.z1 - world.camera.z) * far.nz + (far.x1 - world.camera.x) * far.nx, 0);
  // Facing, so only the depth and screen tests decide; here both ends are in front and apart.
  EXPECT_EQ(far.drawable, 1);
}

TEST(FloorLight, TheLightOfAFloorRowFollowsItsDepth) {
  RenderFixture world(SplitFarWallRoom());
  world.ShowLight();
  world.Place(0, 64, 0, 0, 0);
  world.Draw();
  // Row 150 of 200 at 64 units above the floor: rowDistance (160 × 16384) / 50 = 52428, times
  // −64 is −3355392, >> 6 is −52428, >> 12 is −13: depth 13 × 16 units, light 148 − 13.
  EXPECT_EQ(world.Pixel(160, 150), 135);
  EXPECT_EQ(world.Pixel(3, 150), 135);  // one depth per row
  // Row 199: 26479 × −64 >> 6 = −26479, >> 12 = −7.
  EXPECT_EQ(world.Pixel(160, 199), 141);
  // The ceiling 64 units above mirrors it: row 50 is 50 rows above the horizon.
  EXPECT_EQ(world.Pixel(160, 50), 135);
  EXPECT_EQ(world.Pixel(160, 0), 141);
  // The far wall at depth 999 units: light 128 − (999 >> 4) + 20.
  EXPECT_EQ(world.Pixel(160, 100), 86);
}

TEST(FloorLight, BeyondTwoThousandUnitsTheLightNoLongerFalls) {
  RenderFixture world(SplitFarWallRoom(4000));
  world.ShowLight();
  world.Place(0, 64, 0, 0, 0);
  world.Draw();
  // Row 103: (160 × 16384) / 3 = 873813, × −64 >> 6 >> 12 = −214, beyond 128.
  EXPECT_EQ(world.Pixel(160, 103), 20);
  // The wall at 3999 units is darkest too: 128 − 249 + 20 is below 0.
  EXPECT_EQ(world.Pixel(160, 101), 0);
}

// A room whose floor and ceiling show the sky and whose walls are backdrop walls: every pixel of
// the picture is sky.
MapBuilder SkyRoom() {
  MapBuilder map;
  const auto v = Vertices(map, {{-400, -300}, {-400, 600}, {100, 700}, {500, 500}, {300, -300}});
  const auto walls = Ring(map, v);
  for (uint32_t w : walls)
    map.walls[w].flags = kBackdropSurface;
  MapBuilder::SectorRecord sector = SectorOf(0, 128, 0, 0);
  sector.regions = {map.AddRegion(walls)};
  map.AddSector(sector);
  return map;
}

TEST(Sky, TheSkyColumnFollowsTheViewAngle) {
  RenderFixture world(SkyRoom());
  world.FillSky(512, 1, [](int x, int) { return static_cast<uint8_t>(x); });
  world.Place(0, 64, 0, 0, 0);
  world.Draw();
  // Column 0 sees angle 257, column 158 angle 509, the centre 0, column 161 −509 ≡ 3,
  // column 319 −257 ≡ 255.
  EXPECT_EQ(world.Pixel(0, 10), 257 & 255);
  EXPECT_EQ(world.Pixel(158, 10), 509 & 255);
  EXPECT_EQ(world.Pixel(160, 10), 0);
  EXPECT_EQ(world.Pixel(161, 190), 3);
  EXPECT_EQ(world.Pixel(319, 100), 255);
  world.Place(0, 64, 0, 100, 0);
  world.Draw();
  EXPECT_EQ(world.Pixel(160, 10), 100);
  EXPECT_EQ(world.Pixel(0, 10), (257 + 100) & 255);
}

TEST(Sky, BackdropWallsShowExactlyTheSkyThatSkyFloorsAndCeilingsShow) {
  struct Case {
    int32_t orientation, yaw, pitch;
  };
  for (const Case& c : {Case{kTopDown, 0, 0}, Case{kTopDown, 100, 30}, Case{kBottomUp, 612, -60},
                        Case{kBottomUp, 2047, 60}, Case{kTopDown, 1500, -12}}) {
    RenderFixture world(SkyRoom(), 320, 200, c.orientation);
    world.FillSky(512, 64, [](int x, int y) { return static_cast<uint8_t>(x * 3 + y * 5); });
    world.canvas.SetPitch(c.pitch);
    world.Place(20, 64, 30, c.yaw, 0);
    world.Draw();
    // Sky rows spread over the canvas height plus twice the pitch limit.
    const int32_t k = 64 * 65536 / (200 + 120);
    int32_t mismatches = 0;
    for (int32_t y = 0; y < 200; ++y) {
      for (int32_t x = 0; x < 320; ++x) {
        const int32_t column = (world.canvas.columnAngle[x] + c.yaw) & 511;
        const int32_t row = ((60 - c.pitch + y) * k) >> 16;
        mismatches += world.Pixel(x, y) != world.map.sky.columns[column][row];
      }
    }
    EXPECT_EQ(mismatches, 0) << "yaw " << c.yaw << " pitch " << c.pitch;
    // The walls did paint part of the picture.
    int32_t drawnWalls = 0;
    for (const Wall& wall : world.map.walls)
      drawnWalls += wall.drawable;
    EXPECT_GE(drawnWalls, 2);
  }
}

TEST(Sky, AQuarterTurnShowsTheSamePicture) {
  RenderFixture world(SkyRoom());
  world.FillSky(512, 64, [](int x, int y) { return static_cast<uint8_t>(x ^ y); });
  world.Place(0, 64, 0, 300, 0);
  world.Draw();
  const std::vector<uint8_t> first(world.canvas.pixels, world.canvas.pixels + 320 * 200);
  world.Place(0, 64, 0, 300 + 512, 0);
  world.Draw();
  EXPECT_EQ(std::vector<uint8_t>(world.canvas.pixels, world.canvas.pixels + 320 * 200), first);
}

// Region A around the camera, its far side at z = 500 with an opening from x = −100 to 100
// (split at 0 when twoOpenings) into region B, 400 deep. B's near walls are the partners of A's
// openings. farType is the type of the openings (2, or 4 into sector 1).
struct OpeningWorld {
  MapBuilder map;
  uint32_t regionA = 0;
  uint32_t regionB = 0;
};

OpeningWorld Openings(bool twoOpenings, int32_t farType, MapBuilder::SectorRecord beyond) {
  OpeningWorld w;
  MapBuilder& map = w.map;
  const auto a = Vertices(
      map, {{-500, -500}, {-500, 500}, {-100, 500}, {0, 500}, {100, 500}, {500, 500}, {500, -500}});
  const auto b = Vertices(map, {{-100, 900}, {100, 900}});
  MapBuilder::WallRecord wall;
  auto add = [&](uint32_t from, uint32_t to, int32_t type, uint32_t region, uint32_t texture) {
    wall.a = from;
    wall.b = to;
    wall.type = type;
    wall.region = region;
    wall.sector = type == 4 ? 1 : 0;
    wall.texture = texture;
    return map.AddWall(wall);
  };
  std::vector<uint32_t> wallsA{add(a[0], a[1], 1, 0, 1), add(a[1], a[2], 1, 0, 1)};
  std::vector<uint32_t> nearB;
  if (twoOpenings) {
    wallsA.push_back(add(a[2], a[3], farType, 1, 3));
    wallsA.push_back(add(a[3], a[4], farType, 1, 3));
  } else {
    wallsA.push_back(add(a[2], a[4], farType, 1, 3));
  }
  for (uint32_t extra :
       {add(a[4], a[5], 1, 0, 1), add(a[5], a[6], 1, 0, 1), add(a[6], a[0], 1, 0, 1)}) {
    wallsA.push_back(extra);
  }
  const int32_t backType = farType == 4 ? 4 : 2;
  std::vector<uint32_t> wallsB{add(a[2], b[0], 1, 0, 2), add(b[0], b[1], 1, 0, 2),
                               add(b[1], a[4], 1, 0, 2)};
  if (twoOpenings) {
    wallsB.push_back(add(a[4], a[3], backType, 0, 3));
    wallsB.push_back(add(a[3], a[2], backType, 0, 3));
  } else {
    wallsB.push_back(add(a[4], a[2], backType, 0, 3));
  }
  // Sector of the back openings: type 4 walls of B lead back into sector 0.
  for (uint32_t i = 0; i < map.walls.size(); ++i) {
    if (map.walls[i].type == 4 && map.walls[i].region == 0)
      map.walls[i].sector = 0;
  }
  w.regionA = map.AddRegion(wallsA);
  w.regionB = map.AddRegion(wallsB);
  MapBuilder::SectorRecord near = SectorOf(0, 128);
  if (farType == 4) {
    near.regions = {w.regionA};
    beyond.regions = {w.regionB};
    map.AddSector(near);
    map.AddSector(beyond);
  } else {
    near.regions = {w.regionA, w.regionB};
    map.AddSector(near);
  }
  return w;
}

TEST(Openings, TheRegionBeyondIsDrawnFirstInsideTheOpeningsColumns) {
  OpeningWorld w = Openings(false, 2, {});
  RenderFixture world(w.map);
  world.FillTexture(1, [](int, int) { return 11; });
  world.FillTexture(2, [](int, int) { return 22; });
  std::vector<std::string> order;
  RecordingObject inA("A", &order);
  RecordingObject inB("B", &order);
  world.map.regions[w.regionA].objects.AddHead(&inA);
  world.map.regions[w.regionB].objects.AddHead(&inB);
  world.Place(0, 64, 0, 0, w.regionA);
  world.Draw();
  EXPECT_EQ(order, (std::vector<std::string>{"B", "A"}));
  // (∓100, 500) project to 160 ∓ 32 less a hair: columns 128 up to 191, the last excluded.
  ASSERT_EQ(inB.windows.size(), 1u);
  EXPECT_EQ(inB.windows[0].left, 128);
  EXPECT_EQ(inB.windows[0].right, 191);
  EXPECT_EQ(inB.windows[0].top, 0);
  EXPECT_EQ(inB.windows[0].bottom, 200);
  EXPECT_EQ(inA.windows[0].right, 320);
  EXPECT_EQ(world.Pixel(160, 100), 22);  // B's far wall through the opening
  EXPECT_EQ(world.Pixel(127, 100), 11);
  EXPECT_EQ(world.Pixel(191, 100), 11);
  EXPECT_EQ(world.CountPixels(kUnpainted), 0);
  // B's wall back into A faces away and is never looked through.
  EXPECT_EQ(world.map.walls.back().passable, 0);
  world.map.regions[w.regionA].objects.Remove(&inA);
  world.map.regions[w.regionB].objects.Remove(&inB);
}

TEST(Openings, ARegionSeenThroughTwoOpeningsIsProjectedOnceAndDrawnTwice) {
  OpeningWorld w = Openings(true, 2, {});
  RenderFixture world(w.map);
  RecordingObject inB("B", nullptr);
  world.map.regions[w.regionB].objects.AddHead(&inB);
  world.Place(0, 64, 0, 0, w.regionA);
  world.Draw();
  EXPECT_EQ(inB.transforms, 1);
  ASSERT_EQ(inB.draws, 2);
  EXPECT_EQ(inB.windows[0].left, 128);
  EXPECT_EQ(inB.windows[0].right, 160);
  EXPECT_EQ(inB.windows[1].left, 160);
  EXPECT_EQ(inB.windows[1].right, 191);
  EXPECT_EQ(world.CountPixels(kUnpainted), 0);
  world.map.regions[w.regionB].objects.Remove(&inB);
}

TEST(Openings, AnOpeningIntoAnotherSectorNarrowsTheWindowAndDrawsItsSteps) {
  // Beyond: floor 32, ceiling 96, with the eye at 64.
  OpeningWorld w = Openings(false, 4, SectorOf(32, 96));
  RenderFixture world(w.map);
  world.FillTexture(3, [](int, int) { return 33; });
  world.FillTexture(2, [](int, int) { return 22; });
  RecordingObject inB("B", nullptr);
  world.map.regions[w.regionB].objects.AddHead(&inB);
  world.Place(0, 64, 0, 0, w.regionA);
  world.Draw();
  // At depth 511992 (500 units × 65535 / 65536): this sector's ceiling at 102400 − 20971
  // (row 79), the neighbour's at 102400 − 10485 = 91915 (row 89); floors at 123371 (row 120)
  // and 112885 (row 110). The upper edge takes the lower ceiling; the lower edge the line with
  // the larger left value, which is this sector's floor.
  ASSERT_EQ(inB.windows.size(), 1u);
  EXPECT_EQ(inB.windows[0].left, 128);
  EXPECT_EQ(inB.windows[0].right, 191);
  EXPECT_EQ(inB.windows[0].top, 89);
  EXPECT_EQ(inB.windows[0].bottom, 120);
  // The upper step from row 79 to the neighbour's ceiling, the lower step from the neighbour's
  // floor down to row 120, both in the opening wall's texture; B's far wall between them.
  EXPECT_EQ(world.Pixel(160, 80), 33);
  EXPECT_EQ(world.Pixel(160, 88), 33);
  EXPECT_EQ(world.Pixel(160, 100), 22);
  EXPECT_EQ(world.Pixel(160, 111), 33);
  EXPECT_EQ(world.Pixel(160, 120), 33);
  EXPECT_EQ(world.CountPixels(kUnpainted), 0);
  world.map.regions[w.regionB].objects.Remove(&inB);
}

TEST(Openings, AnOpeningIntoAnotherSectorWithoutPartnerLooksTheSame) {
  OpeningWorld paired = Openings(false, 4, SectorOf(32, 96));
  OpeningWorld single = Openings(false, 4, SectorOf(32, 96));
  // B's side of the opening gets vertex entries of its own at the same places: no wall pairs
  // up with A's opening any more.
  MapBuilder::WallRecord& back = single.map.walls.back();
  back.a = single.map.AddVertex(100, 500);
  back.b = single.map.AddVertex(-100, 500);
  std::vector<std::vector<uint8_t>> pictures;
  for (OpeningWorld* w : {&paired, &single}) {
    RenderFixture world(w->map);
    world.Place(0, 64, 0, 0, w->regionA);
    world.Draw();
    const Wall& opening = world.map.walls[2];
    EXPECT_EQ(opening.partner == nullptr, w == &single);
    pictures.emplace_back(world.canvas.pixels, world.canvas.pixels + 320 * 200);
  }
  EXPECT_EQ(pictures[0], pictures[1]);
}

TEST(Openings, ASameHeightNeighbourThroughAnotherSectorOpeningDrawsNoSteps) {
  OpeningWorld w = Openings(false, 4, SectorOf(0, 128));
  RenderFixture world(w.map);
  for (int t = 0; t < 3; ++t)
    world.FillTexture(t, [](int, int) { return 11; });
  world.FillTexture(3, [](int, int) { return 33; });
  world.Place(0, 64, 0, 0, w.regionA);
  world.Draw();
  EXPECT_EQ(world.CountPixels(33), 0);
  EXPECT_EQ(world.CountPixels(kUnpainted), 0);
}

TEST(Openings, AFloorAtEyeHeightIsNotDrawn) {
  RenderFixture world(SplitFarWallRoom());
  world.Place(0, 0, 0, 0, 0);  // the eye on the floor
  world.Draw();
  // The rows below the far wall stay as they were; the ceiling is drawn.
  EXPECT_EQ(world.Pixel(160, 150), kUnpainted);
  EXPECT_NE(world.Pixel(160, 50), kUnpainted);
}

// Region A whose far wall opens into B, and B whose far wall opens back into A, with neither
// opening the partner of a wall of the other: followed as written the two would be entered in
// turn for ever.
TEST(BoundedWalk, OpeningsLeadingInACircleAreFollowedOnce) {
  MapBuilder map;
  const auto a = Vertices(map, {{-500, -500}, {-500, 500}, {500, 500}, {500, -500}});
  // B stands beyond A but its corners are separate vertex entries, so no wall pairs up.
  const auto b = Vertices(map, {{-500, 500}, {-500, 900}, {500, 900}, {500, 500}});
  auto wallsA = Ring(map, a);
  auto wallsB = Ring(map, b);
  map.walls[wallsA[1]].type = 2;
  map.walls[wallsA[1]].region = 1;
  map.walls[wallsB[1]].type = 2;
  map.walls[wallsB[1]].region = 0;
  map.walls[wallsB[3]].type = 2;  // and B's near side opens into B itself
  map.walls[wallsB[3]].region = 1;
  MapBuilder::SectorRecord sector = SectorOf(0, 128);
  sector.regions = {map.AddRegion(wallsA), map.AddRegion(wallsB)};
  map.AddSector(sector);
  RenderFixture world(map);
  RecordingObject inA("A", nullptr);
  RecordingObject inB("B", nullptr);
  world.map.regions[0].objects.AddHead(&inA);
  world.map.regions[1].objects.AddHead(&inB);
  world.Place(0, 64, 0, 0, 0);
  world.Draw();
  EXPECT_EQ(inA.draws, 1);
  EXPECT_EQ(inB.draws, 1);
  world.Draw();  // and again in the next frame
  EXPECT_EQ(inA.draws, 2);
  EXPECT_EQ(inB.draws, 2);
  world.map.regions[0].objects.Remove(&inA);
  world.map.regions[1].objects.Remove(&inB);
}

TEST(BoundedWalk, OpeningsThatMultiplyStopAtTheFramesBudget) {
  // A chain of regions over the same ground, each with two openings into the next: 2^20 ways
  // to the last one.
  constexpr int kChain = 21;
  MapBuilder map;
  const auto v = Vertices(map, {{-500, -500}, {-500, 500}, {500, 500}, {500, -500}});
  MapBuilder::SectorRecord sector = SectorOf(0, 128);
  for (int r = 0; r < kChain; ++r) {
    std::vector<uint32_t> walls = Ring(map, v);
    if (r + 1 < kChain) {
      for (int k = 0; k < 2; ++k) {
        MapBuilder::WallRecord opening;
        opening.a = v[1];
        opening.b = v[2];
        opening.type = 2;
        opening.region = static_cast<uint32_t>(r + 1);
        walls.insert(walls.begin() + 2, map.AddWall(opening));
      }
    }
    sector.regions.push_back(map.AddRegion(walls));
  }
  map.AddSector(sector);
  RenderFixture world(map, 8, 6);
  RecordingObject last("last", nullptr);
  world.map.regions[kChain - 1].objects.AddHead(&last);
  world.Place(0, 64, 0, 0, 0);
  world.Draw();
  EXPECT_GT(last.draws, 0);
  EXPECT_LE(last.draws, kBaseRegionDraws + kRegionDrawsPerRegion * kChain);
  EXPECT_LT(last.draws, 1 << 20);
  world.map.regions[kChain - 1].objects.Remove(&last);
}

TEST(BoundedWalk, AWellFormedGridIsDrawnWhole) {
  MapBuilder map;
  map.AddSquareGrid(12, 12, 100, -600, -600);
  RenderFixture world(map);
  std::vector<std::unique_ptr<RecordingObject>> objects;
  for (int i = 0; i < 144; ++i) {
    objects.push_back(std::make_unique<RecordingObject>("cell", nullptr));
    world.map.regions[i].objects.AddHead(objects.back().get());
  }
  world.Place(-550, 64, -550, 256, 0);  // in a corner, looking diagonally across
  world.Draw();
  EXPECT_EQ(world.CountPixels(kUnpainted), 0);
  // The far corner cell is seen.
  EXPECT_GE(objects[143]->draws, 1);
  for (int i = 0; i < 144; ++i)
    world.map.regions[i].objects.Remove(objects[i].get());
}

TEST(RegionPolygon, ARegionWhollyNearerThanTenUnitsHasNoPolygon) {
  MapBuilder map;
  const auto v = Vertices(map, {{-5, -5}, {-5, 5}, {5, 5}, {5, -5}});
  MapBuilder::SectorRecord sector = SectorOf(0, 128);
  sector.regions = {map.AddRegion(Ring(map, v))};
  map.AddSector(sector);
  RenderFixture world(map);
  world.Place(0, 64, 0, 0, 0);
  world.Draw();
  EXPECT_EQ(world.map.regions[0].polygonCount, 0);
  EXPECT_EQ(world.map.regions[0].nearDepth, -5);
  EXPECT_EQ(world.map.regions[0].farDepth, 4);  // 5 × 65535 / 65536, in whole units
  // Its walls are still drawn.
  EXPECT_EQ(world.map.walls[1].drawable, 1);
}

TEST(RegionPolygon, FrameStampsProjectARegionOncePerFrameAndAgainAfterAWrap) {
  RenderFixture world(SplitFarWallRoom());
  world.Place(0, 64, 0, 0, 0);
  world.Draw();
  Region& room = world.map.regions[0];
  EXPECT_EQ(static_cast<uint32_t>(room.frameStamp), frameNumber);
  const uint32_t saved = frameNumber;
  frameNumber = 0xFFFFFFFFu;
  world.Draw();  // wraps to 1
  EXPECT_EQ(frameNumber, 1u);
  EXPECT_EQ(room.frameStamp, 1);
  // Turned between frames: the walls are projected again.
  const int32_t before = world.map.walls[2].screenLeft;
  world.camera.yaw = 40;
  world.Draw();
  EXPECT_NE(world.map.walls[2].screenLeft, before);
  frameNumber = saved;
}

// The camera-space point of map point i as the eager transform of every point gave it.
Vertex InCameraSpace(const RenderFixture& world, size_t i) {
  const Camera& c = world.camera;
  const int32_t s = Sine(c.yaw);
  const int32_t k = Cosine(c.yaw);
  const int32_t dx = world.map.vertices[i].x - c.x;
  const int32_t dz = world.map.vertices[i].z - c.z;
  return Vertex{(dx * k - dz * s) >> 6, (dz * k + dx * s) >> 6};
}

TEST(CameraSpace, OnlyThePointsOfVisitedRegionsAreTransformedAndEachIsCurrent) {
  // The split room, and a second room far away that no opening leads to.
  MapBuilder map = SplitFarWallRoom();
  const auto far = Vertices(map, {{50000, 0}, {50000, 500}, {50500, 500}, {50500, 0}});
  MapBuilder::SectorRecord away = SectorOf(0, 128);
  away.regions = {map.AddRegion(Ring(map, far))};
  map.AddSector(away);
  RenderFixture world(map);
  const Vertex untouched{-12345, 678};
  for (Vertex& v : world.map.cameraVertices)
    v = untouched;
  // Moved, turned and moved back between frames: every frame's points are those of its own view,
  // also when the view comes back to one seen before.
  const int32_t views[][2] = {{0, 0}, {0, 100}, {300, 100}, {0, 0}};
  for (const auto& [x, yaw] : views) {
    SCOPED_TRACE(testing::Message() << "x " << x << ", yaw " << yaw);
    world.Place(x, 64, 0, yaw, 0);
    world.Draw();
    for (size_t i = 0; i < 5; ++i) {
      EXPECT_EQ(world.map.cameraVertices[i].x, InCameraSpace(world, i).x) << i;
      EXPECT_EQ(world.map.cameraVertices[i].z, InCameraSpace(world, i).z) << i;
    }
    for (size_t i = 5; i < world.map.cameraVertices.size(); ++i) {
      EXPECT_EQ(world.map.cameraVertices[i].x, untouched.x) << i;
      EXPECT_EQ(world.map.cameraVertices[i].z, untouched.z) << i;
    }
  }
}

}  // namespace
}  // namespace vavodor
