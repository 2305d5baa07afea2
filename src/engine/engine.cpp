/*
 * Builds a world from an archive, steps and draws it frame by frame, and tears it down in a fixed
 * order. Load runs BuildWorld and, on an error or a failed allocation, hands the half-built world
 * to ReleaseWorld, which Unload and the destructor also use. Movement calls change the camera or
 * canvas, and Frame then steps the balls and draws, either recording picks on one thread or using
 * the thread pool if there is one. Balls are listed through cells of the shared node pool but
 * owned by a separate vector, so the two have to change together.
 */
#include "engine/engine.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <string>
#include <thread>
#include <utility>

#include "data/node_pool.h"
#include "data/res_mgr.h"
#include "engine/ball.h"
#include "engine/magic_balls.h"
#include "render/canvas.h"
#include "render/frame_threads.h"
#include "render/pick_buffer.h"
#include "render/render_state.h"
#include "render/sector_renderer.h"
#include "world/camera.h"
#include "world/map.h"
#include "world/object_lists.h"

namespace vavodor {

namespace {

// The archive is read whole into memory and its directory hashed into 99 buckets.
constexpr int32_t kArchiveBuckets = 99;
// A quarter turn, 1/2048 turn: strafing walks along the heading turned by this.
constexpr int32_t kQuarterTurn = 512;

}  // namespace

Engine::Engine() = default;

Engine::~Engine() {
  ReleaseWorld();
}

Status Engine::Load(int32_t renderWidth, int32_t renderHeight, int32_t orientation,
                    const char* archiveName, uint32_t seed) {
  // This releases a world only if one is loaded; a Load that failed has already released its own.
  Unload();
  std::srand(seed);
  Status status;
  // The loaders report the allocations their data sizes; this catches whatever else runs out.
  try {
    status = BuildWorld(renderWidth, renderHeight, orientation, archiveName);
  } catch (const std::bad_alloc&) {
    status = Status::Error(std::string(archiveName != nullptr ? archiveName : "the world") +
                           ": out of memory while loading the world");
  }
  if (!status.ok()) {
    ReleaseWorld();
    return status;
  }
  loaded = true;
  return status;
}

Status Engine::BuildWorld(int32_t renderWidth, int32_t renderHeight, int32_t orientation,
                          const char* archiveName) {
  resMgr = std::make_unique<ResMgr>();
  map = std::make_unique<Map>();
  camera = std::make_unique<Camera>();
  canvas = std::make_unique<Canvas>();
  nodePool = std::make_unique<NodePool>();
  // 5000 bytes hold at most 416 whole cells of 12 bytes, and listed balls draw on the same supply
  // as the regions' lists.
  nodePool->Init(kNodePoolBytes, kNodeCellBytes);
  // The global pointer is set before the map and the placed objects are loaded, since the regions'
  // lists take their nodes from this pool.
  theNodePool = nodePool.get();

  if (!resMgr->Open(archiveName, kResMemory, 1, kArchiveBuckets)) {
    return Status::Error(resMgr->Error());
  }
  if (renderWidth < 4 || renderHeight < 1) {
    return Status::Error("the render size " + std::to_string(renderWidth) + "x" +
                         std::to_string(renderHeight) + " is too small");
  }
  canvas->Init(renderWidth, renderHeight, orientation, nullptr, nullptr);
  if (Status s = canvas->LoadPalette(*resMgr, "GLOBAL.PAL"); !s.ok()) {
    return s;
  }
  if (Status s = canvas->LoadColorTable(*resMgr, "GLOBAL.CLT"); !s.ok()) {
    return s;
  }
  if (Status s = map->Load(*resMgr, "MAP.RAM"); !s.ok()) {
    return s;
  }
  map->gravity = kWorldGravity;
  // The start position is read from regions[0] just below, so an empty vector has to be turned
  // away first.
  if (map->regions.empty() || map->sectors.empty()) {
    return Status::Error("MAP.RAM: the map has no region or no sector to start in");
  }
  const int32_t startX = map->regions[0].refX;
  const int32_t startZ = map->regions[0].refZ;
  if (!camera->Attach(map.get(), kEyeHeight)) {
    return Status::Error("MAP.RAM: the camera's first sector has no region to stand in");
  }
  // The buffers are sized from both the canvas and the map, so this waits until both are loaded.
  SizeClipBuffers(*canvas, *map);
  camera->verticalMode = kVerticalWalker;
  camera->MoveTo(startX, startZ, true);
  if (Status s = LoadPlacedObjects(); !s.ok()) {
    return s;
  }
  return map->sky.Load(*resMgr, "DUNES.BIN");
}

Status Engine::LoadPlacedObjects() {
  int32_t lines = 0;
  if (Status s = ReadPlacedBitmapObjects(*map, *resMgr, "ABMPOBJS.TXT", lines); !s.ok()) {
    return s;
  }
  return ReadPlacedPolygonObjects(*map, *resMgr, "APLYOBJS.TXT", lines);
}

void Engine::FreePlacedObjects() {
  if (map != nullptr) {
    map->FreePlacedObjects();
  }
}

void Engine::Unload() {
  if (!loaded) {
    return;
  }
  ReleaseWorld();
}

// Works on a half-built world too, hence the null tests. The order matters: balls leave their list
// while its pool still exists, the pick buffer goes before the records it names, and the pool goes
// after the map whose lists use it.
void Engine::ReleaseWorld() {
  FreeBalls();
  if (resMgr != nullptr) {
    resMgr->Close();
  }
  FreePlacedObjects();
  // The render state may still point at this camera, which is about to be freed. If another camera
  // is current, the state is left as it is.
  if (renderState.currentCamera == camera.get()) {
    ClearRenderState();
  }
  pickBuffer.reset();  // its targets are records of the world
  map.reset();
  camera.reset();
  canvas.reset();
  resMgr.reset();
  // The regions' lists and the ball list drew their nodes from the pool; they are gone with the
  // map, and the ball list is empty.
  balls = ObjectList();
  // The global is cleared only while it still names this engine's pool, so a pool installed since
  // by another engine stays in place.
  if (theNodePool == nodePool.get()) {
    theNodePool = nullptr;
  }
  nodePool.reset();
  loaded = false;
}

void Engine::Frame() {
  if (!loaded) {
    return;
  }
  StepBalls();
  if (!picking) {
    // Clearing the old picks here keeps them from naming balls that StepBalls has just freed.
    if (pickBuffer != nullptr)
      pickBuffer->Clear();
    DrawFrame(*GetCamera(), *GetCanvas(), nullptr, frameThreads.get());
    return;
  }
  if (pickBuffer == nullptr)
    pickBuffer = std::make_unique<PickBuffer>();
  DrawFrame(*GetCamera(), *GetCanvas(), pickBuffer.get());
}

void Engine::SetRenderThreads(int32_t count) {
  // hardware_concurrency may return 0 when the count is unknown; max turns that into one thread.
  if (count <= 0)
    count = static_cast<int32_t>(std::max(1u, std::thread::hardware_concurrency()));
  if (count == GetRenderThreads())
    return;
  // The old pool is destroyed before the new one is made, so their threads never exist side by
  // side.
  frameThreads.reset();
  if (count > 1)
    frameThreads = std::make_unique<FrameThreads>(count);
}

int32_t Engine::GetRenderThreads() const {
  return frameThreads != nullptr ? frameThreads->Threads() : 1;
}

FrameThreads::Totals Engine::GetStripTotals() const {
  return frameThreads != nullptr ? frameThreads->GetTotals() : FrameThreads::Totals{};
}

bool Engine::NextFrameShared() const {
  const Canvas* canvas = loaded ? GetCanvas() : nullptr;
  return frameThreads != nullptr && !picking && canvas != nullptr &&
         frameThreads->Shares(canvas->width, canvas->height);
}

void Engine::PrepareFrame() {
  if (NextFrameShared())
    frameThreads->WakeAhead();
}

int64_t Engine::FrameLeadMicroseconds() const {
  // The division drops the remainder: 1999 ns gives a lead of 1 microsecond.
  return NextFrameShared() ? frameThreads->AheadNs() / 1000 : 0;
}

// SetTime(100) followed by SetTime(116) gives a timeDelta of 16. The last time outlives an unload,
// and a newly loaded map receives these values only at the next call.
void Engine::SetTime(int32_t t) {
  timeDelta = t - time;
  time = t;
  if (map != nullptr) {
    map->time = time;
    map->timeDelta = timeDelta;
  }
}

void Engine::MoveForward(bool run, bool /*strafe*/) {
  if (loaded) {
    camera->Walk(Step(run), false);
  }
}

void Engine::MoveBackward(bool run, bool /*strafe*/) {
  if (loaded) {
    camera->Walk(-Step(run), false);
  }
}

void Engine::TurnLeft(bool run, bool strafe) {
  if (!loaded) {
    return;
  }
  if (!strafe) {
    camera->yaw -= Step(run);
    return;
  }
  // Walk follows the camera's yaw, so the heading is turned for the step and then turned back:
  // from yaw 100 the walk runs at -412, and adding 512 gives 100 again.
  camera->yaw -= kQuarterTurn;
  camera->Walk(Step(run), false);
  camera->yaw += kQuarterTurn;
}

void Engine::TurnRight(bool run, bool strafe) {
  if (!loaded) {
    return;
  }
  if (!strafe) {
    camera->yaw += Step(run);
    return;
  }
  camera->yaw += kQuarterTurn;
  camera->Walk(Step(run), false);
  camera->yaw -= kQuarterTurn;
}

void Engine::LookDown(int32_t n) {
  if (loaded) {
    canvas->AdjustPitch(-n);
  }
}

void Engine::LookUp(int32_t n) {
  if (loaded) {
    canvas->AdjustPitch(n);
  }
}

void Engine::LookStraight() {
  if (loaded) {
    canvas->SetPitch(0);
  }
}

void Engine::Jump(int32_t n) {
  if (loaded) {
    camera->y += n;
  }
}

void Engine::ThrowBall() {
  if (!loaded) {
    return;
  }
  if (std::unique_ptr<Ball> ball = MakeThrownBall(*map, *camera)) {
    AddBall(std::move(ball));
  }
}

void Engine::AddBall(std::unique_ptr<Ball> ball) {
  // AddHead returns 0 when it gets no cell. The list keeps a bare pointer, so ownership moves to
  // ownedBalls only once the ball is listed; otherwise the ball is freed on return.
  if (balls.AddHead(ball.get()) != 0) {
    ownedBalls.push_back(std::move(ball));
    return;
  }
  // The pool is full: the ball cannot be stepped, so it is taken out of the world again.
  if (ball->object != nullptr) {
    ball->object->Unlink();
  }
}

void Engine::StepBalls() {
  // RemoveNode steps the cursor back, so Next() continues with the ball after a dead one.
  for (ListNode* node = balls.First(); node != nullptr; node = balls.Next()) {
    auto* ball = static_cast<Ball*>(node->item);
    if (StepBall(*ball)) {
      continue;
    }
    // The region's list still points at the ball's object and the node at the ball, so both links
    // are cut before FreeBall destroys them.
    ball->object->Unlink();
    balls.RemoveNode(node);
    FreeBall(ball);
  }
}

void Engine::FreeBall(const Ball* ball) {
  const auto owned =
      std::find_if(ownedBalls.begin(), ownedBalls.end(),
                   [ball](const std::unique_ptr<Ball>& b) { return b.get() == ball; });
  if (owned == ownedBalls.end()) {
    return;
  }
  // Swapping with the last element avoids shifting the vector; its order carries no meaning, as
  // the order of flight is kept in balls.
  std::swap(*owned, ownedBalls.back());
  ownedBalls.pop_back();
}

void Engine::FreeBalls() {
  // The balls' objects stay in their regions' lists, which go away with the map.
  while (ListNode* node = balls.head) {
    balls.RemoveNode(node);
  }
  ownedBalls.clear();
}

PickResult Engine::PickAt(int32_t x, int32_t y) const {
  const PickBuffer* pick = GetPickBuffer();
  return pick != nullptr ? pick->At(x, y) : PickResult{};
}

const PickBuffer* Engine::GetPickBuffer() const {
  // Each of these cases means there is no record that fits the present canvas; PickAt then answers
  // with a default PickResult and tinting does nothing.
  if (!picking || pickBuffer == nullptr || !pickBuffer->HoldsFrame() || canvas == nullptr)
    return nullptr;
  // A canvas made again at another size (Resize) has not been picked yet.
  if (pickBuffer->Width() != canvas->width || pickBuffer->Height() != canvas->height)
    return nullptr;
  return pickBuffer.get();
}

void Engine::TintPicked(const PickResult& target, int32_t light) {
  // The namespace is spelled out because the member of the same name would otherwise hide the free
  // function.
  if (const PickBuffer* pick = GetPickBuffer())
    vavodor::TintPicked(*canvas, *pick, target, canvas->colorTable, light);
}

void Engine::TintPicked(const std::function<bool(const PickResult&)>& selected, int32_t light) {
  if (const PickBuffer* pick = GetPickBuffer())
    vavodor::TintPicked(*canvas, *pick, selected, canvas->colorTable, light);
}

}  // namespace vavodor
