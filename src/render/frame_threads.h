// A pool of threads that draws one frame in vertical strips, living as long as its owner (the
// engine). The sector renderer (DrawFrame, render/sector_renderer.h) walks the regions and
// projects them on the calling thread, as a frame drawn at once does, and lists what it would
// draw in painter's order; meanwhile every other thread of the pool draws that list, as it
// grows, into its own strip of columns, with the clip windows of the whole frame and its writes
// kept to the strip (RenderState::columnsLeft, columnsRight); the calling thread draws the
// first strip once the walk is done. The strips together are the frame drawn at once, byte for
// byte.
//
// The strips follow the work: each strip's time from the start of the frame to its end is
// measured, and the next frame's strips split the columns so that each gets an equal share of
// the cost per column measured (by groups of columns that end where a cache line of a row does,
// averaged over the last frames); the
// first strip's time includes the walk. A pool of one thread is never made: with one thread the
// frame is drawn as before.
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
  // threads ≥ 2: threads − 1 workers are started; the thread that calls Begin and Finish draws
  // the first strip itself.
  explicit FrameThreads(int32_t threads);
  ~FrameThreads();
  FrameThreads(const FrameThreads&) = delete;
  FrameThreads& operator=(const FrameThreads&) = delete;

  int32_t Threads() const { return threads; }
  // How many strips a frame this many columns wide is drawn in: narrow frames use fewer
  // threads, and one strip means the frame is best drawn at once, without the pool.
  int32_t StripsFor(int32_t width) const;

  // What a worker does for a frame: draw(context, strip, canvas, left, right) for its strip
  // (1 … Threads() − 1), on a canvas of its own that shares the frame canvas's pixels and tables
  // (Canvas::MirrorOf) and has scratch buffers of its own; it returns once the frame's list is
  // complete and drawn.
  using StripJob = void (*)(void* context, int32_t strip, Canvas& canvas, int32_t left,
                            int32_t right);
  // Starts a frame on frame: picks the strips and sets the workers going.
  void Begin(Canvas& frame, StripJob job, void* context);
  // After the calling thread has drawn strip 0: waits for the workers, and measures.
  void Finish();

  // Strip i's columns in the current frame, [left, right).
  int32_t StripLeft(int32_t i) const { return bounds[static_cast<size_t>(i)]; }
  int32_t StripRight(int32_t i) const { return bounds[static_cast<size_t>(i) + 1]; }

 private:
  void Work(int32_t worker);
  // Splits the frame's columns into strips of equal measured cost.
  void Balance(const Canvas& frame);
  // The first column of a group of columns; groups end where cache lines of a row do.
  int32_t GroupStart(int32_t group) const;
  void Measure();

  int32_t threads;
  std::vector<std::thread> workers;
  std::vector<std::unique_ptr<Canvas>> canvases;  // of strips 1 …
  std::vector<int32_t> bounds;                    // Threads() + 1 column edges
  std::vector<double> groupCost;   // ns per group of columns (frame_threads.cpp), smoothed
  int32_t canvasWidth = -1;        // the columns groupCost is of
  int32_t firstEdge = 0;           // the column where the second group begins
  std::vector<int64_t> stripTime;  // ns from Begin to the end of each strip
  int64_t beginNs = 0;
  Canvas* frameCanvas = nullptr;
  StripJob job = nullptr;
  void* jobContext = nullptr;
  std::atomic<uint32_t> generation{0};  // advances for every frame, and to stop
  std::atomic<int32_t> unfinished{0};   // workers still drawing the current frame
  std::atomic<bool> stopping{false};
};

// Waits a moment for another thread: a pause, and after many a yield of the processor.
void WaitBriefly(int32_t& spins);

}  // namespace vavodor
