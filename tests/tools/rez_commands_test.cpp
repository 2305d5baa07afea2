/*
 * Runs the archive commands on real files in a temporary directory and checks the bytes written,
 * the listing and the exact error text. The fixture keeps one archive path, which its tests fill,
 * mostly through ResMgr, and close before handing it to a command. Expected offsets follow from
 * the layout: a 184-byte header, then for each entry 32 bytes, 80 more where the archive carries
 * descriptions, and the data. A refused command must leave the archive as it was, so several tests
 * compare its bytes before and after.
 */
#include "rez/rez_commands.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "data/res_mgr.h"
#include "support/archive_builder.h"

namespace vavodor::rez {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so the caller's comparison is what fails.
std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces whatever the file held. The stream closes on return, so whoever opens the file next
// sees all the bytes.
void Spill(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

class RezCommandsTest : public ::testing::Test {
 protected:
  // Entries written through ResMgr; a second entry named "DUP" is made by renaming "DUPX" in
  // place, since Write never stores a name twice.
  void StoreWorld(bool withDuplicate = false) {
    ResMgr res;
    ASSERT_TRUE(res.Open(archive.c_str(), kResCreate, 1, 99));
    ASSERT_TRUE(res.Write("GLOBAL.PAL", "palette", 7, "the\tpalette"));
    ASSERT_TRUE(res.Write("MAP.RAM", "map data", 8, nullptr));
    if (withDuplicate) {
      ASSERT_TRUE(res.Write("DUP", "old", 3, "older"));
      ASSERT_TRUE(res.Write("DUPX", "newer", 5, "newer"));
      dupOffset = res.FindEntry("DUPX")->headerOffset;
    }
    // Closed before the bytes are patched below and before a command opens the file.
    ASSERT_TRUE(res.Close());
    if (withDuplicate) {
      std::string bytes = Slurp(archive);
      // The name starts the entry header, so byte 3 is the X of DUPX, and a zero there ends the
      // name after DUP.
      bytes[dupOffset + 3] = '\0';
      Spill(archive, bytes);
    }
  }

  std::string List() {
    std::ostringstream out;
    RezResult result = ListArchive(archive, out);
    // EXPECT rather than ASSERT, because a fatal assertion can't be used in a function that
    // returns a value.
    EXPECT_TRUE(result.ok()) << result.error;
    return out.str();
  }

  test::TempDir temp;  // removed with the fixture
  // Declaration order matters: dir is initialised from temp, and archive from dir.
  fs::path dir = temp.path();
  std::string archive = (dir / "WORLD.REZ").string();
  uint32_t dupOffset = 0;
};

TEST(RezSafeNameTest, RefusesNamesThatLeaveTheDirectory) {
  for (const char* name : {"MAP.RAM", "A", "GLOBAL-PAL_2", "X.Y.Z"}) {
    EXPECT_TRUE(IsSafeFileName(name)) << name;
  }
  for (const char* name :
       {"", ".", "..", ".hidden", "A/B", "/ETC", "..X", "A..B", "A\\B", "A\tB", "A\x7F", "\x01"}) {
    EXPECT_FALSE(IsSafeFileName(name)) << name;
  }
}

TEST_F(RezCommandsTest, ListShowsChainOrderAndShadowedCopies) {
  StoreWorld(true);
  // Columns are offset, size, name and description. MAP.RAM starts at 184 + 112 + 7 = 303, the
  // first DUP at 303 + 112 + 8 = 423, the second at 423 + 112 + 3 = 538. The tab inside a
  // description is printed as a backslash and a t, so it cannot pass for a column break.
  EXPECT_EQ(List(),
            "184\t7\tGLOBAL.PAL\tthe\\tpalette\n"
            "303\t8\tMAP.RAM\t\n"
            "423\t3\tDUP\tolder\tshadowed\n"
            "538\t5\tDUP\tnewer\n");
}

TEST_F(RezCommandsTest, ExtractWritesTheEntryBytes) {
  StoreWorld(true);
  ASSERT_TRUE(ExtractEntry(archive, "MAP.RAM", (dir / "out.bin").string()).ok());
  EXPECT_EQ(Slurp(dir / "out.bin"), "map data");

  // With no output path the entry goes to the current directory under its own name, so the test
  // moves into the temporary one.
  fs::path saved = fs::current_path();
  fs::current_path(dir);
  RezResult result = ExtractEntry(archive, "DUP", "");
  // Restored before the assertion, which may leave the test early; the current directory belongs
  // to the whole process and the temporary one is about to be removed.
  fs::current_path(saved);
  ASSERT_TRUE(result.ok()) << result.error;
  EXPECT_EQ(Slurp(dir / "DUP"), "newer") << "the copy lookups see";

  result = ExtractEntry(archive, "NOPE", "");
  EXPECT_EQ(result.error, archive + ": no such entry \"NOPE\"");
}

TEST_F(RezCommandsTest, ExtractRefusesUnsafeEntryNamesAsPaths) {
  ResMgr res;
  ASSERT_TRUE(res.Open(archive.c_str(), kResCreate, 1, 99));
  ASSERT_TRUE(res.Write("OK.BIN", "fine", 4, nullptr));
  // ResMgr stores such a name without complaint, so the refusal has to come from the extract
  // commands.
  ASSERT_TRUE(res.Write("../ESCAPE", "evil", 4, nullptr));
  ASSERT_TRUE(res.Close());

  fs::path saved = fs::current_path();
  fs::current_path(dir);
  RezResult result = ExtractEntry(archive, "../ESCAPE", "");
  fs::current_path(saved);
  EXPECT_EQ(result.error, archive +
                              ": entry name \"../ESCAPE\" is not a safe file name; give an "
                              "output file with -o");
  EXPECT_FALSE(fs::exists(dir.parent_path() / "ESCAPE"));
  // Given an output path, the name no longer matters.
  EXPECT_TRUE(ExtractEntry(archive, "../ESCAPE", (dir / "e").string()).ok());
  EXPECT_EQ(Slurp(dir / "e"), "evil");

  // OK.BIN is harmless and comes first, yet not even the output directory may appear: names are
  // checked before anything is written. The bad entry's offset is 184 + 112 + 4 = 300.
  result = ExtractAll(archive, (dir / "all").string());
  EXPECT_EQ(result.error, archive +
                              ": entry \"../ESCAPE\" at offset 300 has a name that is not a safe "
                              "file name; nothing extracted");
  EXPECT_FALSE(fs::exists(dir / "all"));
}

TEST_F(RezCommandsTest, ExtractAllWritesWhatLookupsSee) {
  StoreWorld(true);
  ASSERT_TRUE(ExtractAll(archive, (dir / "all").string()).ok());
  std::vector<std::string> files;
  for (const auto& item : fs::directory_iterator(dir / "all")) {
    files.push_back(item.path().filename().string());
  }
  // Directory iteration has no fixed order, so the names are sorted before comparing.
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"DUP", "GLOBAL.PAL", "MAP.RAM"}));
  EXPECT_EQ(Slurp(dir / "all" / "DUP"), "newer");
  EXPECT_EQ(Slurp(dir / "all" / "GLOBAL.PAL"), "palette");
}

TEST_F(RezCommandsTest, AddStoresInPlaceOrAppendsAndKeepsTheDescription) {
  StoreWorld();
  Spill(dir / "SKY.BIN", "sky!");
  ASSERT_TRUE(AddFile(archive, (dir / "SKY.BIN").string(), "", "the sky").ok());
  Spill(dir / "short", "PAL");
  // Three bytes fit where seven were, so the entry stays at 184, and without a new description the
  // old one remains.
  ASSERT_TRUE(AddFile(archive, (dir / "short").string(), "GLOBAL.PAL", std::nullopt).ok());
  Spill(dir / "long", "much longer map");
  // Fifteen bytes do not fit in the eight at 303, so the entry moves to the end, 423 + 112 + 4 =
  // 539, and its old place leaves the listing.
  ASSERT_TRUE(AddFile(archive, (dir / "long").string(), "MAP.RAM", "moved").ok());
  EXPECT_EQ(List(),
            "184\t3\tGLOBAL.PAL\tthe\\tpalette\n"
            "423\t4\tSKY.BIN\tthe sky\n"
            "539\t15\tMAP.RAM\tmoved\n");
}

TEST_F(RezCommandsTest, AddRefusesBadInputAndLeavesTheArchiveAlone) {
  StoreWorld();
  std::string before = Slurp(archive);
  Spill(dir / "data", "x");
  std::string data = (dir / "data").string();
  struct Case {
    std::string file, name;
    std::optional<std::string> description;
    std::string error;
  };
  // Each case is just past a limit or breaks one rule: 16 characters against 15, 80 against 79.
  // The zero byte needs the explicit length 9, or the string would stop at "two". The last file
  // does not exist either, yet the name is what gets reported, so the name is checked before the
  // file is opened.
  const Case cases[] = {
      {data, "SIXTEEN-CHARS-XX", std::nullopt,
       archive + ": entry name \"SIXTEEN-CHARS-XX\" must be 1 to 15 characters"},
      {data, "A", std::string(80, 'd'),
       archive + ": description for \"A\" is longer than 79 characters"},
      {data, "A", std::string("two\0parts", 9),
       archive + ": description for \"A\" holds a zero byte"},
      {(dir / "missing").string(), "A", std::nullopt,
       (dir / "missing").string() + ": cannot open: No such file or directory"},
      {(dir / "a-file-name-too-long").string(), "", std::nullopt,
       archive + ": entry name \"a-file-name-too-long\" must be 1 to 15 characters"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AddFile(archive, c.file, c.name, c.description).error, c.error);
  }
  EXPECT_EQ(Slurp(archive), before);

  ResMgr res;
  std::string bare = (dir / "BARE.REZ").string();
  ASSERT_TRUE(res.Open(bare.c_str(), kResCreate, 0, 99));
  ASSERT_TRUE(res.Close());
  EXPECT_EQ(AddFile(bare, data, "A", "text").error, bare + ": the archive carries no descriptions");
  EXPECT_TRUE(AddFile(bare, data, "A", std::nullopt).ok());
}

TEST_F(RezCommandsTest, DeleteRemovesEveryCopyOfTheName) {
  StoreWorld(true);
  ASSERT_TRUE(DeleteEntry(archive, "DUP").ok());
  EXPECT_EQ(List(),
            "184\t7\tGLOBAL.PAL\tthe\\tpalette\n"
            "303\t8\tMAP.RAM\t\n");
  // Deleting a name that is no longer there must fail without rewriting the file.
  std::string before = Slurp(archive);
  EXPECT_EQ(DeleteEntry(archive, "DUP").error, archive + ": no such entry \"DUP\"");
  EXPECT_EQ(Slurp(archive), before);
}

TEST_F(RezCommandsTest, CreateMakesAnEmptyArchiveButNeverReplacesAFile) {
  ASSERT_TRUE(CreateArchive(archive).ok());
  EXPECT_EQ(fs::file_size(archive), 184u);
  EXPECT_EQ(List(), "");
  Spill(archive, "precious");
  EXPECT_EQ(CreateArchive(archive).error, archive + ": already exists; not replaced");
  EXPECT_EQ(Slurp(archive), "precious");
}

TEST_F(RezCommandsTest, CompactKeepsHeaderAndVisibleEntriesDensely) {
  StoreWorld(true);
  // A custom comment, a shortened entry and a deleted one leave slack behind.
  std::string bytes = Slurp(archive);
  // Twelve characters replace twelve bytes, so no offset in the file shifts.
  bytes.replace(84, 12, "WORLD OF TEN");
  Spill(archive, bytes);
  {
    ResMgr res;
    ASSERT_TRUE(res.Open(archive.c_str(), kResReadWrite, 1, 99));
    ASSERT_TRUE(res.Write("GLOBAL.PAL", "pal", 3, "short"));
    ASSERT_TRUE(res.Delete("MAP.RAM"));
    ASSERT_TRUE(res.Close());
  }
  ASSERT_TRUE(CompactArchive(archive).ok());

  std::string expected;
  {
    ResMgr res;
    std::string dense = (dir / "DENSE.REZ").string();
    ASSERT_TRUE(res.Open(dense.c_str(), kResCreate, 1, 99));
    ASSERT_TRUE(res.Write("GLOBAL.PAL", "pal", 3, "short"));
    ASSERT_TRUE(res.Write("DUP", "newer", 5, "newer"));
    ASSERT_TRUE(res.Close());
    expected = Slurp(dense);
    expected.replace(84, 12, "WORLD OF TEN");
  }
  // Comparing whole files covers order, offsets and links as well as data: compaction must give
  // what writing the surviving entries afresh gives, plus the custom comment.
  EXPECT_EQ(Slurp(archive), expected);
  std::vector<std::string> left;
  for (const auto& item : fs::directory_iterator(dir)) {
    left.push_back(item.path().filename().string());
  }
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"DENSE.REZ", "WORLD.REZ"})) << "no temporary left";
}

TEST_F(RezCommandsTest, CompactKeepsAnArchiveWithoutDescriptionsThatWay) {
  ResMgr res;
  ASSERT_TRUE(res.Open(archive.c_str(), kResCreate, 0, 99));
  ASSERT_TRUE(res.Write("A", "aaaa", 4, nullptr));
  ASSERT_TRUE(res.Write("A", "a", 1, nullptr));
  ASSERT_TRUE(res.Close());
  ASSERT_TRUE(CompactArchive(archive).ok());
  // Opened with 1 where creation used 0, so a length of 0 must come from the file and not from the
  // argument.
  ASSERT_TRUE(res.Open(archive.c_str(), kResReadOnly, 1, 99));
  EXPECT_EQ(res.DescriptionLength(), 0);
  // One header, one 32-byte entry header and the single byte that the second write left of "aaaa".
  EXPECT_EQ(fs::file_size(archive), 184u + 32 + 1);
}

TEST_F(RezCommandsTest, EveryCommandReportsABrokenArchiveAndLeavesItAlone) {
  StoreWorld();
  std::string bytes = Slurp(archive);
  bytes[303 + 20] = 10;  // MAP.RAM's link now points back into the header
  bytes[303 + 21] = 0;
  Spill(archive, bytes);
  Spill(dir / "file", "f");
  // Entries count from 0, so MAP.RAM, the second, is entry 1.
  std::string corrupt = archive + ": corrupt archive: entry 1 at offset 303 points to 10";
  std::ostringstream out;
  EXPECT_EQ(ListArchive(archive, out).error, corrupt);
  EXPECT_EQ(ExtractEntry(archive, "MAP.RAM", (dir / "x").string()).error, corrupt);
  EXPECT_EQ(ExtractAll(archive, (dir / "all").string()).error, corrupt);
  EXPECT_EQ(AddFile(archive, (dir / "file").string(), "", std::nullopt).error, corrupt);
  EXPECT_EQ(DeleteEntry(archive, "MAP.RAM").error, corrupt);
  EXPECT_EQ(CompactArchive(archive).error, corrupt);
  EXPECT_EQ(Slurp(archive), bytes);
  EXPECT_FALSE(fs::exists(dir / "x"));

  std::string missing = (dir / "MISSING.REZ").string();
  EXPECT_EQ(CompactArchive(missing).error, missing + ": cannot open: No such file or directory");
  std::vector<std::string> left;
  for (const auto& item : fs::directory_iterator(dir)) {
    left.push_back(item.path().filename().string());
  }
  EXPECT_EQ(left.size(), 2u) << "only WORLD.REZ and file; no temporary left";
}

}  // namespace
}  // namespace vavodor::rez
