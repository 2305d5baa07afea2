// Undo and redo: every kind of change the editor makes is taken back exactly and made again
// exactly, and the history knows whether the world differs from the one on disk.
#include "editor/edit_history.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "data/node_pool.h"
#include "editor/add_object_dialog.h"
#include "editor/build_commands.h"
#include "editor/edit_bitmap_dialog.h"
#include "editor/edit_polygon_dialog.h"
#include "editor/edit_sector_dialog.h"
#include "editor/edit_wall_dialog.h"
#include "editor/textures_window.h"
#include "editor_fixture.h"
#include "world/bitmap_object.h"
#include "world/polygon_object.h"

namespace vavodor {
namespace {

using test::Listed;

// Everything in the world the editor can change, with the order of the map's lists and the
// membership of every region's list.
struct WorldPrint {
  std::vector<SectorState> sectors;
  std::vector<WallState> walls;
  std::vector<ObjectState> objects;
  EditorState editor;
  // The lists hold the object pointers themselves, so two prints are equal when the same objects
  // stand in the same order. A redo that listed a fresh copy of an object would not match.
  std::vector<WorldObject*> bitmapList;
  std::vector<WorldObject*> polygonList;
  std::vector<std::vector<WorldObject*>> regionLists;
  bool operator==(const WorldPrint&) const = default;
};

// The states are taken as values, so a print stays as it was while the map goes on changing. The
// tests print around a change, an undo or a redo and compare the results.
WorldPrint Print(Map& map) {
  WorldPrint print;
  for (Sector& s : map.sectors)
    print.sectors.push_back(CaptureSector(s));
  for (Wall& w : map.walls)
    print.walls.push_back(CaptureWall(w));
  // Objects that left the world by an undone insert are still owned by the map, but in no list.
  for (WorldObject* object : Listed<WorldObject>(map.bitmapObjects))
    print.objects.push_back(CaptureObject(map, *object));
  for (WorldObject* object : Listed<WorldObject>(map.polygonObjects))
    print.objects.push_back(CaptureObject(map, *object));
  print.editor = CaptureEditorState(map);
  print.bitmapList = Listed<WorldObject>(map.bitmapObjects);
  print.polygonList = Listed<WorldObject>(map.polygonObjects);
  for (Region& r : map.regions) {
    std::vector<WorldObject*> listed = Listed<WorldObject>(r.objects);
    // A region's list may get an object back at another place than it had. Sorting by address
    // leaves membership alone to be compared.
    std::sort(listed.begin(), listed.end());
    print.regionLists.push_back(listed);
  }
  return print;
}

// What a case keeps from its preparation to its change: a window that lives on, as the
// Textures window does.
struct Scratch {
  // The preparation loads this window and picks a texture in it, and the change applies that
  // choice, so the window has to outlive the first of the two functions.
  TexturesWindow textures;
};

// The change must add exactly one entry to the history, under this label, and the preparation
// none, because the test counts a single entry after both have run.
struct UndoCase {
  const char* name;
  // Not recorded as the change under test.
  std::function<void(test::EditorWorld&, Scratch&)> prepare;
  std::function<void(test::EditorWorld&, Scratch&)> change;
  const char* label;
};

// front() needs a list that isn't empty. The fixture places one body, so this is that body until a
// case adds another, which would go to the head.
PolygonObject* Body(test::EditorWorld& w) {
  return Listed<PolygonObject>(w.map().polygonObjects).front();
}
BitmapObject* Picture(test::EditorWorld& w) {
  return Listed<BitmapObject>(w.map().bitmapObjects).front();
}
// The unused Scratch gives this helper and the next the signature of a preparation, so that a case
// can name them directly.
void SelectBody(test::EditorWorld& w, Scratch&) {
  w.map().SetSelectedPolygonObject(Body(w));
}
void SelectPicture(test::EditorWorld& w, Scratch&) {
  w.map().SetSelectedBitmapObject(Picture(w));
}

// A failed ASSERT inside one of these functions leaves only that function, not the test that
// called it. The test goes on and then stops at its own check that the change changed something.
const std::vector<UndoCase> kCases = {
    {"BuildCommand", nullptr,
     [](test::EditorWorld& w, Scratch&) {
       // No selection is made here; the command then acts on sector 0, as the ordered test further
       // down shows by its heights.
       ApplyBuildCommand(BuildCommand::kFloorRaiseHeight, w.editor());
     },
     "Raise Floor"},
    {"BuildTextureCommand",
     [](test::EditorWorld& w, Scratch&) { w.map().SetSelectedWall(&w.map().walls[2]); },
     [](test::EditorWorld& w, Scratch&) {
       ApplyBuildCommand(BuildCommand::kWallPrevTexture, w.editor());
     },
     "Wall Prev Texture"},
    {"EditWallOk",
     [](test::EditorWorld& w, Scratch&) { w.map().SetSelectedWall(&w.map().walls[2]); },
     [](test::EditorWorld& w, Scratch&) {
       EditWallDialog d;
       ASSERT_TRUE(d.Open(w.editor()).ok());
       d.flags.SetValue(0x118);
       d.textureId = 7;
       ASSERT_TRUE(d.Ok(w.editor()).ok());
     },
     "Edit Wall"},
    {"EditSectorOk",
     [](test::EditorWorld& w, Scratch&) { w.map().SetSelectedSector(&w.map().sectors[1]); },
     [](test::EditorWorld& w, Scratch&) {
       EditSectorDialog d;
       ASSERT_TRUE(d.Open(w.editor()).ok());
       // The fixture gives this sector a ceiling of 200, so a floor of 300 stands above it, and
       // the dialog takes it as typed. The four edits go in with one Ok and have to come back with
       // one undo.
       d.floorHeight = 300;
       d.ceilingId = 5;
       d.intensity = -40;
       d.ceilingFlags.Click(1);
       ASSERT_TRUE(d.Ok(w.editor()).ok());
     },
     "Edit Sector"},
    {"EditBitmapButton", SelectPicture,
     [](test::EditorWorld& w, Scratch&) {
       EditBitmapDialog d;
       ASSERT_TRUE(d.LoadSelection(w.editor()).ok());
       d.locX = 40;  // into the next region, then a step
       // The button puts in the typed 40 together with its own step. Both make one history entry,
       // and the undo has to return the picture to its old region's list as well.
       ASSERT_TRUE(d.DecX(w.editor()).ok());
     },
     "Edit Bitmap Object"},
    {"EditPolygonButton", SelectBody,
     [](test::EditorWorld& w, Scratch&) {
       EditPolygonDialog d;
       ASSERT_TRUE(d.LoadSelection(w.editor()).ok());
       // This triple is exactly the palette's one red entry, while the body starts as a grey.
       // Colour, spin and angle are thus different at once and are recorded as one change by the
       // button.
       d.red = 255;
       d.green = 0;
       d.blue = 0;
       d.spin = {true, false, true};
       ASSERT_TRUE(d.Turn(w.editor(), Axis::kZ, 1).ok());
     },
     "Edit Polygon Object"},
    {"EditPolygonCancel",
     [](test::EditorWorld& w, Scratch&) {
       w.map().SetSelectedPolygonObject(Body(w));
       Body(w)->yaw = 300;  // as if it had spun since its dialog was loaded
     },
     [](test::EditorWorld& w, Scratch&) {
       EditPolygonDialog d;
       // The dialog has to load the body at yaw 0, so that 0 is what Cancel restores. Before the
       // change the body stood at 300 and after it at 0, so undoing the cancel must bring back
       // 300, the angle just before Cancel, and not the one at load.
       Body(w)->yaw = 0;
       ASSERT_TRUE(d.LoadSelection(w.editor()).ok());
       Body(w)->yaw = 300;
       d.Cancel(w.editor());
     },
     "Cancel Edit Polygon Object"},
    {"AddBitmapObject", SelectPicture,
     [](test::EditorWorld& w, Scratch&) {
       // A picture is selected beforehand, so the add replaces an existing selection instead of
       // making the first one.
       AddObjectDialog d;
       ASSERT_TRUE(d.Open(ObjectKind::kBitmap, w.editor()).ok());
       d.selected = 0;
       d.x = 150;
       d.z = 70;
       ASSERT_TRUE(d.Ok(w.editor()).ok());
     },
     "Add Bitmap Object"},
    {"AddPolygonObject", nullptr,
     [](test::EditorWorld& w, Scratch&) {
       AddObjectDialog d;
       ASSERT_TRUE(d.Open(ObjectKind::kPolygon, w.editor()).ok());
       d.selected = 1;
       // x 520 lies in the square that starts at 500, so the new body joins the list of the other
       // sector's region.
       d.x = 520;
       d.z = 30;
       d.rotY = 99;
       ASSERT_TRUE(d.Ok(w.editor()).ok());
     },
     "Add Polygon Object"},
    {"DeleteBitmapObject", SelectPicture,
     [](test::EditorWorld& w, Scratch&) {
       EditBitmapDialog d;
       ASSERT_TRUE(d.LoadSelection(w.editor()).ok());
       // Delete reports no status. That it worked shows in the print: the object stays in the
       // map's list with a new y, but leaves its region's list.
       d.Delete(w.editor());
     },
     "Delete Bitmap Object"},
    {"DeletePolygonObject", SelectBody,
     [](test::EditorWorld& w, Scratch&) {
       EditPolygonDialog d;
       ASSERT_TRUE(d.LoadSelection(w.editor()).ok());
       d.Delete(w.editor());
     },
     "Delete Polygon Object"},
    {"TexturesApply",
     [](test::EditorWorld& w, Scratch& s) {
       // Loading, choosing a surface and selecting a texture must leave the history empty; Apply
       // alone is the recorded change.
       ASSERT_TRUE(s.textures.Load(w.editor()).ok());
       s.textures.ChooseSurface(TextureSurface::kCeiling, w.editor());
       s.textures.Select(6, w.editor());
     },
     [](test::EditorWorld& w, Scratch& s) { ASSERT_TRUE(s.textures.Apply(w.editor()).ok()); },
     "Apply Texture"},
};

class UndoTest : public ::testing::TestWithParam<UndoCase> {};

TEST_P(UndoTest, UndoTakesTheChangeBackAndRedoMakesItAgain) {
  const UndoCase& c = GetParam();
  // Each case gets a newly loaded world, so its history starts empty and the loaded world counts
  // as the saved one.
  test::EditorWorld world;
  Map& map = world.map();
  Scratch scratch;
  // Some cases have no preparation, and calling an empty std::function throws.
  if (c.prepare)
    c.prepare(world, scratch);
  // Printed after the preparation, because the undo goes back to the prepared world and not to the
  // loaded one.
  const WorldPrint before = Print(map);
  c.change(world, scratch);
  const WorldPrint after = Print(map);
  // Without this check a change that did nothing would pass the comparisons below.
  ASSERT_NE(after, before) << "the change changed nothing";
  EditHistory& history = world.editor().History();
  // One user action is one entry, however many fields it set; with two entries the single undo
  // below could not restore the whole print.
  ASSERT_EQ(history.Count(), 1u);
  EXPECT_EQ(history.UndoLabel(), c.label);
  EXPECT_TRUE(world.editor().IsDirty());

  ASSERT_TRUE(world.editor().Undo().ok());
  EXPECT_EQ(Print(map), before);
  // Undoing the one change leads back to the world as loaded, which is clean although the history
  // still holds an entry to redo.
  EXPECT_FALSE(world.editor().IsDirty());
  EXPECT_EQ(history.RedoLabel(), c.label);
  ASSERT_TRUE(world.editor().Redo().ok());
  EXPECT_EQ(Print(map), after);
  // The second undo starts from a redone change instead of a fresh one, so a redo must leave
  // behind all that the undo needs.
  ASSERT_TRUE(world.editor().Undo().ok());
  EXPECT_EQ(Print(map), before);
  // The world still draws after all of it.
  world.engine.Frame();
}

// The case name becomes part of the test's name, so it must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Changes, UndoTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EditHistory, UndoesAndRedoesInOrderAndANewChangeDropsWhatWasUndone) {
  test::EditorWorld world;
  EditorSession& editor = world.editor();
  Sector& sector = world.map().sectors[0];
  for (int i = 0; i < 3; ++i)
    ApplyBuildCommand(BuildCommand::kFloorRaiseHeight, editor);
  ApplyBuildCommand(BuildCommand::kSectorDecreaseIntensity, editor);
  // Each raise adds 2, so three give 6. The two undos then take back the intensity first and one
  // raise after it, which leaves 4.
  EXPECT_EQ(sector.floorHeight, 6);
  EXPECT_EQ(editor.History().UndoLabel(), "Decrease Intensity");
  ASSERT_TRUE(editor.Undo().ok());
  ASSERT_TRUE(editor.Undo().ok());
  EXPECT_EQ(sector.floorHeight, 4);
  EXPECT_EQ(sector.intensity, 0);
  ApplyBuildCommand(BuildCommand::kCeilingLowerHeight, editor);
  EXPECT_FALSE(editor.History().CanRedo());
  EXPECT_EQ(editor.Redo().message(), "nothing to redo");
  // Four changes were recorded, two were undone and dropped by the ceiling change, and that one
  // was added: 4 - 2 + 1 = 3.
  EXPECT_EQ(editor.History().Count(), 3u);
  for (int i = 0; i < 3; ++i)
    ASSERT_TRUE(editor.Undo().ok());
  EXPECT_EQ(sector.floorHeight, 0);
  EXPECT_EQ(sector.ceilingHeight, 128);
  EXPECT_EQ(editor.Undo().message(), "nothing to undo");
  EXPECT_FALSE(editor.IsDirty());
}

// An entry for a no-op would give the user an undo step that shows nothing. Selecting the picture
// isn't a change either.
TEST(EditHistory, ANoOpIsNoChange) {
  test::EditorWorld world;
  ApplyBuildCommand(BuildCommand::kFloorLowerHeight, world.editor());  // refused at 0
  EditBitmapDialog edit;
  world.map().SetSelectedBitmapObject(Picture(world));
  ASSERT_TRUE(edit.LoadSelection(world.editor()).ok());
  ASSERT_TRUE(edit.Apply(world.editor()).ok());  // nothing typed, nothing moved
  EXPECT_EQ(world.editor().History().Count(), 0u);
  EXPECT_FALSE(world.editor().IsDirty());
}

TEST(EditHistory, TheSavedPointIsLostWhenTheChangesLeadingThereAreDropped) {
  test::EditorWorld world;
  EditHistory& history = world.editor().History();
  ApplyBuildCommand(BuildCommand::kFloorRaiseHeight, world.editor());
  // The saved point now lies after the first raise, so going back to the world as loaded makes it
  // dirty, the reverse of the cases above.
  history.MarkSaved();
  ASSERT_TRUE(world.editor().Undo().ok());
  EXPECT_TRUE(history.IsDirty());
  // This new change drops the undone floor raise, the only step that led to the saved world.
  ApplyBuildCommand(BuildCommand::kCeilingRaiseHeight, world.editor());
  ASSERT_TRUE(world.editor().Undo().ok());
  EXPECT_TRUE(history.IsDirty()) << "the saved world can no longer be reached";
}

TEST(EditHistory, AnUndoneInsertLeavesTheListsAndTheSelection) {
  test::EditorWorld world;
  Map& map = world.map();
  AddObjectDialog add;
  ASSERT_TRUE(add.Open(ObjectKind::kBitmap, world.editor()).ok());
  add.selected = 0;
  ASSERT_TRUE(add.Ok(world.editor()).ok());
  // The pointer stays good after the undo because the map goes on owning the object, and the redo
  // must list this very object again.
  BitmapObject* added = map.selectedBitmapObject;
  EditBitmapDialog edit;
  ASSERT_TRUE(edit.LoadSelection(world.editor()).ok());
  ASSERT_TRUE(world.editor().Undo().ok());
  // Nothing was selected before the add, so the undo returns to no selection.
  EXPECT_EQ(map.selectedBitmapObject, nullptr);
  EXPECT_FALSE(IsListed(map.bitmapObjects, added));
  EXPECT_FALSE(IsListed(map.regions[0].objects, added));
  // A dialog still holding it lets it go.
  edit.Refresh(world.editor());
  EXPECT_FALSE(edit.HasObject());
  ASSERT_TRUE(world.editor().Redo().ok());
  EXPECT_EQ(map.selectedBitmapObject, added);
  EXPECT_EQ(Listed<BitmapObject>(map.bitmapObjects).front(), added);
  // The refresh above let the object go, so the dialog has to load it again before its buttons act
  // on it.
  ASSERT_TRUE(edit.LoadSelection(world.editor()).ok());
  ASSERT_TRUE(edit.IncZ(world.editor()).ok());
  ASSERT_TRUE(world.editor().Undo().ok());
  // The dialog's numbers are its own copies: after the step locZ is 52, and it takes this refresh
  // to bring it back to 50.
  edit.Refresh(world.editor());
  EXPECT_EQ(edit.locZ, 50) << "the dialog shows the object as the undo left it";
}

TEST(EditHistory, ARedoThatFindsNoMemoryChangesNothing) {
  test::EditorWorld world;
  Map& map = world.map();
  AddObjectDialog add;
  ASSERT_TRUE(add.Open(ObjectKind::kBitmap, world.editor()).ok());
  add.selected = 0;
  ASSERT_TRUE(add.Ok(world.editor()).ok());
  ASSERT_TRUE(world.editor().Undo().ok());
  const WorldPrint undone = Print(map);
  // The limit comes first: it keeps the pool from growing, so that the loop can run it dry. A free
  // cell left over could let the redo get further than this test wants.
  theNodePool->SetCellLimit(theNodePool->CellCount());
  while (theNodePool->Take() != nullptr) {
  }
  EXPECT_EQ(world.editor().Redo().message(), "out of memory: the object could not be listed again");
  // The failed redo must leave no half-listed object behind, and its entry stays in place so that
  // it can be tried again.
  EXPECT_EQ(Print(map), undone);
  EXPECT_TRUE(world.editor().History().CanRedo());
}

}  // namespace
}  // namespace vavodor
