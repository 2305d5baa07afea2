// The editor's selection in the window: what a pick of each kind makes the map's selection, and
// how the status bar names what is selected, on the editor's small fixture world.
#include "app/editor_selection.h"

#include <gtest/gtest.h>

#include <string>

#include "editor/editor_fixture.h"
#include "world/bitmap_object.h"
#include "world/map.h"
#include "world/polygon_object.h"

namespace vavodor {
namespace {

using Kind = PickResult::Kind;

// Each test gets its own fixture object, and with it a new world, so the edits one test makes to
// walls, sectors and objects do not reach the next. The helpers hand out records of that world's
// map.
class EditorSelectionTest : public ::testing::Test {
 protected:
  Map& map() { return world.map(); }
  Wall& otherWall() { return map().walls[test::kOtherWall]; }
  Sector& otherSector() { return map().sectors[test::kOtherSector]; }
  BitmapObject* aPicture() { return test::Listed<BitmapObject>(map().bitmapObjects).front(); }
  PolygonObject* aBody() { return test::Listed<PolygonObject>(map().polygonObjects).front(); }

  test::EditorWorld world;
};

TEST_F(EditorSelectionTest, EachKindOfPickSelectsByItsRule) {
  // Equality is by address: two selections agree only when all four pointers name the same records
  // or are null together.
  struct Selection {
    Wall* wall;
    Sector* sector;
    BitmapObject* picture;
    PolygonObject* body;
    bool operator==(const Selection&) const = default;
  };
  Sector& cameraSector = map().sectors[0];
  Wall& cameraWall = map().walls[0];
  // Before each pick: the other wall and sector, a picture and a body are selected.
  const Selection before{&otherWall(), &otherSector(), aPicture(), aBody()};
  // The last picture of the list stands for a newly picked one. It has to differ from the first,
  // which is selected beforehand, for the picture case to show a change.
  BitmapObject* picture2 = test::Listed<BitmapObject>(map().bitmapObjects).back();
  // selects is the expected result of SelectPicked() and after the whole selection it should
  // leave, so the parts a pick must not touch are compared too.
  struct Case {
    const char* name;
    PickResult pick;
    bool selects;
    Selection after;
  };
  // A pick is filled in as kind, wall, sector, picture, body. An incomplete pick, such as a wall
  // pick with a sector but no wall record, must return false and change nothing, rather than
  // select the sector alone.
  const Case cases[] = {
      {"a wall with its region's sector",
       {Kind::kWall, &cameraWall, &cameraSector},
       true,
       {&cameraWall, &cameraSector, before.picture, before.body}},
      {"a floor: its sector, no wall",
       {Kind::kFloor, nullptr, &cameraSector},
       true,
       {nullptr, &cameraSector, before.picture, before.body}},
      {"a ceiling: its sector, no wall",
       {Kind::kCeiling, nullptr, &cameraSector},
       true,
       {nullptr, &cameraSector, before.picture, before.body}},
      {"a picture: the sector commands keep their target",
       {Kind::kBitmapObject, nullptr, nullptr, picture2},
       true,
       {before.wall, before.sector, picture2, before.body}},
      {"a body",
       {Kind::kPolygonObject, nullptr, nullptr, nullptr, aBody()},
       true,
       {before.wall, before.sector, before.picture, aBody()}},
      {"nothing", {}, false, before},
      {"a wall without its record", {Kind::kWall, nullptr, &cameraSector}, false, before},
      {"a floor without its sector", {Kind::kFloor}, false, before},
      {"a picture without its object", {Kind::kBitmapObject}, false, before},
  };
  for (const Case& c : cases) {
    // Every case starts from the same four selections. Without this reset, a refused pick would be
    // compared with what the case before it left behind.
    map().SetSelectedWall(before.wall);
    map().SetSelectedSector(before.sector);
    map().SetSelectedBitmapObject(before.picture);
    map().SetSelectedPolygonObject(before.body);
    EXPECT_EQ(SelectPicked(map(), c.pick), c.selects) << c.name;
    const Selection after{map().selectedWall, map().selectedSector, map().selectedBitmapObject,
                          map().selectedPolygonObject};
    EXPECT_TRUE(after == c.after) << c.name;
  }
  ClearSelection(map());
  EXPECT_TRUE(
      (Selection{map().selectedWall, map().selectedSector, map().selectedBitmapObject,
                 map().selectedPolygonObject} == Selection{nullptr, nullptr, nullptr, nullptr}));
}

TEST_F(EditorSelectionTest, StatusTextNamesWhatIsSelected) {
  const WorldNames names = ReadWorldNames(world.editor());
  ASSERT_EQ(names.textures.size(), 10u);
  EXPECT_EQ(names.textures[3], "T3");
  EXPECT_EQ(names.bitmapTemplates, (std::vector<std::string>{"STILL", "ANIM"}));
  EXPECT_EQ(names.polygonTemplates, (std::vector<std::string>{"TILE", "CUBE"}));

  EXPECT_EQ(SelectionText(map(), names), "");
  otherWall().textureIndex = 4;
  otherWall().flags = 0x108;
  otherSector().intensity = -5;
  map().SetSelectedWall(&otherWall());
  map().SetSelectedSector(&otherSector());
  // Sector 1 is selected too, but it is the wall's own sector and already named in the brackets,
  // so it gets no part of its own.
  EXPECT_EQ(SelectionText(map(), names), "Wall 8 (sector 1): T4, flags 0x108");
  // A selected sector that is not the wall's is named too.
  map().SetSelectedSector(&map().sectors[0]);
  EXPECT_EQ(SelectionText(map(), names),
            "Wall 8 (sector 1): T4, flags 0x108; Sector 0: floor 0, ceiling 128, intensity 0");
  // With the wall gone, sector 1 gets its own part, including the negative intensity set above.
  map().SetSelectedWall(nullptr);
  map().SetSelectedSector(&otherSector());
  EXPECT_EQ(SelectionText(map(), names), "Sector 1: floor 3, ceiling 200, intensity -5");

  ClearSelection(map());
  BitmapObject* picture = aPicture();
  PolygonObject* body = aBody();
  map().SetSelectedBitmapObject(picture);
  map().SetSelectedPolygonObject(body);
  // Builds the expected place from the object's own values, so the test does not depend on where
  // the fixture puts things.
  const auto at = [](const WorldObject& o) {
    return "(" + std::to_string(o.x) + ", " + std::to_string(o.y) + ", " + std::to_string(o.z) +
           "), height " + std::to_string(o.GetHeight());
  };
  EXPECT_EQ(SelectionText(map(), names),
            "Bitmap object " + names.bitmapTemplates[picture->GetTypeIndex()] + " at " +
                at(*picture) + "; Polygon object TILE at " + at(*body));

  // Names the lists do not give are numbers.
  map().SetSelectedPolygonObject(nullptr);
  // Only templates 0 and 1 have names, so 7 lies past the end, as does texture 12 with ten names.
  // Both must fall back on the number.
  picture->SetTypeIndex(7);
  map().SetSelectedWall(&otherWall());
  otherWall().textureIndex = 12;
  EXPECT_EQ(SelectionText(map(), names),
            "Wall 8 (sector 1): texture 12, flags 0x108; Bitmap object "
            "template 7 at " +
                at(*picture));
  // A negative index is printed as it is, and with empty name lists no index at all has a name.
  picture->SetTypeIndex(-1);
  EXPECT_EQ(SelectionText(map(), {}),
            "Wall 8 (sector 1): texture 12, flags 0x108; Bitmap object "
            "template -1 at " +
                at(*picture));
}

}  // namespace
}  // namespace vavodor
