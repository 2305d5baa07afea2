// vavodor-world import on Doom-format WADs. Freedoom's two IWADs (Debian's `freedoom`) are the
// real data: every map imports, builds and renders, and random points of a few maps land in the
// sector the WAD's own BSP puts them in. Small WADs written here show the reader's messages on
// damaged files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "doom_map.h"
#include "engine/engine.h"
#include "render/canvas.h"
#include "support/archive_builder.h"
#include "wad_file.h"
#include "wad_textures.h"
#include "world/camera.h"
#include "world/map.h"
#include "world/map_records.h"
#include "world_build.h"
#include "world_check.h"
#include "world_import.h"

namespace vavodor {
namespace {

// Where Debian's package installs the two files; the tests that need them skip themselves when
// they are absent.
const char* const kFreedoom1 = "/usr/share/games/doom/freedoom1.wad";
const char* const kFreedoom2 = "/usr/share/games/doom/freedoom2.wad";

// GTEST_SKIP returns from the function it is expanded in, so this belongs in the test body itself,
// ahead of any call that opens the WAD. Inside a helper it would leave only the helper.
#define SKIP_WITHOUT(wad)                                                              \
  if (!std::filesystem::exists(wad))                                                   \
  GTEST_SKIP() << wad                                                                  \
               << " is not installed (Debian package freedoom); the Doom-format maps " \
                  "are not tested"

// ---------------------------------------------------------------------------------------------
// Small WADs spelled out byte by byte.

void Put16(std::vector<uint8_t>& b, int32_t v) {
  // WAD integers are little-endian. The casts keep the low 8 bits of each part, so a negative
  // value comes out in two's complement and 0xFFFF as two FF bytes.
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
  for (int s = 0; s < 32; s += 8)
    b.push_back(static_cast<uint8_t>(v >> s));
}
// WAD names fill exactly 8 bytes: shorter ones are padded with zeros, and one of 8 characters,
// such as SIDEDEFS, has no terminator. Anything longer is cut.
void PutName(std::vector<uint8_t>& b, const std::string& name) {
  for (size_t i = 0; i < 8; ++i)
    b.push_back(i < name.size() ? static_cast<uint8_t>(name[i]) : 0);
}

using Lumps = std::vector<std::pair<std::string, std::vector<uint8_t>>>;

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// A grey ramp.
std::vector<uint8_t> Playpal() {
  // 256 colours of 3 bytes, 768 in all; colour i is (i, i, i).
  std::vector<uint8_t> p;
  for (int32_t i = 0; i < 256; ++i)
    p.insert(p.end(), 3, static_cast<uint8_t>(i));
  return p;
}

// Lays out a WAD as a 12-byte header, the lumps' data in order, then a directory of 16 bytes per
// lump: offset, size and name. The first lump therefore starts at 12, and the directory ends the
// file, which the functions that damage a WAD below depend on.
std::vector<uint8_t> Wad(const Lumps& lumps, const char* magic = "PWAD") {
  std::vector<uint8_t> data(magic, magic + 4);
  Put32(data, static_cast<uint32_t>(lumps.size()));
  Put32(data, 0);  // directory offset, set below
  std::vector<uint32_t> offsets;
  for (const auto& [name, bytes] : lumps) {
    offsets.push_back(static_cast<uint32_t>(data.size()));
    data.insert(data.end(), bytes.begin(), bytes.end());
  }
  const uint32_t directory = static_cast<uint32_t>(data.size());
  for (size_t i = 0; i < lumps.size(); ++i) {
    Put32(data, offsets[i]);
    Put32(data, static_cast<uint32_t>(lumps[i].second.size()));
    PutName(data, lumps[i].first);
  }
  // The directory's position is known only once all the data is in, so it is filled in here, at
  // byte 8, after the magic and the lump count.
  std::memcpy(&data[8], &directory, 4);
  return data;
}

// A square room 256 units wide with a square pillar of another sector in its middle.
Lumps RoomMap() {
  // Each vector collects the records of one lump, and the records refer to one another by
  // position, so the order of the calls below fixes the vertex, sidedef and sector numbers.
  std::vector<uint8_t> vertexes, linedefs, sidedefs, sectors, things;
  // Vertices 0 to 3 are the room's corners and 4 to 7 the pillar's, both counterclockwise with y
  // pointing up.
  const int32_t corners[8][2] = {{0, 0},   {256, 0},  {256, 256}, {0, 256},
                                 {96, 96}, {160, 96}, {160, 160}, {96, 160}};
  for (const auto& c : corners) {
    Put16(vertexes, c[0]);
    Put16(vertexes, c[1]);
  }
  // A sidedef takes 30 bytes: two offsets, the upper, lower and middle texture names, and the
  // sector in bytes 28 and 29. A "-" means no texture.
  const auto side = [&](int32_t sector) {
    Put16(sidedefs, 0);
    Put16(sidedefs, 0);
    PutName(sidedefs, "-");
    PutName(sidedefs, "-");
    PutName(sidedefs, "WALL");
    Put16(sidedefs, sector);
  };
  // A linedef is seven 16-bit fields, 14 bytes: two vertices, three fields left at zero here, then
  // the front and back sidedefs.
  const auto line = [&](int32_t v1, int32_t v2, int32_t front, int32_t back) {
    for (int32_t v : {v1, v2, 0, 0, 0, front, back})
      Put16(linedefs, v);
  };
  // The outer walls run clockwise, so the room is on their right (front) side.
  for (int32_t k = 0; k < 4; ++k) {
    side(0);
    // For k = 0 the line runs west from (256, 0) to (0, 0), with the room to the north on its
    // right. The 0xFFFF says there is no back sidedef.
    line((k + 1) % 4, k, k, 0xFFFF);
  }
  for (int32_t k = 0; k < 4; ++k) {
    side(1);  // the pillar's own side, facing in
    side(0);  // the room's side
    // The outer walls used sidedefs 0 to 3, so pillar line k owns 4 + 2k and 5 + 2k. For k = 0 it
    // runs west from (160, 96) to (96, 96), so its front, sidedef 4, faces into the pillar and its
    // back, sidedef 5, into the room.
    line(4 + (k + 1) % 4, 4 + k, 4 + 2 * k, 5 + 2 * k);
  }
  for (int32_t s = 0; s < 2; ++s) {
    Put16(sectors, 0);
    // Sector 0 is the room, 128 high under the sky flat F_SKY1; sector 1 is the pillar, 64 high
    // with an ordinary ceiling.
    Put16(sectors, s == 0 ? 128 : 64);
    PutName(sectors, "FLOOR");
    PutName(sectors, s == 0 ? "F_SKY1" : "CEIL");
    Put16(sectors, 160);
    Put16(sectors, 0);
    Put16(sectors, 0);
  }
  // One thing at (32, 32) facing 90 degrees; type 1 is the player 1 start, the default start of an
  // import.
  for (int32_t v : {32, 32, 90, 1, 7})
    Put16(things, v);
  // The order is relied on below: LINEDEFS is lump 2, SIDEDEFS is lump 3, and SECTORS comes last
  // so that pop_back removes it. The empty MAP01 lump marks where the map begins.
  return {{"MAP01", {}},          {"THINGS", things},     {"LINEDEFS", linedefs},
          {"SIDEDEFS", sidedefs}, {"VERTEXES", vertexes}, {"SECTORS", sectors}};
}

// One way to spoil a WAD and what the refusal must say. The bytes come from a function, so each
// case starts from a fresh copy of the sound room.
struct Damage {
  const char* what;
  std::vector<uint8_t> (*make)();
  const char* lump;     // named in the message ("" when the file as a whole is wrong)
  const char* problem;  // part of the message
};

// Six bytes, where the header alone needs twelve.
std::vector<uint8_t> TooShort() {
  return {'P', 'W', 'A', 'D', 1, 0};
}
std::vector<uint8_t> NotAWad() {
  std::vector<uint8_t> d = Wad(RoomMap());
  d[0] = 'X';
  return d;
}
std::vector<uint8_t> TruncatedDirectory() {
  std::vector<uint8_t> d = Wad(RoomMap());
  // The directory is the last 96 bytes, six entries of 16, so this cuts into its end while the
  // header still promises all six.
  d.resize(d.size() - 20);
  return d;
}
std::vector<uint8_t> LumpOutOfRange() {
  std::vector<uint8_t> d = Wad(RoomMap());
  const uint32_t directory = d[8] | (d[9] << 8) | (d[10] << 16) | (d[11] << 24);
  // Lump 2 (LINEDEFS) is made far longer than the file.
  d[directory + 2 * 16 + 4 + 2] = 0x7F;
  return d;
}
std::vector<uint8_t> MissingSectors() {
  Lumps lumps = RoomMap();
  lumps.pop_back();
  return Wad(lumps);
}
std::vector<uint8_t> ShortLinedefs() {
  Lumps lumps = RoomMap();
  // Leaves 111 bytes, which 14 does not divide.
  lumps[2].second.pop_back();
  return Wad(lumps);
}
std::vector<uint8_t> VertexOutOfRange() {
  Lumps lumps = RoomMap();
  // Byte 14 begins the second 14-byte record. The high byte is already zero, so the vertex number
  // becomes exactly 99, with only 8 vertices in the map.
  lumps[2].second[14] = 99;  // linedef 1's first vertex
  return Wad(lumps);
}
std::vector<uint8_t> SectorOutOfRange() {
  Lumps lumps = RoomMap();
  // Skips one 30-byte record and then the 28 bytes before the sector field; only sectors 0 and 1
  // exist.
  lumps[3].second[30 + 28] = 7;  // sidedef 1's sector
  return Wad(lumps);
}
std::vector<uint8_t> HexenMap() {
  Lumps lumps = RoomMap();
  // A BEHAVIOR lump among a map's lumps is the mark of the Hexen format, whose records differ from
  // Doom's.
  lumps.push_back({"BEHAVIOR", {0, 0, 0, 0}});
  return Wad(lumps);
}

TEST(WadReader, DamagedFilesAreRefusedNamingFileLumpAndProblem) {
  const Damage cases[] = {
      {"a file shorter than the header", TooShort, "", "shorter than a WAD header"},
      {"a file that is no WAD", NotAWad, "", "not a WAD file"},
      {"a directory cut short", TruncatedDirectory, "", "does not fit in the file"},
      {"a lump past the end", LumpOutOfRange, "lump 2 (LINEDEFS)", "reach past the end"},
      {"a missing SECTORS lump", MissingSectors, "MAP01", "has no SECTORS lump"},
      {"linedefs not whole records", ShortLinedefs, "(LINEDEFS)", "not a whole number of 14-byte"},
      {"a linedef's vertex out of range", VertexOutOfRange, "(LINEDEFS): linedef 1",
       "refers to vertex 99 of 8"},
      {"a sidedef's sector out of range", SectorOutOfRange, "(SIDEDEFS): sidedef 1",
       "refers to sector 7 of 2"},
      {"a Hexen-format map", HexenMap, "MAP01", "Hexen format"},
  };
  test::TempDir dir;
  for (const Damage& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string file = dir.File("damaged.wad");
    WriteFile(file, c.make());
    world::WadStack wads;
    // Damage to the file as a whole may already stop Add; damage to the map's records shows up
    // when the map is read. Either way status ends up holding the first failure.
    Status status = wads.Add(file);
    if (status) {
      world::DoomMap map;
      // Asked for in lower case although the lump is called MAP01, so the lookup must ignore case
      // for the expected messages to appear.
      status = world::ReadDoomMap(wads, "map01", map);
    }
    ASSERT_FALSE(status.ok());
    EXPECT_NE(status.message().find(file), std::string::npos) << status.message();
    EXPECT_NE(status.message().find(c.lump), std::string::npos) << status.message();
    EXPECT_NE(status.message().find(c.problem), std::string::npos) << status.message();
  }
}

// The room with its pillar: the pillar is a hole in the room's floor and a sector of its own, and
// the start is the centre of region 0, turned to look along +z.
TEST(WadImport, ImportsARoomWithAPillarAndMovesTheStart) {
  test::TempDir dir;
  const std::string file = dir.File("room.wad");
  Lumps lumps = RoomMap();
  // The WAD has a palette but no graphics for WALL, FLOOR or CEIL, and the import is still
  // expected to succeed.
  lumps.push_back({"PLAYPAL", Playpal()});
  WriteFile(file, Wad(lumps));
  struct Case {
    std::optional<world::DoomStart> start;
    world::DoomStart expected;
  };
  // Without a given start, the thing at (32, 32) facing 90 is used.
  const Case cases[] = {
      {std::nullopt, {32, 32, 90}},
      {world::DoomStart{200, 40, 0}, {200, 40, 0}},
      {world::DoomStart{220, 200, 200}, {220, 200, 200}},
      // On the pillar's west line: the viewer starts a little off it.
      {world::DoomStart{96, 128, 0}, {96, 128, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected.angle);
    world::ImportOptions options;
    options.wads = {file};
    options.mapName = "MAP01";
    // Named after the angle, so the second and fourth cases, both 0, write to the same source0,
    // and the later import must succeed over the earlier one's output.
    options.out = dir.path() / ("source" + std::to_string(int(c.expected.angle)));
    options.start = c.start;
    world::Diagnostics diagnostics;
    world::ImportResult result;
    ASSERT_TRUE(world::ImportDoomMap(options, diagnostics, &result)) << diagnostics.Text();
    EXPECT_EQ(result.sectors, 2);
    world::CheckedWorld checked;
    // Reads back the source the import has just written, so the checks below see what a world
    // author would get, not the importer's own state.
    ASSERT_TRUE(world::CheckWorld(options.out, checked, diagnostics)) << diagnostics.Text();
    const world::DoomToWorld& m = result.mapping;
    // Region 0's reference point is the start, or near it where the start is on a line.
    const auto start = m.Point(c.expected.x, c.expected.y);
    // The pillar's west line lies at x = 96 from y = 96 to 160, so only the last case, (96, 128),
    // starts on a line. It alone may be moved, by up to 24 world units on each axis, and it alone
    // must bring the warning.
    const bool onLine = c.expected.x == 96;
    EXPECT_NEAR(checked.map.regions[0].refX, start[0], onLine ? 24 : 0);
    EXPECT_NEAR(checked.map.regions[0].refZ, start[1], onLine ? 24 : 0);
    EXPECT_EQ(diagnostics.Text().find("lies on a line") != std::string::npos, onLine)
        << diagnostics.Text();
    // A step along the start's facing is a step along +z.
    const double rad = c.expected.angle * M_PI / 180;
    const auto ahead =
        m.Exact(c.expected.x + 10 * std::cos(rad), c.expected.y + 10 * std::sin(rad));
    // Exact gives unrounded coordinates, so the tolerance can be tiny. Sideways nothing changes,
    // whatever the angle: the map has been turned until the start's facing is +z.
    EXPECT_NEAR(ahead[0], double(start[0]), 1e-6);
    EXPECT_NEAR(ahead[1], double(start[1]) + 10 * world::kDoomScale, 1e-6);
    // Takes a Doom point through the mapping to a world region and returns the name of that
    // region's sector, or "none" where no region holds it.
    const auto sectorAt = [&](double x, double y) {
      const auto p = m.Point(x, y);
      const int32_t r =
          checked.map.FindRegion(static_cast<int32_t>(p[0]), static_cast<int32_t>(p[1]));
      return r < 0 ? std::string("none")
                   : checked.source.sectors[checked.map.regions[r].sector].name;
    };
    // Sector names are D and the Doom sector number. The points are the pillar's middle, two
    // places in the room around it, and one beyond the east wall at x = 256.
    EXPECT_EQ(sectorAt(128, 128), "D1");
    EXPECT_EQ(sectorAt(50, 200), "D0");
    EXPECT_EQ(sectorAt(200, 128), "D0");
    EXPECT_EQ(sectorAt(300, 128), "none");
    // Heights by 65/41, the room's sky ceiling and the pillar's ceiling.
    const auto named = [&](const std::string& name) -> const world::SectorSource& {
      for (const world::SectorSource& sector : checked.source.sectors) {
        if (sector.name == name)
          return sector;
      }
      // The lambda returns a reference and so must return some sector; the recorded failure still
      // fails the test.
      ADD_FAILURE() << "no sector " << name;
      return checked.source.sectors[0];
    };
    // 128 * 65 / 41 is 202.9, which rounds to 203, and 64 * 65 / 41 is 101.5 less a little, which
    // rounds to 101.
    EXPECT_EQ(named("D0").ceiling, 203);
    EXPECT_EQ(named("D1").ceiling, 101);
    // A sky ceiling is imported with no ceiling flags, an ordinary one with some set.
    EXPECT_EQ(named("D0").ceilingFlags, 0u);
    EXPECT_NE(named("D1").ceilingFlags, 0u);
  }
}

TEST(WadReader, ReadsTheRecordsOfAMap) {
  test::TempDir dir;
  const std::string file = dir.File("room.wad");
  WriteFile(file, Wad(RoomMap()));
  world::WadStack wads;
  ASSERT_TRUE(wads.Add(file).ok());
  EXPECT_EQ(world::ListDoomMaps(wads), std::vector<std::string>{"MAP01"});
  world::DoomMap map;
  ASSERT_TRUE(world::ReadDoomMap(wads, "MAP01", map).ok());
  ASSERT_EQ(map.vertices.size(), 8u);
  // Vertex 5 is the pillar's (160, 96), and linedef 4 is the first pillar line, so these values
  // follow from the order in which RoomMap adds its records.
  EXPECT_EQ(map.vertices[5].x, 160);
  EXPECT_EQ(map.vertices[5].y, 96);
  ASSERT_EQ(map.linedefs.size(), 8u);
  EXPECT_EQ(map.linedefs[4].front, 4);
  EXPECT_EQ(map.linedefs[4].back, 5);
  EXPECT_EQ(map.linedefs[0].back, world::kNoSidedef);
  ASSERT_EQ(map.sectors.size(), 2u);
  EXPECT_EQ(map.sectors[1].ceiling, 64);
  EXPECT_EQ(map.sectors[0].ceilingFlat, "F_SKY1");
  EXPECT_EQ(map.sidedefs[3].middle, "WALL");
  ASSERT_NE(map.Player1Start(), nullptr);
  EXPECT_EQ(map.Player1Start()->angle, 90);
  world::DoomMap missing;
  // Asking for a map the WAD does not have is an ordinary failure with a message.
  const Status none = world::ReadDoomMap(wads, "MAP02", missing);
  EXPECT_NE(none.message().find("there is no map MAP02"), std::string::npos) << none.message();
}

// A picture lump of one column: width 1, height 1, the column's posts at offset 12.
std::vector<uint8_t> OneColumnPatch(const std::vector<uint8_t>& posts) {
  std::vector<uint8_t> p;
  for (int32_t v : {1, 1, 0, 0})
    Put16(p, v);
  // The picture header is 8 bytes and the single column offset 4, so the posts start at 12.
  Put32(p, 12);
  p.insert(p.end(), posts.begin(), posts.end());
  return p;
}

// A picture lump width columns wide and rows high whose columns all read the same posts.
std::vector<uint8_t> SharedColumnsPatch(int32_t width, int32_t rows,
                                        const std::vector<uint8_t>& posts) {
  std::vector<uint8_t> p;
  for (int32_t v : {width, rows, 0, 0})
    Put16(p, v);
  for (int32_t c = 0; c < width; ++c)
    Put32(p, static_cast<uint32_t>(8 + 4 * width));
  p.insert(p.end(), posts.begin(), posts.end());
  return p;
}

// A WAD of textures built from one patch P, which is stored last in the file, after the
// directory, so that a read past its end is a read past the file's bytes.
std::vector<uint8_t> TextureWad(int32_t width, int32_t height, const std::vector<uint8_t>& patch) {
  // PNAMES lists the one patch name. TEXTURE1 has a count, one offset and then the texture, so the
  // texture starts at byte 8.
  std::vector<uint8_t> pnames, texture1;
  Put32(pnames, 1);
  PutName(pnames, "P");
  Put32(texture1, 1);
  Put32(texture1, 8);
  PutName(texture1, "T");
  for (int32_t v : {0, 0, width, height, 0, 0, 1, 0, 0, 0, 0, 0})
    Put16(texture1, v);
  // P first goes in as zeros of the right length, which gives its directory entry the right size;
  // the offset is then redirected to the real bytes.
  std::vector<uint8_t> d = Wad({{"PLAYPAL", Playpal()},
                                {"PNAMES", pnames},
                                {"TEXTURE1", texture1},
                                {"P", std::vector<uint8_t>(patch.size())}});
  const uint32_t directory = d[8] | (d[9] << 8) | (d[10] << 16) | (d[11] << 24);
  const uint32_t at = static_cast<uint32_t>(d.size());
  // The offset is the first field of an entry, and P is entry 3.
  std::memcpy(&d[directory + 3 * 16], &at, 4);
  d.insert(d.end(), patch.begin(), patch.end());
  return d;
}

TEST(WadReader, DamagedTexturesAreRefusedNamingTheLumpAndProblem) {
  struct Case {
    const char* what;
    int32_t width, height;
    std::vector<uint8_t> patch;
    const char* problem;  // "" for a texture that is drawn
  };
  // The sound patch is one post: row 0, length 1, a pad byte, the pixel 7, another pad byte, then
  // 0xFF to end the column. The cut one stops after the row byte, where a length should follow.
  // The oversized texture would need 8192 * 8192 = 67108864 pixels, although its patch draws
  // nothing.
  const Case cases[] = {
      {"a sound texture", 1, 1, OneColumnPatch({0, 1, 0, 7, 0, 0xFF}), ""},
      {"a post header cut by the lump's end", 1, 1, OneColumnPatch({0}),
       "runs past the end of the lump"},
      {"a texture too large to hold", 8192, 8192, OneColumnPatch({0xFF}), "larger than"},
      {"a column of endless empty posts", 1, 1,
       [] {
         std::vector<uint8_t> posts;
         // Each post is 4 bytes, row 0 and length 0 between them with two pad bytes, so the column
         // goes on for 16000 bytes without ever drawing a pixel.
         for (int32_t k = 0; k < 4000; ++k)
           posts.insert(posts.end(), {0, 0, 0, 0});
         posts.push_back(0xFF);
         return OneColumnPatch(posts);
       }(),
       "more posts than"},
      // A quarter of a million post pixels for a texture of 4096, which placed as often as a
      // texture may place it would take days.
      {"a patch whose 4096 columns all read one run of 257 full posts", 4096, 1,
       [] {
         std::vector<uint8_t> posts;
         // A post here is row 0, length 255 and a pad byte, then 255 pixels and a closing pad
         // byte, which makes the 256 sevens. One column thus holds 257 * 255 = 65535 pixels, and
         // 4096 columns read them all again, far beyond the limit of 64 * 4096 = 262144.
         for (int32_t k = 0; k < 257; ++k) {
           posts.insert(posts.end(), {0, 255, 0});
           posts.insert(posts.end(), 256, 7);
         }
         posts.push_back(0xFF);
         return SharedColumnsPatch(4096, 1, posts);
       }(),
       "more than 64 times the texture's pixels"},
  };
  test::TempDir dir;
  {
    // Many directory entries all pointing at one texture's bytes.
    SCOPED_TRACE("textures that share their bytes");
    std::vector<uint8_t> texture1;
    Put32(texture1, 100);
    // 4 bytes of count and 100 offsets of 4 end at byte 404, where the only texture starts.
    for (int32_t k = 0; k < 100; ++k)
      Put32(texture1, 404);
    PutName(texture1, "T");
    for (int32_t v : {0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 0, 0})
      Put16(texture1, v);
    const std::string file = dir.File("shared.wad");
    // There is no PNAMES lump although the texture names patch 0, yet the overlap must be what is
    // reported. Unlike the cases below, this one is refused by Load already.
    WriteFile(file, Wad({{"PLAYPAL", Playpal()}, {"TEXTURE1", texture1}}));
    world::WadStack wads;
    ASSERT_TRUE(wads.Add(file).ok());
    world::WadTextures textures;
    const Status status = textures.Load(wads);
    ASSERT_FALSE(status.ok());
    EXPECT_NE(status.message().find(file + " lump 1 (TEXTURE1)"), std::string::npos)
        << status.message();
    EXPECT_NE(status.message().find("overlap"), std::string::npos) << status.message();
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string file = dir.File("textures.wad");
    WriteFile(file, TextureWad(c.width, c.height, c.patch));
    world::WadStack wads;
    ASSERT_TRUE(wads.Add(file).ok());
    world::WadTextures textures;
    // Loading must succeed even with a damaged patch: the patch is read, and its faults reported,
    // when the texture is composed below.
    ASSERT_TRUE(textures.Load(wads).ok());
    world::WadPicture picture;
    const Status status = textures.Texture("T", picture);
    if (*c.problem == 0) {
      ASSERT_TRUE(status.ok()) << status.message();
      EXPECT_EQ(picture.indices, std::vector<uint8_t>{7});
      continue;
    }
    ASSERT_FALSE(status.ok());
    EXPECT_NE(status.message().find(file), std::string::npos) << status.message();
    EXPECT_NE(status.message().find("texture 0 (T)"), std::string::npos) << status.message();
    EXPECT_NE(status.message().find(c.problem), std::string::npos) << status.message();
  }
}

// ---------------------------------------------------------------------------------------------
// Freedoom: every map imports, builds, loads and renders.

std::vector<std::string> MapsOf(const char* wad) {
  world::WadStack wads;
  EXPECT_TRUE(wads.Add(wad).ok());
  return world::ListDoomMaps(wads);
}

// Takes maps by their position in the WAD's own list. It returns void so that ASSERT can stop at
// the first broken map, with the trace naming it.
void ImportBuildAndRender(const char* wad, size_t first, size_t count) {
  const std::vector<std::string> maps = MapsOf(wad);
  // Too few maps is a failure, and it also keeps maps[i] in range.
  ASSERT_GE(maps.size(), first + count);
  for (size_t i = first; i < first + count; ++i) {
    SCOPED_TRACE(maps[i]);
    test::TempDir dir;
    world::ImportOptions options;
    options.wads = {wad};
    options.mapName = maps[i];
    options.out = dir.path() / "source";
    world::Diagnostics diagnostics;
    world::ImportResult result;
    ASSERT_TRUE(world::ImportDoomMap(options, diagnostics, &result)) << diagnostics.Text();
    // A loose lower bound, since a sector need not yield a region: 101 sectors call for at least
    // 51 regions.
    EXPECT_GT(result.regions, result.sectors / 2);
    world::Diagnostics build;
    ASSERT_TRUE(world::BuildWorld(options.out, dir.path() / "out", build)) << build.Text();
    Engine engine;
    const std::string archive = (dir.path() / "out" / "VAVODOR.REZ").string();
    const Status loaded = engine.Load(160, 100, kTopDown, archive.c_str(), 1);
    ASSERT_TRUE(loaded.ok()) << loaded.message();
    // The first frame is seen from the start, at eye height above its floor.
    const Camera& camera = *engine.GetCamera();
    const Map& built = *engine.GetMap();
    // Compares addresses: the camera points into the engine's own region array, and the import
    // puts the start in region 0.
    ASSERT_EQ(camera.region, &built.regions[0]);
    EXPECT_EQ(camera.y, built.regions[0].sector->floorHeight + kEyeHeight);
    // Moving and turning between frames draws the map from changing views. Nothing is compared;
    // the frames only have to complete.
    for (int f = 0; f < 8; ++f) {
      engine.MoveForward(true, false);
      engine.TurnRight(false, false);
      engine.Frame();
    }
  }
}

// Every map of both IWADs, in groups that CTest runs side by side.
struct MapGroup {
  const char* name;
  const char* wad;
  // Index of the group's first map in the order ListDoomMaps returns, so 9 with a count of 9
  // covers positions 9 to 17.
  size_t first;
  size_t count;
};

// Names the group in test listings instead of dumping its bytes.
void PrintTo(const MapGroup& group, std::ostream* out) {
  *out << group.name;
}

class WadImportMaps : public ::testing::TestWithParam<MapGroup> {};

TEST_P(WadImportMaps, ImportBuildAndRender) {
  const MapGroup& group = GetParam();
  SKIP_WITHOUT(group.wad);
  ImportBuildAndRender(group.wad, group.first, group.count);
}

// The ranges join without gaps or overlaps: four episodes of 9 maps in the first WAD, 32 maps in
// the second. The names become part of the test names, which allow only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Freedoom, WadImportMaps,
                         ::testing::Values(MapGroup{"Freedoom1Episode1", kFreedoom1, 0, 9},
                                           MapGroup{"Freedoom1Episode2", kFreedoom1, 9, 9},
                                           MapGroup{"Freedoom1Episode3", kFreedoom1, 18, 9},
                                           MapGroup{"Freedoom1Episode4", kFreedoom1, 27, 9},
                                           MapGroup{"Freedoom2Maps01To08", kFreedoom2, 0, 8},
                                           MapGroup{"Freedoom2Maps09To16", kFreedoom2, 8, 8},
                                           MapGroup{"Freedoom2Maps17To24", kFreedoom2, 16, 8},
                                           MapGroup{"Freedoom2Maps25To32", kFreedoom2, 24, 8}),
                         [](const ::testing::TestParamInfo<MapGroup>& info) {
                           return std::string(info.param.name);
                         });

// ---------------------------------------------------------------------------------------------
// Random points land in the sector the WAD's BSP (NODES, SSECTORS, SEGS) says.

int32_t I16(const uint8_t* p) {
  // The cast to 16 bits restores the sign: the bytes C0 FF give -64, not 65472.
  return static_cast<int16_t>(p[0] | (p[1] << 8));
}
uint16_t U16(const uint8_t* p) {
  // For indices and child links, where the top bit is not a sign.
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

// A second opinion on which sector holds a point, taken from the tree stored in the WAD and not
// from the importer. It copies the three lumps but keeps only a reference to the map, which must
// outlive it.
class Bsp {
 public:
  Bsp(const world::WadFile& wad, const std::string& name, const world::DoomMap& map) : map(map) {
    int32_t marker = -1;
    for (size_t i = 0; i < wad.Lumps().size(); ++i) {
      if (wad.Lumps()[i].name == name)
        marker = static_cast<int32_t>(i);
    }
    const auto lump = [&](const char* n) {
      // Looks at no more than the ten lumps after the marker, the number a Doom map has, so a lump
      // of the next map is not picked up by mistake.
      for (size_t i = marker + 1; i < marker + 11u && i < wad.Lumps().size(); ++i) {
        if (wad.Lumps()[i].name == n)
          return wad.Read(static_cast<int32_t>(i));
      }
      return std::vector<uint8_t>{};
    };
    nodes = lump("NODES");
    subsectors = lump("SSECTORS");
    segs = lump("SEGS");
  }

  // The sector the game puts the point in (R_PointInSubsector).
  int32_t Sector(double x, double y) const {
    // Nodes are 28 bytes each and the root is the last one. Walking down ends at a child with its
    // top bit set; the other 15 bits then number a subsector.
    uint32_t child = static_cast<uint32_t>(nodes.size() / 28 - 1);
    while ((child & 0x8000) == 0) {
      const uint8_t* n = &nodes[child * 28];
      // The partition line's origin is in bytes 0 to 3 and its direction in 4 to 7. A positive
      // result puts the point on the left, the child at byte 26; zero or less takes the right one
      // at 24. For a line going north from (0, 0) by 64, the point (10, 5) gives -640, so it is on
      // the right.
      const double cross =
          double(I16(n + 4)) * (y - I16(n + 2)) - double(I16(n + 6)) * (x - I16(n));
      child = U16(n + 24 + (cross > 0 ? 2 : 0));
    }
    // All segs of a subsector border the same sector, so its first seg is enough. The seg's
    // linedef is at byte 6 and its direction at byte 8, where 0 means it runs along the front
    // side.
    const uint8_t* s = &subsectors[(child & 0x7FFF) * 4];
    const uint8_t* seg = &segs[U16(s + 2) * 12];
    const world::DoomLinedef& line = map.linedefs[U16(seg + 6)];
    return map.sidedefs[U16(seg + 8) == 0 ? line.front : line.back].sector;
  }

 private:
  const world::DoomMap& map;
  std::vector<uint8_t> nodes, subsectors, segs;
};

// Inside the sector's lines by the even-odd rule; the outside of the map is inside none.
bool InsideLines(const world::DoomMap& map, int32_t sector, double x, double y) {
  bool inside = false;
  for (const world::DoomLinedef& l : map.linedefs) {
    // True when exactly one side belongs to the sector. A line with the sector on both sides is no
    // border and would upset the count.
    const bool mine = (l.front != world::kNoSidedef && map.sidedefs[l.front].sector == sector) !=
                      (l.back != world::kNoSidedef && map.sidedefs[l.back].sector == sector);
    if (!mine)
      continue;
    const world::DoomVertex& a = map.vertices[l.v1];
    const world::DoomVertex& b = map.vertices[l.v2];
    // Counts borders crossed by a ray towards +x. In the room map, (50, 128) meets x = 96, 160 and
    // 256 for sector 0, an odd number, so it is inside; (128, 128) meets two and is not. The
    // uneven comparison with y counts a shared vertex once and skips horizontal lines, which would
    // divide by zero.
    if ((a.y > y) != (b.y > y) && x < a.x + (y - a.y) * (b.x - a.x) / double(b.y - a.y))
      inside = !inside;
  }
  return inside;
}

double DistanceToLines(const world::DoomMap& map, double x, double y) {
  double best = 1e18;
  for (const world::DoomLinedef& l : map.linedefs) {
    const world::DoomVertex& a = map.vertices[l.v1];
    const world::DoomVertex& b = map.vertices[l.v2];
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    // Nearest point along the line, held to its two ends: from (0, 0) to (10, 0), the point (14,
    // 3) projects to 1.4, is held to 1 and lies 5 away. A line of zero length counts as its
    // vertex.
    const double t = len2 == 0 ? 0 : std::clamp(((x - a.x) * dx + (y - a.y) * dy) / len2, 0.0, 1.0);
    best = std::min(best, std::hypot(a.x + t * dx - x, a.y + t * dy - y));
  }
  return best;
}

// Imports and builds one map, then compares the sector of 2000 random points with the answer of
// the WAD's own BSP. A value for turn replaces the direction of the start, which rotates the whole
// map.
void PointsLandInTheirSectors(const char* wad, const std::string& name,
                              std::optional<double> turn = std::nullopt) {
  world::WadStack wads;
  ASSERT_TRUE(wads.Add(wad).ok());
  world::DoomMap map;
  ASSERT_TRUE(world::ReadDoomMap(wads, name, map).ok());
  const Bsp bsp(wads.Files()[0], name, map);

  test::TempDir dir;
  world::ImportOptions options;
  options.wads = {wad};
  options.mapName = name;
  options.out = dir.path();
  if (turn) {
    // The player-1 start, facing another way: the whole map is turned.
    ASSERT_NE(map.Player1Start(), nullptr);
    options.start =
        world::DoomStart{double(map.Player1Start()->x), double(map.Player1Start()->y), *turn};
  }
  world::Diagnostics diagnostics;
  world::ImportResult result;
  ASSERT_TRUE(world::ImportDoomMap(options, diagnostics, &result)) << diagnostics.Text();
  world::CheckedWorld checked;
  ASSERT_TRUE(world::CheckWorld(dir.path(), checked, diagnostics)) << diagnostics.Text();
  ASSERT_TRUE(world::BuildWorld(dir.path(), dir.path() / "out", diagnostics)) << diagnostics.Text();
  // Walking finds a point's region through the engine's lookup tree.
  Engine engine;
  const std::string archive = (dir.path() / "out" / "VAVODOR.REZ").string();
  ASSERT_TRUE(engine.Load(160, 100, kTopDown, archive.c_str(), 1).ok());
  const Map& built = *engine.GetMap();
  const auto regionAt = [&](int32_t x, int32_t z) -> const Region* {
    // The candidates end with a null pointer, and the list itself may be null where the tree has
    // none.
    if (Region* const* c = built.lookupTree.FindCandidates(x, z)) {
      for (; *c != nullptr; ++c) {
        if ((*c)->Contains(x, z))
          return *c;
      }
    }
    return nullptr;
  };
  const world::DoomToWorld& m = result.mapping;

  double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
  for (const world::DoomVertex& v : map.vertices) {
    minX = std::min<double>(minX, v.x);
    maxX = std::max<double>(maxX, v.x);
    minY = std::min<double>(minY, v.y);
    maxY = std::max<double>(maxY, v.y);
  }
  // A fixed seed, so a failing point comes up again on the next run.
  std::mt19937 random(20261222);
  int32_t tried = 0, matched = 0, treeMisses = 0;
  std::string misses;
  while (tried < 2000) {
    // A whole world point, and the Doom point it stands for.
    const auto w = m.Point(std::uniform_real_distribution<double>(minX, maxX)(random),
                           std::uniform_real_distribution<double>(minY, maxY)(random));
    // Undoes the mapping for the whole world point: add the offset, divide by the scale, rotate
    // back, add the start. With no rotation, cosA = 1 and sinA = 0, this is just startX + tx and
    // startY + tz. Testing the original random point instead would count rounding as an error.
    const double tx = (double(w[0]) + double(m.offsetX)) / world::kDoomScale;
    const double tz = (double(w[1]) + double(m.offsetZ)) / world::kDoomScale;
    const double x = m.startX + tx * m.cosA + tz * m.sinA;
    const double y = m.startY - tx * m.sinA + tz * m.cosA;
    const int32_t expected = bsp.Sector(x, y);
    // The BSP names a sector even for points outside the map, so its answer is used only where the
    // sector's lines agree. Rejected points do not count towards the 2000.
    if (!InsideLines(map, expected, x, y))
      continue;  // outside the map, or in a sector whose lines do not close
    ++tried;
    const int32_t region =
        checked.map.FindRegion(static_cast<int32_t>(w[0]), static_cast<int32_t>(w[1]));
    const std::string got =
        region < 0 ? "none" : checked.source.sectors[checked.map.regions[region].sector].name;
    // The engine's lookup tree gives up where more than five regions crowd a corner of 40
    // units; walking stops there. Counted, not required.
    if (region >= 0 && regionAt(static_cast<int32_t>(w[0]), static_cast<int32_t>(w[1])) == nullptr)
      ++treeMisses;
    if (got == world::DoomSectorName(expected)) {
      ++matched;
      continue;
    }
    const double distance = DistanceToLines(map, x, y);
    // A mismatch is accepted only within one Doom unit of a line, where rounding coordinates to
    // whole units can move the border past the point.
    EXPECT_LE(distance, 1.0) << "(" << x << ", " << y << ") of sector " << expected << " lands in "
                             << got;
  }
  // 2000 * 995 / 1000 = 1990, so at most ten points may land elsewhere, even close to a line.
  EXPECT_GE(matched, tried * 995 / 1000) << matched << " of " << tried;
  std::cout << name << ": " << matched << " of " << tried << " points in their sector, "
            << result.regions << " regions; the engine's lookup tree finds no region at "
            << treeMisses << " of them\n";
}

TEST(WadImport, PointsLandInTheirSectorsFreedoom2Map01) {
  SKIP_WITHOUT(kFreedoom2);
  PointsLandInTheirSectors(kFreedoom2, "MAP01");
}
TEST(WadImport, PointsLandInTheirSectorsFreedoom2Map01TurnedBy37Degrees) {
  SKIP_WITHOUT(kFreedoom2);
  // At 37 degrees both the sine and the cosine matter and vertices seldom fall on whole units,
  // which a quarter turn would not exercise.
  PointsLandInTheirSectors(kFreedoom2, "MAP01", 37.0);
}
TEST(WadImport, PointsLandInTheirSectorsFreedoom2Map12) {
  SKIP_WITHOUT(kFreedoom2);
  PointsLandInTheirSectors(kFreedoom2, "MAP12");
}
TEST(WadImport, PointsLandInTheirSectorsFreedoom1E1M1) {
  SKIP_WITHOUT(kFreedoom1);
  PointsLandInTheirSectors(kFreedoom1, "E1M1");
}
TEST(WadImport, PointsLandInTheirSectorsFreedoom1E3M6) {
  SKIP_WITHOUT(kFreedoom1);
  PointsLandInTheirSectors(kFreedoom1, "E3M6");
}

}  // namespace
}  // namespace vavodor
