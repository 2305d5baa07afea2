// The bundled demo world, built from worlds/demo into a temporary directory: it loads with the
// engine's own loaders and holds everything the issue asks the walk to show. Also: a failed build
// leaves the output directory without an archive or music.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/res_mgr.h"
#include "data/text_list.h"
#include "engine/engine.h"
#include "render/canvas.h"
#include "support/archive_builder.h"
#include "tools/world_source_fixture.h"
#include "world/map.h"
#include "world/surface_flags.h"
#include "world_build.h"

namespace vavodor::test {
namespace {

// Each line's numbers.
std::vector<std::vector<int32_t>> ListNumbers(ResMgr& archive, const char* entry) {
  std::vector<std::vector<int32_t>> lines;
  int32_t count = 0;
  const Status walked = WalkList(
      archive, entry,
      [&](int32_t, const char* token) {
        const char* end = token;
        // The token points into a longer text, so the scan runs on through spaces to take in the
        // rest of the line and stops at the first byte outside printable ASCII, such as a carriage
        // return or NUL.
        while (*end >= 0x20 && *end < 0x7F)
          ++end;
        std::istringstream words(std::string(token, end));
        std::vector<int32_t> numbers;
        // Reading stops at the first word that is no integer: "3 4 A" gives {3, 4}, and a line
        // that starts with a name gives an empty list. The line is still added, so the size of the
        // result counts lines even where there are no numbers.
        for (int32_t n = 0; words >> n;)
          numbers.push_back(n);
        lines.push_back(numbers);
        return Status::Ok();
      },
      count);
  EXPECT_TRUE(walked) << walked.message();
  return lines;
}

// The world is built once for the suite, and the tests only read the finished archive and music
// file. The build's result and messages are kept in statics because SetUp reports them later, for
// each test.
class DemoWorldTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    directory = new TempDir();
    world::Diagnostics diagnostics;
    built = world::BuildWorld(VAVODOR_DEMO_WORLD_DIR, directory->path(), diagnostics);
    messages = diagnostics.Text();
  }
  static void TearDownTestSuite() {
    delete directory;
    directory = nullptr;
  }
  // A fatal failure here keeps the test body from running, so a broken build shows its own
  // diagnostics instead of load errors that follow from it.
  void SetUp() override { ASSERT_TRUE(built) << messages; }
  std::string Archive() const { return (directory->path() / world::kArchiveFile).string(); }

  static TempDir* directory;
  static bool built;
  static std::string messages;
};

TempDir* DemoWorldTest::directory = nullptr;
bool DemoWorldTest::built = false;
std::string DemoWorldTest::messages;

TEST_F(DemoWorldTest, LoadsWithTheEngine) {
  Engine engine;
  const Status loaded = engine.Load(320, 200, kTopDown, Archive().c_str(), 1);
  ASSERT_TRUE(loaded) << loaded.message();
  const Map& map = *engine.GetMap();
  EXPECT_GE(map.sectorCount, 20u);
  EXPECT_GE(map.textureCount, 16u);
  EXPECT_GE(map.sky.width, 512u);
  for (uint32_t t = 0; t < map.textureCount; ++t) {
    EXPECT_EQ(map.textures[t].width, 128u);
    EXPECT_EQ(map.textures[t].height, 128u);
  }
  // The camera attaches at sector 16, then stands at region 0's reference point.
  ASSERT_GT(map.regionCount, 0u);
  EXPECT_TRUE(map.regions[0].Contains(map.regions[0].refX, map.regions[0].refZ));
}

TEST_F(DemoWorldTest, ShowsEverythingTheEngineDraws) {
  Engine engine;
  ASSERT_TRUE(engine.Load(320, 200, kTopDown, Archive().c_str(), 1));
  const Map& map = *engine.GetMap();
  bool skyCeiling = false, noEntry = false, bright = false, dark = false;
  for (const Sector& s : map.sectors) {
    // A ceiling counts as sky when its solid bit is clear, whatever its other flags are.
    skyCeiling = skyCeiling || (s.ceilingFlags & kSolidSurface) == 0;
    noEntry = noEntry || (s.floorFlags & kNoEntry) != 0;
    bright = bright || s.intensity >= 24;
    // Intensity is signed around zero. In the map's stored form, which adds 128, the two limits
    // are 152 for bright and 80 for dark.
    dark = dark || s.intensity <= -48;
  }
  bool sameSector = false, backdrop = false, stepUp = false, stepDown = false, ceilingStep = false;
  for (const Wall& w : map.walls) {
    sameSector = sameSector || w.type == kSameSectorOpening;
    backdrop = backdrop || (w.type == kClosedWall && (w.flags & kBackdropSurface) != 0);
    if (w.type != kOtherSectorOpening)
      continue;
    // The partner is the same opening seen from the other side, so the region beyond it is the one
    // this wall belongs to. That gives the near sector to compare with sectorBeyond.
    const Sector& here = *w.partner->regionBeyond->sector;
    stepUp = stepUp || w.sectorBeyond->floorHeight > here.floorHeight;
    stepDown = stepDown || w.sectorBeyond->floorHeight < here.floorHeight;
    ceilingStep = ceilingStep || w.sectorBeyond->ceilingHeight < here.ceilingHeight;
  }
  EXPECT_TRUE(skyCeiling);
  EXPECT_TRUE(noEntry);
  EXPECT_TRUE(bright && dark);
  EXPECT_TRUE(sameSector);
  EXPECT_TRUE(backdrop);
  EXPECT_TRUE(stepUp && stepDown && ceilingStep);

  ResMgr& archive = *engine.GetResMgr();
  const auto templates = ListNumbers(archive, "MBMPOBJS.TXT");
  EXPECT_GE(templates.size(), 10u);
  const auto bodies = ListNumbers(archive, "APLYOBJS.TXT");
  int spinning = 0;
  for (const auto& line : bodies) {
    // Stops the test before line[12] is read from a line that is too short.
    ASSERT_EQ(line.size(), 13u);
    // Only the low three bits of the last number count: 8 leaves 0 and is not spinning, 9 leaves 1
    // and is.
    spinning += (line[12] & 7) != 0 ? 1 : 0;
  }
  EXPECT_GE(spinning, 3);
}

TEST_F(DemoWorldTest, TemplatesSixToNineAreStillBallPictures) {
  ResMgr archive;
  ASSERT_TRUE(archive.Open(Archive().c_str(), kResReadOnly, 1, 99)) << archive.Error();
  std::vector<std::string> lines;
  int32_t count = 0;
  // The words themselves matter here, so the list is walked directly; ListNumbers would drop the
  // names. Each entry becomes the first two words joined by one space.
  ASSERT_TRUE(WalkList(
      archive, "MBMPOBJS.TXT",
      [&](int32_t, const char* token) {
        char name[kTokenBufferSize];
        CopyToken(token, name);
        char second[kTokenBufferSize];
        CopyToken(NextToken(token), second);
        lines.push_back(std::string(name) + " " + second);
        return Status::Ok();
      },
      count));
  ASSERT_GE(lines.size(), 10u);
  for (int i = 6; i <= 9; ++i) {
    // With start position 0, rfind can match only at the beginning, which makes this a prefix
    // test.
    EXPECT_EQ(lines[i].rfind("BALL", 0), 0u) << lines[i];
    // An A at the end of the second word marks an animated template. The joining space means
    // back() has a character to read even if both words are empty.
    EXPECT_NE(lines[i].back(), 'A') << lines[i];
  }
  bool animated = false;
  for (const std::string& line : lines)
    animated = animated || line.back() == 'A';
  EXPECT_TRUE(animated);
  archive.Close();
}

TEST_F(DemoWorldTest, MusicIsAStandardMidiFile) {
  std::ifstream in(directory->path() / world::kMusicFile, std::ios::binary);
  // Zero-filled, so a missing or short file fails the comparison below instead of comparing
  // indeterminate bytes.
  char magic[4] = {};
  in.read(magic, 4);
  EXPECT_EQ(std::string(magic, 4), "MThd");
}

TEST(WorldBuild, FailedBuildWritesNothing) {
  TempDir dir;
  WorldSourceText source;
  source.textureFile = "missing.png";
  source.Write(dir);
  const std::filesystem::path out = dir.path() / "out";
  world::Diagnostics diagnostics;
  EXPECT_FALSE(world::BuildWorld(dir.path(), out, diagnostics));
  EXPECT_FALSE(std::filesystem::exists(out / world::kArchiveFile));
  EXPECT_FALSE(std::filesystem::exists(out / world::kMusicFile));
  // The temporary name is checked too, so a half-written archive left behind would also fail the
  // test.
  EXPECT_FALSE(std::filesystem::exists(out / (std::string(world::kArchiveFile) + ".tmp")));
}

TEST(WorldBuild, UnconvertiblePictureNamesItsSourceLine) {
  // The file exists but is no picture: the check passes, the conversion fails, nothing written.
  TempDir dir;
  WorldSourceText source;
  const std::string path = source.Write(dir);
  const std::filesystem::path out = dir.path() / "out";
  world::Diagnostics diagnostics;
  EXPECT_FALSE(world::BuildWorld(dir.path(), out, diagnostics));
  // The expected line is looked up in the source text, so the test still holds when the fixture's
  // layout shifts.
  const int line = LineOf(source.Text(), "\"T0\"");
  EXPECT_NE(diagnostics.Text().find(path + ":" + std::to_string(line) + ": texture \"T0\": "),
            std::string::npos)
      << diagnostics.Text();
  EXPECT_FALSE(std::filesystem::exists(out / world::kArchiveFile));
}

}  // namespace
}  // namespace vavodor::test
