// Save All: the entries it stores into the archive on disk, the backups of the first and later
// saves, and what a failure at any step leaves: the archive as it was, the edits in memory.
#include "editor/save_all.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "editor/add_object_dialog.h"
#include "editor/build_commands.h"
#include "editor/object_edits.h"
#include "editor/saved_entries.h"
#include "editor_fixture.h"
#include "support/faulty_file_system.h"
#include "world/bitmap_object.h"
#include "world/map_format.h"
#include "world/polygon_object.h"

namespace vavodor {
namespace {

using test::Bytes;
using test::FaultyFileSystem;
using test::Listed;
using test::ReadFile;

// Builds the value low byte first, so 30 01 00 00 (hex) reads as 0x130. Each byte is widened to
// uint32_t before its shift; left as a promoted int, a top byte of 0x80 or more would be shifted
// into the sign bit. The caller must make sure that at + 3 still lies inside bytes.
uint32_t U32At(const Bytes& bytes, size_t at) {
  return uint32_t{bytes[at]} | (uint32_t{bytes[at + 1]} << 8) | (uint32_t{bytes[at + 2]} << 16) |
         (uint32_t{bytes[at + 3]} << 24);
}

std::vector<std::string> Files(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& item : std::filesystem::directory_iterator(dir))
    names.push_back(item.path().filename().string());
  // directory_iterator gives no promised order, so the names are sorted to be compared with a
  // fixed list.
  std::sort(names.begin(), names.end());
  return names;
}

class SaveAllTest : public ::testing::Test {
 protected:
  // The originals are read here, before a test can edit or save, so they hold the archive's
  // entries as first built.
  SaveAllTest()
      : originalMap(world.Entry("MAP.RAM")),
        originalBitmaps(world.Text("ABMPOBJS.TXT")),
        originalPolygons(world.Text("APLYOBJS.TXT")) {}

  Map& map() { return world.map(); }
  EditorSession& editor() { return world.editor(); }
  std::string File(const char* name) const { return world.dir.File(name); }
  // For saves that must succeed. The check is not fatal, so the result still comes back to the
  // test; cases that expect a failure or a warning call SaveAll directly.
  SaveAllResult Save() {
    SaveAllResult result = SaveAll(editor(), files);
    EXPECT_TRUE(result.status.ok()) << result.status.message();
    return result;
  }

  // Must stay declared before the three originals: members are initialised in declaration order,
  // and those read their contents from this world.
  test::EditorWorld world;
  const Bytes originalMap;
  const std::string originalBitmaps;
  const std::string originalPolygons;
  // Shared by all Save() calls of one test, so its log keeps growing and a fault set on it stays
  // for later saves.
  FaultyFileSystem files;
};

TEST_F(SaveAllTest, FirstSaveKeepsTheThreeOriginalsAndLaterSavesOnlyThePreviousMap) {
  // The edit makes the first save differ from the loaded map. Without it MAP.ORG and a later
  // MAP.PRV would hold equal bytes and could not be told apart.
  ApplyBuildCommand(BuildCommand::kFloorRaiseHeight, editor());
  const SaveAllResult first = Save();
  EXPECT_EQ(first.summary, "Saved the map, 2 bitmap objects and 1 polygon objects into " +
                               world.archive + "; backups MAP.ORG, ABMPOBJS.ORG, APLYOBJS.ORG");
  EXPECT_EQ(ReadFile(File("MAP.ORG")), originalMap);
  EXPECT_EQ(test::ToBytes(originalBitmaps), ReadFile(File("ABMPOBJS.ORG")));
  EXPECT_EQ(test::ToBytes(originalPolygons), ReadFile(File("APLYOBJS.ORG")));
  EXPECT_FALSE(std::filesystem::exists(File("MAP.PRV")));
  const Bytes firstSave = world.Entry("MAP.RAM");
  EXPECT_NE(firstSave, originalMap);

  ApplyBuildCommand(BuildCommand::kFloorRaiseHeight, editor());
  // Drops the first save's operations, so that the count of writes below covers the second save
  // alone.
  files.log.clear();
  const SaveAllResult second = Save();
  // Comparing from the semicolon on skips the object counts and the archive path, which the first
  // summary has already checked.
  EXPECT_EQ(second.summary.substr(second.summary.find(';')), "; backup MAP.PRV");
  EXPECT_EQ(ReadFile(File("MAP.PRV")), firstSave);
  EXPECT_EQ(ReadFile(File("MAP.ORG")), originalMap);
  // rfind with position 0 can match only at the start of the string, so this counts the operations
  // that begin with "write ".
  EXPECT_EQ(std::count_if(files.log.begin(), files.log.end(),
                          [](const std::string& op) { return op.rfind("write ", 0) == 0; }),
            1)
      << "only MAP.PRV is written beside the archive";
  // The whole directory is compared, so a temporary file left by either save would fail here too.
  EXPECT_EQ(Files(world.dir.path()),
            (std::vector<std::string>{"ABMPOBJS.ORG", "APLYOBJS.ORG", "MAP.ORG", "MAP.PRV",
                                      "VAVODOR.REZ"}));
}

TEST_F(SaveAllTest, TheMapImageCarriesTheWallsAndSectorsAndNothingElseChanges) {
  Sector& sector = map().sectors[test::kOtherSector];
  // Light is stored with 128 added, so a negative intensity checks the offset as well as the
  // field: -5 becomes 123.
  sector.intensity = -5;
  sector.floorHeight = -7;
  sector.ceilingHeight = 300;
  map().SetFloorTexture(sector, 6);
  map().SetCeilingTexture(sector, 9);
  // 0x1FF does not fit in one byte, so a flags field cut to its low byte would show as 0xFF.
  sector.floorFlags = 0x1FF;
  sector.ceilingFlags = 16;
  map().SetWallTexture(map().walls[3], 8);
  map().walls[3].flags = 0x130;
  Save();
  const Bytes saved = world.Entry("MAP.RAM");
  ASSERT_EQ(saved.size(), originalMap.size());
  // rawWalls points into rawImage, so the difference is the offset of the wall records inside the
  // entry. The same offset works in the saved bytes because the size was just asserted to be
  // unchanged.
  const size_t walls = static_cast<size_t>(map().rawWalls - map().rawImage.get());
  const size_t wall3 = walls + 3 * kMapWallRecordSize;
  EXPECT_EQ(U32At(saved, wall3 + kWallTextureField), 8u);
  EXPECT_EQ(U32At(saved, wall3 + kWallFlagsField), 0x130u);
  // Sector 1 follows sector 0, whose record holds its two regions.
  const size_t sector1 = static_cast<size_t>(map().rawSectors - map().rawImage.get()) +
                         kMapSectorHeaderSize + 2 * kMapIndexSize;
  // The field is read as unsigned and cast back to get the sign: -7 is stored as 0xFFFFFFF9.
  EXPECT_EQ(static_cast<int32_t>(U32At(saved, sector1 + kSectorFloorField)), -7);
  EXPECT_EQ(U32At(saved, sector1 + kSectorCeilingField), 300u);
  EXPECT_EQ(U32At(saved, sector1 + kSectorFloorTextureField), 6u);
  EXPECT_EQ(U32At(saved, sector1 + kSectorCeilingTextureField), 9u);
  EXPECT_EQ(U32At(saved, sector1 + kSectorFloorFlagsField), 0x1FFu);
  EXPECT_EQ(U32At(saved, sector1 + kSectorCeilingFlagsField), 16u);
  EXPECT_EQ(U32At(saved, sector1 + kSectorLightField), 123u);  // −5 + 128
  // Every other byte is as loaded.
  Bytes expected = originalMap;
  // Copies the edited fields from the saved bytes into the expected ones, four bytes each. Their
  // values were checked above, so the full comparison that follows tests only that nothing outside
  // them moved.
  for (size_t at : {wall3 + kWallTextureField, wall3 + kWallFlagsField}) {
    for (size_t k = 0; k < 4; ++k)
      expected[at + k] = saved[at + k];
  }
  // Sector 1's header is taken over as one span, from the floor field to the header's end. The
  // bytes before that span and the region indices after it must still match the original.
  for (size_t at = sector1 + kSectorFloorField; at < sector1 + kMapSectorHeaderSize; ++at)
    expected[at] = saved[at];
  EXPECT_EQ(saved, expected);
  // The map's own image now holds what was saved.
  EXPECT_EQ(Bytes(map().rawImage.get(), map().rawImage.get() + map().rawSize), saved);
}

TEST_F(SaveAllTest, LoadAndSaveChangesNoEntryAndKeepsTheListsInTheirOrder) {
  Save();
  EXPECT_EQ(world.Entry("MAP.RAM"), originalMap);
  // Loading leaves the first object read at the list's tail, so a save that simply walked from the
  // head would write the rows in reverse.
  EXPECT_EQ(world.Text("ABMPOBJS.TXT"), originalBitmaps);
  EXPECT_EQ(world.Text("APLYOBJS.TXT"), originalPolygons);
  // No list or map edit touches this texture entry; it shows that entries SaveAll does not rebuild
  // come through the new archive intact.
  EXPECT_EQ(world.Entry("T3.BIN"), test::PatternTexture(60));
  // Loaded again and saved again: still the same, not reversed.
  world.Load();
  Save();
  EXPECT_EQ(world.Entry("MAP.RAM"), originalMap);
  EXPECT_EQ(world.Text("ABMPOBJS.TXT"), originalBitmaps);
  EXPECT_EQ(world.Text("APLYOBJS.TXT"), originalPolygons);
}

TEST_F(SaveAllTest, DeletedObjectsAreLeftOutAndAddedOnesComeLast) {
  AddObjectDialog add;
  ASSERT_TRUE(add.Open(ObjectKind::kBitmap, editor()).ok());
  // The picked picture becomes the first number of the row, x the second and z the fourth: 1, 10
  // and 90 give "1 10 0 90 0 0".
  add.selected = 1;
  add.x = 10;
  add.z = 90;
  ASSERT_TRUE(add.Ok(editor()).ok());
  // The first object read is the list's tail.
  DeleteObject(editor(), *Listed<WorldObject>(map().bitmapObjects).back(), "Delete");
  Save();
  EXPECT_EQ(world.Text("ABMPOBJS.TXT"), "1 60 5 40 5 3\r\n1 10 0 90 0 0\r\n");
  world.Load();
  EXPECT_EQ(Listed<BitmapObject>(map().bitmapObjects).size(), 2u);
  // Writing the reloaded list out again must give the stored text, so the order survives a full
  // round trip and not just the save.
  EXPECT_EQ(PlacedBitmapObjectsText(map()), "1 60 5 40 5 3\r\n1 10 0 90 0 0\r\n");
}

TEST_F(SaveAllTest, AnEmptyListIsStoredWithLengthZero) {
  for (BitmapObject* picture : Listed<BitmapObject>(map().bitmapObjects))
    DeleteObject(editor(), *picture, "Delete");
  Save();
  ResMgr res;
  ASSERT_TRUE(res.Open(world.archive.c_str(), kResReadOnly, 1, 99));
  // Checked apart from the size: an empty list must still have its entry, not lose it.
  ASSERT_NE(res.FindEntry("ABMPOBJS.TXT"), nullptr);
  EXPECT_EQ(res.FindEntry("ABMPOBJS.TXT")->size, 0u);
  // Closed before the world loads from the same archive.
  res.Close();
  world.Load();
  EXPECT_EQ(map().bitmapObjects.head, nullptr);
}

TEST_F(SaveAllTest, TheListsHaveNoSizeLimit) {
  AddObjectDialog add;
  ASSERT_TRUE(add.Open(ObjectKind::kBitmap, editor()).ok());
  add.selected = 0;
  for (int i = 0; i < 5000; ++i) {
    // x runs over 1 to 190 and z over 1 to 90, so positions repeat every 1710 objects: i = 0 and i
    // = 1710 both give (1, 1). Adding must accept such duplicates.
    add.x = 1 + i % 190;
    add.z = 1 + i % 90;
    ASSERT_TRUE(add.Ok(editor()).ok()) << i;
  }
  Save();
  // A row such as "1 10 0 90 0 0" takes 15 bytes with its line end, so 5000 rows come to roughly
  // 75000 bytes, well past 65536.
  EXPECT_GT(world.Text("ABMPOBJS.TXT").size(), 65536u);
  world.Load();
  // The 5000 added here and the two the world starts with.
  EXPECT_EQ(Listed<BitmapObject>(map().bitmapObjects).size(), 5002u);
}

TEST_F(SaveAllTest, SavingMarksTheWorldCleanWithoutClearingTheHistory) {
  EXPECT_FALSE(editor().IsDirty());
  ApplyBuildCommand(BuildCommand::kSectorIncreaseIntensity, editor());
  EXPECT_TRUE(editor().IsDirty());
  Save();
  EXPECT_FALSE(editor().IsDirty());
  EXPECT_TRUE(editor().History().CanUndo());
  // Clean means being at the saved point of the history. Undo steps away from it, so the world is
  // dirty again, and Redo returns to it without another save.
  ASSERT_TRUE(editor().Undo().ok());
  EXPECT_TRUE(editor().IsDirty());
  ASSERT_TRUE(editor().Redo().ok());
  EXPECT_FALSE(editor().IsDirty());
}

TEST_F(SaveAllTest, AFailureLeavesTheArchiveAndKeepsTheEdits) {
  using Op = FaultyFileSystem::Op;
  struct Case {
    const char* name;
    // Sets up one fault on a fresh file system. The directory is passed for the read-only case;
    // the others ignore it.
    std::function<void(FaultyFileSystem&, const std::filesystem::path&)> fault;
    std::string file;    // the file the message names
    std::string reason;  // and the reason it gives
  };
  const std::vector<Case> cases = {
      {"read-only directory",
       [](FaultyFileSystem& f, const std::filesystem::path& dir) { f.MakeReadOnly(dir); },
       "MAP.ORG", "Read-only file system"},
      {"disk full while copying the archive",
       [](FaultyFileSystem& f, const std::filesystem::path&) {
         f.Fail(Op::kCopy, FaultyFileSystem::Any(), "No space left on device");
       },
       "VAVODOR.REZ.new-", "No space left on device"},
      {"rename refused",
       [](FaultyFileSystem& f, const std::filesystem::path&) {
         f.Fail(Op::kRename, FaultyFileSystem::Any(), "Operation not permitted");
       },
       "VAVODOR.REZ", "Operation not permitted"},
      {"flushing the new archive fails",
       [](FaultyFileSystem& f, const std::filesystem::path&) {
         f.Fail(Op::kSyncFile, FaultyFileSystem::Any(), "Input/output error");
       },
       "VAVODOR.REZ.new-", "Input/output error"},
      {"a list's backup cannot be written",
       [](FaultyFileSystem& f, const std::filesystem::path&) {
         // Only this one backup is refused, so the other files' writes meet no fault and the save
         // has to fail over a single list.
         f.Fail(Op::kWrite, FaultyFileSystem::Named("APLYOBJS.ORG"), "Permission denied");
       },
       "APLYOBJS.ORG", "Permission denied"},
  };
  ApplyBuildCommand(BuildCommand::kFloorRaiseHeight, editor());
  const Bytes archive = ReadFile(world.archive);
  // Taken after the edit, so the comparison in the loop shows that a failed save does not alter
  // the map's own image either.
  const Bytes image(map().rawImage.get(), map().rawImage.get() + map().rawSize);
  for (const Case& c : cases) {
    // A new object for each case, so one case's fault cannot carry over into the next. The world
    // is shared, and every case tries to save the same unsaved edit.
    FaultyFileSystem faulty;
    c.fault(faulty, world.dir.path());
    const SaveAllResult result = SaveAll(editor(), faulty);
    EXPECT_FALSE(result.status.ok()) << c.name;
    const std::string& message = result.status.message();
    EXPECT_NE(message.find(c.file), std::string::npos) << c.name << ": " << message;
    EXPECT_NE(message.find(c.reason), std::string::npos) << c.name << ": " << message;
    EXPECT_NE(message.find("nothing was saved; the edits are kept"), std::string::npos) << message;
    EXPECT_EQ(ReadFile(world.archive), archive) << c.name;
    EXPECT_EQ(Bytes(map().rawImage.get(), map().rawImage.get() + map().rawSize), image);
    EXPECT_EQ(map().sectors[0].floorHeight, 2) << c.name;
    EXPECT_TRUE(editor().IsDirty()) << c.name;
    // The new archive is built under a name with ".new-" in it; a failed save has to remove that
    // file, whichever step failed.
    for (const std::string& name : Files(world.dir.path()))
      EXPECT_EQ(name.find(".new-"), std::string::npos) << c.name << ": " << name << " left";
  }
  // The failed saves made no backup count as done: the first save that succeeds keeps the
  // originals.
  const SaveAllResult result = Save();
  EXPECT_EQ(result.summary.substr(result.summary.find(';')),
            "; backups MAP.ORG, ABMPOBJS.ORG, APLYOBJS.ORG");
  EXPECT_EQ(ReadFile(File("MAP.ORG")), originalMap);
  EXPECT_FALSE(editor().IsDirty());
  // Reloading drops what is in memory, so the raised height of 2 can now come only from the
  // archive.
  world.Load();
  EXPECT_EQ(map().sectors[0].floorHeight, 2);
}

TEST_F(SaveAllTest, ADirectoryThatCannotBeFlushedAfterTheRenameIsReportedButSaved) {
  // The directory is flushed after the rename, when the new archive is already in place, so this
  // failure cannot be reported as nothing saved.
  files.Fail(FaultyFileSystem::Op::kSyncDirectory, FaultyFileSystem::Any(), "Input/output error");
  ApplyBuildCommand(BuildCommand::kFloorRaiseHeight, editor());
  const SaveAllResult result = SaveAll(editor(), files);
  EXPECT_NE(result.status.message().find("replaced, but the directory could not be flushed"),
            std::string::npos)
      << result.status.message();
  EXPECT_FALSE(result.summary.empty());
  // The message and the saved state go together here: the summary is filled and the history marked
  // clean, though the status carries a warning.
  EXPECT_FALSE(editor().IsDirty());
  world.Load();
  EXPECT_EQ(map().sectors[0].floorHeight, 2);
}

}  // namespace
}  // namespace vavodor
