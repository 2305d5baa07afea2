// Loading with memory running out: the demo world is loaded again and again, and each time one
// more of the load's allocations fails, the first, then the second, and so on until a load
// makes no more. Every load either fails with a message that names the archive or an entry and
// leaves the engine unloaded, or succeeds; none throws, and afterwards the world loads and draws
// as it always did.
//
// The failures come from the program's own operator new (failing_allocator.cpp), which is why it
// is a program of its own: every other test keeps the standard one.
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/bitmap.h"
#include "data/res_mgr.h"
#include "engine/engine.h"
#include "failing_allocator.h"
#include "render/canvas.h"
#include "support/archive_builder.h"
#include "world/map.h"
#include "world_build.h"

namespace vavodor::test {
namespace {

constexpr int32_t kViewWidth = 64;
constexpr int32_t kViewHeight = 40;

// The message names one of the demo world's entries, by its kind.
bool NamesAnEntry(const std::string& message) {
  for (const char* kind : {".TXT", ".BIN", ".BOD", "MAP.RAM", "GLOBAL.PAL", "GLOBAL.CLT"}) {
    if (message.find(kind) != std::string::npos)
      return true;
  }
  return false;
}

Bytes Frame(Engine& engine) {
  for (int32_t frame = 0; frame < 3; ++frame) {
    engine.SetTime(frame * 33);
    engine.Frame();
  }
  const Canvas& canvas = *engine.GetCanvas();
  return Bytes(canvas.pixels, canvas.pixels + size_t{kViewWidth} * kViewHeight);
}

TEST(AllocationFailure, EveryFailedAllocationOfAWorldLoadIsAMessage) {
  TempDir dir;
  world::Diagnostics diagnostics;
  ASSERT_TRUE(world::BuildWorld(VAVODOR_DEMO_WORLD_DIR, dir.path(), diagnostics))
      << diagnostics.Text();
  const std::string path = (dir.path() / world::kArchiveFile).string();
  Bytes reference;
  {
    Engine engine;
    const Status status = engine.Load(kViewWidth, kViewHeight, kTopDown, path.c_str(), 1);
    ASSERT_TRUE(status) << status.message();
    reference = Frame(engine);
  }

  Engine engine;
  int64_t failures = 0;
  for (int64_t index = 0;; ++index) {
    Status status;
    bool threw = false;
    const bool reached = WithFailingAllocation(index, [&] {
      try {
        status = engine.Load(kViewWidth, kViewHeight, kTopDown, path.c_str(), 1);
      } catch (...) {
        threw = true;
      }
    });
    if (!reached)
      break;
    SCOPED_TRACE("allocation " + std::to_string(index) + " failed");
    ASSERT_FALSE(threw);
    if (status.ok()) {
      Frame(engine);
      continue;
    }
    ++failures;
    EXPECT_FALSE(engine.IsLoaded());
    EXPECT_TRUE(status.message().find(path) != std::string::npos || NamesAnEntry(status.message()))
        << status.message();
  }
  EXPECT_GT(failures, 100);
  const Status status = engine.Load(kViewWidth, kViewHeight, kTopDown, path.c_str(), 1);
  ASSERT_TRUE(status) << status.message();
  EXPECT_TRUE(Frame(engine) == reference);
}

// The map alone, as the world compiler's "info" loads it, from an archive read entry by entry.
TEST(AllocationFailure, EveryFailedAllocationOfAMapLoadIsAMessage) {
  TempDir dir;
  world::Diagnostics diagnostics;
  ASSERT_TRUE(world::BuildWorld(VAVODOR_DEMO_WORLD_DIR, dir.path(), diagnostics))
      << diagnostics.Text();
  const std::string path = (dir.path() / world::kArchiveFile).string();
  ResMgr archive;
  ASSERT_TRUE(archive.Open(path.c_str(), kResReadOnly, 1, 99)) << archive.Error();
  Map map;
  int64_t failures = 0;
  for (int64_t index = 0;; ++index) {
    Status status;
    bool threw = false;
    const bool reached = WithFailingAllocation(index, [&] {
      try {
        status = map.Load(archive, "MAP.RAM");
      } catch (...) {
        threw = true;
      }
    });
    if (!reached)
      break;
    SCOPED_TRACE("allocation " + std::to_string(index) + " failed");
    ASSERT_FALSE(threw);
    if (status.ok())
      continue;
    ++failures;
    EXPECT_TRUE(map.regions.empty());
    EXPECT_TRUE(NamesAnEntry(status.message())) << status.message();
  }
  EXPECT_GT(failures, 100);
  const Status status = map.Load(archive, "MAP.RAM");
  EXPECT_TRUE(status) << status.message();
}

// A PCX picture, read and reordered into columns, with each of its allocations failing in turn.
TEST(AllocationFailure, EveryFailedAllocationOfAPcxLoadIsAMessage) {
  TempDir dir;
  Bytes file(128, 0);
  file[10] = 63;  // rows 0 to 63
  file[66] = 64;  // 64 bytes per line
  for (int i = 0; i < 64 * 64; ++i)
    file.push_back(static_cast<uint8_t>(i % 64));
  file.resize(file.size() + 768, 7);
  const std::string path = dir.File("PICTURE.PCX");
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  for (int64_t index = 0;; ++index) {
    Bitmap bitmap;
    Status status;
    bool threw = false;
    const bool reached = WithFailingAllocation(index, [&] {
      try {
        status = bitmap.LoadPcx(path.c_str(), nullptr);
      } catch (...) {
        threw = true;
      }
    });
    if (!reached)
      break;
    SCOPED_TRACE("allocation " + std::to_string(index) + " failed");
    ASSERT_FALSE(threw);
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.message().rfind(path + ": ", 0), 0u) << status.message();
    EXPECT_EQ(bitmap.pixels, nullptr);
  }
}

}  // namespace
}  // namespace vavodor::test
