// vavodor-world export on archives no source was kept for: the demo world edited by the level
// editor and saved, and archives whose entries a world source cannot say.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "data/res_mgr.h"
#include "editor/build_commands.h"
#include "editor/editor_session.h"
#include "editor/save_all.h"
#include "engine/engine.h"
#include "engine/engine_world.h"
#include "render/canvas.h"
#include "source_reader.h"
#include "support/archive_builder.h"
#include "world_build.h"
#include "world_export.h"

namespace vavodor {
namespace {

// Every engine in this file loads with the same size and seed, so two walks over equal worlds can
// be compared pixel for pixel.
constexpr int32_t kWidth = 160;
constexpr int32_t kHeight = 100;
constexpr uint32_t kSeed = 3;

// Loads the archive into a fresh engine, moves the player through up to 40 fixed steps and returns
// the pixels of each frame. A failed load is reported but does not stop the function; without a
// canvas the loop never runs and the list comes back empty.
std::vector<std::vector<uint8_t>> Walk(const std::string& archive) {
  Engine engine;
  EXPECT_TRUE(engine.Load(kWidth, kHeight, kTopDown, archive.c_str(), kSeed).ok()) << archive;
  std::vector<std::vector<uint8_t>> frames;
  for (int i = 0; i < 40 && engine.GetCanvas() != nullptr; ++i) {
    // Turns on steps 0, 4, 8 and so on, while the first argument of the move is false on steps 0,
    // 3, 6. The two patterns line up again only after 12 steps, which varies the views.
    if (i % 4 == 0)
      engine.TurnRight(false, false);
    engine.MoveForward(i % 3 != 0, false);
    engine.Frame();
    const Canvas& canvas = *engine.GetCanvas();
    // The pixels are copied out because the engine is local to this function and the frames
    // outlive it.
    frames.emplace_back(canvas.pixels, canvas.pixels + canvas.width * canvas.height);
  }
  return frames;
}

// Reads one stored entry whole. A name the archive lacks gives an empty vector, the same as an
// entry of size 0, and fails no expectation here.
std::vector<uint8_t> Entry(const std::string& path, const char* name) {
  ResMgr res;
  EXPECT_TRUE(res.Open(path.c_str(), kResReadOnly, 1, 99)) << res.Error();
  ResEntry* entry = res.FindEntry(name);
  std::vector<uint8_t> data(entry != nullptr ? entry->size : 0);
  if (!data.empty()) {
    EXPECT_EQ(res.ReadFully(entry, data.data(), data.size()), data.size());
  }
  res.Close();
  return data;
}

// Both texts must stand in the same message, and only warnings count. The space before the entry
// name keeps a short name from matching the end of a longer one: T0.BIN is not found in a message
// about XT0.BIN.
bool Reports(const world::Diagnostics& diagnostics, const std::string& entry,
             const std::string& what) {
  for (const std::string& message : diagnostics.Messages()) {
    if (message.find(" " + entry + ": warning: ") != std::string::npos &&
        message.find(what) != std::string::npos) {
      return true;
    }
  }
  return false;
}

// Edits a freshly built demo world through an editor session, then compares the exported source
// with the demo source sector by sector. The test does not choose the sector itself; it finds the
// edited one by its differences.
TEST(WorldExport, TheEditorsSavedEditsAreInTheExportedSource) {
  test::TempDir dir;
  world::Diagnostics diagnostics;
  ASSERT_TRUE(world::BuildWorld(VAVODOR_DEMO_WORLD_DIR, dir.File("built"), diagnostics))
      << diagnostics.Text();
  const std::string archive = dir.File("built/VAVODOR.REZ");
  {
    // The engine and session live only in this block, so they are gone before the export reads the
    // archive.
    Engine engine;
    ASSERT_TRUE(engine.Load(kWidth, kHeight, kTopDown, archive.c_str(), kSeed).ok());
    EditorSession session(*engine.GetMap(), *engine.GetCamera(), *engine.GetResMgr());
    for (BuildCommand command :
         {BuildCommand::kFloorNextTexture, BuildCommand::kCeilingRaiseHeight,
          BuildCommand::kCeilingRaiseHeight, BuildCommand::kSectorIncreaseIntensity}) {
      // A command that changed nothing would make the amounts expected further down wrong, so the
      // test stops here.
      ASSERT_TRUE(ApplyBuildCommand(command, session).changed);
    }
    ASSERT_TRUE(SaveAll(session).status.ok());
  }

  world::Diagnostics exported;
  ASSERT_TRUE(world::ExportWorld(archive, dir.File("source"), exported)) << exported.Text();
  world::WorldSource before;
  world::WorldSource after;
  ASSERT_TRUE(world::ReadWorldSource(VAVODOR_DEMO_WORLD_DIR, before, diagnostics));
  ASSERT_TRUE(world::ReadWorldSource(dir.File("source"), after, diagnostics)) << diagnostics.Text();
  // This must hold before the loop, which uses one index for both lists.
  ASSERT_EQ(after.sectors.size(), before.sectors.size());
  int32_t edited = 0;
  for (size_t s = 0; s < before.sectors.size(); ++s) {
    const world::SectorSource& was = before.sectors[s];
    const world::SectorSource& is = after.sectors[s];
    EXPECT_EQ(is.floor, was.floor) << s;
    // A sector equal in all three edited fields counts as untouched. One that differs in any of
    // them must carry the whole set of edits, so a partly kept edit fails below.
    if (is.ceiling == was.ceiling && is.intensity == was.intensity &&
        is.floorTexture == was.floorTexture) {
      continue;
    }
    ++edited;
    // The ceiling was raised twice, by 2 each time.
    EXPECT_EQ(is.ceiling, was.ceiling + 4) << s;
    EXPECT_EQ(is.intensity, was.intensity + 1) << s;
    // The next texture wraps round at the end of the list: with 5 textures, texture 4 gives (4 +
    // 1) % 5 = 0.
    EXPECT_EQ(is.floorTexture, (was.floorTexture + 1) % static_cast<int32_t>(after.textures.size()))
        << s;
  }
  // Zero here would mean the export lost the edits, and more than one that they reached other
  // sectors.
  EXPECT_EQ(edited, 1);

  // Built again, the source gives the saved map and draws the saved world.
  ASSERT_TRUE(world::BuildWorld(dir.File("source"), dir.File("rebuilt"), diagnostics))
      << diagnostics.Text();
  const std::string rebuilt = dir.File("rebuilt/VAVODOR.REZ");
  EXPECT_EQ(Entry(rebuilt, "MAP.RAM"), Entry(archive, "MAP.RAM"));
  EXPECT_EQ(Entry(rebuilt, "ABMPOBJS.TXT"), Entry(archive, "ABMPOBJS.TXT"));
  EXPECT_EQ(Walk(rebuilt), Walk(archive));
}

// An entry beyond what the world needs is kept as a file of its own, and a colour table of the
// archive's own as its file; only their descriptions are lost, and said so.
TEST(WorldExport, EntriesBeyondTheWorldAreKeptAndLossesReported) {
  test::TempDir dir;
  world::Diagnostics diagnostics;
  ASSERT_TRUE(world::BuildWorld(VAVODOR_DEMO_WORLD_DIR, dir.File("built"), diagnostics))
      << diagnostics.Text();
  const std::string archive = dir.File("built/VAVODOR.REZ");
  {
    ResMgr res;
    ASSERT_TRUE(res.Open(archive.c_str(), kResReadWrite, 1, 99)) << res.Error();
    const std::string notes = "kept by hand";
    ASSERT_TRUE(res.Write("NOTES.TXT", notes.data(), static_cast<uint32_t>(notes.size()), "notes"));
    std::vector<uint8_t> table = Entry(archive, "GLOBAL.CLT");
    // One flipped bit is enough to make the table differ from the one the build stored, so a table
    // merely computed again from the palette would not pass the comparison at the end.
    table[1000] ^= 1;
    ASSERT_TRUE(res.Write("GLOBAL.CLT", table.data(), static_cast<uint32_t>(table.size()),
                          "a colour table changed by hand"));
    // The result of closing is checked because the export below opens the same archive and must
    // find both writes in it.
    ASSERT_TRUE(res.Close());
  }
  world::Diagnostics exported;
  ASSERT_TRUE(world::ExportWorld(archive, dir.File("source"), exported)) << exported.Text();
  EXPECT_FALSE(exported.HasErrors());
  EXPECT_TRUE(Reports(exported, "NOTES.TXT", "the description \"notes\" is lost"))
      << exported.Text();
  EXPECT_TRUE(Reports(exported, "GLOBAL.CLT", "a colour table changed by hand")) << exported.Text();
  // The exact count makes any further loss fail the test, even one not thought of here.
  EXPECT_EQ(exported.Messages().size(), 2u) << exported.Text();
  ASSERT_TRUE(world::BuildWorld(dir.File("source"), dir.File("rebuilt"), diagnostics))
      << diagnostics.Text();
  for (const char* name : {"GLOBAL.CLT", "NOTES.TXT"})
    EXPECT_EQ(Entry(dir.File("rebuilt/VAVODOR.REZ"), name), Entry(archive, name)) << name;
}

// Reads four bytes, lowest first: 0x10, 1, 0, 0 gives 272. The top byte is widened to unsigned
// before the shift, since a value of 0x80 or more shifted by 24 does not fit a signed int. The
// caller keeps at + 3 inside the vector.
uint32_t U32(const std::vector<uint8_t>& bytes, size_t at) {
  return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) | (uint32_t{bytes[at + 3]} << 24);
}
// The reverse of U32. It overwrites four bytes that must already be there and never grows the
// vector.
void PutU32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i)
    bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// The demo map with its vertex list reversed (and one vertex no wall uses added at the end), as
// a map editor numbering vertices its own way would store it: the source gives that order back.
TEST(WorldExport, AMapsOwnVertexOrderIsKept) {
  test::TempDir dir;
  world::Diagnostics diagnostics;
  ASSERT_TRUE(world::BuildWorld(VAVODOR_DEMO_WORLD_DIR, dir.File("built"), diagnostics))
      << diagnostics.Text();
  const std::string archive = dir.File("built/VAVODOR.REZ");
  std::vector<uint8_t> map = Entry(archive, "MAP.RAM");
  // The code relies on this layout: vertex count at byte 8, wall count at byte 12, vertices of 8
  // bytes from byte 24, then walls of 28 bytes.
  const uint32_t vertices = U32(map, 8);
  const uint32_t walls = U32(map, 12);
  std::vector<uint8_t> reordered(map.begin(), map.begin() + 24);
  PutU32(reordered, 8, vertices + 1);
  // The test comes before the decrement, so the unsigned counter reaches 0 without wrapping. With
  // 3 vertices it copies from bytes 40, 32 and 24.
  for (uint32_t v = vertices; v-- > 0;)
    reordered.insert(reordered.end(), map.begin() + 24 + v * 8, map.begin() + 32 + v * 8);
  const std::vector<uint8_t> unused = {0x10, 0, 0, 0, 0x20, 0, 0, 0};
  reordered.insert(reordered.end(), unused.begin(), unused.end());
  // Taken before the rest is appended, as the added vertex moves the walls 8 bytes further on than
  // in the stored map.
  const size_t wallsAt = reordered.size();
  reordered.insert(reordered.end(), map.begin() + 24 + vertices * 8, map.end());
  for (uint32_t w = 0; w < walls; ++w) {
    // Bytes 20 and 24 of a wall hold its two vertex indices.
    for (size_t field : {20u, 24u}) {
      const size_t at = wallsAt + w * 28 + field;
      // Follows the reversal, so each wall keeps its end points: with 10 vertices, index 3 becomes
      // 6 and 0 becomes 9. The added vertex has index 10, which no result can reach.
      PutU32(reordered, at, vertices - 1 - U32(reordered, at));
    }
  }
  {
    ResMgr res;
    ASSERT_TRUE(res.Open(archive.c_str(), kResReadWrite, 1, 99)) << res.Error();
    ASSERT_TRUE(res.Write("MAP.RAM", reordered.data(), static_cast<uint32_t>(reordered.size()),
                          "the map, vertices reversed"));
    ASSERT_TRUE(res.Close());
  }
  world::Diagnostics exported;
  ASSERT_TRUE(world::ExportWorld(archive, dir.File("source"), exported)) << exported.Text();
  EXPECT_FALSE(Reports(exported, "MAP.RAM", "differs")) << exported.Text();
  ASSERT_TRUE(world::BuildWorld(dir.File("source"), dir.File("rebuilt"), diagnostics))
      << diagnostics.Text();
  // Compared with the bytes made above, so the unused vertex has to survive as well as the order.
  EXPECT_EQ(Entry(dir.File("rebuilt/VAVODOR.REZ"), "MAP.RAM"), reordered);
  EXPECT_EQ(Walk(dir.File("rebuilt/VAVODOR.REZ")), Walk(archive));
}

// Index 0 drawn in a texture and in the sky, which no colour maps to, comes back through an
// indexed PNG in the world's palette; so does a palette holding one colour twice.
TEST(WorldExport, PicturesKeepTheirPaletteIndices) {
  test::TempDir dir;
  world::Diagnostics diagnostics;
  ASSERT_TRUE(world::BuildWorld(VAVODOR_DEMO_WORLD_DIR, dir.File("built"), diagnostics))
      << diagnostics.Text();
  const std::string archive = dir.File("built/VAVODOR.REZ");
  std::vector<uint8_t> palette = Entry(archive, "GLOBAL.PAL");
  std::vector<uint8_t> texture = Entry(archive, "BRICK.BIN");
  std::vector<uint8_t> sky = Entry(archive, "DUNES.BIN");
  // Entry 201 becomes a copy of entry 200, and the texture uses both.
  std::copy(palette.begin() + 600, palette.begin() + 603, palette.begin() + 603);
  // The first four bytes stay as they are. The next 128 cycle through 200, 201 and 0, starting
  // with 200 at i = 4, so both equal colours and index 0 occur in one picture.
  for (size_t i = 4; i < 4 + 128; ++i)
    texture[i] = i % 3 == 0 ? 0 : (i % 3 == 1 ? 200 : 201);
  sky[4 + 17] = 0;
  {
    ResMgr res;
    ASSERT_TRUE(res.Open(archive.c_str(), kResReadWrite, 1, 99)) << res.Error();
    // The pairs hold references, so the vectors are not copied; the first names its type and the
    // others take it from there.
    for (const auto& [name, bytes] :
         {std::pair<const char*, const std::vector<uint8_t>&>{"BRICK.BIN", texture},
          {"DUNES.BIN", sky},
          {"GLOBAL.PAL", palette}}) {
      ASSERT_TRUE(res.Write(name, bytes.data(), static_cast<uint32_t>(bytes.size()), "by hand"));
    }
    ASSERT_TRUE(res.Close());
  }
  world::Diagnostics exported;
  ASSERT_TRUE(world::ExportWorld(archive, dir.File("source"), exported)) << exported.Text();
  ASSERT_TRUE(world::BuildWorld(dir.File("source"), dir.File("rebuilt"), diagnostics))
      << diagnostics.Text();
  const std::string rebuilt = dir.File("rebuilt/VAVODOR.REZ");
  // STONE.BIN and TREE.BIN were not edited, but they too must come back unchanged under a palette
  // that now repeats a colour.
  for (const char* name : {"BRICK.BIN", "DUNES.BIN", "GLOBAL.PAL", "STONE.BIN", "TREE.BIN"}) {
    EXPECT_FALSE(Reports(exported, name, "differs")) << name << "\n" << exported.Text();
    EXPECT_EQ(Entry(rebuilt, name), Entry(archive, name)) << name;
  }
}

// What a source still cannot say: list lines in a layout of their own, a placement line with
// more numbers than its format, an entry whose name a source cannot hold, the entries'
// descriptions. Each is named; the rest is exported and builds.
TEST(WorldExport, AFixtureArchivesLossesAreNamed) {
  test::TempDir dir;
  std::vector<test::EntrySpec> entries = test::EngineWorld(test::GridMap(2, 2));
  // Words after the file name and bare line feeds are what the source cannot repeat; the rebuilt
  // list is expected without them at the end of the test.
  test::SetEntry(entries, "MTXTS.TXT", test::ToBytes("T0.BIN  the first\nT1.BIN\n"));
  // Six numbers make a placement, and the seventh, 99, is the surplus.
  test::SetEntry(entries, "ABMPOBJS.TXT", test::ToBytes("0 50 0 50 0 0 99\r\n"));
  // The space in this name is what keeps the entry out of the source, while README.TXT below goes
  // through.
  test::SetEntry(entries, "MY NOTES", test::ToBytes("kept by hand"));
  test::SetEntry(entries, "README.TXT", test::ToBytes("kept as it is"));
  const std::string archive = test::WriteArchive(dir, entries);
  world::Diagnostics exported;
  ASSERT_TRUE(world::ExportWorld(archive, dir.File("source"), exported)) << exported.Text();
  EXPECT_FALSE(exported.HasErrors());
  EXPECT_TRUE(Reports(exported, "MTXTS.TXT", "cannot say this entry exactly")) << exported.Text();
  EXPECT_TRUE(Reports(exported, "ABMPOBJS.TXT", "cannot say this entry exactly"))
      << exported.Text();
  EXPECT_TRUE(Reports(exported, "MY NOTES", "left out")) << exported.Text();
  EXPECT_TRUE(Reports(exported, "archive", "another order")) << exported.Text();
  // One message for each of the four losses above and none for README.TXT.
  EXPECT_EQ(exported.Messages().size(), 4u) << exported.Text();

  world::Diagnostics diagnostics;
  ASSERT_TRUE(world::BuildWorld(dir.File("source"), dir.File("rebuilt"), diagnostics))
      << diagnostics.Text();
  const std::string rebuilt = dir.File("rebuilt/VAVODOR.REZ");
  for (const char* name : {"MAP.RAM", "GLOBAL.CLT", "T0.BIN", "DUNES.BIN", "README.TXT"})
    EXPECT_EQ(Entry(rebuilt, name), Entry(archive, name)) << name;
  EXPECT_EQ(Entry(rebuilt, "MTXTS.TXT"), test::ToBytes("T0.BIN\r\nT1.BIN\r\n"));
  // The lines reported as inexact lose only text that does not affect drawing, so both archives
  // must give the same frames.
  EXPECT_EQ(Walk(rebuilt), Walk(archive));
}

}  // namespace
}  // namespace vavodor
