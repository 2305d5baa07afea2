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
// columns wide or less is drawn by one thread, and a wider one in no more strips than it has
// such widths.
constexpr int32_t kLeastStripColumns = 64;
// A frame of fewer pixels is drawn at once: at 160x100 a frame takes some 25 to 40 µs on one
// thread, and waking the threads and waiting for the slowest made it slower (1.3 to 1.5 times on 2
// to 15 threads), while from 256x160 up strips and bands made it faster (320x200: 0.82 times on 2
// threads, 0.47 to 0.53 on 15).
constexpr int64_t kLeastSharedPixels = 40'000;
// A frame of fewer strips than threads (640x400, ten strips, on 15 threads) draws each strip in
// bands of rows, each a piece that any thread may take, up to about two pieces a thread: more
// threads then draw, where narrower strips would have two threads write one cache line of a row.
// Each band sets up again what it shows, which on 8 threads, with enough strips to go round,
// cost more than it gained (MAP15 at 640x400: 1.17 times the frame in four bands).
constexpr int32_t kBands = 4;
// Strips a frame per thread, at most: more strips even out what the measure does not foresee
// (a thread woken late, a view that changed), but each strip clips and sets up again every
// region it shows.
constexpr int32_t kStripsPerThread = 2;
// Each frame's measure counts this much in the cost per column; the rest is the older frames'.
constexpr double kNewCostShare = 0.5;
// A waiting thread checks this many times (some 200 µs) before it only yields, or sleeps: the list
// of a frame grows by a region every few hundred nanoseconds, and frames drawn one after another
// follow within a fraction of a millisecond; a thread that spun longer would take a core from
// the walk on a busy machine.
constexpr int32_t kSpins = 4000;
// While it spins, a waiting thread gives its core up every this many checks (some 3 µs): a pool
// of a thread a core shares the cores with whatever else runs, and a thread spinning on a core
// it shares held up the thread beside it that had work until the kernel moved one of them, some
// 20 ms after the pool started (frames at 320x200 on 15 threads took 300 µs, then 30).
constexpr int32_t kSpinsPerYield = 64;
// Workers woken ahead of a frame wait this much longer than twice the lead for it, as the
// caller's own work before the frame (its events, the world's step) varies.
constexpr int64_t kAheadSlackNs = 1'000'000;
// The lead ahead of a frame stays within these: where threads wake within microseconds the
// least still has them running when the frame begins, and the most bounds the spinning where
// they wake slowest.
constexpr int64_t kLeastAheadNs = 100'000;
constexpr int64_t kMostAheadNs = 8'000'000;

uint32_t FrameOf(uint64_t word) {
  return static_cast<uint32_t>(word >> 32);
}

int32_t DrawingOf(uint64_t word) {
  return static_cast<int32_t>(word & 0xFFFF'FFFFu);
}

void Relax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

// One check of a spinning wait: a pause, or now and then a yield.
void Spin(int32_t spins) {
  if (spins % kSpinsPerYield == kSpinsPerYield - 1) {
    std::this_thread::yield();
  } else {
    Relax();
  }
}

}  // namespace

int64_t StripClockNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void WaitBriefly(int32_t& spins) {
  if (spins < kSpins) {
    Spin(spins++);
  } else {
    std::this_thread::yield();
  }
}

FrameThreads::FrameThreads(int32_t count)
    : threads(std::max(count, 2)),
      mostStrips(kStripsPerThread * threads),
      bounds(static_cast<size_t>(mostStrips) + 1, 0),
      stripCost(static_cast<size_t>(mostStrips) * kBands, 0),
      stripNs(static_cast<size_t>(mostStrips), 0),
      taken(std::make_unique<std::atomic<bool>[]>(static_cast<size_t>(mostStrips) * kBands)),
      wakes(std::make_unique<WakeWord[]>(static_cast<size_t>(threads))) {
  for (int32_t i = 1; i < threads; ++i)
    canvases.push_back(std::make_unique<Canvas>());
  pieces.reserve(static_cast<size_t>(mostStrips) * kBands);
  workers.reserve(static_cast<size_t>(threads) - 1);
}

FrameThreads::~FrameThreads() {
  stopping.store(true, std::memory_order_relaxed);
  for (int32_t w = 1; w < threads; ++w)
    Wake(w);
  for (std::thread& t : workers)
    t.join();
}

void FrameThreads::Begin(Canvas& frame, StripJob newJob, void* context) {
  beginNs = StripClockNs();
  if (!trial.IsFor(frame.width, frame.height)) {
    trial.Start(frame.width, frame.height, Candidates(frame.width, frame.height));
    groupCosts.resize(static_cast<size_t>(trial.Candidates()));
  }
  Balance(frame);
  std::fill(stripCost.begin(), stripCost.end(), -1);
  frameCanvas = &frame;
  job = newJob;
  jobContext = context;
  for (int32_t i = 0; i < strips; ++i)
    taken[static_cast<size_t>(i)].store(false, std::memory_order_relaxed);
  // A thread beyond the pieces would only take pieces from threads that have them at hand, and
  // waking it costs the frame: at 640x400 (ten strips) 15 threads drew a frame in twice the time
  // of 10. The others are left asleep.
  unfinished.store(Drawing() - 1, std::memory_order_relaxed);
  lastDrawing = Drawing();
  // Only this thread writes the word, so its own last value gives the frame's number.
  const uint32_t number = FrameOf(frameWord.load(std::memory_order_relaxed)) + 1;
  frameWord.store(uint64_t{number} << 32 | static_cast<uint32_t>(lastDrawing),
                  std::memory_order_release);
  // A wake ahead ends with the frame it was for; a worker that reads this reads the frame too.
  aheadUntilNs.store(0, std::memory_order_release);
  // Workers are started once a frame first needs them: a frame of fewer strips than threads
  // never does, and at 640x400 (ten strips) 15 threads of which ten drew were slower than ten.
  while (static_cast<int32_t>(workers.size()) < Drawing() - 1) {
    const auto worker = static_cast<int32_t>(workers.size()) + 1;
    workers.emplace_back([this, worker] { Work(worker); });
  }
  WakeFrom(0, lastDrawing);
}

void FrameThreads::WakeAhead() {
  // The workers started are those the frames so far drew with.
  const int32_t ahead = std::min(lastDrawing, static_cast<int32_t>(workers.size()) + 1);
  int64_t late = 0;
  for (int32_t w = 1; w < ahead; ++w)
    late =
        std::max(late, wakes[static_cast<size_t>(w)].lateNs.exchange(0, std::memory_order_relaxed));
  // A slow wake raises the lead at once; fast ones lower it slowly, as one slow wake among fast
  // ones costs a frame.
  aheadNs = std::clamp(std::max(late, aheadNs - aheadNs / 8), kLeastAheadNs, kMostAheadNs);
  const int64_t now = StripClockNs();
  aheadAtNs.store(now, std::memory_order_relaxed);
  aheadUntilNs.store(now + 2 * AheadNs() + kAheadSlackNs, std::memory_order_relaxed);
  for (int32_t w = 1; w < ahead; ++w)
    Wake(w);
}

int64_t FrameThreads::AheadNs() const {
  return lastDrawing > 1 ? std::max(aheadNs, kLeastAheadNs) * 3 / 2 : 0;
}

bool FrameThreads::AwaitFrame(uint32_t lastFrame, uint64_t& word) const {
  for (int32_t spins = 0; FrameOf(word) == lastFrame; ++spins) {
    if (stopping.load(std::memory_order_relaxed))
      return false;
    if (spins % kSpinsPerYield == 0 &&
        StripClockNs() >= aheadUntilNs.load(std::memory_order_acquire)) {
      word = frameWord.load(std::memory_order_acquire);
      return FrameOf(word) != lastFrame;
    }
    Spin(spins);
    word = frameWord.load(std::memory_order_acquire);
  }
  return true;
}

void FrameThreads::WakeFrom(int32_t thread, int32_t drawing) {
  // Waking a thread that sleeps takes the waker a microsecond or more, and the walk waits for
  // the calling thread: at 640x400 on 15 threads its waking the other nine took 10 µs a frame.
  // So each thread wakes two others, as in a binary heap: the caller wakes two, and the last
  // thread is woken after a few rounds, while the list is still short.
  for (int32_t w = 2 * thread + 1; w <= 2 * thread + 2 && w < drawing; ++w)
    Wake(w);
}

void FrameThreads::Wake(int32_t worker) {
  std::atomic<uint32_t>& word = wakes[static_cast<size_t>(worker)].generation;
  word.fetch_add(1, std::memory_order_release);
  word.notify_one();
}

bool FrameThreads::Claim(int32_t strip) {
  // Read first: an exchange writes the flags' line even when the strip is taken, and at the end
  // of a frame every thread looks through all strips for one left.
  std::atomic<bool>& flag = taken[static_cast<size_t>(strip)];
  return !flag.load(std::memory_order_relaxed) && !flag.exchange(true, std::memory_order_relaxed);
}

int32_t FrameThreads::Take() {
  for (int32_t strip = 0; strip < strips; ++strip) {
    if (Claim(strip))
      return strip;
  }
  return -1;
}

void FrameThreads::Drawn(int32_t strip, int64_t ns) {
  stripCost[static_cast<size_t>(strip)] = ns;
}

void FrameThreads::DrawStrip(int32_t strip, Canvas& canvas) {
  Drawn(strip, job(jobContext, strip, canvas, StripLeft(strip), StripRight(strip)));
}

void FrameThreads::DrawStrips(int32_t thread, Canvas& canvas) {
  // The thread's own strips first, in order: their lines of the frame are most likely still
  // in its cache from the frame before.
  const int32_t first = HomeStrip(thread);
  const int32_t end = HomeStrip(thread + 1);
  for (int32_t strip = first; strip < end; ++strip) {
    if (Claim(strip))
      DrawStrip(strip, canvas);
  }
  // Then the strips of other threads that nobody has begun (a thread woken late, or slowed),
  // each thread's last strip first, as their owners go through them in order.
  const int32_t drawing = Drawing();
  for (int32_t k = 1; k < drawing; ++k) {
    const int32_t other = (thread + k) % drawing;
    for (int32_t strip = HomeStrip(other + 1) - 1; strip >= HomeStrip(other); --strip) {
      if (Claim(strip))
        DrawStrip(strip, canvas);
    }
  }
}

int32_t FrameThreads::HomeStrip(int32_t thread) const {
  return static_cast<int32_t>(int64_t{thread} * strips / Drawing());
}

void FrameThreads::Finish() {
  DrawStrips(0, *frameCanvas);
  for (int32_t spins = 0; unfinished.load(std::memory_order_acquire) != 0;)
    WaitBriefly(spins);
  Measure();
  ++totals.frames;
  for (int32_t i = 0; i < strips; ++i)
    totals.drawNs += std::max<int64_t>(stripCost[static_cast<size_t>(i)], 0);
  totals.last = layout;
  trial.Measured(StripClockNs() - beginNs);
}

uint32_t FrameThreads::AwaitWake(WakeWord& wake, uint32_t seen) const {
  uint32_t now = wake.generation.load(std::memory_order_acquire);
  for (int32_t spins = 0; now == seen && spins < kSpins; ++spins) {
    Spin(spins);
    now = wake.generation.load(std::memory_order_acquire);
  }
  if (now != seen)
    return now;
  const int64_t asleepNs = StripClockNs();
  while (now == seen) {
    wake.generation.wait(seen, std::memory_order_acquire);
    now = wake.generation.load(std::memory_order_acquire);
  }
  // A wake ahead since the worker fell asleep woke it, even where the frame has begun by now:
  // the slowest wakes are those that arrive late, and the lead must grow by them.
  if (const int64_t aheadAt = aheadAtNs.load(std::memory_order_relaxed); aheadAt > asleepNs)
    wake.lateNs.store(StripClockNs() - aheadAt, std::memory_order_relaxed);
  return now;
}

void FrameThreads::Work(int32_t worker) {
  WakeWord& wake = wakes[static_cast<size_t>(worker)];
  uint32_t seen = 0;
  uint32_t lastFrame = 0;
  for (;;) {
    seen = AwaitWake(wake, seen);
    if (stopping.load(std::memory_order_relaxed))
      return;
    // Woken ahead of a frame, or once more for one already drawn: wait for the next.
    uint64_t frameNow = frameWord.load(std::memory_order_acquire);
    if (FrameOf(frameNow) == lastFrame && !AwaitFrame(lastFrame, frameNow))
      continue;
    lastFrame = FrameOf(frameNow);
    if (worker >= DrawingOf(frameNow))
      continue;
    WakeFrom(worker, DrawingOf(frameNow));
    Canvas& canvas = *canvases[static_cast<size_t>(worker) - 1];
    canvas.MirrorOf(*frameCanvas);
    DrawStrips(worker, canvas);
    unfinished.fetch_sub(1, std::memory_order_acq_rel);
  }
}

int32_t FrameThreads::StripsFor(int32_t width) const {
  return std::clamp(width / kLeastStripColumns, 1, mostStrips);
}

int32_t FrameThreads::BandsFor(int32_t columnStrips, int32_t height) const {
  if (columnStrips >= threads)
    return 1;
  const int32_t wanted = (kStripsPerThread * threads + columnStrips - 1) / columnStrips;
  return std::clamp(std::min(wanted, height), 1, kBands);
}

LayoutTrial::Layout FrameThreads::PlainLayout(int32_t columnStrips, int32_t height) const {
  return LayoutTrial::Layout{columnStrips, BandsFor(columnStrips, height)};
}

LayoutTrial::Layout FrameThreads::MixedLayout(int32_t columnStrips, int32_t height) const {
  const int32_t rest = columnStrips - threads;
  if (rest <= 0 || columnStrips >= 2 * threads)
    return PlainLayout(columnStrips, height);
  // As many bands as make about a band a thread.
  const int32_t bands =
      std::clamp((threads + rest - 1) / rest, 1, std::min(kBands, std::max(height, 1)));
  return bands > 1 ? LayoutTrial::Layout{columnStrips, bands, threads}
                   : PlainLayout(columnStrips, height);
}

LayoutTrial::Layout FrameThreads::DefaultLayout(int32_t width, int32_t height) const {
  // Ten strips on 8 threads (640x400) had two threads draw two strips while six drew one, and the
  // frame took the time of two; with eight drawn whole and two in four bands, each thread draws a
  // strip and a band. That made a frame 0.91 to 0.93 times as long at 640x400 on 8 threads, and
  // 0.83 at 1280x800 on 15 (twenty strips).
  return MixedLayout(StripsFor(width), height);
}

LayoutTrial::Layout FrameThreads::LayoutFor(int32_t width, int32_t height) const {
  return trial.IsFor(width, height) ? trial.Current() : DefaultLayout(width, height);
}

std::vector<LayoutTrial::Layout> FrameThreads::Candidates(int32_t width, int32_t height) const {
  const int32_t columnStrips = StripsFor(width);
  std::vector<LayoutTrial::Layout> layouts{DefaultLayout(width, height)};
  // Strips twice as wide set each floor's rows up half as often; bands even out the threads.
  // None with fewer pieces than threads where the default has enough: the threads it leaves
  // asleep make the default's frames around its tries slower, and it would seem faster than it is.
  const int32_t leastPieces = std::min(threads, layouts[0].Pieces());
  const auto add = [&](const LayoutTrial::Layout& cut) {
    if (cut.Pieces() >= leastPieces &&
        std::find(layouts.begin(), layouts.end(), cut) == layouts.end())
      layouts.push_back(cut);
  };
  add(PlainLayout(columnStrips, height));  // where the default is the mixed cut
  for (const int32_t wide : {columnStrips, std::max(2, columnStrips / 2)}) {
    for (const int32_t banded : {2, kBands})
      add(LayoutTrial::Layout{wide, std::clamp(banded, 1, std::max(height, 1))});
  }
  return layouts;
}

bool FrameThreads::Shares(int32_t width, int32_t height) const {
  return StripsFor(width) >= 2 && int64_t{width} * height >= kLeastSharedPixels;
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
  if (canvasWidth != width || firstEdge != first) {
    for (std::vector<double>& costs : groupCosts)
      costs.clear();
    canvasWidth = width;
    firstEdge = first;
  }
  std::vector<double>& groupCost = groupCosts[static_cast<size_t>(trial.CurrentIndex())];
  if (static_cast<int32_t>(groupCost.size()) != groups)
    groupCost.assign(static_cast<size_t>(groups), 1.0);  // no measure yet: equal strips
  double total = 0;
  for (double c : groupCost)
    total += c;
  // Every cut tried has at most StripsFor(width) strips: never more than there are groups.
  layout = trial.Current();
  const int32_t columnStrips = layout.strips;
  bounds[0] = 0;
  double sum = 0;
  int32_t group = 0;
  int32_t edge = 0;  // the group the strip before begins with
  for (int32_t i = 1; i < columnStrips; ++i) {
    const double share = total * i / columnStrips;
    // The edge goes after the group that brings the sum nearest to the share; but every strip
    // keeps at least one group, as a strip of two cannot be shared out.
    while (group < groups && sum + groupCost[static_cast<size_t>(group)] / 2 <= share) {
      sum += groupCost[static_cast<size_t>(group)];
      ++group;
    }
    edge = std::clamp(group, edge + 1, groups - (columnStrips - i));
    bounds[static_cast<size_t>(i)] = std::min(GroupStart(edge), width);
  }
  bounds[static_cast<size_t>(columnStrips)] = width;
  CutPieces(frame.height);
}

void FrameThreads::CutPieces(int32_t height) {
  pieces.clear();
  const int32_t bands = layout.bands;
  const int32_t whole = bands > 1 ? std::clamp(layout.whole, 0, layout.strips) : layout.strips;
  const int32_t banded = (layout.strips - whole) * bands;
  // The whole strips and the bands taken in turns, in proportion to their counts, so that each
  // thread's own pieces (HomeStrip) hold as many of either as any other's.
  for (int32_t w = 0, b = 0; w < whole || b < banded;) {
    if (b == banded || (w < whole && int64_t{2 * w + 1} * banded <= int64_t{2 * b + 1} * whole)) {
      pieces.push_back(Piece{static_cast<size_t>(w), 0, height});
      ++w;
      continue;
    }
    const int32_t band = b % bands;
    pieces.push_back(Piece{static_cast<size_t>(whole + b / bands),
                           static_cast<int32_t>(int64_t{band} * height / bands),
                           static_cast<int32_t>(int64_t{band + 1} * height / bands)});
    ++b;
  }
  strips = static_cast<int32_t>(pieces.size());
}

void FrameThreads::Measure() {
  // The frame's cut: the trial moves on only after this measure.
  std::vector<double>& groupCost = groupCosts[static_cast<size_t>(trial.CurrentIndex())];
  const auto groups = static_cast<int32_t>(groupCost.size());
  // A strip's cost is that of its pieces together, unknown if one of them is.
  std::fill(stripNs.begin(), stripNs.begin() + layout.strips, 0);
  for (int32_t i = 0; i < strips; ++i) {
    int64_t& ns = stripNs[PieceAt(i).strip];
    const int64_t piece = stripCost[static_cast<size_t>(i)];
    ns = piece < 0 || ns < 0 ? -1 : ns + piece;
  }
  for (int32_t s = 0; s < layout.strips; ++s) {
    const int32_t left = bounds[static_cast<size_t>(s)];
    const int32_t right = bounds[static_cast<size_t>(s) + 1];
    const int64_t ns = stripNs[static_cast<size_t>(s)];
    if (right <= left || ns < 0)
      continue;
    const double perColumn = static_cast<double>(ns) / (right - left);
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
