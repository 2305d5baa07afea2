// The object dialogs: adding a picture or a body from a template where the camera stands, and
// moving, raising, turning, recolouring, spinning and deleting the selected one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/node_pool.h"
#include "editor/add_object_dialog.h"
#include "editor/edit_bitmap_dialog.h"
#include "editor/edit_polygon_dialog.h"
#include "editor/object_edits.h"
#include "editor_fixture.h"
#include "world/bitmap_object.h"
#include "world/polygon_object.h"

namespace vavodor {
namespace {

using test::Listed;

// The world is a member, so each test gets a newly loaded one with two placed pictures, one body
// and an empty history.
class ObjectDialogsTest : public ::testing::Test {
 protected:
  Map& map() { return world.map(); }
  EditorSession& editor() { return world.editor(); }

  // Adds through the dialog and returns the new picture by way of the selection, since Ok selects
  // what it added. The add leaves an entry in the history. EXPECT is used because ASSERT can't
  // stand in a function that returns a value.
  BitmapObject* AddPicture(int32_t templateIndex, int32_t x, int32_t z) {
    AddObjectDialog add;
    EXPECT_TRUE(add.Open(ObjectKind::kBitmap, editor()).ok());
    add.selected = templateIndex;
    add.x = x;
    add.z = z;
    const Status status = add.Ok(editor());
    EXPECT_TRUE(status.ok()) << status.message();
    return map().selectedBitmapObject;
  }

  test::EditorWorld world;
};

TEST_F(ObjectDialogsTest, AddListsTheTemplateNamesAndStartsAtTheCamera) {
  // The dialog reads the camera when it opens, so the camera has to be set before. x and z stay at
  // the 50, 50 of the loaded world.
  world.camera().y = 65;
  world.camera().rotX = 12;
  world.camera().yaw = 700;
  AddObjectDialog add;
  ASSERT_TRUE(add.Open(ObjectKind::kBitmap, editor()).ok());
  // The name is the first word of a template's line: "ANIM A 2 0 0 7" gives ANIM.
  EXPECT_EQ(add.Names(), (std::vector<std::string>{"STILL", "ANIM"}));
  EXPECT_EQ(add.selected, -1);
  EXPECT_EQ(std::vector<int32_t>({add.x, add.y, add.z}), std::vector<int32_t>({50, 65, 50}));
  // Opening the same dialog for the other kind replaces the names and takes the angles from the
  // camera: rotX from its rotX, rotY from its yaw, and rotZ as 0.
  ASSERT_TRUE(add.Open(ObjectKind::kPolygon, editor()).ok());
  EXPECT_EQ(add.Names(), (std::vector<std::string>{"TILE", "CUBE"}));
  EXPECT_EQ(std::vector<int32_t>({add.rotX, add.rotY, add.rotZ}),
            std::vector<int32_t>({12, 700, 0}));
}

TEST(ObjectDialogs, OnlyAnUpperCaseBodEndingLongerThanItselfGoes) {
  std::vector<test::EntrySpec> entries = test::EditorEntries();
  test::SetEntry(entries, "MPLYOBJS.TXT", test::ToBytes("TILE.BOD\r\nCUBE.bod\r\n.BOD\r\n"));
  test::SetEntry(entries, "cube.bod", test::Cube(5).Encode());
  test::SetEntry(entries, ".BOD", test::Cube(5).Encode());
  test::SetEntry(entries, "CUBE.bod", test::Cube(5).Encode());
  // The engine loads the archive in this constructor, so the entries have to be complete before
  // it.
  test::EditorWorld named(entries);
  std::vector<std::string> names;
  ASSERT_TRUE(ReadObjectNames(named.editor(), ObjectKind::kPolygon, names).ok());
  // TILE.BOD loses its ending, CUBE.bod keeps it for its lower case, and .BOD stays whole because
  // cutting it would leave no name.
  EXPECT_EQ(names, (std::vector<std::string>{"TILE", "CUBE.bod", ".BOD"}));
}

TEST_F(ObjectDialogsTest, AddPutsTheObjectAtTheHeadOfItsListAndSelectsIt) {
  const std::vector<BitmapObject*> before = Listed<BitmapObject>(map().bitmapObjects);
  AddObjectDialog add;
  ASSERT_TRUE(add.Open(ObjectKind::kBitmap, editor()).ok());
  add.selected = 1;
  add.x = 120;
  add.y = 999;  // plays no part: the floor decides
  add.z = 30;
  add.flags = "255";  // has no effect
  ASSERT_TRUE(add.Ok(editor()).ok());
  const std::vector<BitmapObject*> after = Listed<BitmapObject>(map().bitmapObjects);
  ASSERT_EQ(after.size(), before.size() + 1);
  BitmapObject* added = after.front();
  // The objects that were there keep their order behind the new one.
  EXPECT_EQ(std::vector<BitmapObject*>(after.begin() + 1, after.end()), before);
  EXPECT_EQ(map().selectedBitmapObject, added);
  EXPECT_EQ(added->GetTypeIndex(), 1);
  EXPECT_EQ(added->kind, kAnimatedPicture);
  // y is 0, the floor of the first sector, and neither the typed 999 nor the camera's height. x
  // 120 lies in the grid's second square, from 100 to 200, hence region 1 below.
  EXPECT_EQ(std::vector<int32_t>({added->x, added->y, added->z}),
            std::vector<int32_t>({120, 0, 30}));
  EXPECT_EQ(added->GetFlags(), 0u);
  EXPECT_EQ(added->region, &map().regions[1]);
  EXPECT_TRUE(IsListed(map().regions[1].objects, added));
  EXPECT_EQ(editor().History().UndoLabel(), "Add Bitmap Object");
}

TEST_F(ObjectDialogsTest, AddPolygonTurnsAndRestsTheBodyOnTheFloor) {
  AddObjectDialog add;
  ASSERT_TRUE(add.Open(ObjectKind::kPolygon, editor()).ok());
  add.selected = 1;  // CUBE, of half side 5
  add.x = 550;
  add.z = 50;
  add.rotX = 3;
  add.rotY = 40;
  add.rotZ = -8;
  ASSERT_TRUE(add.Ok(editor()).ok());
  PolygonObject* added = map().selectedPolygonObject;
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(Listed<PolygonObject>(map().polygonObjects).front(), added);
  EXPECT_EQ(std::vector<int32_t>({added->rotX, added->yaw, added->rotZ}),
            std::vector<int32_t>({3, 40, -8}));
  // x 550 lies in the square with floor 3, and the cube reaches 5 below its origin: 3 - (-5) = 8.
  EXPECT_EQ(added->y, 3 + 5);  // the other sector's floor, less the body's lowest point
  EXPECT_EQ(added->GetTypeIndex(), 1);
}

TEST_F(ObjectDialogsTest, AddRefusesAndAddsNothing) {
  struct Case {
    const char* name;
    ObjectKind kind;
    int32_t selected;
    int32_t x;
    std::string message;
  };
  // x 300 falls in the gap between the grid, which ends at 200, and the square that starts at 500.
  // The first case has a valid position, so its refusal comes from the selection alone.
  const std::vector<Case> cases = {
      {"nothing selected", ObjectKind::kBitmap, -1, 50, "You must select an object!"},
      {"outside every region", ObjectKind::kPolygon, 0, 300,
       "TILE: (300, 50) lies outside every region of the map; nothing was added"},
  };
  for (const Case& c : cases) {
    AddObjectDialog add;
    ASSERT_TRUE(add.Open(c.kind, editor()).ok());
    add.selected = c.selected;
    add.x = c.x;
    add.z = 50;
    EXPECT_EQ(add.Ok(editor()).message(), c.message) << c.name;
  }
  // A list position with no template: more names than the map loaded templates.
  AddObjectDialog add;
  ASSERT_TRUE(add.Open(ObjectKind::kBitmap, editor()).ok());
  map().bitmapObjectTemplateCount = 1;
  add.selected = 1;
  EXPECT_EQ(add.Ok(editor()).message(),
            "ANIM: line 2 of MBMPOBJS.TXT has no template; the world loaded 1; nothing was added");
  // Memory running out: the pool gets no more cells than it has.
  map().bitmapObjectTemplateCount = 2;
  // The limit stops the pool from growing, and the loop leaves one free cell. An added object goes
  // into the map's list and into its region's, so one cell isn't enough for both, and a half-done
  // add has to be taken back.
  theNodePool->SetCellLimit(theNodePool->CellCount());
  while (theNodePool->FreeCount() > 1)
    theNodePool->Take();
  add.selected = 0;
  EXPECT_EQ(add.Ok(editor()).message(),
            "Out of memory: STILL could not be listed; nothing was added");

  // These are the counts of the loaded world: two pictures and one body, three placed objects in
  // all. After the refusals nothing may be listed, owned or selected in addition.
  EXPECT_EQ(Listed<BitmapObject>(map().bitmapObjects).size(), 2u);
  EXPECT_EQ(Listed<PolygonObject>(map().polygonObjects).size(), 1u);
  EXPECT_EQ(map().placedObjects.size(), 3u);
  EXPECT_EQ(map().selectedBitmapObject, nullptr);
  EXPECT_FALSE(editor().IsDirty());
}

TEST_F(ObjectDialogsTest, EditBitmapSaysSoWithoutASelection) {
  EditBitmapDialog edit;
  EXPECT_EQ(edit.LoadSelection(editor()).message(), "No bitmap object is selected");
  EXPECT_FALSE(edit.HasObject());
  // A button without an object does nothing and reports success, so a caller need not check for an
  // object first.
  EXPECT_TRUE(edit.IncX(editor()).ok());
  EditPolygonDialog polygon;
  EXPECT_EQ(polygon.LoadSelection(editor()).message(), "No polygon object is selected");
  EXPECT_FALSE(editor().IsDirty());
}

TEST_F(ObjectDialogsTest, EditBitmapButtonsMoveAtOnceAndCancelReturns) {
  BitmapObject* picture = AddPicture(0, 100, 50);
  EditBitmapDialog edit;
  ASSERT_TRUE(edit.LoadSelection(editor()).ok());
  EXPECT_EQ(edit.locX, 100);
  // The add has already put an entry in the history, so the presses are counted from here.
  const size_t changes = editor().History().Count();
  for (int i = 0; i < 3; ++i)
    ASSERT_TRUE(edit.IncX(editor()).ok());
  // Each press moves by 2: 100, 102, 104, 106. The presses aren't merged, so each can be undone by
  // itself.
  EXPECT_EQ(edit.locX, 106);
  EXPECT_EQ(picture->x, 106);
  EXPECT_EQ(editor().History().Count(), changes + 3) << "moved three times";
  ASSERT_TRUE(edit.DecZ(editor()).ok());
  ASSERT_TRUE(edit.Raise(editor()).ok());
  ASSERT_TRUE(edit.Raise(editor()).ok());
  EXPECT_EQ(picture->z, 48);
  // Two raises of 2 give a height of 4, and y is the floor's 0 plus that height.
  EXPECT_EQ(picture->GetHeight(), 4);
  EXPECT_EQ(picture->y, 4);  // the new height shows at once
  // Typed into the edits, then a button: the typed values go in too.
  edit.locX = 160;
  ASSERT_TRUE(edit.Lower(editor()).ok());
  EXPECT_EQ(picture->x, 160);
  // Crossing from one square to the other changes the region pointer and both regions' lists
  // together; the checks below would catch an object listed twice or in the wrong region.
  EXPECT_EQ(picture->region, &map().regions[1]);
  EXPECT_TRUE(IsListed(map().regions[1].objects, picture));
  EXPECT_FALSE(IsListed(map().regions[0].objects, picture));

  // Cancel goes back to the state at LoadSelection, past all the presses, and not just to the one
  // before the last button. That includes the height and the region's list.
  edit.Cancel(editor());
  EXPECT_FALSE(edit.HasObject());
  EXPECT_EQ(std::vector<int32_t>({picture->x, picture->y, picture->z, picture->GetHeight()}),
            std::vector<int32_t>({100, 0, 50, 0}));
  EXPECT_TRUE(IsListed(map().regions[0].objects, picture));
}

TEST_F(ObjectDialogsTest, AMoveOutsideEveryRegionLeavesTheObjectAndKeepsTheEdit) {
  BitmapObject* picture = AddPicture(0, 190, 50);
  EditBitmapDialog edit;
  ASSERT_TRUE(edit.LoadSelection(editor()).ok());
  ASSERT_TRUE(edit.IncX(editor()).ok());  // 192
  // The statuses are left unchecked here; the values below show where the steps led: 192, 194,
  // 196, 198, 200.
  for (int i = 0; i < 4; ++i)
    edit.IncX(editor());
  EXPECT_EQ(edit.locX, 200);
  EXPECT_EQ(picture->x, 200);  // the grid's edge still counts as inside
  EXPECT_EQ(edit.IncX(editor()).message(),
            "(202, 50) lies outside every region; the object stays where it was");
  // The dialog keeps the refused 202 while the picture stays at 200, so the two may differ after a
  // failed move.
  EXPECT_EQ(edit.locX, 202);
  EXPECT_EQ(picture->x, 200);
  // Ok tries the refused position again and fails with the same message, yet it lets the object
  // go. A caller has to read the status, as the dialog no longer holds the edit.
  EXPECT_EQ(edit.Ok(editor()).message(),
            "(202, 50) lies outside every region; the object stays where it was");
  EXPECT_FALSE(edit.HasObject());
}

TEST_F(ObjectDialogsTest, DeleteKeepsTheObjectListedButNotDrawnAndClearsTheSelection) {
  BitmapObject* picture = AddPicture(0, 100, 50);
  EditBitmapDialog edit;
  ASSERT_TRUE(edit.LoadSelection(editor()).ok());
  edit.locX = 120;  // not applied by Delete
  edit.Delete(editor());
  EXPECT_EQ(picture->y, kDeletedY);
  EXPECT_EQ(picture->x, 100);
  EXPECT_TRUE(IsDeleted(*picture));
  // A deleted object stays in the map's list, so code that walks this list has to ask IsDeleted.
  // Its region's list no longer has it.
  EXPECT_TRUE(IsListed(map().bitmapObjects, picture));
  EXPECT_FALSE(IsListed(map().regions[0].objects, picture));
  EXPECT_EQ(map().selectedBitmapObject, nullptr);
  EXPECT_FALSE(edit.HasObject());
  EXPECT_EQ(kDeleteBitmapQuestion, "Delete Bitmap Object, are you sure?");
  EXPECT_EQ(kDeletePolygonQuestion, "Delete Polygon Object, are you sure?");
}

class EditPolygonTest : public ObjectDialogsTest {
 protected:
  // The base class has loaded the world by now. LoadSelection also saves the state that Cancel and
  // the clearing of a spin return to, so each test starts with yaw 0 as the angle at load.
  EditPolygonTest() {
    body = Listed<PolygonObject>(map().polygonObjects).front();
    map().SetSelectedPolygonObject(body);
    EXPECT_TRUE(edit.LoadSelection(editor()).ok());
  }
  PolygonObject* body = nullptr;
  EditPolygonDialog edit;
};

TEST_F(EditPolygonTest, ShowsTheBody) {
  // The values come from the one line of APLYOBJS.TXT in the fixture: x 150, z 20, height 10,
  // three angles of 0, the colour 128 128 128 and flags 2, which shows as a spin about y.
  EXPECT_EQ(std::vector<int32_t>({edit.locX, edit.locZ, edit.height}),
            std::vector<int32_t>({150, 20, 10}));
  EXPECT_EQ(edit.rotation, (std::array<int32_t, 3>{0, 0, 0}));
  EXPECT_EQ(std::vector<int32_t>({edit.red, edit.green, edit.blue}),
            std::vector<int32_t>({128, 128, 128}));
  EXPECT_EQ(edit.spin, (std::array<bool, 3>{false, true, false}));
}

TEST_F(EditPolygonTest, RotationStepsBySixteenWithoutWrapping) {
  body->yaw = 2040;
  // The button steps from the dialog's number and not from the body's, so both are set. 2040 + 16
  // gives 2056, which is kept although a full turn is 2048.
  edit.rotation[1] = 2040;
  ASSERT_TRUE(edit.Turn(editor(), Axis::kY, 1).ok());
  EXPECT_EQ(edit.rotation[1], 2056);
  EXPECT_EQ(body->yaw, 2056);
  ASSERT_TRUE(edit.Turn(editor(), Axis::kX, -1).ok());
  ASSERT_TRUE(edit.Turn(editor(), Axis::kX, -1).ok());
  EXPECT_EQ(body->rotX, -32);
  ASSERT_TRUE(edit.Turn(editor(), Axis::kZ, 1).ok());
  EXPECT_EQ(body->rotZ, 16);
}

TEST_F(EditPolygonTest, ClearingASpinReturnsThatAxisToItsAngleAtLoad) {
  // The body spins about y in every frame that draws it.
  world.camera().yaw = 512;  // looking along +x, towards the body at x 150
  for (int i = 0; i < 5; ++i)
    world.engine.Frame();
  ASSERT_NE(body->yaw, 0) << "the body did not spin";
  // The dialog is given the turned angle, to show that clearing the spin goes by the angle saved
  // at load, 0, and not by what stands in the edit.
  edit.rotation[1] = body->yaw;
  ASSERT_TRUE(edit.ClickSpin(editor(), Axis::kY, false).ok());
  EXPECT_EQ(body->yaw, 0);
  EXPECT_EQ(body->GetFlags() & kSpinY, 0u);
  ASSERT_TRUE(edit.ClickSpin(editor(), Axis::kX, true).ok());
  EXPECT_EQ(body->GetFlags(), kSpinX);
}

TEST_F(EditPolygonTest, NewColourValuesPickTheNearestPaletteColourAndKeepTheTriple) {
  // Moving keeps the faces' colour row from the list, whatever the triple.
  ASSERT_TRUE(edit.IncX(editor()).ok());
  // The grey 128 has a nearer entry than 150, so a colour picked anew on each move would change
  // the body. The row changes only once the triple does.
  EXPECT_EQ(body->colorIndex, 150);
  edit.red = 240;
  edit.green = 20;
  edit.blue = 10;
  ASSERT_TRUE(edit.Ok(editor()).ok());
  // By squared distance 240, 20, 10 is 15² + 20² + 10² = 725 from the red entry, while the nearest
  // grey, 90, is 33800 away.
  EXPECT_EQ(body->colorIndex, test::kRedEntry);
  for (const BodyFace& face : body->faces)
    EXPECT_EQ(face.colour, test::kRedEntry);
  // The triple stays as typed and isn't replaced by the palette's 255, 0, 0.
  EXPECT_EQ(std::vector<int32_t>({body->red, body->green, body->blue}),
            std::vector<int32_t>({240, 20, 10}));
}

TEST_F(EditPolygonTest, CancelRestoresEverythingSavedAtLoad) {
  // Taken after the dialog loaded the body and before the first edit, so this is the state Cancel
  // has to restore, through moves, a turn, a colour and a spin.
  const ObjectState before = CaptureObject(map(), *body);
  edit.locX = 60;
  edit.locZ = 40;
  ASSERT_TRUE(edit.Raise(editor()).ok());
  ASSERT_TRUE(edit.Turn(editor(), Axis::kZ, 1).ok());
  edit.red = 0;
  ASSERT_TRUE(edit.ClickSpin(editor(), Axis::kZ, true).ok());
  // The typed x 60 went in with the raise and took the body from the second square into the first,
  // so Cancel has to change regions as well.
  EXPECT_EQ(body->region, &map().regions[0]);
  EXPECT_NE(body->colorIndex, 150);
  edit.Cancel(editor());
  EXPECT_FALSE(edit.HasObject());
  EXPECT_EQ(CaptureObject(map(), *body), before);
}

TEST_F(EditPolygonTest, DeleteAsForPictures) {
  edit.Delete(editor());
  EXPECT_TRUE(IsDeleted(*body));
  EXPECT_TRUE(IsListed(map().polygonObjects, body));
  // The deleted body still points to its region although that region no longer lists it; this line
  // relies on the pointer being set.
  EXPECT_FALSE(IsListed(body->region->objects, body));
  EXPECT_EQ(map().selectedPolygonObject, nullptr);
}

}  // namespace
}  // namespace vavodor
