// A pool of threads that draws one frame in vertical strips, living as long as its owner (the
// engine). The sector renderer (DrawFrame, render/sector_renderer.h) walks the regions and
// projects them on the calling thread, as a frame drawn at once does, and lists what it would
// draw in painter's order; then every thread of the pool draws that list into its own strip of
// columns, with the clip windows of the whole frame and its writes kept to the strip
// (RenderState::columnsLeft, columnsRight). The strips together are the frame drawn at once,
// byte for byte.
//
// The strips follow the work: each thread times its strip, and the next frame's strips split the
// columns so that each gets an equal share of the cost measured (per column, averaged over the
// last frames). A pool of one thread is never made: with one thread the frame is drawn as before.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "render/canvas.h"

namespace vavodor {

class FrameThreads {
 public:
  // threads ≥ 2: threads − 1 workers are started, and the thread that calls Run draws the
  // first strip itself.
  explicit FrameThreads(int32_t threads);
  ~FrameThreads();
  FrameThreads(const FrameThreads&) = delete;
  FrameThreads& operator=(const FrameThreads&) = delete;

  int32_t Threads() const { return threads; }

  // What each thread does for a frame: draw(strip, canvas, left, right) for strip 0 …
  // Threads() − 1, strip 0 on the calling thread with the frame's canvas, the others on a
  // canvas of their own that shares its pixels and tables (MirrorOf) and has scratch buffers of
  // its own. Returns when all strips are drawn.
  using StripJob = void (*)(void* context, int32_t strip, Canvas& canvas, int32_t left,
                            int32_t right);
  void Run(Canvas& frame, StripJob job, void* context);

  // Strip i's columns in the last Run, [left, right).
  int32_t StripLeft(int32_t i) const { return bounds[static_cast<size_t>(i)]; }
  int32_t StripRight(int32_t i) const { return bounds[static_cast<size_t>(i) + 1]; }

 private:
  void Work(int32_t worker);
  // Takes strips until none is left.
  void DrawStrips(Canvas& canvas);
  // Splits width columns into strips of equal measured cost.
  void Balance(int32_t width);
  void Measure();

  int32_t threads;
  int32_t strips;
  std::vector<std::thread> workers;
  std::vector<std::unique_ptr<Canvas>> canvases;  // of workers 1 …
  std::vector<int32_t> bounds;                    // strips + 1 column edges
  std::vector<double> columnCost;                 // ns per column, smoothed over frames
  std::vector<int64_t> stripTime;                 // ns each strip took in the last Run
  Canvas* frameCanvas = nullptr;
  StripJob job = nullptr;
  void* jobContext = nullptr;
  std::atomic<uint32_t> generation{0};  // advances for every frame, and to stop
  std::atomic<int32_t> nextStrip{0};    // the next strip of the frame to take
  std::atomic<int32_t> unfinished{0};   // workers still drawing the current frame
  std::atomic<bool> stopping{false};
};

}  // namespace vavodor
