/*
 * Checks how a map's object lists are read: templates for pictures and bodies during the map load,
 * then placement lists that copy those templates into the world. The fixture keeps the archive as
 * a list of entries in memory; a test edits the entries, and loading writes them out, opens the
 * archive and fills a fresh map. The placement readers run afterwards, since each placement line
 * refers to a loaded template by index. List cells come from the pool behind the global
 * theNodePool, which the fixture swaps for its own while a test runs.
 */
#include "world/object_lists.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "data/node_pool.h"
#include "data/res_mgr.h"
#include "support/archive_builder.h"
#include "support/body_builder.h"
#include "support/map_builder.h"
#include "support/world_fixture.h"
#include "world/bitmap_object.h"
#include "world/map.h"
#include "world/polygon_object.h"

namespace vavodor {
namespace {

using test::Bytes;
using test::EntrySpec;
using test::SetEntry;
using test::ToBytes;

// Compares addresses, so an equal copy of the item does not count as listed; an empty list gives
// false.
bool Lists(const ObjectList& list, const ListItem* item) {
  for (const ListNode* node = list.head; node != nullptr; node = node->next) {
    if (node->item == item)
      return true;
  }
  return false;
}

// The cast is unchecked: the caller must name the type the list really holds. The result keeps
// list order, head first.
template <typename T>
std::vector<T*> Items(const ObjectList& list) {
  std::vector<T*> out;
  for (const ListNode* node = list.head; node != nullptr; node = node->next) {
    out.push_back(static_cast<T*>(node->item));
  }
  return out;
}

// Two 100-unit squares side by side on a floor at 10, four sprite images, four bitmap-object
// templates and two bodies (a cube of side 20 and a tile); the placement lists are the test's.
class ObjectListsTest : public ::testing::Test {
 protected:
  ObjectListsTest() {
    // The old pool is saved before the global is overwritten, so that the destructor can put it
    // back; the fixture's own pool dies with the fixture.
    previousPool = theNodePool;
    pool.Init(5000, 12);
    theNodePool = &pool;
    test::MapBuilder builder;
    builder.AddSquareGrid(2, 1, 100);
    builder.sectors[0].floor = 10;
    entries = test::WorldEntries(builder, 2);
    std::string sprites;
    for (int i = 0; i < 4; ++i) {
      const std::string name = "S" + std::to_string(i) + ".BIN";
      sprites += name + "\r\n";
      // The last byte differs per image, which keeps the four sprites distinct.
      SetEntry(entries, name, test::BinImage(2, 2, {1, 2, 3, static_cast<uint8_t>(i)}));
    }
    SetEntry(entries, "MBMPS.TXT", ToBytes(sprites));
    // A still picture is a name and a sprite index. An animation is a name, a word starting with
    // A, the frame count, that many sprite indices and one closing value: "FLAG A 3 1 2 3 77" has
    // three frames, sprites 1, 2 and 3, and the value 77.
    SetEntry(entries, "MBMPOBJS.TXT",
             ToBytes("TREE 2\r\nFLAG A 3 1 2 3 77\r\nTORCH Anim 2 0 3 5\r\nLAST 1\r\n"));
    SetEntry(entries, "MPLYOBJS.TXT", ToBytes("CUBE.BOD the rest is ignored\r\nTILE.BOD\r\n"));
    SetEntry(entries, "CUBE.BOD", test::Cube(10).Encode());
    SetEntry(entries, "TILE.BOD", test::FloorTile(16).Encode());
  }
  ~ObjectListsTest() override { theNodePool = previousPool; }

  // Makes a new ResMgr and Map on each call, so one test can load repeatedly without carrying
  // state over. Changes to entries take effect at the next call, when the archive is written. The
  // status is returned unchecked because some tests expect a failure.
  Status Load() {
    rez = std::make_unique<ResMgr>();
    map = std::make_unique<Map>();
    const std::string path = test::WriteArchive(dir, entries);
    EXPECT_TRUE(rez->Open(path.c_str(), kResMemory, 1, 99)) << rez->Error();
    return map->Load(*rez, "MAP.RAM");
  }
  // ASSERT_TRUE needs a function returning void, hence this wrapper around Load. A failure ends
  // this helper, not the function that called it.
  void LoadOrFail() {
    const Status status = Load();
    ASSERT_TRUE(status.ok()) << status.message();
  }
  // The list has to be in entries before the load, because the load writes the archive from which
  // the reader then takes it.
  Status PlaceBitmaps(const std::string& text) {
    SetEntry(entries, "ABMPOBJS.TXT", ToBytes(text));
    LoadOrFail();
    int32_t lines = 0;
    return ReadPlacedBitmapObjects(*map, *rez, "ABMPOBJS.TXT", lines);
  }
  Status PlaceBodies(const std::string& text) {
    SetEntry(entries, "APLYOBJS.TXT", ToBytes(text));
    LoadOrFail();
    int32_t lines = 0;
    return ReadPlacedPolygonObjects(*map, *rez, "APLYOBJS.TXT", lines);
  }

  // Declared before map and therefore destroyed after it; the map's object lists are made of this
  // pool's cells.
  NodePool pool;
  NodePool* previousPool = nullptr;
  test::TempDir dir;
  std::vector<EntrySpec> entries;
  std::unique_ptr<ResMgr> rez;
  std::unique_ptr<Map> map;
};

TEST_F(ObjectListsTest, TemplateLinesAreStillPicturesOrAnimations) {
  LoadOrFail();
  ASSERT_EQ(map->bitmapObjectTemplateCount, 4u);
  const auto& t = map->bitmapObjectTemplates;
  // Template frames are pointers into the map's sprite images, so the expected frames are
  // addresses in that array.
  Bitmap* s = map->spriteImages.data();
  EXPECT_EQ(t[0].kind, kStillPicture);
  EXPECT_EQ(t[0].frames, (std::vector<Bitmap*>{&s[2]}));
  EXPECT_EQ(t[0].map, map.get());
  EXPECT_EQ(t[1].kind, kAnimatedPicture);
  EXPECT_EQ(t[1].frames, (std::vector<Bitmap*>{&s[1], &s[2], &s[3]}));
  EXPECT_EQ(t[1].frameCount, 3);
  EXPECT_EQ(t[1].animationValue, 77);
  // Any word beginning with A starts an animation.
  EXPECT_EQ(t[2].kind, kAnimatedPicture);
  EXPECT_EQ(t[2].frames, (std::vector<Bitmap*>{&s[0], &s[3]}));
  EXPECT_EQ(t[3].frames, (std::vector<Bitmap*>{&s[1]}));
  // The slot after the last loaded template still has no frames.
  EXPECT_EQ(t[4].frameCount, 0);

  ASSERT_EQ(map->polygonObjectTemplateCount, 2u);
  EXPECT_EQ(map->polygonObjectTemplates[0].mode, kTurnedBody);
  EXPECT_EQ(map->polygonObjectTemplates[0].faceCount, 6);
  EXPECT_EQ(map->polygonObjectTemplates[1].faceCount, 1);
  EXPECT_EQ(map->polygonObjectTemplates[1].map, map.get());
}

TEST_F(ObjectListsTest, ABadTemplateListStopsTheMapLoadNamingLineAndValue) {
  struct Case {
    const char* entry;
    std::string text;
    std::string message;
  };
  std::string many;
  for (int i = 0; i < 65; ++i)
    many += "T 0\r\n";
  // Lines are numbered from 1 in the messages, but frames from 0: in "FLAG A 2 1 -1 0" the bad
  // index -1 belongs to frame 1, the second. A line that ends early is an error in itself; the
  // numbers on the next line do not complete it.
  const std::vector<Case> cases = {
      {"MBMPOBJS.TXT", "TREE 4\r\n",
       "MBMPOBJS.TXT line 1: still picture: sprite index 4, but 4 sprite images were loaded"},
      {"MBMPOBJS.TXT", "OK 0\r\nFLAG A 2 1 -1 0\r\n",
       "MBMPOBJS.TXT line 2: frame 1: sprite index -1, but 4 sprite images were loaded"},
      {"MBMPOBJS.TXT", "FLAG A 3 1 2\r\nNEXT 0\r\n",
       "MBMPOBJS.TXT line 1: frame 2 of 3 has no sprite index"},
      {"MBMPOBJS.TXT", "FLAG A 0 5\r\n", "MBMPOBJS.TXT line 1: animation of 0 frames"},
      {"MBMPOBJS.TXT", "TREE\r\nNEXT 0\r\n",
       "MBMPOBJS.TXT line 1: template without a sprite index"},
      {"MBMPOBJS.TXT", many, "MBMPOBJS.TXT line 65: more than 64 bitmap object templates"},
      {"MPLYOBJS.TXT", "CUBE.BOD\r\nBAD.BOD\r\n",
       "MPLYOBJS.TXT line 2: BAD.BOD: face 0 corner 2 refers to vertex 7 of 3"},
  };
  // Three vertices allow indices 0 to 2, so the 7 at corner 2 is out of range.
  test::BodyBuilder bad;
  bad.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  bad.faces = {{0, 1, 7}};
  SetEntry(entries, "BAD.BOD", bad.Encode());
  const std::vector<EntrySpec> good = entries;
  for (const Case& c : cases) {
    // Restores the good entries first, so that each case has a single bad list and its message
    // cannot come from the case before.
    entries = good;
    SetEntry(entries, c.entry, ToBytes(c.text));
    const Status status = Load();
    EXPECT_EQ(status.message(), c.message);
    // The map is left empty, ready for another load.
    EXPECT_TRUE(map->regions.empty());
    EXPECT_EQ(map->bitmapObjectTemplateCount, 0u);
    EXPECT_EQ(map->bitmapObjectTemplates[0].frameCount, 0);
  }
  entries = good;
  SetEntry(entries, "MPLYOBJS.TXT", ToBytes("NONE.BOD\r\n"));
  const Status missing = Load();
  // Finding the text at position 0 makes this a prefix test; the rest of the message is left open.
  EXPECT_EQ(missing.message().rfind("MPLYOBJS.TXT line 1: NONE.BOD: body entry not found", 0), 0u)
      << missing.message();
}

TEST_F(ObjectListsTest, PlacedPicturesStandOnTheFloorInTheirRegions) {
  // The six numbers are template index, x, saved y, z, height and flags. The first line puts
  // template 1 at (50, 50) with height 5 and flags 3; x 150 on the second falls in the other
  // square.
  const Status status = PlaceBitmaps("1 50 999 50 5 3\r\n3 150 0 50 0 8\r\n");
  ASSERT_TRUE(status.ok()) << status.message();
  const auto placed = Items<BitmapObject>(map->bitmapObjects);
  ASSERT_EQ(placed.size(), 2u);
  EXPECT_EQ(map->placedObjects.size(), 2u);
  // Added at the head: the list runs in the reverse order of the file.
  const BitmapObject& first = *placed[1];
  EXPECT_EQ(first.GetTypeIndex(), 1);
  EXPECT_EQ(first.x, 50);
  EXPECT_EQ(first.z, 50);
  EXPECT_EQ(first.y, 10 + 5);  // the saved y is not used
  EXPECT_EQ(first.GetHeight(), 5);
  EXPECT_EQ(first.GetFlags(), 3u);
  EXPECT_EQ(first.frames, map->bitmapObjectTemplates[1].frames);
  EXPECT_TRUE(Lists(map->regions[0].objects, &first));
  EXPECT_EQ(placed[0]->GetTypeIndex(), 3);
  EXPECT_TRUE(Lists(map->regions[1].objects, placed[0]));
}

TEST_F(ObjectListsTest, PlacedBodiesRestOnTheFloorWithNewSpinRates) {
  // A fixed seed lets the test replay the same random draws further down.
  std::srand(4321);
  // Thirteen numbers per body: template index, x, saved y, z, three angles, height, face colour,
  // red, green, blue and flags.
  const Status status = PlaceBodies(
      "0 50 999 50 100 200 300 7 42 1 2 3 2\r\n1 150 0 50 0 0 0 0 150 128 128 128 5\r\n");
  ASSERT_TRUE(status.ok()) << status.message();
  const auto placed = Items<PolygonObject>(map->polygonObjects);
  ASSERT_EQ(placed.size(), 2u);
  const PolygonObject& cube = *placed[1];
  EXPECT_EQ(cube.GetTypeIndex(), 0);
  EXPECT_EQ(cube.rotX, 100);
  EXPECT_EQ(cube.yaw, 200);
  EXPECT_EQ(cube.rotZ, 300);
  // The height of 7 is not added to y, unlike a picture's height.
  EXPECT_EQ(cube.y, 10 + 10);  // the unturned cube's lowest corner on the floor at 10
  EXPECT_EQ(cube.GetHeight(), 7);
  EXPECT_EQ(cube.red, 1);
  EXPECT_EQ(cube.green, 2);
  EXPECT_EQ(cube.blue, 3);
  // The face colour is the line's own ninth number, not a colour looked up from the triple 1, 2,
  // 3.
  EXPECT_EQ(cube.colorIndex, 42);
  for (const BodyFace& face : cube.faces)
    EXPECT_EQ(face.colour, 42);
  EXPECT_EQ(cube.GetFlags(), 2u);
  EXPECT_TRUE(Lists(map->regions[0].objects, &cube));
  EXPECT_TRUE(Lists(map->regions[1].objects, placed[0]));

  // Six draws per body in file order: the three magnitudes, then the three signs.
  std::srand(4321);
  // The list is in reverse file order, so placed[1] comes first here to match the order of the
  // draws.
  for (const PolygonObject* body : {placed[1], placed[0]}) {
    int32_t rates[3];
    for (int32_t& rate : rates)
      rate = std::rand() % 50 + 5;
    // Signs need a loop of their own: drawing each one right after its magnitude would use the
    // random sequence in another order. Magnitudes run from 5 to 54, and a draw below 50 out of
    // 100 makes the rate negative.
    for (int32_t& rate : rates) {
      if (std::rand() % 100 < 50)
        rate = -rate;
    }
    EXPECT_EQ(body->spinX, rates[0]);
    EXPECT_EQ(body->spinY, rates[1]);
    EXPECT_EQ(body->spinZ, rates[2]);
  }
}

TEST_F(ObjectListsTest, ABadPlacementLineStopsTheLoadNamingLineAndValue) {
  struct Case {
    bool bodies;
    std::string text;
    std::string message;
  };
  // Twelve of the thirteen numbers; each case puts its own template index in front.
  const std::string body = " 50 0 50 0 0 0 0 150 128 128 128 0\r\n";
  // The bad values sit just outside their ranges: with four templates the valid indices are 0 to
  // 3, so 4 and -1 are refused, as are colours 256 and -1.
  const std::vector<Case> cases = {
      {false, "0 10 0 10 0 0\r\n4 10 0 10 0 0\r\n",
       "ABMPOBJS.TXT line 2: template index 4, but 4 bitmap object templates were loaded"},
      {false, "-1 10 0 10 0 0\r\n",
       "ABMPOBJS.TXT line 1: template index -1, but 4 bitmap object templates were loaded"},
      {false, "0 10 0 10 0\r\n1 10 0 10 0 0\r\n",
       "ABMPOBJS.TXT line 1: holds 5 numbers, 6 expected"},
      {true, "2" + body,
       "APLYOBJS.TXT line 1: template index 2, but 2 polygon object templates were loaded"},
      {true, "0 50 0 50 0 0 0 0 256 128 128 128 0\r\n",
       "APLYOBJS.TXT line 1: face colour 256 is not a colour row 0 … 255"},
      {true, "0 50 0 50 0 0 0 0 -1 128 128 128 0\r\n",
       "APLYOBJS.TXT line 1: face colour -1 is not a colour row 0 … 255"},
      {true, "0" + body + "1 50 0 50 0 0 0 0 150 128 128 128\r\n",
       "APLYOBJS.TXT line 2: holds 12 numbers, 13 expected"},
  };
  for (const Case& c : cases) {
    const Status status = c.bodies ? PlaceBodies(c.text) : PlaceBitmaps(c.text);
    EXPECT_EQ(status.message(), c.message);
  }
}

TEST_F(ObjectListsTest, TheMapOwnsPlacedObjectsThePoolCannotList) {
  // Three cells: the first picture takes two (its region and the map's list), the second one
  // (its region), the third none.
  pool.Init(36, 12);
  // The limit must be in place before the objects are placed, since placing them is what takes the
  // cells.
  pool.SetCellLimit(3);
  const Status status = PlaceBitmaps("0 50 0 50 0 0\r\n0 60 0 50 0 0\r\n0 70 0 50 0 0\r\n");
  // Running out of cells is not a load error: the objects are still created, and placedObjects
  // holds all three.
  ASSERT_TRUE(status.ok()) << status.message();
  EXPECT_EQ(map->placedObjects.size(), 3u);
  EXPECT_EQ(Items<BitmapObject>(map->bitmapObjects).size(), 1u);
  EXPECT_EQ(Items<BitmapObject>(map->regions[0].objects).size(), 2u);
  // Selects a placed object to show that freeing also clears the selection, which would otherwise
  // point to a destroyed object.
  map->SetSelectedBitmapObject(Items<BitmapObject>(map->bitmapObjects)[0]);
  map->FreePlacedObjects();
  EXPECT_TRUE(map->placedObjects.empty());
  EXPECT_EQ(map->bitmapObjects.head, nullptr);
  EXPECT_EQ(map->GetSelectedBitmapObject(), nullptr);
}

}  // namespace
}  // namespace vavodor
