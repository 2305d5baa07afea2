// A frame drawn in column strips on several threads is the frame drawn on one, byte for byte,
// and leaves the world as one thread does: the demo world (every kind of surface, the sky and
// backdrop walls, animated pictures, spinning bodies and thrown balls) along the walks of the
// golden frames, at sizes whose strips fall differently, at 2, 3, 8 and 15 threads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "data/object_list.h"
#include "engine/ball.h"
#include "engine/engine.h"
#include "engine/keyboard_controls.h"
#include "keys_script.h"
#include "render/canvas.h"
#include "render/render_state.h"
#include "support/archive_builder.h"
#include "world/bitmap_object.h"
#include "world/camera.h"
#include "world/map.h"
#include "world/world_object.h"
#include "world_build.h"

namespace vavodor {
namespace {

// What a frame leaves behind: its picture, top row first, and the state drawing advances or
// the walk changes (the camera, every placed object's place, picture and turn and whether it was
// projected in the frame, the balls, the render state's last window). The frame counter runs on
// from one walk to the next, so only what it stamped this frame is compared.
struct FrameRecord {
  std::vector<uint8_t> picture;
  std::vector<int32_t> state;
  bool operator==(const FrameRecord&) const = default;
};

void AddObject(std::vector<int32_t>& out, const WorldObject& o) {
  out.insert(out.end(), {o.x, o.y, o.z, o.yaw, o.rotX, o.rotZ, o.vy, o.drawn, o.distanceKey});
  if (const auto* picture = dynamic_cast<const BitmapObject*>(&o))
    out.insert(out.end(),
               {picture->currentFrame, static_cast<uint32_t>(picture->frameStamp) == frameNumber});
}

FrameRecord Record(const Engine& engine) {
  const Canvas& canvas = *engine.GetCanvas();
  FrameRecord r;
  for (int32_t y = 0; y < canvas.height; ++y)
    r.picture.insert(r.picture.end(), canvas.rowTable[y], canvas.rowTable[y] + canvas.width);
  AddObject(r.state, *engine.GetCamera());
  for (const auto& object : engine.GetMap()->placedObjects)
    AddObject(r.state, *object);
  for (const ListNode* node = engine.GetBalls().head; node != nullptr; node = node->next) {
    const auto* ball = static_cast<const Ball*>(node->item);
    r.state.insert(r.state.end(), {ball->life, ball->vy});
    AddObject(r.state, *ball->object);
  }
  r.state.push_back(renderState.clipWindow.right);
  return r;
}

struct Walk {
  const char* keys;  // relative to the source tree
  int32_t width;
  int32_t height;
  int32_t orientation;
};

class FrameThreadsTest : public ::testing::TestWithParam<int32_t> {
 protected:
  static void SetUpTestSuite() {
    dir = new test::TempDir;
    world::Diagnostics diagnostics;
    ASSERT_TRUE(world::BuildWorld(VAVODOR_DEMO_WORLD_DIR, dir->path(), diagnostics))
        << diagnostics.Text();
  }
  static void TearDownTestSuite() {
    delete dir;
    dir = nullptr;
  }

  // Every frame of the walk drawn by threads threads.
  static std::vector<FrameRecord> Frames(const Walk& walk, int32_t threads) {
    render_tool::KeysScript keys;
    const Status keysStatus = keys.Load(std::string(VAVODOR_SOURCE_DIR) + "/" + walk.keys);
    EXPECT_TRUE(keysStatus.ok()) << keysStatus.message();
    Engine engine;
    const std::string archive = (dir->path() / world::kArchiveFile).string();
    const Status status =
        engine.Load(walk.width, walk.height, walk.orientation, archive.c_str(), 1);
    EXPECT_TRUE(status.ok()) << status.message();
    std::vector<FrameRecord> frames;
    if (!status.ok())
      return frames;
    engine.SetRenderThreads(threads);
    EXPECT_EQ(engine.GetRenderThreads(), threads);
    KeyboardControls controls;
    for (int64_t frame = 0; frame < keys.FrameCount(); ++frame) {
      engine.SetTime(static_cast<int32_t>(frame * 55));
      controls.ReadKeyboard(keys.ForFrame(frame), engine);
      engine.Frame();
      frames.push_back(Record(engine));
    }
    return frames;
  }

  static test::TempDir* dir;
};

test::TempDir* FrameThreadsTest::dir = nullptr;

TEST_P(FrameThreadsTest, EveryFrameAndTheWorldAreThoseOfOneThread) {
  const int32_t threads = GetParam();
  const Walk walks[] = {
      {"worlds/demo/bench.keys", 320, 200, kTopDown},
      {"worlds/demo/bench.keys", 322, 201, kBottomUp},  // a width the strips do not divide
      {"tests/golden/objects.keys", 640, 400, kBottomUp},
      {"tests/golden/trace.keys", 96, 60, kTopDown},  // fewer columns than 15 strips of 16
  };
  for (const Walk& walk : walks) {
    SCOPED_TRACE(testing::Message() << walk.keys << " at " << walk.width << "x" << walk.height);
    const std::vector<FrameRecord> one = Frames(walk, 1);
    const std::vector<FrameRecord> many = Frames(walk, threads);
    ASSERT_EQ(many.size(), one.size());
    ASSERT_FALSE(one.empty());
    for (size_t f = 0; f < one.size(); ++f) {
      ASSERT_EQ(many[f].state, one[f].state) << "frame " << f;
      ASSERT_TRUE(many[f].picture == one[f].picture) << "frame " << f;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Threads, FrameThreadsTest, ::testing::Values(2, 3, 8, 15));

// One thread makes no pool; 0 asks for one per core.
TEST(RenderThreads, OneThreadMakesNoPoolAndZeroOnePerCore) {
  Engine engine;
  EXPECT_EQ(engine.GetRenderThreads(), 1);
  engine.SetRenderThreads(4);
  EXPECT_EQ(engine.GetRenderThreads(), 4);
  engine.SetRenderThreads(1);
  EXPECT_EQ(engine.GetRenderThreads(), 1);
  engine.SetRenderThreads(0);
  const int32_t cores = static_cast<int32_t>(std::max(1u, std::thread::hardware_concurrency()));
  EXPECT_EQ(engine.GetRenderThreads(), cores);
}

}  // namespace
}  // namespace vavodor
