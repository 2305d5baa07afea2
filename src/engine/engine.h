// The engine: the one object that owns a loaded world (the archive, the map, the camera, the
// canvas, the node pool and the thrown balls) and is driven once per frame.
//
// The shell creates one engine and loads it from the archive in one call; from then on it calls
// the movement operations from the keyboard poll, SetTime and Frame, which renders into the
// canvas. The engine knows nothing of windows or screens: a display surface may lend the canvas
// its memory (Canvas::UseExternalPixels). Every operation runs on the shell's one thread, and
// every one of them does nothing until a Load has succeeded.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "data/object_list.h"
#include "data/status.h"
#include "render/frame_threads.h"
#include "render/pick.h"
#include "render/pick_tint.h"

namespace vavodor {

struct Ball;
class Camera;
class Canvas;
class Map;
class NodePool;
class PickBuffer;
class ResMgr;

// The world's shape of the node pool: cells carved from a 5000-byte block of 12-byte cells.
inline constexpr int32_t kNodePoolBytes = 5000;
inline constexpr int32_t kNodeCellBytes = 12;
inline constexpr int32_t kEyeHeight = 65;        // world units above the floor
inline constexpr int32_t kWorldGravity = -4;     // world units per frame²
inline constexpr int32_t kDefaultWalkStep = 20;  // world units, or 1/2048 turn, per frame
inline constexpr int32_t kDefaultRunStep = 50;

class Engine {
 public:
  Engine();
  virtual ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // Builds the world from the archive at archiveName for a renderWidth × renderHeight canvas
  // with the given row order (kBottomUp or kTopDown), after seeding std::rand with seed. On
  // failure the message is the one of the loader that failed, everything taken is released
  // again, and the engine stays unloaded. A loaded engine is unloaded first.
  virtual Status Load(int32_t renderWidth, int32_t renderHeight, int32_t orientation,
                      const char* archiveName, uint32_t seed);
  virtual void Unload();
  // Steps the balls, then renders the frame into the canvas.
  virtual void Frame();
  virtual void Resize(int32_t /*width*/, int32_t /*height*/) {}
  virtual ResMgr* GetResMgr() const { return resMgr.get(); }
  virtual Map* GetMap() const { return map.get(); }
  virtual Camera* GetCamera() const { return camera.get(); }
  virtual Canvas* GetCanvas() const { return canvas.get(); }
  virtual int32_t GetWalkStep() const { return walkStep; }
  virtual void SetWalkStep(int32_t step) { walkStep = step; }
  // t in ms; the map's time and timeDelta receive the same values.
  virtual void SetTime(int32_t t);
  virtual int32_t GetRunStep() const { return runStep; }
  virtual void SetRunStep(int32_t step) { runStep = step; }
  // Walk or turn by runStep when run, else walkStep. Strafing changes only the turns, which then
  // step sideways without changing the heading. The camera walks without relinking, so a "No
  // Entry" floor stops it.
  virtual void MoveForward(bool run, bool strafe);
  virtual void MoveBackward(bool run, bool strafe);
  virtual void TurnLeft(bool run, bool strafe);
  virtual void TurnRight(bool run, bool strafe);
  virtual void LookDown(int32_t n);
  virtual void LookUp(int32_t n);
  virtual void LookStraight();
  // Raises the camera by n world units; gravity brings it back.
  virtual void Jump(int32_t n);
  virtual void ThrowBall();
  // How many threads draw each frame, in column strips (render/frame_threads.h): 1 draws it on
  // the calling thread alone, and no pool exists; 0 asks for one per core. The pool lives until
  // the next change or the engine's end, loaded or not. Frames are the same byte for byte
  // whatever the count; a picked frame is always drawn on one thread.
  void SetRenderThreads(int32_t count);
  // The threads that draw a frame that is not picked: 1, or the pool's size.
  int32_t GetRenderThreads() const;
  // What the pool's frames have cost since it was made (render/frame_threads.h); none without.
  FrameThreads::Totals GetStripTotals() const;
  // The pool itself, for benchmarks that set it other work; null where one thread draws.
  FrameThreads* GetFrameThreads() const { return frameThreads.get(); }
  // Frames drawn at a set rate find the pool's threads asleep, and waking them takes from
  // microseconds to milliseconds: a caller that knows when its next frame comes calls
  // PrepareFrame FrameLeadMicroseconds() before it, so that they are running by then
  // (FrameThreads::WakeAhead). The lead is 0 where the next frame is drawn on one thread.
  void PrepareFrame();
  int64_t FrameLeadMicroseconds() const;
  // While picking is on, each frame records what drew each canvas pixel, for PickAt.
  void SetPicking(bool on) { picking = on; }
  bool IsPicking() const { return picking; }
  // What drew canvas pixel (x, y) of the last frame rendered with picking on; kNothing outside
  // the canvas or with picking off.
  PickResult PickAt(int32_t x, int32_t y) const;
  // That frame's record of what drew each pixel (render/pick_buffer.h); null with picking off,
  // before the first frame rendered with it on, and when the canvas has changed size since.
  const PickBuffer* GetPickBuffer() const;
  // Shows a selection in the frame just rendered: re-lights the canvas pixels that target drew
  // (render/pick_tint.h) through the world's colour table. Nothing without a pick buffer. Call
  // it after Frame and before the canvas is presented; the next Frame draws over it.
  void TintPicked(const PickResult& target, int32_t light = kPickTintLight);
  // The same for every target that selected accepts.
  void TintPicked(const std::function<bool(const PickResult&)>& selected,
                  int32_t light = kPickTintLight);

  virtual bool IsLoaded() const { return loaded; }
  virtual bool IsReady() const { return IsLoaded(); }

  // The balls in flight, the last thrown first; each item is a Ball (engine/ball.h) owned by
  // the engine.
  const ObjectList& GetBalls() const { return balls; }

 protected:
  // Lists a ball the engine then owns; a ball the full pool cannot list is freed at once.
  void AddBall(std::unique_ptr<Ball> ball);
  // Frees whatever the world holds, loaded or half-built.
  void ReleaseWorld();

 private:
  Status BuildWorld(int32_t renderWidth, int32_t renderHeight, int32_t orientation,
                    const char* archiveName);
  // The placed bitmap and polygon objects ("ABMPOBJS.TXT", "APLYOBJS.TXT").
  Status LoadPlacedObjects();
  void FreePlacedObjects();
  void StepBalls();
  // Whether the next frame is drawn by the pool: not picked, and large enough to share.
  bool NextFrameShared() const;
  // Frees a ball that is no longer listed.
  void FreeBall(const Ball* ball);
  void FreeBalls();
  int32_t Step(bool run) const { return run ? runStep : walkStep; }

  std::unique_ptr<ResMgr> resMgr;
  std::unique_ptr<Map> map;
  std::unique_ptr<Camera> camera;
  std::unique_ptr<Canvas> canvas;
  std::unique_ptr<NodePool> nodePool;  // theNodePool while the world is loaded
  ObjectList balls;  // the order of flight; a cell of the node pool each, as the world expects
  std::vector<std::unique_ptr<Ball>> ownedBalls;  // every ball listed in balls, in no order
  int32_t walkStep = kDefaultWalkStep;
  int32_t runStep = kDefaultRunStep;
  int32_t time = 0;       // ms, last value given to SetTime
  int32_t timeDelta = 0;  // ms between the last two values
  bool loaded = false;
  bool picking = false;
  // The last frame rendered with picking on; emptied by a frame rendered with it off, so that
  // it never names objects of an older frame that may be gone.
  std::unique_ptr<PickBuffer> pickBuffer;
  std::unique_ptr<FrameThreads> frameThreads;  // null: one thread draws
};

}  // namespace vavodor
