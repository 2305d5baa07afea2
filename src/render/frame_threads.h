// A pool of threads that draws one frame in vertical strips, living as long as its owner (the
// engine). The sector renderer (DrawFrame, render/sector_renderer.h) walks the regions and
// projects them on the calling thread, as a frame drawn at once does, and lists what it would
// draw in painter's order; meanwhile the other threads of the pool each take a strip of columns
// and draw that list, as it grows, into it, with the clip windows of the whole frame and its
// writes kept to the strip (RenderState::columnsLeft, columnsRight). The calling thread joins
// them once the walk is done. The strips together are the frame drawn at once, byte for byte.
//
// Each thread has strips of its own (about two), which it takes first, as their lines of the
// frame are likely still in its cache; a thread done with its own takes those of others that
// nobody has begun, so that a thread woken late, or slowed, holds up the frame by one strip at
// most. The strips also follow the work: each strip's drawing time is measured (without its
// waits for the list), and the next frame's strips split the columns so that each gets an equal
// share of the cost per column measured (by groups of columns that end where a cache line of a
// row does, averaged over the last frames). A frame of fewer strips than threads draws each strip
// in bands of rows (RenderState::rowsTop, rowsBottom), each band a piece taken as a strip is, so
// that more threads have work; the pieces are then what the threads take, and Strips() counts
// them. A frame of more strips than threads but fewer than two a thread draws a strip a thread
// whole and the rest in bands, a band or so a thread, so that each thread has as much to draw.
// Other frames are drawn in whole strips by default; at each frame size the pool also tries a few
// other cuts, wider strips and more bands among them, and keeps to the fastest (LayoutTrial). A
// frame of fewer pieces than threads is drawn by as many threads as it has pieces, the others left
// asleep (or not yet started). A pool of one thread is never made: with one thread the frame is
// drawn as before.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "render/canvas.h"
#include "render/layout_trial.h"

namespace vavodor {

class FrameThreads {
 public:
  // threads ≥ 2: up to threads − 1 workers, each started by the first frame that needs it; the
  // thread that calls Begin and Finish is the last of them.
  explicit FrameThreads(int32_t threads);
  ~FrameThreads();
  FrameThreads(const FrameThreads&) = delete;
  FrameThreads& operator=(const FrameThreads&) = delete;

  int32_t Threads() const { return threads; }
  // How many strips a frame this many columns wide is drawn in: narrow frames have fewer, and
  // one strip means the frame is best drawn at once, without the pool.
  int32_t StripsFor(int32_t width) const;
  // How the next frame of this size drawn in strips is cut: its strips, each in bands of rows.
  LayoutTrial::Layout LayoutFor(int32_t width, int32_t height) const;
  // How many pieces the next frame of this size drawn in strips is drawn in.
  int32_t PiecesFor(int32_t width, int32_t height) const {
    return LayoutFor(width, height).Pieces();
  }
  // Whether a frame of this size is drawn in strips: not one of one strip, nor a small one,
  // which takes about as long as starting the threads and waiting for the slowest.
  bool Shares(int32_t width, int32_t height) const;

  // What a thread does with a strip it has taken: draw(context, strip, canvas, left, right) draws
  // the strip's columns [left, right) on a canvas of the thread's own that shares the frame
  // canvas's pixels and tables (Canvas::MirrorOf; the calling thread's is the frame canvas) and
  // has scratch buffers of its own, and returns once the frame's list is complete and drawn. It
  // gives back the nanoseconds it spent drawing, its waits for the list left out.
  using StripJob = int64_t (*)(void* context, int32_t strip, Canvas& canvas, int32_t left,
                               int32_t right);
  // Starts a frame on frame: picks the strips and sets the workers going.
  void Begin(Canvas& frame, StripJob job, void* context);
  // The next strip nobody has taken, or −1 when none is left: for the calling thread, which must
  // draw a strip it takes before Finish and tell its cost (Drawn).
  int32_t Take();
  void Drawn(int32_t strip, int64_t ns);
  // After the walk: the calling thread takes and draws strips with the frame's job until none
  // is left, waits for the workers, and measures.
  void Finish();

  // Wakes the workers that the last frame drew with, ahead of the next, which the caller means
  // to begin in about AheadNs(): a thread that sleeps takes from some microseconds (a core
  // leaving its idle state) to milliseconds (the core of a virtual machine) to wake, and a
  // frame drawn at a set rate finds every worker asleep. They wait for the frame, spinning, for
  // up to twice that and a millisecond more, then sleep again. From the thread that calls Begin.
  void WakeAhead();
  // How long before a frame to call WakeAhead: the longest a worker took of late to wake, and
  // half as much again; 0 before the first frame drawn in strips.
  int64_t AheadNs() const;

  // What the frames drawn in strips have cost so far: their count, and the drawing time of all
  // their strips together (without waits), which is one thread's frame time if every thread
  // ran as fast as one alone and nothing waited.
  struct Totals {
    int64_t frames = 0;
    int64_t drawNs = 0;
    LayoutTrial::Layout last;  // how the last frame was cut
  };
  Totals GetTotals() const { return totals; }

  // The pieces of the current frame, and piece i's columns, [left, right), and rows, [top,
  // bottom).
  int32_t Strips() const { return strips; }
  int32_t StripLeft(int32_t i) const { return bounds[PieceAt(i).strip]; }
  int32_t StripRight(int32_t i) const { return bounds[PieceAt(i).strip + 1]; }
  int32_t StripTop(int32_t i) const { return PieceAt(i).top; }
  int32_t StripBottom(int32_t i) const { return PieceAt(i).bottom; }

 private:
  void Work(int32_t worker);
  // Sets the worker going on the current frame, or to stop.
  void Wake(int32_t worker);
  // Sets going the threads that thread wakes for a frame drawn by drawing threads: the caller
  // (0) and each worker wake two more.
  void WakeFrom(int32_t thread, int32_t drawing);
  // The frame a worker waits for ahead of it, by its frame word; false when none came in time.
  bool AwaitFrame(uint32_t lastFrame, uint64_t& word) const;
  struct WakeWord;
  // Spins, then sleeps, until the worker's wake word moves past seen; gives its new value.
  uint32_t AwaitWake(WakeWord& wake, uint32_t seen) const;
  // The bands of rows each strip of a frame of columnStrips strips and height rows is drawn in
  // by default.
  int32_t BandsFor(int32_t columnStrips, int32_t height) const;
  // The strips whole, or each in BandsFor bands.
  LayoutTrial::Layout PlainLayout(int32_t columnStrips, int32_t height) const;
  // A strip for each thread drawn whole and the other columnStrips − threads strips in bands,
  // where there are more strips than threads but not two for each; else PlainLayout.
  LayoutTrial::Layout MixedLayout(int32_t columnStrips, int32_t height) const;
  // How a frame of this size is cut when no trial says otherwise: MixedLayout.
  LayoutTrial::Layout DefaultLayout(int32_t width, int32_t height) const;
  // The cuts of a frame of this size to try, the default first.
  std::vector<LayoutTrial::Layout> Candidates(int32_t width, int32_t height) const;
  // Whether the caller is the first to take the strip.
  bool Claim(int32_t strip);
  // The threads that draw the current frame: the caller and workers 1 to Drawing() − 1.
  int32_t Drawing() const { return std::min(threads, strips); }
  // A thread's first strip: each thread has strips of its own, which it takes first.
  int32_t HomeStrip(int32_t thread) const;
  // Takes and draws strips until none is left.
  void DrawStrips(int32_t thread, Canvas& canvas);
  void DrawStrip(int32_t strip, Canvas& canvas);
  // Splits the frame's columns into strips of equal measured cost.
  void Balance(const Canvas& frame);
  // The first column of a group of columns; groups end where cache lines of a row do.
  int32_t GroupStart(int32_t group) const;
  void Measure();

  // A piece of the frame: rows [top, bottom) of a column strip.
  struct Piece {
    size_t strip = 0;
    int32_t top = 0;
    int32_t bottom = 0;
  };
  const Piece& PieceAt(int32_t i) const { return pieces[static_cast<size_t>(i)]; }
  // Lists the pieces of the current cut, for a frame of height rows.
  void CutPieces(int32_t height);

  int32_t threads;
  int32_t mostStrips;          // a frame's strips of columns at most
  int32_t strips = 0;          // pieces of the current frame
  LayoutTrial::Layout layout;  // of the current frame
  std::vector<std::thread> workers;
  std::vector<std::unique_ptr<Canvas>> canvases;  // of the workers
  std::vector<int32_t> bounds;                    // strips + 1 column edges
  std::vector<Piece> pieces;                      // of the current frame, as the threads take them
  // Per candidate way of cutting the frame (LayoutTrial), as each measures the columns at its
  // strips' widths: ns per group of columns (frame_threads.cpp), smoothed.
  std::vector<std::vector<double>> groupCosts;
  int32_t canvasWidth = -1;        // the columns groupCosts are of
  int32_t firstEdge = 0;           // the column where the second group begins
  std::vector<int64_t> stripCost;  // ns of drawing each piece of the current frame
  std::vector<int64_t> stripNs;    // ns of drawing each column strip, its pieces together
  Totals totals;
  LayoutTrial trial;
  int64_t beginNs = 0;  // when the current frame began
  Canvas* frameCanvas = nullptr;
  StripJob job = nullptr;
  void* jobContext = nullptr;
  std::atomic<int32_t> unfinished{0};  // workers still drawing the current frame
  std::atomic<bool> stopping{false};
  std::unique_ptr<std::atomic<bool>[]> taken;  // per strip, this frame
  // Per worker, on a line of its own: advances for every frame the worker draws, for every
  // wake ahead of one, and to stop.
  struct alignas(64) WakeWord {
    std::atomic<uint32_t> generation{0};
    std::atomic<int64_t> lateNs{0};  // how long the last wake ahead took to reach the worker
  };
  std::unique_ptr<WakeWord[]> wakes;
  // The current frame's number (high 32 bits) and how many threads draw it (low), told at once:
  // a worker woken ahead learns from it that the frame has begun, and whether it draws.
  std::atomic<uint64_t> frameWord{0};
  int32_t lastDrawing = 0;  // threads that drew the last frame
  // The last wake ahead: when it was, and until when the workers wait for the frame.
  std::atomic<int64_t> aheadAtNs{0};
  std::atomic<int64_t> aheadUntilNs{0};
  int64_t aheadNs = 0;  // the longest wake of late, decaying
};

// The clock strips are measured by, in nanoseconds.
int64_t StripClockNs();

// Waits a moment for another thread: a pause, and after many a yield of the processor.
void WaitBriefly(int32_t& spins);

}  // namespace vavodor
