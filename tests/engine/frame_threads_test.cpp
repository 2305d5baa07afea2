// A frame drawn in column strips on several threads is the frame drawn on one, byte for byte,
// and leaves the world as one thread does: the demo world (every kind of surface, the sky and
// backdrop walls, animated pictures, spinning bodies and thrown balls) along the walks of the
// golden frames, at sizes whose strips fall differently, at 2, 3, 8 and 15 threads.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "data/object_list.h"
#include "engine/ball.h"
#include "engine/engine.h"
#include "engine/keyboard_controls.h"
#include "keys_script.h"
#include "render/canvas.h"
#include "render/frame_threads.h"
#include "render/render_fixture.h"
#include "render/render_state.h"
#include "render/sector_renderer.h"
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

// The frames drawn on several threads, frame by frame, against those of one thread.
void ExpectSameFrames(const std::vector<FrameRecord>& many, const std::vector<FrameRecord>& one) {
  ASSERT_EQ(many.size(), one.size());
  for (size_t f = 0; f < one.size(); ++f) {
    ASSERT_EQ(many[f].state, one[f].state) << "frame " << f;
    ASSERT_TRUE(many[f].picture == one[f].picture) << "frame " << f;
  }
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

  // Every frame of the walk drawn by threads threads; with wakeAhead, the threads are woken
  // ahead of two frames in three, some of them a while before.
  static std::vector<FrameRecord> Frames(const Walk& walk, int32_t threads,
                                         bool wakeAhead = false) {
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
    cuts.clear();
    for (int64_t frame = 0; frame < keys.FrameCount(); ++frame) {
      engine.SetTime(static_cast<int32_t>(frame * 55));
      controls.ReadKeyboard(keys.ForFrame(frame), engine);
      const int64_t shared = engine.GetStripTotals().frames;
      if (wakeAhead && frame % 3 != 0) {
        engine.PrepareFrame();
        if (frame % 3 == 2)
          std::this_thread::sleep_for(std::chrono::microseconds(200));
      }
      engine.Frame();
      frames.push_back(Record(engine));
      if (const FrameThreads::Totals t = engine.GetStripTotals(); t.frames > shared)
        cuts.insert({t.last.strips, t.last.bands, t.last.whole});
    }
    return frames;
  }

  static test::TempDir* dir;
  // How the last walk's frames drawn in strips were cut.
  static std::set<std::tuple<int32_t, int32_t, int32_t>> cuts;  // strips, bands, whole strips
};

test::TempDir* FrameThreadsTest::dir = nullptr;
std::set<std::tuple<int32_t, int32_t, int32_t>> FrameThreadsTest::cuts;

TEST_P(FrameThreadsTest, EveryFrameAndTheWorldAreThoseOfOneThread) {
  const int32_t threads = GetParam();
  const Walk walks[] = {
      {"worlds/demo/bench.keys", 480, 300, kTopDown},
      {"worlds/demo/bench.keys", 482, 301, kBottomUp},  // a width the strips do not divide
      {"tests/golden/objects.keys", 640, 400, kBottomUp},
      {"tests/golden/trace.keys", 1280, 240, kTopDown},  // room for 15 strips and more
      {"tests/golden/trace.keys", 96, 60, kTopDown},     // too narrow to share: drawn at once
      {"tests/golden/trace.keys", 320, 200, kTopDown},   // five strips
      {"tests/golden/trace.keys", 192, 120, kTopDown},   // too small to share: drawn at once
  };
  for (const Walk& walk : walks) {
    SCOPED_TRACE(testing::Message() << walk.keys << " at " << walk.width << "x" << walk.height);
    const std::vector<FrameRecord> one = Frames(walk, 1);
    const std::vector<FrameRecord> many = Frames(walk, threads);
    // The long walk's frames drawn in strips are cut every way the pool tries; on 15 threads a
    // 480x300 frame has no other cut than its default, as the others would leave threads idle.
    if (!cuts.empty() && many.size() >= 300 && threads < 15) {
      EXPECT_GE(cuts.size(), 2u);
    }
    // Where strips outnumber the threads but not twice, whole strips and bands share the frame.
    if ((walk.width == 640 && threads == 8) || (walk.width == 1280 && threads == 15)) {
      EXPECT_TRUE(std::any_of(cuts.begin(), cuts.end(),
                              [](const auto& cut) { return std::get<2>(cut) > 0; }));
    }
    ASSERT_FALSE(one.empty());
    ASSERT_NO_FATAL_FAILURE(ExpectSameFrames(many, one));
  }
}

// Threads woken ahead of a frame, and waiting for it, draw it as the others do.
TEST_P(FrameThreadsTest, FramesWithTheThreadsWokenAheadAreThoseOfOneThread) {
  const Walk walk{"worlds/demo/bench.keys", 480, 300, kTopDown};
  const std::vector<FrameRecord> one = Frames(walk, 1);
  const std::vector<FrameRecord> many = Frames(walk, GetParam(), true);
  ExpectSameFrames(many, one);
}

// Only a frame the pool draws has threads to wake ahead of it.
TEST_P(FrameThreadsTest, ALeadAheadOfAFrameOnlyWhereThePoolDrawsIt) {
  const std::string archive = (dir->path() / world::kArchiveFile).string();
  struct Case {
    const char* what;
    int32_t threads;
    int32_t width;
    int32_t height;
    bool picking;
    bool lead;
  };
  const Case cases[] = {
      {"one thread", 1, 640, 400, false, false},
      {"in strips", GetParam(), 640, 400, false, true},
      {"picked", GetParam(), 640, 400, true, false},
      {"too small to share", GetParam(), 160, 100, false, false},
  };
  for (const Case& c : cases) {
    Engine engine;
    EXPECT_EQ(engine.FrameLeadMicroseconds(), 0) << c.what << ", nothing loaded";
    ASSERT_TRUE(engine.Load(c.width, c.height, kTopDown, archive.c_str(), 1).ok());
    engine.SetRenderThreads(c.threads);
    engine.SetPicking(c.picking);
    EXPECT_EQ(engine.FrameLeadMicroseconds(), 0) << c.what << ", before the first frame";
    engine.Frame();
    engine.PrepareFrame();
    engine.Frame();
    EXPECT_EQ(engine.FrameLeadMicroseconds() > 0, c.lead) << c.what;
  }
}

INSTANTIATE_TEST_SUITE_P(Threads, FrameThreadsTest, ::testing::Values(2, 3, 8, 15));

// A 4 × 4 grid of 100-unit rooms in three sectors of different floors and ceilings, so that
// every opening between rooms of two sectors has steps: a camera standing exactly on a corner or
// on the line of such an opening sees both of its sides face it, the case where projecting one
// side rewrites what the other side draws with, so the strips draw the list so far before it
// (these views make them do so some fifty times).
test::MapBuilder SteppedGrid() {
  test::MapBuilder map;
  map.AddSquareGrid(4, 4, 100, -200, -200);
  std::vector<uint32_t> sectorOf(map.regions.size(), 0);
  for (int32_t k = 1; k <= 2; ++k) {
    test::MapBuilder::SectorRecord stepped = test::SectorOf(-8 * k, 128 - 24 * k);
    for (uint32_t r = 0; r < map.regions.size(); ++r) {
      if ((r + r / 4) % 3 == static_cast<uint32_t>(k)) {
        stepped.regions.push_back(r);
        sectorOf[r] = static_cast<uint32_t>(k);
      }
    }
    map.AddSector(stepped);  // listed later, so it is the sector of its regions
  }
  for (uint32_t r = 0; r < map.regions.size(); ++r) {
    for (uint32_t w : map.regions[r]) {
      auto& wall = map.walls[w];
      if (wall.type == 2 && sectorOf[wall.region] != sectorOf[r]) {
        wall.type = 4;
        wall.sector = sectorOf[wall.region];
      }
    }
  }
  return map;
}

TEST(FrameThreadsOnLines, ACameraOnTheCornersAndLinesOfOpeningsSeesTheFrameOfOneThread) {
  test::RenderFixture world(SteppedGrid(), 480, 300);
  FrameThreads three(3);
  FrameThreads fifteen(15);
  const std::pair<int32_t, int32_t> places[] = {{0, 0},    {-100, 100}, {100, -100}, {0, 50},
                                                {50, 100}, {-100, -37}, {1, 0}};
  for (const auto& [x, z] : places) {
    world.camera.MoveTo(x, z, false);
    ASSERT_EQ(world.camera.x, x);
    for (int32_t yaw = 0; yaw < 2048; yaw += 32) {
      SCOPED_TRACE(testing::Message() << "at " << x << "," << z << ", yaw " << yaw);
      world.Place(x, 40, z, yaw,
                  static_cast<uint32_t>(world.camera.region - world.map.regions.data()));
      world.Draw();
      const std::vector<uint8_t> one(
          world.canvas.pixels, world.canvas.pixels + world.canvas.width * world.canvas.height);
      for (FrameThreads* pool : {&three, &fifteen}) {
        std::fill(world.canvas.pixels,
                  world.canvas.pixels + world.canvas.width * world.canvas.height, test::kUnpainted);
        DrawFrame(world.camera, world.canvas, nullptr, pool);
        ASSERT_TRUE(std::equal(one.begin(), one.end(), world.canvas.pixels))
            << pool->Threads() << " threads";
      }
    }
  }
}

// Draws a frame with a job that only counts how often each piece is drawn; gives back the counts.
std::vector<int32_t> DrawCounting(FrameThreads& pool, Canvas& canvas) {
  struct Drawn {
    std::atomic<int32_t> times[128];
  };
  Drawn drawn{};
  pool.Begin(
      canvas,
      [](void* context, int32_t strip, Canvas&, int32_t, int32_t) -> int64_t {
        static_cast<Drawn*>(context)->times[strip].fetch_add(1);
        return 1000;
      },
      &drawn);
  pool.Finish();
  std::vector<int32_t> times;
  for (int32_t i = 0; i < std::min(pool.Strips(), 128); ++i)
    times.push_back(drawn.times[i].load());
  return times;
}

// Whether the current frame's pieces (strips in bands of rows) cover every pixel exactly once.
bool PiecesCoverEveryPixelOnce(const FrameThreads& pool, int32_t width, int32_t height) {
  std::vector<int32_t> covered(static_cast<size_t>(width) * height, 0);
  for (int32_t i = 0; i < pool.Strips(); ++i) {
    for (int32_t y = pool.StripTop(i); y < pool.StripBottom(i); ++y) {
      for (int32_t x = pool.StripLeft(i); x < pool.StripRight(i); ++x)
        ++covered[static_cast<size_t>(y) * width + x];
    }
  }
  return std::all_of(covered.begin(), covered.end(), [](int32_t n) { return n == 1; });
}

// Two strips never write one cache line of a row: every inner strip edge is a column whose pixel
// starts a line, whatever the frame's address; the strips cover every column once, and each is
// drawn by exactly one thread, whichever takes it.
TEST(FrameThreadsStrips, EdgesFallWhereCacheLinesOfARowBeginAndEachStripIsDrawnOnce) {
  for (const int32_t width : {320, 640, 1920}) {
    for (const int32_t offset : {0, 4, 16, 48}) {
      SCOPED_TRACE(testing::Message() << width << " wide, " << offset << " bytes past a line");
      std::vector<uint8_t> memory(static_cast<size_t>(width) * 8 + 128);
      const auto misalign = reinterpret_cast<uintptr_t>(memory.data()) % 64;
      uint8_t* pixels = memory.data() + (64 - misalign) % 64 + offset;
      Canvas canvas;
      canvas.width = width;
      canvas.height = 8;
      canvas.pixels = pixels;
      FrameThreads pool(8);
      for (int32_t frame = 0; frame < 3; ++frame) {
        const std::vector<int32_t> times = DrawCounting(pool, canvas);
        ASSERT_GE(pool.Strips(), 2);
        ASSERT_LE(pool.Strips(), 64);
        for (int32_t i = 0; i < pool.Strips(); ++i) {
          EXPECT_EQ(times[static_cast<size_t>(i)], 1) << "piece " << i;
          const int32_t edge = pool.StripLeft(i);
          if (edge > 0 && edge < width) {
            EXPECT_EQ(reinterpret_cast<uintptr_t>(pixels + edge) % 64, 0u) << "edge " << edge;
          }
        }
        EXPECT_TRUE(PiecesCoverEveryPixelOnce(pool, width, 8));
      }
      canvas.pixels = nullptr;
    }
  }
}

// The pool tries other cuts of a frame than its default (LayoutTrial): each is the cut it
// said the frame would have (the walk sizes its records by that), and covers every pixel once.
TEST(FrameThreadsStrips, EveryCutTriedIsTheOneToldAndCoversTheFrameOnce) {
  using Cut = std::tuple<int32_t, int32_t, int32_t>;  // strips, bands, whole strips
  struct Case {
    int32_t width;
    int32_t threads;
    std::vector<Cut> seen;  // among the cuts tried, the default first
  };
  const Case cases[] = {
      // 30 strips, one band each, with two and four bands, and half as many strips.
      {1920, 15, {{30, 1, 0}, {30, 4, 0}, {15, 4, 0}}},
      // Ten strips for 8 threads: eight drawn whole and two in four bands, then ten whole.
      {640, 8, {{10, 4, 8}, {10, 1, 0}, {10, 2, 0}, {5, 4, 0}}},
      // As many strips as threads: a strip each, no band left over.
      {512, 8, {{8, 1, 0}, {8, 4, 0}, {4, 4, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " wide on " << c.threads << " threads");
    const int32_t height = 16;
    std::vector<uint8_t> memory(static_cast<size_t>(c.width) * height + 64);
    Canvas canvas;
    canvas.width = c.width;
    canvas.height = height;
    canvas.pixels = memory.data();
    FrameThreads pool(c.threads);
    std::set<Cut> cuts;
    for (int32_t frame = 0; frame < 400; ++frame) {
      SCOPED_TRACE(testing::Message() << "frame " << frame);
      const LayoutTrial::Layout told = pool.LayoutFor(c.width, height);
      if (frame == 0) {
        EXPECT_EQ(Cut(told.strips, told.bands, told.whole), c.seen[0]);
      }
      ASSERT_EQ(pool.PiecesFor(c.width, height), told.Pieces());
      const std::vector<int32_t> times = DrawCounting(pool, canvas);
      ASSERT_EQ(pool.Strips(), told.Pieces());
      ASSERT_LE(pool.Strips(), 128);
      EXPECT_EQ(pool.GetTotals().last, told);
      cuts.insert({told.strips, told.bands, told.whole});
      EXPECT_EQ(std::count(times.begin(), times.end(), 1), pool.Strips());
      ASSERT_TRUE(PiecesCoverEveryPixelOnce(pool, c.width, height));
    }
    EXPECT_GE(cuts.size(), 4u);
    for (const Cut& cut : c.seen) {
      EXPECT_TRUE(cuts.count(cut))
          << std::get<0>(cut) << "x" << std::get<1>(cut) << ", " << std::get<2>(cut) << " whole";
    }
    canvas.pixels = nullptr;
  }
}

// Where there are more strips than threads but not two for each (ten for 8 threads at 640
// columns), each thread's own pieces are a whole strip and a band of the strips left over, so
// that no thread has two strips while the others have one.
TEST(FrameThreadsStrips, StripsLeftOverFromOneAThreadAreSharedOutInBands) {
  const int32_t width = 640;
  const int32_t height = 400;
  std::vector<uint8_t> memory(static_cast<size_t>(width) * height + 64);
  Canvas canvas;
  canvas.width = width;
  canvas.height = height;
  canvas.pixels = memory.data();
  FrameThreads pool(8);
  DrawCounting(pool, canvas);
  ASSERT_EQ(pool.Strips(), 16);
  std::set<int32_t> bandedColumns;
  for (int32_t thread = 0; thread < 8; ++thread) {
    SCOPED_TRACE(testing::Message() << "thread " << thread);
    const int32_t whole = 2 * thread;  // the thread's own pieces, taken first
    const int32_t band = whole + 1;
    EXPECT_EQ(pool.StripTop(whole), 0);
    EXPECT_EQ(pool.StripBottom(whole), height);
    EXPECT_EQ(pool.StripBottom(band) - pool.StripTop(band), height / 4);
    bandedColumns.insert(pool.StripLeft(band));
  }
  EXPECT_EQ(bandedColumns.size(), 2u);  // the bands are of two strips
  EXPECT_TRUE(PiecesCoverEveryPixelOnce(pool, width, height));
  canvas.pixels = nullptr;
}

// A thread held up in one of its strips holds up only that strip: its other strips are drawn by
// the threads that are done with theirs.
TEST(FrameThreadsStrips, AThreadHeldUpDoesNotHoldUpItsOtherStrips) {
  struct Frame {
    std::atomic<int32_t> times[64];
    std::atomic<int32_t> done{0};
    int32_t strips = 0;  // pieces, in fact: strips in bands of rows
    int32_t held = 0;    // the second thread's first piece
    bool gaveUp = false;
  };
  std::vector<uint8_t> memory(1920 * 4 + 64);
  Canvas canvas;
  canvas.width = 1920;
  canvas.height = 4;
  canvas.pixels = memory.data();
  FrameThreads pool(4);
  for (int32_t frame = 0; frame < 5; ++frame) {
    Frame f{};
    f.strips = pool.PiecesFor(canvas.width, canvas.height);
    f.held = f.strips / pool.Threads();
    ASSERT_GE(f.strips, 2 * pool.Threads());
    pool.Begin(
        canvas,
        [](void* context, int32_t strip, Canvas&, int32_t, int32_t) -> int64_t {
          Frame& f = *static_cast<Frame*>(context);
          // The second thread's first strip waits for every other strip, its own second one
          // among them.
          if (strip == f.held) {
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while (f.done.load() < f.strips - 1) {
              if (std::chrono::steady_clock::now() > until) {
                f.gaveUp = true;
                break;
              }
              std::this_thread::yield();
            }
          }
          f.times[strip].fetch_add(1);
          f.done.fetch_add(1);
          return 1000;
        },
        &f);
    pool.Finish();
    EXPECT_FALSE(f.gaveUp) << "frame " << frame;
    for (int32_t i = 0; i < f.strips; ++i)
      EXPECT_EQ(f.times[i].load(), 1) << "frame " << frame << ", strip " << i;
  }
  canvas.pixels = nullptr;
}

// A frame of fewer strips than threads sets only as many threads going as it has strips; frames
// of many strips and of few follow each other, and every strip of each is drawn exactly once,
// by no more threads than there are strips.
TEST(FrameThreadsStrips, FramesOfFewStripsBetweenWideOnesAreEachDrawnWhole) {
  struct Frame {
    std::atomic<int32_t> times[64];
    std::mutex mutex;
    std::set<std::thread::id> threads;
  };
  std::vector<uint8_t> memory(1920 * 2 + 64);
  Canvas canvas;
  canvas.height = 2;
  canvas.pixels = memory.data();
  FrameThreads pool(8);
  for (int32_t round = 0; round < 20; ++round) {
    for (const int32_t width : {1920, 320, 128, 640, 1920, 192}) {
      SCOPED_TRACE(testing::Message() << "round " << round << ", " << width << " wide");
      canvas.width = width;
      Frame f{};
      pool.Begin(
          canvas,
          [](void* context, int32_t strip, Canvas&, int32_t, int32_t) -> int64_t {
            Frame& f = *static_cast<Frame*>(context);
            f.times[strip].fetch_add(1);
            const std::lock_guard lock(f.mutex);
            f.threads.insert(std::this_thread::get_id());
            return 1000;
          },
          &f);
      pool.Finish();
      for (int32_t i = 0; i < pool.Strips(); ++i)
        ASSERT_EQ(f.times[i].load(), 1) << "strip " << i;
      EXPECT_LE(static_cast<int32_t>(f.threads.size()), pool.Strips());
    }
  }
  canvas.pixels = nullptr;
}

// The threads of this process, where the system lists them.
int32_t ProcessThreads() {
  int32_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task"))
    ++count;
  return count;
}

// A pool starts a worker only when a frame first needs it: frames of two strips run one worker
// of seven, and a wide frame then starts the rest.
TEST(FrameThreadsStrips, WorkersAreStartedByTheFirstFrameThatNeedsThem) {
  if (!std::filesystem::exists("/proc/self/task"))
    GTEST_SKIP() << "no /proc/self/task to count threads in";
  std::vector<uint8_t> memory(1920 * 2 + 64);
  Canvas canvas;
  canvas.height = 1;  // one band of rows: each strip is one piece
  canvas.pixels = memory.data();
  const int32_t before = ProcessThreads();
  FrameThreads pool(8);
  EXPECT_EQ(ProcessThreads(), before);
  const auto draw = [&](int32_t width) {
    canvas.width = width;
    pool.Begin(
        canvas, [](void*, int32_t, Canvas&, int32_t, int32_t) -> int64_t { return 1000; }, nullptr);
    pool.Finish();
    return pool.Strips();
  };
  for (int32_t frame = 0; frame < 5; ++frame)
    ASSERT_EQ(draw(128), 2);
  EXPECT_EQ(ProcessThreads(), before + 1);
  ASSERT_GE(draw(1920), 8);
  EXPECT_EQ(ProcessThreads(), before + 7);
  canvas.pixels = nullptr;
}

// Workers woken ahead of a frame draw it whether it comes at once, while they wait, or after they
// have given up waiting and gone back to sleep; woken ahead of none, they are still stopped.
TEST(FrameThreadsStrips, WorkersWokenAheadDrawTheFrameWheneverItComes) {
  std::vector<uint8_t> pixels(640 * 8);
  Canvas canvas;
  canvas.width = 640;
  canvas.height = 8;
  canvas.pixels = pixels.data();
  {
    FrameThreads pool(4);
    pool.WakeAhead();  // no frame yet, no worker started
    EXPECT_EQ(pool.AheadNs(), 0);
    for (int32_t frame = 0; frame < 12; ++frame) {
      SCOPED_TRACE(testing::Message() << "frame " << frame);
      if (frame % 4 != 0)
        pool.WakeAhead();
      if (frame % 4 == 2)
        std::this_thread::sleep_for(std::chrono::microseconds(300));  // while they wait
      if (frame % 4 == 3)  // after they have gone back to sleep
        std::this_thread::sleep_for(std::chrono::nanoseconds(3 * pool.AheadNs() + 2'000'000));
      const std::vector<int32_t> times = DrawCounting(pool, canvas);
      ASSERT_GE(pool.Strips(), 4);
      for (int32_t i = 0; i < pool.Strips(); ++i)
        EXPECT_EQ(times[static_cast<size_t>(i)], 1) << "piece " << i;
      EXPECT_GT(pool.AheadNs(), 0);
    }
    pool.WakeAhead();
  }
  canvas.pixels = nullptr;
}

// Narrow frames and small ones are drawn at once, the others in strips.
TEST(FrameThreadsStrips, NarrowAndSmallFramesAreDrawnAtOnce) {
  FrameThreads pool(8);
  struct Size {
    int32_t width;
    int32_t height;
    bool shared;
  };
  for (const Size size : {Size{96, 2000, false}, Size{127, 1200, false}, Size{192, 120, false},
                          Size{256, 160, true}, Size{320, 200, true}, Size{640, 400, true},
                          Size{1920, 1200, true}, Size{1920, 20, false}, Size{0, 0, false}}) {
    EXPECT_EQ(pool.Shares(size.width, size.height), size.shared)
        << size.width << "x" << size.height;
  }
}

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
