// The six text lists written for a small source: entry names, still and animated templates,
// and placements with the floor under them, every line ended with CR LF.
#include <string>

#include <gtest/gtest.h>

#include "list_writer.h"
#include "support/archive_builder.h"
#include "tools/world_source_fixture.h"
#include "world_check.h"

namespace vavodor::test {
namespace {

TEST(WorldLists, LinesInTheEnginesFormats) {
  TempDir dir;
  WorldSourceText source;
  source.sprites = 3;
  source.bitmapTemplates = 9;
  source.polygonTemplates = 1;
  source.sectors = WorldSourceText::TwoRooms() + R"(
[[sector]]
name = "raised"
floor = 30
ceiling = 100
floor_texture = "T0"
ceiling_texture = "T0"
wall_texture = "T0"
  [[sector.region]]
  points = [[0, 100], [100, 100], [100, 200], [0, 200]]
)";
  source.extra = R"(
bitmap_objects = [
  { template = "ANIM", at = [50, 150], height = 12, flags = 3 },
  { template = "B0", at = [-0, 50] },
]
polygon_objects = [
  { template = "P0", at = [150, 50], height = 5, rotation = [1, 2, 3], color = 77, rgb = [10, 20, 30], spin = ["x", "z"] },
]
)";
  // The tenth template is an animation.
  source.Write(dir);
  WriteText(dir.File("b.obj"), "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
  std::string text = source.Text();
  text.replace(text.find("]\npolygon_templates"), 1,
               "  { name = \"ANIM\", frames = [\"S2\", \"S0\", \"S1\"], tag = 7 },\n]");
  WriteText(dir.File("world.toml"), text);
  world::CheckedWorld world;
  world::Diagnostics diagnostics;
  ASSERT_TRUE(world::CheckWorldFile(dir.File("world.toml"), world, diagnostics))
      << diagnostics.Text();

  const world::WorldLists lists = world::WriteWorldLists(world.source, world.map);
  EXPECT_EQ(lists.spriteImages, "S0.BIN\r\nS1.BIN\r\nS2.BIN\r\n");
  EXPECT_EQ(lists.textures, "T0.BIN\r\n");
  EXPECT_EQ(lists.bitmapTemplates.substr(0, 8), "B0 0\r\nB1");
  EXPECT_NE(lists.bitmapTemplates.find("B8 0\r\nANIM A 3 2 0 1 7\r\n"), std::string::npos)
      << lists.bitmapTemplates;
  EXPECT_EQ(lists.polygonTemplates, "P0.BOD\r\n");
  // template x y z height flags; y is the floor under the object plus its height.
  EXPECT_EQ(lists.bitmapObjects, "9 50 42 150 12 3\r\n0 0 0 50 0 0\r\n");
  // template x y z rx ry rz height colour r g b flags (spin x and z: 1 | 4).
  EXPECT_EQ(lists.polygonObjects, "0 150 5 50 1 2 3 5 77 10 20 30 5\r\n");
}

}  // namespace
}  // namespace vavodor::test
