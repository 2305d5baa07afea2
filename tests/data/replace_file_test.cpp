// Replacing a file through a temporary copy beside it: the new contents arrive whole or not at
// all, whatever step fails, and no temporary file is left behind.
#include "data/replace_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/archive_builder.h"
#include "support/faulty_file_system.h"

namespace vavodor {
namespace {

using test::FaultyFileSystem;
using Op = FaultyFileSystem::Op;

std::string Slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Opening the stream truncates the file, so nothing of longer old contents is left behind the
// text.
void Spill(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// The names are sorted because directory_iterator gives them in no fixed order.
std::vector<std::string> Files(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& item : std::filesystem::directory_iterator(dir))
    names.push_back(item.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class ReplaceFileTest : public ::testing::Test {
 protected:
  // The body runs after the members have been initialised, so path can be used although it is
  // declared further down.
  ReplaceFileTest() { Spill(path, "old contents"); }

  // Writes the new contents through the file system, as Save All does.
  FileBuilder WriteNew(FileSystem& files) {
    // The builder holds a reference to files, which must outlive it. It is given the name of the
    // temporary file and must write there, not to the target.
    return [&files](const std::string& temp) {
      const std::string text = "new contents, longer than the old";
      return files.WriteFile(temp, text.data(), text.size());
    };
  }

  test::TempDir dir;
  // Built from dir, so it has to stay declared after it.
  std::string path = dir.File("WORLD.REZ");
  FaultyFileSystem files;
};

TEST_F(ReplaceFileTest, WritesBesideFlushesAndRenames) {
  bool replaced = false;
  const Status status = ReplaceFile(files, path, WriteNew(files), &replaced);
  ASSERT_TRUE(status.ok()) << status.message();
  EXPECT_TRUE(replaced);
  EXPECT_EQ(Slurp(path), "new contents, longer than the old");
  EXPECT_EQ(Files(dir.path()), std::vector<std::string>{"WORLD.REZ"});
  const std::string temp = "WORLD.REZ.new-" + std::to_string(::getpid());
  // The order matters: the contents are flushed before the rename, so that after a crash the name
  // does not lead to data that never reached the disk, and the directory is flushed last to make
  // the rename itself lasting.
  EXPECT_EQ(files.log,
            (std::vector<std::string>{"write " + temp, "sync " + temp,
                                      "rename " + temp + " WORLD.REZ", "sync directory"}));
}

TEST_F(ReplaceFileTest, EveryFailureBeforeTheRenameLeavesTheOldFileAndNoTemporary) {
  struct Case {
    const char* name;
    Op op;
    const char* reason;
  };
  const Case cases[] = {
      {"disk full while writing", Op::kWrite, "No space left on device"},
      {"flush refused", Op::kSyncFile, "Input/output error"},
      {"rename refused", Op::kRename, "Operation not permitted"},
  };
  for (const Case& c : cases) {
    // A new file system for each case keeps one case's fault out of the next.
    FaultyFileSystem faulty;
    faulty.Fail(c.op, FaultyFileSystem::Any(), c.reason);
    // Starts as true, so that the check below shows ReplaceFile setting it to false.
    bool replaced = true;
    const Status status = ReplaceFile(faulty, path, WriteNew(faulty), &replaced);
    EXPECT_FALSE(status.ok()) << c.name;
    EXPECT_NE(status.message().find(c.reason), std::string::npos) << status.message();
    EXPECT_NE(status.message().find("WORLD.REZ"), std::string::npos) << status.message();
    EXPECT_FALSE(replaced) << c.name;
    // The next case depends on this too, since the cases share one file.
    EXPECT_EQ(Slurp(path), "old contents") << c.name;
    // When the flush or the rename is refused, the temporary has already been written, so
    // ReplaceFile has to remove it.
    EXPECT_EQ(Files(dir.path()), std::vector<std::string>{"WORLD.REZ"}) << c.name;
  }
}

TEST_F(ReplaceFileTest, AFailedDirectoryFlushComesAfterTheReplacement) {
  files.Fail(Op::kSyncDirectory, FaultyFileSystem::Any(), "Input/output error");
  bool replaced = false;
  const Status status = ReplaceFile(files, path, WriteNew(files), &replaced);
  // The rename has happened by now and is not undone: the status is an error although replaced is
  // true and the path holds the new contents. A caller has to look at both to know which file it
  // has.
  EXPECT_EQ(status.message(), path +
                                  ": replaced, but the directory could not be flushed to the "
                                  "disk (" +
                                  dir.path().string() +
                                  ": flushing to the disk failed: "
                                  "Input/output error)");
  EXPECT_TRUE(replaced);
  EXPECT_EQ(Slurp(path), "new contents, longer than the old");
}

TEST_F(ReplaceFileTest, ReplacesTheFileALinkPointsTo) {
  const std::string link = dir.File("LINK.REZ");
  std::filesystem::create_symlink(path, link);
  // A rename onto the link itself would put a regular file in its place and leave the target as it
  // was, so the link has to be followed first.
  const Status status = ReplaceFile(files, link, WriteNew(files));
  ASSERT_TRUE(status.ok()) << status.message();
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(Slurp(path), "new contents, longer than the old");
}

TEST_F(ReplaceFileTest, KeepsThePermissionsOfTheOldFile) {
  // This is mode 0640. The rename brings in a newly created file, which under the common umask of
  // 022 would have 0644, so the old mode has to be carried over.
  std::filesystem::permissions(path, std::filesystem::perms::owner_read |
                                         std::filesystem::perms::owner_write |
                                         std::filesystem::perms::group_read);
  ASSERT_TRUE(ReplaceFile(files, path, WriteNew(files)).ok());
  EXPECT_EQ(std::filesystem::status(path).permissions(), std::filesystem::perms::owner_read |
                                                             std::filesystem::perms::owner_write |
                                                             std::filesystem::perms::group_read);
}

}  // namespace
}  // namespace vavodor
