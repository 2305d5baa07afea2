#include "render/frame_threads.h"

#include <algorithm>
#include <chrono>
#include <cstdint>

namespace vavodor {

namespace {

// Strip edges fall where a cache line of a row begins, so that two threads never write one line
// (of every row, when rows are whole lines apart, as at the usual widths): a line written by two
// cores goes back and forth between them at every pixel, which costs more than the strips gain.
constexpr int32_t kLineBytes = 64;
// A strip narrower than this costs more to start and wait for than it saves: a frame this many
// columns wide or less is drawn by one thread, and a wider one by no more threads than it has
// such strips.
constexpr int32_t kLeastStripColumns = 64;
// Each frame's measure counts this much in the cost per column; the rest is the older frames'.
constexpr double kNewCostShare = 0.5;
// A waiting thread checks this many times (some 100 µs) before it yields or sleeps: the list of
// a frame grows by a region every few hundred nanoseconds, and frames drawn one after another
// follow within a fraction of a millisecond; a thread that spun longer would take a core from
// the walk on a busy machine.
constexpr int32_t kSpins = 4000;

int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void Relax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

}  // namespace

void WaitBriefly(int32_t& spins) {
  if (spins++ < kSpins) {
    Relax();
  } else {
    std::this_thread::yield();
  }
}

FrameThreads::FrameThreads(int32_t count)
    : threads(std::max(count, 2)),
      bounds(static_cast<size_t>(threads) + 1, 0),
      stripTime(static_cast<size_t>(threads), 0) {
  for (int32_t i = 1; i < threads; ++i)
    canvases.push_back(std::make_unique<Canvas>());
  workers.reserve(static_cast<size_t>(threads) - 1);
  for (int32_t i = 1; i < threads; ++i)
    workers.emplace_back([this, i] { Work(i); });
}

FrameThreads::~FrameThreads() {
  stopping.store(true, std::memory_order_relaxed);
  generation.fetch_add(1, std::memory_order_release);
  generation.notify_all();
  for (std::thread& t : workers)
    t.join();
}

void FrameThreads::Begin(Canvas& frame, StripJob newJob, void* context) {
  Balance(frame);
  frameCanvas = &frame;
  job = newJob;
  jobContext = context;
  beginNs = NowNs();
  unfinished.store(threads - 1, std::memory_order_relaxed);
  generation.fetch_add(1, std::memory_order_release);
  generation.notify_all();
}

void FrameThreads::Finish() {
  stripTime[0] = NowNs() - beginNs;
  for (int32_t spins = 0; unfinished.load(std::memory_order_acquire) != 0;)
    WaitBriefly(spins);
  Measure();
}

void FrameThreads::Work(int32_t worker) {
  uint32_t seen = 0;
  for (;;) {
    uint32_t now = generation.load(std::memory_order_acquire);
    for (int32_t spins = 0; now == seen && spins < kSpins; ++spins) {
      Relax();
      now = generation.load(std::memory_order_acquire);
    }
    while (now == seen) {
      generation.wait(seen, std::memory_order_acquire);
      now = generation.load(std::memory_order_acquire);
    }
    seen = now;
    if (stopping.load(std::memory_order_relaxed))
      return;
    Canvas& canvas = *canvases[static_cast<size_t>(worker) - 1];
    canvas.MirrorOf(*frameCanvas);
    job(jobContext, worker, canvas, StripLeft(worker), StripRight(worker));
    stripTime[static_cast<size_t>(worker)] = NowNs() - beginNs;
    unfinished.fetch_sub(1, std::memory_order_acq_rel);
  }
}

int32_t FrameThreads::StripsFor(int32_t width) const {
  return std::clamp(width / kLeastStripColumns, 1, threads);
}

int32_t FrameThreads::GroupStart(int32_t group) const {
  if (group <= 0)
    return 0;
  return std::min(canvasWidth, firstEdge + (group - 1) * kLineBytes);
}

void FrameThreads::Balance(const Canvas& frame) {
  const int32_t width = std::max(frame.width, 0);
  // The first column whose pixel starts a cache line; the first group ends there.
  const auto phase = static_cast<int32_t>(
      (kLineBytes - reinterpret_cast<uintptr_t>(frame.pixels) % kLineBytes) % kLineBytes);
  const int32_t first = phase == 0 ? kLineBytes : phase;
  const int32_t groups = width <= first ? 1 : 2 + (width - first - 1) / kLineBytes;
  if (static_cast<int32_t>(groupCost.size()) != groups || canvasWidth != width ||
      firstEdge != first) {
    groupCost.assign(static_cast<size_t>(groups), 1.0);  // no measure yet: equal strips
    canvasWidth = width;
    firstEdge = first;
  }
  double total = 0;
  for (double c : groupCost)
    total += c;
  // Strips past the last that is used get no columns; their threads draw nothing.
  const int32_t used = StripsFor(width);
  bounds[0] = 0;
  double sum = 0;
  int32_t group = 0;
  for (int32_t i = 1; i < threads; ++i) {
    if (i >= used) {
      bounds[static_cast<size_t>(i)] = width;
      continue;
    }
    const double share = total * i / used;
    // The edge goes after the group that brings the sum nearest to the share.
    while (group < groups && sum + groupCost[static_cast<size_t>(group)] / 2 <= share) {
      sum += groupCost[static_cast<size_t>(group)];
      ++group;
    }
    bounds[static_cast<size_t>(i)] =
        std::clamp(GroupStart(group), bounds[static_cast<size_t>(i) - 1], width);
  }
  bounds[static_cast<size_t>(threads)] = width;
}

void FrameThreads::Measure() {
  const auto groups = static_cast<int32_t>(groupCost.size());
  for (int32_t i = 0; i < threads; ++i) {
    const int32_t left = StripLeft(i);
    const int32_t right = StripRight(i);
    if (right <= left)
      continue;
    const double perColumn =
        static_cast<double>(stripTime[static_cast<size_t>(i)]) / (right - left);
    for (int32_t g = 0; g < groups; ++g) {
      const int32_t columns = std::min(right, GroupStart(g + 1)) - std::max(left, GroupStart(g));
      if (columns <= 0)
        continue;
      double& cost = groupCost[static_cast<size_t>(g)];
      cost = cost * (1 - kNewCostShare) + perColumn * columns * kNewCostShare;
    }
  }
}

}  // namespace vavodor
