// The engine's picking as the level editor uses it: switched on, each frame records what drew
// each canvas pixel, PickAt answers from the last such frame and nothing else, TintPicked shows
// the selection in the canvas; and on the demo world's benchmark walk every frame is the same
// byte for byte with picking on, with every pixel named.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/keyboard_controls.h"
#include "engine_world.h"
#include "keys_script.h"
#include "render/canvas.h"
#include "render/pick_buffer.h"
#include "support/archive_builder.h"
#include "world/map.h"
#include "world/map_records.h"
#include "world_build.h"

namespace vavodor {
namespace {

using Kind = PickResult::Kind;

class EnginePickingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string path =
        test::WriteArchive(dir, test::EngineWorld(test::GridMap(3, 3)), "VAVODOR.REZ");
    const Status status = engine.Load(64, 40, kTopDown, path.c_str(), 1);
    ASSERT_TRUE(status.ok()) << status.message();
  }
  Sector* TheSector() { return &engine.GetMap()->sectors[0]; }

  test::TempDir dir;
  Engine engine;
};

// From the corner square of a 3 × 3 grid, looking along it: the grid's far closed wall at the
// horizon, seen through two openings, the floor below and the ceiling above, all of its one
// sector.
TEST_F(EnginePickingTest, NamesTheSurfacesOfTheFrame) {
  engine.SetPicking(true);
  EXPECT_TRUE(engine.IsPicking());
  engine.Frame();
  const PickResult wall = engine.PickAt(32, 20);
  ASSERT_EQ(wall.kind, Kind::kWall);
  EXPECT_EQ(wall.wall->type, kClosedWall);
  EXPECT_EQ(wall.sector, TheSector());
  EXPECT_EQ(engine.PickAt(32, 39), (PickResult{.kind = Kind::kFloor, .sector = TheSector()}));
  EXPECT_EQ(engine.PickAt(32, 0), (PickResult{.kind = Kind::kCeiling, .sector = TheSector()}));
  for (const auto& [x, y] : {std::pair{-1, 0}, {64, 0}, {0, -1}, {0, 40}})
    EXPECT_EQ(engine.PickAt(x, y), PickResult{}) << x << "," << y;
}

// Only a frame rendered with picking on is picked, and only while picking stays on: a frame
// without it forgets the record, so turning picking on again names nothing until the next frame
// (whose objects may be other ones).
TEST_F(EnginePickingTest, AnswersOnlyFromTheLastFrameRenderedWithPickingOn) {
  engine.Frame();
  EXPECT_EQ(engine.PickAt(32, 39), PickResult{});
  engine.SetPicking(true);
  EXPECT_EQ(engine.PickAt(32, 39), PickResult{}) << "no frame was rendered with picking on";
  engine.Frame();
  EXPECT_EQ(engine.PickAt(32, 39).kind, Kind::kFloor);
  ASSERT_NE(engine.GetPickBuffer(), nullptr);
  engine.SetPicking(false);
  EXPECT_EQ(engine.PickAt(32, 39), PickResult{});
  EXPECT_EQ(engine.GetPickBuffer(), nullptr);
  engine.Frame();
  engine.SetPicking(true);
  EXPECT_EQ(engine.PickAt(32, 39), PickResult{}) << "the last frame was rendered without picking";
  engine.Frame();
  EXPECT_EQ(engine.PickAt(32, 39).kind, Kind::kFloor);
  // A canvas made again at another size has not been picked yet.
  engine.GetCanvas()->Init(48, 30, kTopDown, nullptr, nullptr);
  EXPECT_EQ(engine.PickAt(10, 10), PickResult{});
  engine.Frame();
  EXPECT_EQ(engine.PickAt(24, 29).kind, Kind::kFloor);
  engine.Unload();
  EXPECT_EQ(engine.PickAt(24, 29), PickResult{});
}

TEST_F(EnginePickingTest, TintPickedRelightsTheSelectionThroughTheWorldsColourTable) {
  engine.SetPicking(true);
  engine.Frame();
  const Canvas& canvas = *engine.GetCanvas();
  std::vector<uint8_t> before(canvas.pixels, canvas.pixels + 64 * 40);
  const PickResult floor = engine.PickAt(32, 39);
  engine.TintPicked(floor);
  int32_t tinted = 0;
  for (int32_t y = 0; y < 40; ++y) {
    for (int32_t x = 0; x < 64; ++x) {
      const uint8_t was = before[static_cast<size_t>(y) * 64 + static_cast<size_t>(x)];
      // The fixture's table draws colour c at light L as (c + L) mod 255.
      const uint8_t want = engine.PickAt(x, y) == floor ? canvas.colorTable[was * 256 + 192] : was;
      ASSERT_EQ(canvas.rowTable[y][x], want) << x << "," << y;
      tinted += engine.PickAt(x, y) == floor;
    }
  }
  EXPECT_GT(tinted, 64);
  // Without picking there is nothing to tint by.
  engine.SetPicking(false);
  before.assign(canvas.pixels, canvas.pixels + 64 * 40);
  engine.TintPicked(floor);
  EXPECT_EQ(std::vector<uint8_t>(canvas.pixels, canvas.pixels + 64 * 40), before);
}

// The demo world, built from its source, along the benchmark walk (every kind of surface, the
// sprites, the spinning bodies and thrown balls). Before each frame the canvas is filled with one
// colour, so that the pixels no drawer wrote in the frame show it.
class DemoWalkPickingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world::Diagnostics diagnostics;
    ASSERT_TRUE(world::BuildWorld(VAVODOR_DEMO_WORLD_DIR, dir.path(), diagnostics))
        << diagnostics.Text();
    const Status keysStatus = keys.Load(std::string(VAVODOR_DEMO_WORLD_DIR) + "/bench.keys");
    ASSERT_TRUE(keysStatus.ok()) << keysStatus.message();
  }
  // Loads the world afresh (which seeds the random numbers the balls use) and walks it, calling
  // seen(frame, engine) after every frame.
  template <typename Seen>
  void Walk(bool picking, int32_t orientation, uint8_t blank, Seen seen) {
    Engine engine;
    const std::string archive = (dir.path() / world::kArchiveFile).string();
    const Status status = engine.Load(kWidth, kHeight, orientation, archive.c_str(), 1);
    ASSERT_TRUE(status.ok()) << status.message();
    engine.SetPicking(picking);
    KeyboardControls controls;
    Canvas& canvas = *engine.GetCanvas();
    for (int64_t frame = 0; frame < keys.FrameCount(); ++frame) {
      std::memset(canvas.pixels, blank, kWidth * kHeight);
      engine.SetTime(static_cast<int32_t>(frame * 55));
      controls.ReadKeyboard(keys.ForFrame(frame), engine);
      engine.Frame();
      seen(frame, engine);
    }
  }
  // The picture, top row first.
  static std::vector<uint8_t> Picture(const Engine& engine) {
    const Canvas& canvas = *engine.GetCanvas();
    std::vector<uint8_t> rows;
    for (int32_t y = 0; y < kHeight; ++y)
      rows.insert(rows.end(), canvas.rowTable[y], canvas.rowTable[y] + kWidth);
    return rows;
  }

  static constexpr int32_t kWidth = 320;
  static constexpr int32_t kHeight = 200;
  test::TempDir dir;
  render_tool::KeysScript keys;
};

// Each frame is the same byte for byte with picking as without; and a pixel is named nothing
// exactly where no drawer wrote it: where a canvas filled with another colour before the frame
// shows another colour after it.
TEST_F(DemoWalkPickingTest, EveryFrameIsTheSameWithPickingAndNamesWhatWroteEachPixel) {
  for (int32_t orientation : {kTopDown, kBottomUp}) {
    std::vector<std::vector<uint8_t>> plain;
    Walk(false, orientation, 0,
         [&](int64_t, const Engine& engine) { plain.push_back(Picture(engine)); });
    ASSERT_EQ(static_cast<int64_t>(plain.size()), keys.FrameCount());
    Walk(true, orientation, 0, [&](int64_t frame, const Engine& engine) {
      ASSERT_EQ(Picture(engine), plain[static_cast<size_t>(frame)])
          << "frame " << frame << ", orientation " << orientation;
    });
    int32_t kinds[6] = {};
    Walk(true, orientation, 255, [&](int64_t frame, const Engine& engine) {
      const std::vector<uint8_t> picture = Picture(engine);
      const std::vector<uint8_t>& onZero = plain[static_cast<size_t>(frame)];
      for (int32_t y = 0; y < kHeight; ++y) {
        for (int32_t x = 0; x < kWidth; ++x) {
          const size_t at = static_cast<size_t>(y * kWidth + x);
          const PickResult pick = engine.PickAt(x, y);
          ASSERT_EQ(pick.kind == Kind::kNothing, picture[at] != onZero[at])
              << "frame " << frame << ", pixel " << x << "," << y << ", orientation " << orientation
              << ": named " << static_cast<int>(pick.kind);
          ++kinds[static_cast<int>(pick.kind)];
        }
      }
    });
    for (Kind kind :
         {Kind::kWall, Kind::kFloor, Kind::kCeiling, Kind::kBitmapObject, Kind::kPolygonObject}) {
      EXPECT_GT(kinds[static_cast<int>(kind)], 0) << "kind " << static_cast<int>(kind);
    }
  }
}

}  // namespace
}  // namespace vavodor
