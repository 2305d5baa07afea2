// The Edit Wall and Edit Sector dialogs: the flag boxes and "Value:" kept in step both ways, what
// OK writes and in which order, what Cancel leaves, and the refusal of texture IDs the world has
// no texture for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/edit_sector_dialog.h"
#include "editor/edit_wall_dialog.h"
#include "editor/surface_flag_boxes.h"
#include "editor_fixture.h"
#include "world/surface_flags.h"

namespace vavodor {
namespace {

// The values are box positions in the order FlagBoxes() lists them, not flag bits. The enum is
// unscoped so that they pass straight to Click and SetTicked. The last one is called kNoEntryBox
// because kNoEntry already names the flag bit.
enum Box { kSolid = 0, kBackdrop = 1, kTransparent = 2, kFlip = 3, kNoEntryBox = 4 };

std::vector<bool> Ticks(const SurfaceFlagBoxes& boxes) {
  std::vector<bool> ticks;
  for (int32_t i = 0; i < kFlagBoxCount; ++i)
    ticks.push_back(boxes.Ticked(i));
  return ticks;
}

TEST(SurfaceFlagBoxes, NameTheirBitsInTheDialogsOrder) {
  std::vector<std::string> labels;
  // Collects the bits of all boxes. The union shows that the five flags are covered but not which
  // label owns which; the clicks in the next test tie each position to its bit.
  uint32_t bits = 0;
  for (const FlagBox& box : FlagBoxes()) {
    labels.emplace_back(box.label);
    bits |= box.bit;
  }
  EXPECT_EQ(labels, (std::vector<std::string>{"Solid Surface", "Backdrop Surface",
                                              "Transparent Surface", "Flip Texture", "No Entry"}));
  EXPECT_EQ(bits, kSolidSurface | kBackdropSurface | kTransparentSurface | kFlipTexture | kNoEntry);
}

TEST(SurfaceFlagBoxes, ValueAndBoxesFollowEachOther) {
  struct Step {
    const char* what;
    // Wider than the value itself, so that -1 can mark "nothing typed" while 0 stays a value that
    // can be typed.
    int64_t typed;  // a value typed into "Value:", or −1
    int32_t click;  // a box clicked, or −1
    uint32_t value;
    std::vector<bool> ticks;
  };
  // The steps share one object, so each starts from the value before it. A typed value is kept
  // whole, but a click rebuilds it from the ticks: 72 is 64 + 8, and clicking Flip gives 8 + 128 =
  // 136 without the 64. In the same way 0x1FF with Transparent clicked off becomes 8 + 16 + 128 +
  // 256 = 0x198.
  const std::vector<Step> steps = {
      {"type 264", 264, -1, 264, {true, false, false, false, true}},
      {"click Backdrop", -1, kBackdrop, 280, {true, true, false, false, true}},
      {"click Solid off", -1, kSolid, 272, {false, true, false, false, true}},
      {"type 72: only Solid has a box", 72, -1, 72, {true, false, false, false, false}},
      {"any click drops 0x40", -1, kFlip, 136, {true, false, false, true, false}},
      {"type 0x1FF", 0x1FF, -1, 0x1FF, {true, true, true, true, true}},
      {"click Transparent off", -1, kTransparent, 0x198, {true, true, false, true, true}},
      {"type 0", 0, -1, 0, {false, false, false, false, false}},
      {"click No Entry", -1, kNoEntryBox, 256, {false, false, false, false, true}},
  };
  SurfaceFlagBoxes boxes;
  for (const Step& step : steps) {
    // Tests for >= 0 and not for non-zero, since one step types 0.
    if (step.typed >= 0)
      boxes.SetValue(static_cast<uint32_t>(step.typed));
    else
      boxes.Click(step.click);
    EXPECT_EQ(boxes.Value(), step.value) << step.what;
    EXPECT_EQ(Ticks(boxes), step.ticks) << step.what;
  }
  // The last step left 256, so ticking Solid gives 264. SetTicked sets a state where Click toggles
  // one; if it toggled, the second call would take the 8 away again.
  boxes.SetTicked(kSolid, true);
  boxes.SetTicked(kSolid, true);  // ticking a ticked box again changes nothing
  EXPECT_EQ(boxes.Value(), kSolidSurface | kNoEntry);
}

class SurfaceDialogsTest : public ::testing::Test {
 protected:
  Map& map() { return world.map(); }
  EditorSession& editor() { return world.editor(); }
  test::EditorWorld world;
};

TEST_F(SurfaceDialogsTest, EditWallShowsTheWallAndOkWritesFlagsAndTexture) {
  Wall& wall = map().walls[test::kOtherWall];
  // Set on the wall directly and not through the editor, so the history count at the end holds
  // only what OK adds.
  wall.flags = kSolidSurface | kTransparentSurface;
  map().SetWallTexture(wall, 4);
  map().SetSelectedWall(&wall);
  EditWallDialog dialog;
  ASSERT_TRUE(dialog.Open(editor()).ok());
  // 8 for Solid plus 32 for Transparent.
  EXPECT_EQ(dialog.flags.Value(), 40u);
  EXPECT_EQ(Ticks(dialog.flags), (std::vector<bool>{true, false, true, false, false}));
  EXPECT_EQ(dialog.textureId, 4);

  // 0x1C8 is 256 + 128 + 64 + 8. The 64 has no box and reaches the wall only because no click
  // follows to rebuild the value.
  dialog.flags.SetValue(0x1C8);  // bits without a box go in as typed
  dialog.textureId = 9;
  ASSERT_TRUE(dialog.Ok(editor()).ok());
  EXPECT_EQ(wall.flags, 0x1C8u);
  EXPECT_EQ(wall.textureIndex, 9u);
  // The index and the bitmap pointer have to change together, or the wall would be stored with one
  // texture and point at another.
  EXPECT_EQ(wall.texture.bitmap, &map().textures[9]);
  EXPECT_FALSE(dialog.HasWall());
  // Flags and texture go in as one edit, so a single Undo takes both back.
  EXPECT_EQ(editor().History().Count(), 1u);
}

TEST_F(SurfaceDialogsTest, EditWallRefusesATextureTheWorldLacksAndWritesNothing) {
  Wall& wall = map().walls[test::kOtherWall];
  map().SetSelectedWall(&wall);
  const uint32_t flags = wall.flags;
  // The first ID past the end, a negative one and one far out of range; with 10 textures the last
  // valid ID is 9.
  for (int32_t id : {10, -1, 1000000}) {
    EditWallDialog dialog;
    ASSERT_TRUE(dialog.Open(editor()).ok());
    // Gives the dialog a valid change beside the bad ID. The unchanged flags below then prove that
    // the ID is checked before anything is written.
    dialog.flags.Click(kBackdrop);
    dialog.textureId = id;
    const Status status = dialog.Ok(editor());
    EXPECT_EQ(status.message(), "Texture ID " + std::to_string(id) +
                                    " is not a texture: the world has 10, numbered 0 to 9");
    EXPECT_TRUE(dialog.HasWall()) << "the dialog stays open";
    EXPECT_EQ(wall.flags, flags);
    EXPECT_EQ(wall.textureIndex, 0u);
  }
  EXPECT_FALSE(editor().IsDirty());
}

TEST_F(SurfaceDialogsTest, WithNothingSelectedTheDialogsSaySoAndOkChangesNothing) {
  EditWallDialog wall;
  EXPECT_EQ(wall.Open(editor()).message(), "No wall is selected");
  EXPECT_FALSE(wall.HasWall());
  // A valid ID, so it is the missing wall and not the texture check that makes OK do nothing. OK
  // without a wall still returns an ok status.
  wall.textureId = 3;
  EXPECT_TRUE(wall.Ok(editor()).ok());
  // Unlike the Build commands, Edit Sector does not fall back to the camera's sector.
  EditSectorDialog sector;
  EXPECT_EQ(sector.Open(editor()).message(), "No sector is selected");
  sector.floorHeight = 77;
  EXPECT_TRUE(sector.Ok(editor()).ok());
  // Sector 0 is the one the camera is in, where a fallback would have put the 77.
  EXPECT_NE(map().sectors[0].floorHeight, 77);
  EXPECT_FALSE(editor().IsDirty());
}

TEST_F(SurfaceDialogsTest, EditSectorWritesEveryFieldAsTyped) {
  Sector& sector = map().sectors[test::kOtherSector];
  map().SetSelectedSector(&sector);
  EditSectorDialog dialog;
  ASSERT_TRUE(dialog.Open(editor()).ok());
  EXPECT_EQ(dialog.floorHeight, 3);
  EXPECT_EQ(dialog.ceilingHeight, 200);
  EXPECT_EQ(dialog.floorFlags.Value(), kSolidSurface);
  // Adds to the flags Open read from the sector: 8 + 256 = 264.
  dialog.floorFlags.Click(kNoEntryBox);
  dialog.ceilingFlags.SetValue(kBackdropSurface);
  dialog.floorId = 7;
  dialog.ceilingId = 2;
  // A floor above its ceiling and a light far out of range go in as typed.
  dialog.floorHeight = 500;
  dialog.ceilingHeight = -500;
  dialog.intensity = -5000;
  ASSERT_TRUE(dialog.Ok(editor()).ok());
  EXPECT_EQ(sector.floorFlags, kSolidSurface | kNoEntry);
  EXPECT_EQ(sector.ceilingFlags, kBackdropSurface);
  EXPECT_EQ(sector.floorTextureIndex, 7u);
  EXPECT_EQ(sector.floorTexture.bitmap, &map().textures[7]);
  EXPECT_EQ(sector.ceilingTextureIndex, 2u);
  EXPECT_EQ(sector.ceilingTexture.bitmap, &map().textures[2]);
  EXPECT_EQ(sector.floorHeight, 500);
  EXPECT_EQ(sector.ceilingHeight, -500);
  EXPECT_EQ(sector.intensity, -5000);
  // Seven fields changed, but one step in the history.
  EXPECT_EQ(editor().History().Count(), 1u);
}

TEST_F(SurfaceDialogsTest, EditSectorCancelLeavesTheSectorAfterClicks) {
  Sector& sector = map().sectors[0];
  map().SetSelectedSector(&sector);
  // A copy of the sector's state, so one comparison covers its captured fields and not just the
  // ones the dialog was given.
  const SectorState before = CaptureSector(sector);
  EditSectorDialog dialog;
  ASSERT_TRUE(dialog.Open(editor()).ok());
  // The clicks change the dialog's own copies of the flags; the sector would take them only on OK.
  dialog.floorFlags.Click(kBackdrop);
  dialog.ceilingFlags.Click(kSolid);
  dialog.floorHeight = 40;
  dialog.Cancel();
  EXPECT_FALSE(dialog.HasSector());
  EXPECT_TRUE(dialog.Ok(editor()).ok());  // held nothing any more
  EXPECT_EQ(CaptureSector(sector), before);
  EXPECT_FALSE(editor().IsDirty());
}

TEST_F(SurfaceDialogsTest, EditSectorRefusesEitherTextureIdAndWritesNothing) {
  Sector& sector = map().sectors[0];
  map().SetSelectedSector(&sector);
  const SectorState before = CaptureSector(sector);
  struct Case {
    // Unsigned here, unlike the wall dialog's texture ID, so the highest value has to appear in
    // the message as 4294967295 and not as -1.
    uint32_t floorId;
    uint32_t ceilingId;
    const char* message;
  };
  // Each case pairs one bad ID with a valid 0, so the message has to name the surface that is at
  // fault.
  const Case cases[] = {
      {10, 0, "Floor ID 10 is not a texture: the world has 10, numbered 0 to 9"},
      {0, 4294967295u, "Ceiling ID 4294967295 is not a texture: the world has 10, numbered 0 to 9"},
  };
  for (const Case& c : cases) {
    EditSectorDialog dialog;
    ASSERT_TRUE(dialog.Open(editor()).ok());
    // A height that would be accepted alone; it must not reach the sector when an ID is refused.
    dialog.floorHeight = 90;
    dialog.floorId = c.floorId;
    dialog.ceilingId = c.ceilingId;
    EXPECT_EQ(dialog.Ok(editor()).message(), c.message);
    EXPECT_EQ(CaptureSector(sector), before);
  }
}

TEST(SurfaceDialogs, AWorldWithoutTexturesStillTakesFlagsAndHeights) {
  // Built without the fixture, whose world has textures; the 0 asks for none.
  test::EditorWorld world(test::EditorEntries(0));
  Map& map = world.map();
  map.SetSelectedSector(&map.sectors[0]);
  EditSectorDialog dialog;
  ASSERT_TRUE(dialog.Open(world.editor()).ok());
  dialog.floorHeight = 12;
  // The IDs are left as Open read them. They must pass although no texture exists, or such a world
  // could not have its heights edited at all.
  ASSERT_TRUE(dialog.Ok(world.editor()).ok());
  EXPECT_EQ(map.sectors[0].floorHeight, 12);
  // OK let go of the sector, so the dialog has to be opened again; the map's selection is still
  // set.
  ASSERT_TRUE(dialog.Open(world.editor()).ok());
  dialog.floorId = 1;
  // With no textures there is no range of numbers to quote, so the message takes a different form.
  EXPECT_EQ(dialog.Ok(world.editor()).message(), "Floor ID 1: the world has no textures");
}

}  // namespace
}  // namespace vavodor
