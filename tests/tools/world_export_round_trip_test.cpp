// Archives no world source was kept for, made the way the engine's and the editor's tests make
// them, through "vavodor-world export" and back: the rebuilt archive holds every entry byte for
// byte, vavodor-render draws every frame of a few walks the same with the same traces, and the
// source exported from the rebuilt world builds that world again byte for byte.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "data/res_mgr.h"
#include "editor/build_commands.h"
#include "editor/edit_wall_dialog.h"
#include "editor/editor_fixture.h"
#include "editor/save_all.h"
#include "engine/engine_world.h"
#include "source_reader.h"
#include "support/archive_builder.h"
#include "support/body_builder.h"
#include "support/map_builder.h"
#include "world_build.h"
#include "world_export.h"

namespace vavodor::test {
namespace {

// Walks over the small worlds, in the keys files of vavodor-render: turning, strafing, running,
// looking up and down, jumping and throwing balls.
struct Walk {
  const char* name;
  const char* keys;
  int frames;
};
const Walk kWalks[] = {
    {"wander", "40 left\n60 up+shift\n20 space\n80 right+up\n30 pgup\n30 pgdn+up\n20 home\n", 280},
    {"throw", "10 insert\n30 up+x\n20 left+insert\n40 down+alt\n15 insert+right\n60 up\n", 190},
};

Bytes ReadWhole(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), {});
}

struct StoredEntry {
  std::string name;
  Bytes data;
};

std::vector<StoredEntry> Entries(const std::string& archive) {
  std::vector<StoredEntry> entries;
  ResMgr res;
  EXPECT_TRUE(res.Open(archive.c_str(), kResReadOnly, 1, 99)) << res.Error();
  for (ResEntry* e = res.FirstEntry(); e != nullptr; e = e->next) {
    Bytes data(e->size);
    if (e->size > 0) {
      EXPECT_EQ(res.ReadFully(e, data.data(), e->size), e->size);
    }
    entries.push_back({e->Name(), std::move(data)});
  }
  res.Close();
  return entries;
}

const Bytes* FindIn(const std::vector<StoredEntry>& entries, const std::string& name) {
  for (const StoredEntry& e : entries) {
    if (e.name == name)
      return &e.data;
  }
  return nullptr;
}

// vavodor-render on the world in dataDir: every frame of the walk and the trace.
void Render(const std::string& dataDir, const std::filesystem::path& keys, int frames,
            const std::string& out) {
  const std::string command = std::string("\"") + VAVODOR_RENDER + "\" --data \"" + dataDir +
                              "\" --keys \"" + keys.string() + "\" --frames " +
                              std::to_string(frames) + " --trace --raw-frames \"" + out +
                              ".raw\" >\"" + out + ".trace\"";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// The round trip of the archive at dir/a/VAVODOR.REZ. Every warning of the export must hold
// one of expected; a map whose bytes after the last sector are reported lost is compared up to
// them.
void ExpectRoundTrip(const TempDir& dir, const std::vector<std::string>& expected) {
  const std::string a = dir.File("a");
  const std::string archive = a + "/VAVODOR.REZ";
  world::Diagnostics exported;
  ASSERT_TRUE(world::ExportWorld(archive, dir.File("source"), exported)) << exported.Text();
  EXPECT_FALSE(exported.HasErrors()) << exported.Text();
  bool trailerLost = false;
  for (const std::string& message : exported.Messages()) {
    bool known = false;
    for (const std::string& e : expected)
      known = known || message.find(e) != std::string::npos;
    EXPECT_TRUE(known) << "export reported: " << message;
    trailerLost = trailerLost || message.find("after the last sector") != std::string::npos;
  }

  world::Diagnostics built;
  ASSERT_TRUE(world::BuildWorld(dir.File("source"), dir.File("b"), built)) << built.Text();
  const std::vector<StoredEntry> before = Entries(archive);
  const std::vector<StoredEntry> after = Entries(dir.File("b/VAVODOR.REZ"));
  EXPECT_EQ(after.size(), before.size());
  for (const StoredEntry& e : before) {
    const Bytes* rebuilt = FindIn(after, e.name);
    ASSERT_NE(rebuilt, nullptr) << e.name << " is not in the rebuilt archive";
    if (e.name == "MAP.RAM" && trailerLost) {
      ASSERT_LT(rebuilt->size(), e.data.size());
      EXPECT_EQ(*rebuilt, Bytes(e.data.begin(), e.data.begin() + rebuilt->size()));
    } else {
      EXPECT_EQ(*rebuilt, e.data) << e.name << " differs";
    }
  }

  for (const Walk& walk : kWalks) {
    SCOPED_TRACE(walk.name);
    const std::filesystem::path keys = dir.path() / (std::string(walk.name) + ".keys");
    std::ofstream(keys) << walk.keys;
    Render(a, keys, walk.frames, dir.File("a-walk"));
    Render(dir.File("b"), keys, walk.frames, dir.File("b-walk"));
    const Bytes frames = ReadWhole(dir.File("a-walk.raw"));
    EXPECT_EQ(frames.size(), size_t{320} * 200 * walk.frames);
    EXPECT_TRUE(frames == ReadWhole(dir.File("b-walk.raw"))) << "the frames differ";
    EXPECT_EQ(ReadWhole(dir.File("a-walk.trace")), ReadWhole(dir.File("b-walk.trace")));
  }

  // The source exported from the rebuilt world builds it again, byte for byte.
  world::Diagnostics again;
  ASSERT_TRUE(world::ExportWorld(dir.File("b/VAVODOR.REZ"), dir.File("source2"), again))
      << again.Text();
  EXPECT_TRUE(again.Messages().empty()) << again.Text();
  ASSERT_TRUE(world::BuildWorld(dir.File("source2"), dir.File("c"), again)) << again.Text();
  EXPECT_TRUE(ReadWhole(dir.File("b/VAVODOR.REZ")) == ReadWhole(dir.File("c/VAVODOR.REZ")));
}

// The archive's entries, in an order of their own and without descriptions, which the rebuilt
// archive does not keep.
const std::vector<std::string> kOrderOnly = {"holds its entries in another order"};

// A 2 × 1 grid, four sprites, templates 6 … 9 for the balls and an animation, a tile and a cube
// placed with the y their lists were written with.
std::vector<EntrySpec> ObjectWorld() {
  std::vector<EntrySpec> entries = EngineWorld(GridMap(2, 1));
  std::string sprites;
  for (int i = 0; i < 4; ++i) {
    const std::string name = "S" + std::to_string(i) + ".BIN";
    sprites += name + "\r\n";
    SetEntry(entries, name, BinImage(2, 3, {1, 2, 3, 4, 5, static_cast<uint8_t>(i + 1)}));
  }
  SetEntry(entries, "MBMPS.TXT", ToBytes(sprites));
  SetEntry(entries, "MBMPOBJS.TXT",
           ToBytes("A 0\r\nB 0\r\nC 0\r\nD 0\r\nE 0\r\nF A 2 0 1 0\r\n"
                   "BALL1 0\r\nBALL2 1\r\nBALL3 2\r\nBALL4 3\r\n"));
  SetEntry(entries, "MPLYOBJS.TXT", ToBytes("TILE.BOD\r\nCUBE.BOD\r\n"));
  SetEntry(entries, "TILE.BOD", FloorTile(16).Encode());
  SetEntry(entries, "CUBE.BOD", Cube(5).Encode());
  SetEntry(entries, "ABMPOBJS.TXT", ToBytes("5 150 0 50 0 0\r\n2 60 7 30 4 1\r\n"));
  SetEntry(entries, "APLYOBJS.TXT",
           ToBytes("0 150 0 20 0 0 0 10 150 128 128 128 2\r\n"
                   "1 40 12 70 100 0 0 12 90 10 20 30 5\r\n"));
  return entries;
}

// A 2 × 2 grid and a room of another sector beside it, seen through an opening: the room's walls
// and ceiling show the sky, which is 512 wide; a no-entry floor, a texture index past the list
// and flag bits the editor never names.
std::vector<EntrySpec> SkyWorld() {
  MapBuilder map;
  map.AddSquareGrid(2, 2, 100);
  // Grid vertices 2 and 5 are (200, 0) and (200, 100); the grid's square (1, 0) opens through
  // its wall 6, from 5 to 2, into the room, whose first wall runs back from 2 to 5.
  const uint32_t far1 = map.AddVertex(300, 100);
  const uint32_t far0 = map.AddVertex(300, 0);
  MapBuilder::WallRecord opening;
  opening.a = 2;
  opening.b = 5;
  opening.type = 4;
  opening.region = 1;
  opening.sector = 0;
  MapBuilder::WallRecord backdrop;
  backdrop.flags = 16;
  std::vector<uint32_t> walls = {map.AddWall(opening)};
  for (const auto& [a, b, flags] :
       {std::tuple{5u, far1, 16u}, {far1, far0, 16u | 0x1000u}, {far0, 2u, 16u}}) {
    backdrop.a = a;
    backdrop.b = b;
    backdrop.flags = flags;
    walls.push_back(map.AddWall(backdrop));
  }
  const uint32_t room = map.AddRegion(walls);
  map.walls[6].type = 4;
  map.walls[6].region = room;
  map.walls[6].sector = 1;
  map.walls[1].texture = 5;
  map.walls[2].flags = 8 | 32 | 128;
  MapBuilder::SectorRecord sky;
  sky.ceiling = 180;
  sky.floor = 10;
  sky.ceilingFlags = 16 | 64;
  sky.floorFlags = 8 | 256;
  sky.light = 150;
  sky.regions = {room};
  map.AddSector(sky);
  map.sectors[0].light = 100;
  map.sectors[0].ceilingTexture = 1;
  std::vector<EntrySpec> entries = EngineWorld(map);
  Bytes pixels;
  for (int i = 0; i < 512 * 64; ++i)
    pixels.push_back(static_cast<uint8_t>(1 + (i * 7 + i / 512) % 240));
  SetEntry(entries, "DUNES.BIN", BinImage(512, 64, pixels));
  return entries;
}

// Three regions of one square sharing its four walls, as a map editor stacking regions writes
// them, beside a grid whose ceiling lies below its floor and whose light is out of any range an
// author may give; the map carries bytes after its last sector.
std::vector<EntrySpec> StackedWorld() {
  MapBuilder map;
  map.AddStackedSquares(3, 200);
  map.AddSquareGrid(2, 1, 100, 400, 0);
  map.sectors[1].floor = 20000;
  map.sectors[1].ceiling = -20000;
  map.sectors[1].light = 1000;
  map.trailer = {1, 2, 3, 4, 5};
  return EngineWorld(map);
}

// A grid whose second texture is 64 × 64, which the renderer draws blank, on half its walls.
std::vector<EntrySpec> SmallTextureWorld() {
  MapBuilder map = GridMap(2, 2);
  for (size_t w = 0; w < map.walls.size(); w += 2)
    map.walls[w].texture = 1;
  map.sectors[0].floorTexture = 1;
  std::vector<EntrySpec> entries = EngineWorld(map);
  Bytes texels;
  for (int i = 0; i < 64 * 64; ++i)
    texels.push_back(static_cast<uint8_t>(i % 200 + 3));
  SetEntry(entries, "T1.BIN", BinImage(64, 64, texels));
  return entries;
}

struct FixtureCase {
  const char* name;
  std::function<std::vector<EntrySpec>()> entries;
  std::vector<std::string> expected;  // what export may report
};

void PrintTo(const FixtureCase& c, std::ostream* out) {
  *out << c.name;
}

const FixtureCase kFixtures[] = {
    // A narrow sky, one bitmap template, the map's header bytes, closed walls whose far side is
    // region 0.
    {"Grid", [] { return EngineWorld(GridMap(3, 2)); }, kOrderOnly},
    {"ObjectsAndBalls", ObjectWorld, kOrderOnly},
    {"SkyAndBackdrop", SkyWorld, kOrderOnly},
    {"StackedRegions", StackedWorld, kOrderOnly},
    {"SmallTexture", SmallTextureWorld, kOrderOnly},
};

class WorldExportRoundTrip : public ::testing::TestWithParam<FixtureCase> {};

TEST_P(WorldExportRoundTrip, RebuildsAndDrawsTheSame) {
  TempDir dir;
  std::filesystem::create_directories(dir.path() / "a");
  WriteArchive(dir, GetParam().entries(), "a/VAVODOR.REZ");
  ExpectRoundTrip(dir, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, WorldExportRoundTrip, ::testing::ValuesIn(kFixtures),
                         [](const auto& info) { return std::string(info.param.name); });

// The editor's world edited through its model (a floor texture, a ceiling raised, the light, a
// wall's texture and flags) and saved with Save All: the exported source
// says each edit, and builds the saved world.
TEST(WorldExportRoundTrip, TheEditorsSavedEditsAreInTheSourceAndDrawTheSame) {
  TempDir dir;
  std::filesystem::create_directories(dir.path() / "a");
  const std::string archive = WriteArchive(dir, EditorEntries(), "a/VAVODOR.REZ");
  {
    Engine engine;
    ASSERT_TRUE(engine.Load(64, 40, kTopDown, archive.c_str(), 7).ok());
    EditorSession session(*engine.GetMap(), *engine.GetCamera(), *engine.GetResMgr());
    Map& map = *engine.GetMap();
    map.SetSelectedSector(&map.sectors[kOtherSector]);
    map.SetSelectedWall(&map.walls[kOtherWall]);
    for (BuildCommand command :
         {BuildCommand::kFloorNextTexture, BuildCommand::kCeilingRaiseHeight,
          BuildCommand::kCeilingRaiseHeight, BuildCommand::kSectorIncreaseIntensity}) {
      ASSERT_TRUE(ApplyBuildCommand(command, session).changed);
    }
    // Edit Wall with bits typed that no box names.
    EditWallDialog wall;
    ASSERT_TRUE(wall.Open(session).ok());
    wall.flags.SetValue(0x1C8);
    wall.textureId = 3;
    ASSERT_TRUE(wall.Ok(session).ok());
    ASSERT_TRUE(SaveAll(session).status.ok());
  }

  world::Diagnostics exported;
  ASSERT_TRUE(world::ExportWorld(archive, dir.File("source"), exported)) << exported.Text();
  world::WorldSource source;
  world::Diagnostics read;
  ASSERT_TRUE(world::ReadWorldSource(dir.File("source"), source, read)) << read.Text();
  ASSERT_EQ(source.sectors.size(), 2u);
  const world::SectorSource& edited = source.sectors[kOtherSector];
  EXPECT_EQ(edited.ceiling, 204);
  EXPECT_EQ(edited.intensity, 1);
  EXPECT_EQ(edited.floorTexture, 1);
  EXPECT_EQ(source.sectors[0].ceiling, 128);
  ASSERT_TRUE(source.mapRecords.has_value());
  EXPECT_EQ(source.mapRecords->walls[kOtherWall].texture, 3);
  EXPECT_EQ(source.mapRecords->walls[kOtherWall].flags, 0x1C8u);
  EXPECT_EQ(source.mapRecords->walls[kOtherWall + 1].flags, 8u);

  ExpectRoundTrip(dir, kOrderOnly);
}

}  // namespace
}  // namespace vavodor::test
