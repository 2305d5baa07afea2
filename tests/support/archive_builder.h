// Builds small archives for tests: a temporary directory per test, and an archive written
// through ResMgr from a list of (name, bytes) entries.
#pragma once

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "data/res_mgr.h"

namespace vavodor::test {

using Bytes = std::vector<uint8_t>;

inline Bytes ToBytes(const std::string& text) {
  return Bytes(text.begin(), text.end());
}

// Appends v as 32-bit little-endian.
inline void PutU32(Bytes& out, uint32_t v) {
  for (int i = 0; i < 4; ++i)
    out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
inline void PutU16(Bytes& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

// A fresh directory under the system's temporary directory, removed at destruction.
class TempDir {
 public:
  TempDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string leaf = "vavodor-test-";
    if (info != nullptr)
      leaf += std::string(info->test_suite_name()) + "-" + info->name();
    // CTest runs every test in its own process, many at once, and a suite-wide directory has no
    // test name: the process id and a counter keep each directory to its owner.
    static int created = 0;
    leaf += "-" + std::to_string(getpid()) + "-" + std::to_string(created++);
    for (char& c : leaf) {
      if (c == '/')
        c = '_';
    }
    path_ = std::filesystem::temp_directory_path() / leaf;
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }
  std::string File(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

struct EntrySpec {
  std::string name;
  Bytes data;
};

// Writes a new archive with descriptions holding the entries in order; returns its path.
inline std::string WriteArchive(const TempDir& dir, const std::vector<EntrySpec>& entries,
                                const std::string& fileName = "TEST.REZ") {
  const std::string path = dir.File(fileName);
  ResMgr rez;
  EXPECT_TRUE(rez.Open(path.c_str(), kResCreate, 1, 99)) << rez.Error();
  for (const auto& e : entries) {
    EXPECT_TRUE(
        rez.Write(e.name.c_str(), e.data.data(), static_cast<uint32_t>(e.data.size()), nullptr))
        << rez.Error();
  }
  EXPECT_TRUE(rez.Close());
  return path;
}

// A ".BIN" image entry: u16 width, u16 height, the rows top first.
inline Bytes BinImage(uint16_t width, uint16_t height, const Bytes& rows) {
  Bytes out;
  PutU16(out, width);
  PutU16(out, height);
  out.insert(out.end(), rows.begin(), rows.end());
  return out;
}

}  // namespace vavodor::test
