// Each mistake the world compiler must refuse, as a small source written by the test: the
// check fails and one message names the source file, the line of the mistake and the problem.
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "map_writer.h"
#include "placement.h"
#include "support/archive_builder.h"
#include "tools/world_source_fixture.h"
#include "world_check.h"

namespace vavodor::test {
namespace {

using world::CheckedWorld;
using world::Diagnostics;

// A table of small faulty sources drives one parameterised test, and separate tests cover what
// must be accepted and the mistakes that need closer checks. Each case edits a default
// WorldSourceText, which is written to a temporary directory and given to CheckWorldFile; the case
// passes when one diagnostic starts with the path and the marked line and contains the expected
// problem. Sector builds maps from outlines and Records builds them from explicit walls and
// regions, and both paste the case's text in unchanged, so a "# here" comment can mark the line.
struct ValidationCase {
  // Becomes part of the test's name, so it must be unique and made of letters, digits or
  // underscores.
  const char* name;
  // Receives a source with default settings and should spoil one thing in it, so that the expected
  // message has one cause.
  std::function<void(WorldSourceText&)> make;
  // The first occurrence in the whole generated source counts, so the text must not turn up
  // earlier, for instance in the palette or texture lists.
  const char* marker;   // text on the line the message must name
  const char* problem;  // part of the message
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const ValidationCase& c, std::ostream* out) {
  *out << c.name;
}

// The text lands straight after the sector's own keys. A plain key at its start therefore still
// belongs to the sector, while anything after a [[sector.region]] header belongs to that region.
std::string Sector(const std::string& regions) {
  return R"(
[[sector]]
name = "a"
floor = 0
ceiling = 100
floor_texture = "T0"
ceiling_texture = "T0"
wall_texture = "T0"
)" + regions;
}

// A map given record by record: a square of four vertices, the given walls and regions, and one
// sector listing sectorRegions. Each part's text goes into the source as it is, so a case can
// mark its own line.
std::string Records(const std::string& walls, const std::string& regions,
                    const std::string& sectorRegions = "[0]", const std::string& header = "") {
  // The header text sits directly under [map], so it can carry any key of that table; the cases
  // use it for "header" and for "trailer". Walls and regions each end with a line break before the
  // closing bracket, because a trailing "# here" would otherwise comment the bracket out. Walls
  // name vertices 0 to 3 by their position in the list.
  return R"(
[map]
)" + header +
         R"(
vertices = [[0, 0], [0, 100], [100, 100], [100, 0]]
walls = [
)" + walls +
         R"(
]
regions = [
)" + regions +
         R"(
]

[[sector]]  # sector
name = "a"
floor = 0
ceiling = 100
floor_texture = "T0"
ceiling_texture = "T0"
regions = )" +
         sectorRegions + "\n";
}

// The walls close the loop 0, 1, 2, 3 and back to 0. The trailing comma lets a case append one
// more wall, which then has index 4.
const char* const kSquareWalls = R"(
  { ends = [0, 1], texture = "T0" },
  { ends = [1, 2], texture = "T0" },
  { ends = [2, 3], texture = "T0" },
  { ends = [3, 0], texture = "T0" },
)";

// Every object stands at (50, 50), inside the first default room, so no count can fail for want of
// a region. The key is top-level TOML and has to come before the first table header, which is why
// it goes into extra.
std::string ManyObjects(int count) {
  std::string text = "bitmap_objects = [\n";
  for (int i = 0; i < count; ++i) {
    text += "  { template = \"B0\", at = [50, 50] },  # object " + std::to_string(i) + "\n";
  }
  return text + "]\n";
}

// Unless a case sets sectors, it gets the two default rooms, which cover x from 0 to 200 and y
// from 0 to 100. The count limits are tested one past the edge: 65 textures put "T64" on the
// marked line, and 9 bitmap templates fall one short of 10.
const ValidationCase kCases[] = {
    {"Concave",
     [](WorldSourceText& w) {
       // At (100, 150) the outline turns the other way: the edges (-100, -50) and (-100, 50) have
       // cross product -10000, while the other corners give positive ones. Each part of the list
       // has its own line so that the message must name the corner's line, not the region's.
       w.sectors = Sector(R"(
  [[sector.region]]
  points = [
    [0, 0], [200, 0], [200, 200],
    [100, 150],  # here
    [0, 200],
  ]
)");
     },
     "# here", "region 0 of sector \"a\" is not convex: it bends inwards at its corner (100, 150)"},
    {"TwoCorners",
     [](WorldSourceText& w) {
       // With too few corners there is no single corner to blame, so the marker is on the region's
       // header.
       w.sectors = Sector(R"(
  [[sector.region]]  # here
  points = [[0, 0], [100, 0]]
)");
     },
     "# here", "has fewer than three corners (2 given)"},
    {"CornersOnALine",
     [](WorldSourceText& w) {
       // Three points pass a plain count, but they enclose no area; the message differs from the
       // two-corner one to say so.
       w.sectors = Sector(R"(
  [[sector.region]]  # here
  points = [[0, 0], [100, 0], [200, 0]]
)");
     },
     "# here", "has fewer than three corners: its 3 points lie on one line"},
    {"Overlap",
     [](WorldSourceText& w) {
       // The squares share the area from (50, 50) to (100, 100), and the later region is the one
       // reported.
       w.sectors = Sector(R"(
  [[sector.region]]
  points = [[0, 0], [100, 0], [100, 100], [0, 100]]
  [[sector.region]]  # here
  points = [[50, 50], [150, 50], [150, 150], [50, 150]]
)");
     },
     "# here", "region 1 of sector \"a\" overlaps region 0 of sector \"a\""},
    {"TJunction",
     [](WorldSourceText& w) {
       // The regions only touch, so this is no overlap. Region 1 covers just half of region 0's
       // side at x = 200, from y = 0 to 100 of 200, whereas the default rooms share their whole
       // side. The message gives the edge against the written order: the outline closes from (200,
       // 100) to (200, 0), and the marker is on the corner where that closing edge starts.
       w.sectors = Sector(R"(
  [[sector.region]]
  points = [[0, 0], [200, 0], [200, 200], [0, 200]]
  [[sector.region]]
  points = [
    [200, 0], [300, 0], [300, 100],
    [200, 100],  # here
  ]
)");
     },
     "# here",
     "the edge from (200, 0) to (200, 100) meets the edge from (200, 200) to (200, 0) of "
     "region 0 of sector \"a\""},
    {"CeilingBelowFloor",
     [](WorldSourceText& w) {
       // Written out in full because Sector fixes the floor at 0 and the ceiling at 100.
       w.sectors = R"(
[[sector]]
name = "a"
floor = 10
ceiling = 9  # here
floor_texture = "T0"
ceiling_texture = "T0"
wall_texture = "T0"
  [[sector.region]]
  points = [[0, 0], [100, 0], [100, 100], [0, 100]]
)";
     },
     "# here", "sector \"a\": the ceiling (9) must not be below the floor (10)"},
    {"MissingFile", [](WorldSourceText& w) { w.textureFile = "missing.png"; }, "\"T0\"",
     "texture \"T0\": missing or unreadable file \"missing.png\""},
    {"LongTemplateName", [](WorldSourceText& w) { w.firstTemplateName = "ABCDEFGHIJKLMNOP"; },
     "ABCDEFGHIJKLMNOP", "name \"ABCDEFGHIJKLMNOP\" is longer than 15 characters"},
    {"LongEntryName", [](WorldSourceText& w) { w.firstTextureName = "ABCDEFGHIJKL"; },
     "ABCDEFGHIJKL",
     "texture name \"ABCDEFGHIJKL\" gives the archive entry \"ABCDEFGHIJKL.BIN\", longer than 15 "
     "characters"},
    {"TooManyTextures", [](WorldSourceText& w) { w.textures = 65; }, "\"T64\"",
     "more than 64 textures"},
    {"TooManySprites", [](WorldSourceText& w) { w.sprites = 65; }, "\"S64\"",
     "more than 64 sprites"},
    {"TooManyBitmapTemplates", [](WorldSourceText& w) { w.bitmapTemplates = 65; }, "\"B64\"",
     "more than 64 bitmap-object templates"},
    {"TooManyPolygonTemplates", [](WorldSourceText& w) { w.polygonTemplates = 33; }, "\"P32\"",
     "more than 32 polygon-object templates"},
    {"TooFewBitmapTemplates", [](WorldSourceText& w) { w.bitmapTemplates = 9; }, "bitmap_templates",
     "only 9 bitmap-object templates; a world needs at least 10"},
    {"ObjectOutsideEveryRegion",
     [](WorldSourceText& w) {
       // x = 500 lies beyond the default rooms, which end at 200.
       w.extra = "bitmap_objects = [\n  { template = \"B0\", at = [500, 50] },  # here\n]\n";
     },
     "# here", "bitmap object 0 at (500, 50) stands in no region"},
    {"RepeatedVertex",
     [](WorldSourceText& w) { w.extra = "vertices = [[0, 0], [100, 0],\n  [0, 0],  # here\n]\n"; },
     "# here", "vertex 2 repeats vertex 0"},
    {"InfiniteScale",
     [](WorldSourceText& w) {
       // One polygon template is needed here, since firstBodyKeys is written only into template 0
       // and the default source has none. TOML itself accepts inf and nan as numbers, so the
       // parser lets them through and the check has to refuse them.
       w.polygonTemplates = 1;
       w.firstBodyKeys = ", scale = inf";
     },
     "inf", "polygon template \"P0\" scale must be a finite number"},
    {"NanOffset",
     [](WorldSourceText& w) {
       w.polygonTemplates = 1;
       w.firstBodyKeys = ", offset = [0, nan, 0]";
     },
     "nan", "polygon template \"P0\" offset must be a finite number"},
    // A map given record by record is refused only for what the engine's loader refuses.
    {"RecordWallPastTheVertices",
     [](WorldSourceText& w) {
       w.sectors = Records("{ ends = [0, 9], texture = \"T0\" },  # here", "[0]");
     },
     "# here", "map wall 0 refers to vertex 9 of 4"},
    {"RecordWallOfNoLength",
     [](WorldSourceText& w) {
       w.sectors = Records("{ ends = [2, 2], texture = \"T0\" },  # here", "[0]");
     },
     "# here", "map wall 0 has zero length"},
    {"RecordOpeningIntoNoRegion",
     [](WorldSourceText& w) {
       // "beyond" holds a region and then a sector. Region 5 is past the single region, while
       // sector 0 exists, so only the first number is at fault.
       w.sectors =
           Records(std::string(kSquareWalls) +
                       "{ ends = [1, 0], texture = \"T0\", type = 2, beyond = [5, 0] },  # here",
                   "[0, 1, 2, 3]");
     },
     "# here", "map wall 4 (type 2) opens into region 5 of 1"},
    {"RecordOpeningIntoNoSector",
     [](WorldSourceText& w) {
       // The reverse of the case before: region 0 exists and sector 3 does not.
       w.sectors =
           Records(std::string(kSquareWalls) +
                       "{ ends = [1, 0], texture = \"T0\", type = 4, beyond = [0, 3] },  # here",
                   "[0, 1, 2, 3]");
     },
     "# here", "map wall 4 (type 4) opens into sector 3 of 1"},
    {"RecordRegionWithoutWalls",
     [](WorldSourceText& w) { w.sectors = Records(kSquareWalls, "[],  # here"); }, "# here",
     "map region 0 has no walls"},
    {"RecordRegionPastTheWalls",
     [](WorldSourceText& w) { w.sectors = Records(kSquareWalls, "[0, 1, 2, 7],  # here"); },
     "# here", "map region 0 refers to wall 7 of 4"},
    {"RecordSectorPastTheRegions",
     [](WorldSourceText& w) { w.sectors = Records(kSquareWalls, "[0, 1, 2, 3]", "[0, 2]"); },
     "# sector", "sector \"a\" refers to region 2 of 1"},
    {"RecordHeaderByte",
     [](WorldSourceText& w) {
       // The last of the eight values is 256, one more than a byte holds.
       w.sectors = Records(kSquareWalls, "[0, 1, 2, 3]", "[0]",
                           "header = [0, 0, 0, 0, 0, 0, 0, 256]  # here");
     },
     "# here", "a map header byte is 256, outside 0 … 255"},
    {"RecordsWithoutRegions",
     [](WorldSourceText& w) {
       // The [map] table has vertices and walls but no regions, and the message names the three
       // keys that must come together.
       w.sectors = "\n[map]  # here\nvertices = [[0, 0]]\nwalls = []\n" + Sector("regions = [0]\n");
     },
     "# here", "a map given record by record needs \"vertices\", \"walls\" and \"regions\""},
    {"OutlinesInARecordMap",
     [](WorldSourceText& w) {
       // The outline follows the text from Records, so TOML attaches it to the sector opened
       // there. That sector already lists its regions by number, and the outline counts as an
       // unknown key.
       w.sectors = Records(kSquareWalls, "[0, 1, 2, 3]") +
                   "  [[sector.region]]  # here\n  points = [[0, 0], [1, 0], [1, 1]]\n";
     },
     "# here", "sector \"a\" has an unknown key \"region\""},
    {"VertexOrderInARecordMap",
     [](WorldSourceText& w) {
       // The top-level vertex list suits maps given by outlines; beside a [map] table, which has
       // its own list, it is refused.
       w.extra = "vertices = [[0, 0]]  # here\n";
       w.sectors = Records(kSquareWalls, "[0, 1, 2, 3]");
     },
     "# here", "a map given record by record lists them in [map]"},
    {"EntryNameASourceCannotHold",
     [](WorldSourceText& w) {
       w.extra = "entries = [{ name = \"MY NOTES\", file = \"t.png\" }]  # here\n";
     },
     "# here", "entry name \"MY NOTES\" must be 1 to 15 letters, digits, '_', '-' and '.'"},
    {"EntryGivenTwice",
     [](WorldSourceText& w) {
       // The files differ but the names match, and the second entry is the one reported.
       w.extra =
           "entries = [\n  { name = \"A.TXT\", file = \"t.png\" },\n"
           "  { name = \"A.TXT\", file = \"s.png\" },  # here\n]\n";
     },
     "# here", "entry \"A.TXT\" is given twice"},
    {"EntryTheWorldWrites",
     [](WorldSourceText& w) {
       // The default texture T0 is written to the archive as T0.BIN, so an extra entry of that
       // name would collide with it.
       w.extra = "entries = [{ name = \"T0.BIN\", file = \"t.png\" }]  # here\n";
     },
     "# here", "entry \"T0.BIN\" is one the world writes itself"},
    {"EntryFileMissing",
     [](WorldSourceText& w) {
       w.extra = "entries = [{ name = \"A.TXT\", file = \"nothing.bin\" }]  # here\n";
     },
     "# here", "entry \"A.TXT\": missing or unreadable file \"nothing.bin\""},
    {"SavedYNotANumber",
     [](WorldSourceText& w) {
       w.extra = "bitmap_objects = [{ template = \"B0\", at = [50, 50], y = \"up\" }]  # here\n";
     },
     "# here", "bitmap object 0 y must be a whole number"},
    {"RecordTrailerByte",
     [](WorldSourceText& w) {
       // The trailer goes in through the header parameter, as both are keys of [map]. Here the
       // value is below the byte range instead of above it.
       w.sectors = Records(kSquareWalls, "[0, 1, 2, 3]", "[0]", "trailer = [1, -1]  # here");
     },
     "# here", "a map trailer byte is -1, outside 0 … 255"},
    {"FlagBitsBeyond32",
     [](WorldSourceText& w) {
       // 4294967296 is 2 to the power 32, the first value that needs a 33rd bit. TOML integers
       // have 64 bits, so it parses and is left for the check to refuse.
       w.sectors =
           Records("{ ends = [0, 1], texture = \"T0\", flags = [4294967296] },  # here", "[0]");
     },
     "# here", "4294967296 is not 32 bits of flags"},
};

class WorldValidationTest : public ::testing::TestWithParam<ValidationCase> {};

TEST_P(WorldValidationTest, RefusesWithFileLineAndProblem) {
  const ValidationCase& c = GetParam();
  TempDir dir;
  WorldSourceText source;
  c.make(source);
  const std::string path = source.Write(dir);
  // Text depends only on the fields, so calling it again gives exactly what Write stored, and the
  // line found here is the line in the file.
  const int line = LineOf(source.Text(), c.marker);
  // LineOf returns 0 for a marker it can't find; stopping here reports a mistake in the case
  // itself and not in the compiler.
  ASSERT_GT(line, 0) << "marker " << c.marker << " not in the source";

  CheckedWorld world;
  Diagnostics diagnostics;
  EXPECT_FALSE(world::CheckWorldFile(path, world, diagnostics));
  const std::string where = path + ":" + std::to_string(line) + ": ";
  bool found = false;
  for (const std::string& message : diagnostics.Messages()) {
    // rfind with position 0 tests only for a match at the start. Place and problem must be in the
    // same message, but other messages may stand beside it, since one mistake can lead to several.
    found = found || (message.rfind(where, 0) == 0 && message.find(c.problem) != std::string::npos);
  }
  EXPECT_TRUE(found) << "expected \"" << where << "..." << c.problem << "\" in:\n"
                     << diagnostics.Text();
}

INSTANTIATE_TEST_SUITE_P(Cases, WorldValidationTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WorldValidation, AcceptsMorePlacedObjectsThanTheOriginalPoolHeld) {
  // The original pool of 416 cells held at most 55 objects beside the balls; the pool grows now.
  TempDir dir;
  WorldSourceText source;
  source.extra = ManyObjects(600);
  CheckedWorld world;
  Diagnostics diagnostics;
  EXPECT_TRUE(world::CheckWorldFile(source.Write(dir), world, diagnostics)) << diagnostics.Text();
  // The count shows that the objects were kept, not just that the check raised no complaint.
  EXPECT_EQ(world.source.bitmapObjects.size(), 600u);
}

TEST(WorldValidation, SyntaxErrorNamesItsLine) {
  TempDir dir;
  const std::string path = dir.File("world.toml");
  // The third line lacks the comma between name and file. The files it names are not created, so
  // the parse error has to come first in the list.
  WriteText(path, "sky = \"a.png\"\ntextures = [\n  { name = \"T\" file = \"t.png\" },\n]\n");
  CheckedWorld world;
  Diagnostics diagnostics;
  EXPECT_FALSE(world::CheckWorldFile(path, world, diagnostics));
  ASSERT_FALSE(diagnostics.Messages().empty());
  EXPECT_EQ(diagnostics.Messages()[0].rfind(path + ":3: ", 0), 0u) << diagnostics.Text();
}

// TOML allows characters beyond ASCII only in strings and comments, and the parser's test of
// whether such a character is whitespace has no defined result for many of them: the source is
// refused before it is parsed. In strings and comments they are fine.
TEST(WorldValidation, CharactersBeyondAsciiOnlyInStringsAndComments) {
  // The refused cases put the character in a bare key, in an array, and after a value, where C2 A0
  // is a no-break space that is easy to miss. The last accepted case has lone quote marks inside
  // comments, which must not be taken for the start of a string.
  const struct {
    std::string extra;  // top-level text, "# here" on the line a refusal names
    bool refused;
  } cases[] = {
      {"\xC3\xA9t\xC3\xA9 = 1  # here\n", true},
      {"\xE2\x82\xAC = 2  # here\n", true},
      {"ramps = [\"x\", \xC3\xA9]  # here\n", true},
      {"gravity = 1\xC2\xA0  # here\n", true},
      {"a = \"\"\"x\"\"\"\"\" \xC3\xA9  # here\n", true},  // the closing quotes take two more
      {"# caf\xC3\xA9 au lait\n", false},
      {"# \xC3\xA9\n# \"\n# '\n", false},
  };
  for (const auto& c : cases) {
    // Adds the case's text to any failure below, as the cases share the same assertions.
    SCOPED_TRACE(c.extra);
    TempDir dir;
    WorldSourceText source;
    source.extra = c.extra;
    const std::string path = source.Write(dir);
    CheckedWorld world;
    Diagnostics diagnostics;
    if (!c.refused) {
      EXPECT_TRUE(world::CheckWorldFile(path, world, diagnostics)) << diagnostics.Text();
      continue;
    }
    EXPECT_FALSE(world::CheckWorldFile(path, world, diagnostics));
    // Exactly one message is expected: the source is refused before parsing, so later checks can't
    // add theirs, such as one about the unknown key.
    ASSERT_EQ(diagnostics.Messages().size(), 1u) << diagnostics.Text();
    EXPECT_EQ(diagnostics.Messages()[0],
              path + ":" + std::to_string(LineOf(source.Text(), "# here")) +
                  ": a character outside ASCII that is neither in a string nor in a comment; "
                  "bare keys take only A-Z, a-z, 0-9, '_' and '-', others must be quoted");
  }
  // Inside strings of every kind, beyond ASCII reaches the checks after parsing.
  TempDir dir;
  WorldSourceText source;
  // The first value holds an escaped quote between two such characters. A scan that ignored the
  // backslash would end the string there and take the second one to lie outside it. The
  // triple-quoted values also run over a line break.
  source.extra =
      "\"caf\xC3\xA9\" = \"\xC3\xA9\\\"\xC3\xA9\"\n'\xC3\xA9' = 1\nx = \"\"\"\n\xC3\xA9\"\"\"\n"
      "y = '''\xC3\xA9\n'''\n";
  const std::string path = source.Write(dir);
  CheckedWorld world;
  Diagnostics diagnostics;
  // The source is still refused, but for its unknown keys. Those messages can only come from
  // checks after parsing, which shows that the characters got through.
  EXPECT_FALSE(world::CheckWorldFile(path, world, diagnostics));
  const std::string text = diagnostics.Text();
  EXPECT_NE(text.find("unknown key \"caf\xC3\xA9\""), std::string::npos) << text;
  EXPECT_NE(text.find("unknown key \"y\""), std::string::npos) << text;
}

// What other tools write and the compiler would not: shared walls, a closed wall's far side left
// at region 0, a texture index past the list, flag bits without names, the header's free bytes,
// fewer than ten templates. Given record by record and allowed, all of it is taken as written.
TEST(WorldValidation, AMapGivenRecordByRecordIsTakenAsWritten) {
  TempDir dir;
  WorldSourceText source;
  source.bitmapTemplates = 1;
  // This opens a table, so a plain top-level key after it would fall into [allow]. The text from
  // Records starts with its own [map] header, which ends the table.
  source.extra = "[allow]\nfew_bitmap_templates = true\n";
  source.sectors =
      Records(R"(
  { ends = [0, 1], texture = "T0", flags = ["solid", 64], beyond = [0, 0] },
  { ends = [1, 2], texture = 7, flags = [4096], type = 1, beyond = [1, 0] },
  { ends = [2, 3], texture = "T0" },
  { ends = [3, 0], texture = "T0", flags = ["backdrop"] },
)",
              "[0, 1, 2, 3], [0, 1, 2, 3]", "[1, 0]", "header = [77, 65, 80, 33, 1, 2, 3, 4]");
  const std::string path = source.Write(dir);
  CheckedWorld world;
  Diagnostics diagnostics;
  ASSERT_TRUE(world::CheckWorldFile(path, world, diagnostics)) << diagnostics.Text();
  const world::CompiledMap& map = world.map;
  ASSERT_EQ(map.walls.size(), 4u);
  ASSERT_EQ(map.regions.size(), 2u);
  // "solid" stands for 8, and the unnamed bit 64 is added to it, giving 72.
  EXPECT_EQ(map.walls[0].flags, 8u | 64u);
  // The source has one texture, so 7 points past the list and is still stored as given.
  EXPECT_EQ(map.walls[1].texture, 7u);
  EXPECT_EQ(map.walls[1].flags, 4096u);
  EXPECT_EQ(map.walls[1].regionBeyond, 1u);
  // A wall without flags gets 8, the same as "solid". The next wall gives a list of its own, which
  // replaces this default: "backdrop" alone is 16, not 24.
  EXPECT_EQ(map.walls[2].flags, 8u);
  EXPECT_EQ(map.walls[3].flags, 16u);
  // Both regions list the same four walls, and the map still holds four: shared walls are not
  // copied.
  EXPECT_EQ(map.regions[0].walls, map.regions[1].walls);
  // The sector's regions keep the written order and are not sorted.
  EXPECT_EQ(map.sectors[0].regions, (std::vector<uint32_t>{1, 0}));
  const std::vector<uint8_t> bytes = world::MapRamBytes(map);
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 8),
            (std::vector<uint8_t>{77, 65, 80, 33, 1, 2, 3, 4}));
}

TEST(WorldValidation, UnknownKeysAndNamesAreReported) {
  TempDir dir;
  WorldSourceText source;
  // The unknown key comes before the region header so that it belongs to the sector. The last
  // corner is a table, the form that lets a single corner name its own texture.
  source.sectors = Sector(R"(
  colour = 3  # colour
  [[sector.region]]
  points = [[0, 0], [100, 0], [100, 100], { at = [0, 100], texture = "NOPE" }]  # nope
)");
  const std::string path = source.Write(dir);
  CheckedWorld world;
  Diagnostics diagnostics;
  EXPECT_FALSE(world::CheckWorldFile(path, world, diagnostics));
  const std::string text = diagnostics.Text();
  const std::string t = source.Text();
  // Both mistakes have to be reported by the same run, so the check must not stop at the first.
  // The marker includes "# " because it looks for the comment, not for the key beside it.
  EXPECT_NE(text.find(path + ":" + std::to_string(LineOf(t, "# colour")) +
                      ": sector \"a\" has an unknown key \"colour\""),
            std::string::npos)
      << text;
  EXPECT_NE(text.find(path + ":" + std::to_string(LineOf(t, "# nope")) + ": " +
                      "region 0 of sector \"a\" corner texture: unknown texture \"NOPE\""),
            std::string::npos)
      << text;
}

}  // namespace
}  // namespace vavodor::test
