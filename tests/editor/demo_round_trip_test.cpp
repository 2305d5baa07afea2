// Save All on the demo world: loaded and saved without a change it stores the same map and lists
// (the polygon objects' y excepted, which the world compiler and the engine derive differently
// and no loader reads), and an edited world saved and loaded again draws the same frames as the
// edited world in memory.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/res_mgr.h"
#include "editor/build_commands.h"
#include "editor/editor_session.h"
#include "editor/save_all.h"
#include "editor_fixture.h"
#include "engine/engine.h"
#include "render/canvas.h"
#include "world_build.h"

namespace vavodor {
namespace {

constexpr int32_t kWidth = 160;
constexpr int32_t kHeight = 100;
constexpr uint32_t kSeed = 3;

// The words of a placement line but its y, the third.
std::vector<std::string> WithoutY(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find("\r\n", start);
    std::string line = text.substr(start, end - start);
    const size_t first = line.find(' ');
    const size_t second = line.find(' ', first + 1);
    const size_t third = line.find(' ', second + 1);
    lines.push_back(line.substr(0, second) + line.substr(third));
    start = end + 2;
  }
  return lines;
}

// Frames of a short walk with turns through the loaded engine.
std::vector<std::vector<uint8_t>> Walk(Engine& engine) {
  std::vector<std::vector<uint8_t>> frames;
  for (int i = 0; i < 24; ++i) {
    if (i % 3 == 0)
      engine.TurnRight(false, false);
    engine.MoveForward(i % 2 == 0, false);
    engine.Frame();
    const Canvas& canvas = *engine.GetCanvas();
    frames.emplace_back(canvas.pixels, canvas.pixels + canvas.width * canvas.height);
  }
  return frames;
}

class DemoRoundTripTest : public ::testing::Test {
 protected:
  DemoRoundTripTest() {
    world::Diagnostics diagnostics;
    EXPECT_TRUE(world::BuildWorld(VAVODOR_DEMO_WORLD_DIR, dir.path(), diagnostics))
        << diagnostics.Text();
    archive = dir.File("VAVODOR.REZ");
    std::filesystem::copy_file(archive, dir.File("ORIGINAL.REZ"));
  }
  Status Load(Engine& engine, const std::string& path) {
    return engine.Load(kWidth, kHeight, kTopDown, path.c_str(), kSeed);
  }
  std::string Entry(const std::string& path, const char* name) {
    ResMgr res;
    EXPECT_TRUE(res.Open(path.c_str(), kResReadOnly, 1, 99)) << res.Error();
    ResEntry* entry = res.FindEntry(name);
    std::string data(entry != nullptr ? entry->size : 0, '\0');
    if (!data.empty()) {
      EXPECT_TRUE(res.Seek(entry, 0));
      EXPECT_EQ(res.ReadFully(entry, data.data(), data.size()), data.size());
    }
    res.Close();
    return data;
  }

  test::TempDir dir;
  std::string archive;
};

TEST_F(DemoRoundTripTest, SavingTheLoadedWorldStoresTheSameMapAndLists) {
  const std::string original = dir.File("ORIGINAL.REZ");
  Engine engine;
  ASSERT_TRUE(Load(engine, archive).ok());
  {
    EditorSession session(*engine.GetMap(), *engine.GetCamera(), *engine.GetResMgr());
    const SaveAllResult result = SaveAll(session);
    ASSERT_TRUE(result.status.ok()) << result.status.message();
  }
  EXPECT_EQ(Entry(archive, "MAP.RAM"), Entry(original, "MAP.RAM"));
  EXPECT_EQ(Entry(archive, "ABMPOBJS.TXT"), Entry(original, "ABMPOBJS.TXT"));
  EXPECT_EQ(WithoutY(Entry(archive, "APLYOBJS.TXT")), WithoutY(Entry(original, "APLYOBJS.TXT")));
  EXPECT_FALSE(WithoutY(Entry(archive, "APLYOBJS.TXT")).empty());
  for (const char* name : {"GLOBAL.PAL", "MTXTS.TXT", "DUNES.BIN"})
    EXPECT_EQ(Entry(archive, name), Entry(original, name)) << name;

  // Loaded from what it saved, the world saves the very same bytes again.
  const std::string firstSave = Entry(archive, "APLYOBJS.TXT");
  engine.Unload();
  ASSERT_TRUE(Load(engine, archive).ok());
  EditorSession again(*engine.GetMap(), *engine.GetCamera(), *engine.GetResMgr());
  ASSERT_TRUE(SaveAll(again).status.ok());
  EXPECT_EQ(Entry(archive, "APLYOBJS.TXT"), firstSave);
}

TEST_F(DemoRoundTripTest, AnEditedWorldSavedAndLoadedDrawsAsTheEditedOne) {
  // One engine at a time: the node pool and the drawing camera are the process's.
  Engine engine;
  ASSERT_TRUE(Load(engine, archive).ok());
  {
    EditorSession session(*engine.GetMap(), *engine.GetCamera(), *engine.GetResMgr());
    for (BuildCommand command :
         {BuildCommand::kFloorNextTexture, BuildCommand::kCeilingRaiseHeight,
          BuildCommand::kCeilingRaiseHeight, BuildCommand::kSectorIncreaseIntensity}) {
      ASSERT_TRUE(ApplyBuildCommand(command, session).changed);
    }
    ASSERT_TRUE(SaveAll(session).status.ok());
  }
  const auto edited = Walk(engine);
  ASSERT_TRUE(Load(engine, archive).ok());
  EXPECT_EQ(Walk(engine), edited);
  ASSERT_TRUE(Load(engine, dir.File("ORIGINAL.REZ")).ok());
  EXPECT_NE(Walk(engine), edited);
}

}  // namespace
}  // namespace vavodor
