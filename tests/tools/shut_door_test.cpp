// A sector whose ceiling is at its floor, a shut door: the world compiler builds it, and from the
// room in front it looks exactly like a closed wall of the room's texture, the room beyond it
// hidden.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "png_fixture.h"
#include "render/canvas.h"
#include "support/archive_builder.h"
#include "tools/world_source_fixture.h"
#include "world_build.h"

namespace vavodor::test {
namespace {

constexpr int32_t kWidth = 160;
constexpr int32_t kHeight = 100;

std::string Sector(const std::string& name, int32_t ceiling, const std::string& points) {
  return "\n[[sector]]\nname = \"" + name + "\"\nfloor = 0\nceiling = " + std::to_string(ceiling) +
         "\nfloor_texture = \"T0\"\nceiling_texture = \"T0\"\nwall_texture = \"T0\"\n"
         "  [[sector.region]]\n  points = " +
         points + "\n";
}

// Builds the source with real pictures and renders the first frame from the start, region 0's
// centre, looking north.
std::vector<uint8_t> FirstFrame(const std::string& sectors) {
  TempDir dir;
  WorldSourceText source;
  source.sectors = sectors;
  source.Write(dir);
  std::vector<uint8_t> texture;
  for (int y = 0; y < 128; ++y) {
    for (int x = 0; x < 128; ++x)
      texture.insert(texture.end(), {uint8_t(x * 2), uint8_t(y * 2), uint8_t((x ^ y) * 2)});
  }
  EXPECT_TRUE(WriteTestPng(dir.File("t.png"), 128, 128, 3, texture));
  EXPECT_TRUE(WriteTestPng(dir.File("sky.png"), 512, 4, 3, std::vector<uint8_t>(512 * 4 * 3, 90)));
  EXPECT_TRUE(WriteTestPng(dir.File("s.png"), 2, 2, 4, std::vector<uint8_t>(16, 255)));
  world::Diagnostics diagnostics;
  EXPECT_TRUE(world::BuildWorld(dir.path(), dir.path() / "out", diagnostics)) << diagnostics.Text();
  Engine engine;
  const std::string archive = (dir.path() / "out" / "VAVODOR.REZ").string();
  const Status loaded = engine.Load(kWidth, kHeight, kTopDown, archive.c_str(), 1);
  EXPECT_TRUE(loaded.ok()) << loaded.message();
  if (!loaded.ok())
    return {};
  engine.Frame();
  const Canvas& canvas = *engine.GetCanvas();
  return std::vector<uint8_t>(canvas.pixels, canvas.pixels + kWidth * kHeight);
}

TEST(ShutDoor, LooksLikeAClosedWallAndHidesTheRoomBeyond) {
  const std::string room = Sector("room", 128, "[[0, 0], [200, 0], [200, 200], [0, 200]]");
  const std::string beyond = Sector("far", 160, "[[0, 216], [200, 216], [200, 400], [0, 400]]");
  const std::vector<uint8_t> shut =
      FirstFrame(room + Sector("door", 0, "[[0, 200], [200, 200], [200, 216], [0, 216]]") + beyond);
  const std::vector<uint8_t> wall = FirstFrame(room + beyond);
  ASSERT_EQ(shut.size(), wall.size());
  EXPECT_TRUE(shut == wall);
  // Half open, the door shows the room beyond: the test above would see that.
  const std::vector<uint8_t> open = FirstFrame(
      room + Sector("door", 64, "[[0, 200], [200, 200], [200, 216], [0, 216]]") + beyond);
  EXPECT_FALSE(open == wall);
}

}  // namespace
}  // namespace vavodor::test
