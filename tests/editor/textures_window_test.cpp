// The Textures window: its names and their order, the map's current textures it sets, the
// upright preview, and Apply, which puts the chosen texture where the Build command would.
#include "editor/textures_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/build_commands.h"
#include "editor_fixture.h"

namespace vavodor {
namespace {

// Four textures named in mixed case; the list reads them sorted, each still its own index.
std::vector<test::EntrySpec> NamedTextures() {
  std::vector<test::EntrySpec> entries = test::EditorEntries(0);
  const std::vector<std::string> names = {"water.bin", "Brick.BIN", "A.BIN", "MOSS"};
  std::string list;
  for (size_t i = 0; i < names.size(); ++i) {
    list += names[i] + "  anything after the name\r\n";
    test::SetEntry(entries, names[i], test::PatternTexture(static_cast<uint8_t>(i * 40)));
  }
  test::SetEntry(entries, "MTXTS.TXT", test::ToBytes(list));
  return entries;
}

std::vector<std::string> Names(const TexturesWindow& window) {
  std::vector<std::string> names;
  for (const TextureListEntry& e : window.Entries())
    names.push_back(e.name + "=" + std::to_string(e.index));
  return names;
}

class TexturesWindowTest : public ::testing::Test {
 protected:
  TexturesWindowTest() : world(NamedTextures()) {
    const Status status = window.Load(world.editor());
    EXPECT_TRUE(status.ok()) << status.message();
  }
  Map& map() { return world.map(); }

  test::EditorWorld world;
  TexturesWindow window;
};

TEST_F(TexturesWindowTest, ListsUpperCaseNamesWithoutBinSortedEachAtItsTextPosition) {
  // ".BIN" goes only from a word longer than it; "A" keeps none to lose.
  EXPECT_EQ(Names(window), (std::vector<std::string>{"A=2", "BRICK=1", "MOSS=3", "WATER=0"}));
  EXPECT_EQ(window.Selected(), 0);
  EXPECT_EQ(window.Surface(), TextureSurface::kNone);
}

TEST_F(TexturesWindowTest, WithoutASurfaceChoosingOnlyChangesThePreview) {
  const UprightImage first = window.Preview(world.editor());
  window.Select(1, world.editor());  // BRICK, texture 1
  EXPECT_EQ(map().currentFloorTexture, 0);
  EXPECT_EQ(map().currentWallTexture, 0);
  EXPECT_EQ(map().currentCeilingTexture, 0);
  EXPECT_NE(window.Preview(world.editor()).pixels, first.pixels);
}

TEST_F(TexturesWindowTest, TheSurfaceAndTheSelectionSetThatKindsCurrentTexture) {
  window.Select(3, world.editor());                             // WATER, texture 0
  window.ChooseSurface(TextureSurface::kWall, world.editor());  // takes the selection
  EXPECT_EQ(map().currentWallTexture, 0);
  window.Select(1, world.editor());  // BRICK
  EXPECT_EQ(map().currentWallTexture, 1);
  window.ChooseSurface(TextureSurface::kCeiling, world.editor());
  EXPECT_EQ(map().currentCeilingTexture, 1);
  window.Select(0, world.editor());  // A
  EXPECT_EQ(map().currentCeilingTexture, 2);
  EXPECT_EQ(map().currentWallTexture, 1);
  EXPECT_EQ(map().currentFloorTexture, 0);
  window.Select(-1, world.editor());
  EXPECT_EQ(window.Selected(), -1);
  EXPECT_EQ(map().currentCeilingTexture, 2);
  EXPECT_TRUE(window.Preview(world.editor()).pixels.empty());
  EXPECT_FALSE(world.editor().IsDirty()) << "current textures are no change to the world";
}

TEST_F(TexturesWindowTest, PreviewIsUprightAsAWallShowsIt) {
  window.Select(1, world.editor());  // BRICK: PatternTexture(40), row r column c = 40 + 2c + r
  const UprightImage image = window.Preview(world.editor());
  ASSERT_EQ(image.width, 128u);
  ASSERT_EQ(image.height, 128u);
  for (uint32_t y : {0u, 5u, 127u}) {
    for (uint32_t x : {0u, 3u, 127u}) {
      EXPECT_EQ(image.At(x, y), static_cast<uint8_t>(40 + 2 * x + y)) << x << "," << y;
      EXPECT_EQ(image.At(x, y), map().textures[1].columns[x][y]);
    }
  }
}

TEST_F(TexturesWindowTest, ApplyPutsTheTextureWhereTheBuildCommandWould) {
  window.Select(2, world.editor());  // MOSS, texture 3
  EXPECT_EQ(window.Apply(world.editor()).message(), "Choose Floor, Wall or Ceiling first");

  // Floor: the camera's sector when none is selected, then the selected one.
  window.ChooseSurface(TextureSurface::kFloor, world.editor());
  ASSERT_TRUE(window.Apply(world.editor()).ok());
  EXPECT_EQ(map().sectors[0].floorTextureIndex, 3u);
  EXPECT_EQ(map().sectors[0].floorTexture.bitmap, &map().textures[3]);
  map().SetSelectedSector(&map().sectors[test::kOtherSector]);
  window.ChooseSurface(TextureSurface::kCeiling, world.editor());
  ASSERT_TRUE(window.Apply(world.editor()).ok());
  EXPECT_EQ(map().sectors[test::kOtherSector].ceilingTextureIndex, 3u);
  EXPECT_EQ(map().currentCeilingTexture, 3);

  // Wall: only a selected one, as the wall commands.
  window.ChooseSurface(TextureSurface::kWall, world.editor());
  EXPECT_EQ(window.Apply(world.editor()).message(), "No wall is selected");
  map().SetSelectedWall(&map().walls[5]);
  ASSERT_TRUE(window.Apply(world.editor()).ok());
  EXPECT_EQ(map().walls[5].textureIndex, 3u);
  EXPECT_EQ(map().walls[5].texture.bitmap, &map().textures[3]);
  EXPECT_EQ(world.editor().History().Count(), 3u);

  // The Build command that steps there from the texture before does the same.
  const WallState applied = CaptureWall(map().walls[5]);
  const int32_t current = map().currentWallTexture;
  map().SetWallTexture(map().walls[5], 2);
  map().SetCurrentWallTexture(0);
  ApplyBuildCommand(BuildCommand::kWallNextTexture, world.editor());
  EXPECT_EQ(CaptureWall(map().walls[5]), applied);
  EXPECT_EQ(map().currentWallTexture, current);
}

}  // namespace
}  // namespace vavodor
