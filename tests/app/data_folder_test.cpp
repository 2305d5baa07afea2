#include "app/data_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/archive_builder.h"

namespace vavodor {
namespace {

using std::filesystem::path;

TEST(DataFolderTest, CandidatesInOrderFromTheEnvironment) {
  const path installed = path("/p") / VAVODOR_TEST_DATADIR / "vavodor" / "worlds" / "demo";
  const path program = path("/p") / VAVODOR_TEST_BINDIR;
  struct Case {
    const char* xdgDataHome;
    const char* home;
    path programFolder;
    std::vector<path> expected;
  };
  const Case cases[] = {
      {"/x", "/h", program, {".", "/x/vavodor", installed}},
      {nullptr, "/h", program, {".", "/h/.local/share/vavodor", installed}},
      {"", "/h", program, {".", "/h/.local/share/vavodor", installed}},
      {"relative", "/h", program, {".", "/h/.local/share/vavodor", installed}},
      {nullptr, "", program, {".", installed}},
      {nullptr, nullptr, path(), {"."}},
      // SDL gives the program's folder with a trailing slash.
      {"/x", nullptr, program.string() + "/", {".", "/x/vavodor", installed}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DataFolderCandidates(c.xdgDataHome, c.home, c.programFolder), c.expected)
        << (c.xdgDataHome ? c.xdgDataHome : "(unset)") << " " << (c.home ? c.home : "(unset)")
        << " " << c.programFolder;
  }
}

// The build's install layout: from the installed program to the installed world, under any
// prefix the installation was moved to.
TEST(DataFolderTest, InstalledWorldIsFoundFromTheProgramsFolder) {
  const std::vector<path> folders =
      DataFolderCandidates(nullptr, nullptr, VAVODOR_TEST_FULL_BINDIR);
  ASSERT_EQ(folders.size(), 2u);
  EXPECT_EQ(folders[1], path(VAVODOR_TEST_FULL_WORLDDIR).lexically_normal());
}

TEST(DataFolderTest, FirstFolderHoldingTheArchiveWins) {
  test::TempDir dir;
  const std::vector<path> folders = {dir.path() / "current", dir.path() / "user",
                                     dir.path() / "installed"};
  for (const path& folder : folders) {
    std::filesystem::create_directories(folder);
  }
  const auto addArchive = [](const path& folder) { std::ofstream(folder / "VAVODOR.REZ") << "x"; };

  EXPECT_FALSE(FindDataFolder(folders));
  // A folder named like the archive is not an archive.
  std::filesystem::create_directories(folders[0] / "VAVODOR.REZ");
  EXPECT_FALSE(FindDataFolder(folders));
  addArchive(folders[2]);
  EXPECT_EQ(FindDataFolder(folders), folders[2]);
  addArchive(folders[1]);
  EXPECT_EQ(FindDataFolder(folders), folders[1]);
  std::filesystem::remove(folders[0] / "VAVODOR.REZ");
  addArchive(folders[0]);
  EXPECT_EQ(FindDataFolder(folders), folders[0]);
  // Only the archive counts: music alone does not make a world.
  std::ofstream(dir.path() / "VAVODOR.MID") << "x";
  EXPECT_FALSE(FindDataFolder({dir.path(), dir.path() / "missing"}));
}

}  // namespace
}  // namespace vavodor
