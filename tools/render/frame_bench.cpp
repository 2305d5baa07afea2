/*
 * Times a textured, lit fill that stands in for drawing a floor, and boils the timings down to
 * medians. The same inner loop, FillPiece, runs either over the whole frame on the calling thread
 * or in strips handed out by a FrameThreads pool, so the two figures compare like work. The first
 * is given per pixel, the second per frame.
 */
#include "frame_bench.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "render/canvas.h"
#include "render/frame_threads.h"

namespace vavodor::render_tool {

namespace {

// Wraps the texel index, so the texture must hold 128 × 128 = 16384 bytes.
constexpr int32_t kTextureMask = 128 * 128 - 1;
// A step that is not a whole texel, so consecutive pixels fetch different, unaligned texels.
constexpr uint32_t kTexelStep = 0x1'6A09;  // 16.16, about √2 texels

// Rows [top, bottom) × columns [left, right) of the fill of a frame of width columns whose rows
// start at rows: light changes from row to row, as it does with depth on a floor, and the texture
// coordinate runs on through the frame in memory order from start. Not inlined into the timing
// loops, so the compiler cannot fold repetitions together.
[[gnu::noinline]] void FillPiece(const uint8_t* texture, const uint8_t* colorTable,
                                 uint8_t* const* rows, int32_t width, int32_t left, int32_t right,
                                 int32_t top, int32_t bottom, uint32_t start) {
  for (int32_t row = top; row < bottom; ++row) {
    // The table is indexed by texel × 256 + light, so it needs 65536 bytes. Row 300 has light 44,
    // and texel 3 then reads entry 812.
    const uint8_t* lit = colorTable + (row & 255);
    uint8_t* out = rows[row];
    // Worked out from the place in the whole frame, so a strip fetches the same texels as a single
    // fill would there. Unsigned arithmetic lets u wrap.
    uint32_t u = start + static_cast<uint32_t>(row * width + left) * kTexelStep;
    for (int32_t column = left; column < right; ++column) {
      out[column] = lit[static_cast<uint32_t>(texture[(u >> 16) & kTextureMask]) << 8];
      u += kTexelStep;
    }
  }
}

// What the strips share, passed through the pool's untyped context pointer.
struct PoolFill {
  const FrameThreads* pool;
  const uint8_t* texture;
  const uint8_t* colorTable;
  uint8_t* const* rows;
  int32_t width;
  uint32_t start;
};

// The strip number gives the rows and the caller the columns. Returns the nanoseconds this strip
// took.
int64_t FillStrip(void* context, int32_t strip, Canvas& /*canvas*/, int32_t left, int32_t right) {
  const PoolFill& fill = *static_cast<const PoolFill*>(context);
  const int64_t begin = StripClockNs();
  FillPiece(fill.texture, fill.colorTable, fill.rows, fill.width, left, right,
            fill.pool->StripTop(strip), fill.pool->StripBottom(strip), fill.start);
  return StripClockNs() - begin;
}

}  // namespace

// Takes a copy because nth_element reorders it. For an even count it averages the middle two: {4,
// 1, 3, 2} gives upper 3, lower 2 and 2.5. No samples give 0.
double Median(std::vector<double> samples) {
  if (samples.empty()) {
    return 0.0;
  }
  const size_t middle = samples.size() / 2;
  std::nth_element(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(middle),
                   samples.end());
  const double upper = samples[middle];
  if (samples.size() % 2 == 1) {
    return upper;
  }
  // nth_element has left nothing greater than upper before middle, so the largest value there is
  // the other middle one.
  const double lower =
      *std::max_element(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(middle));
  return (lower + upper) / 2.0;
}

FrameFigures SummariseFrames(std::vector<double> frameNs) {
  FrameFigures figures;
  figures.frames = static_cast<int64_t>(frameNs.size());
  if (frameNs.empty()) {
    return figures;
  }
  double totalNs = 0.0;
  for (const double ns : frameNs) {
    totalNs += ns;
  }
  figures.meanNs = totalNs / static_cast<double>(frameNs.size());
  // The vector is given away here, so the count and the mean must be taken first.
  figures.medianNs = Median(std::move(frameNs));
  return figures;
}

// The frame is width × height bytes with no gap between rows. At least one repetition runs,
// whatever was asked.
double MeasureFillNsPerPixel(const uint8_t* texture, const uint8_t* colorTable, uint8_t* frame,
                             int32_t width, int32_t height, int32_t repetitions) {
  using Clock = std::chrono::steady_clock;
  const double pixels = static_cast<double>(width) * static_cast<double>(height);
  std::vector<uint8_t*> rows(static_cast<size_t>(std::max(height, 0)));
  for (size_t row = 0; row < rows.size(); ++row)
    rows[row] = frame + row * static_cast<size_t>(width);
  std::vector<double> samples;
  samples.reserve(static_cast<size_t>(std::max(repetitions, 1)));
  for (int32_t i = 0; i < std::max(repetitions, 1); ++i) {
    const auto begin = Clock::now();
    // Each repetition starts 977/65536 of a texel further on, so the inputs differ.
    FillPiece(texture, colorTable, rows.data(), width, 0, width, 0, height,
              static_cast<uint32_t>(i) * 977u);
    const auto end = Clock::now();
    samples.push_back(std::chrono::duration<double, std::nano>(end - begin).count() / pixels);
  }
  return Median(std::move(samples));
}

double MeasurePoolFillNs(FrameThreads& pool, Canvas& canvas, const uint8_t* texture,
                         int32_t repetitions) {
  // A pool that does not share out a canvas of this size gives 0, not a timing.
  if (!pool.Shares(canvas.width, canvas.height))
    return 0.0;
  const int32_t timed = std::max(repetitions, 1);
  std::vector<double> samples;
  samples.reserve(static_cast<size_t>(timed));
  // The first half only warms up: with 5 repetitions, rounds 0–4 go unrecorded and 5–9 count.
  for (int32_t i = 0; i < 2 * timed; ++i) {
    PoolFill fill{&pool,
                  texture,
                  canvas.colorTable,
                  canvas.rowTable.data(),
                  canvas.width,
                  static_cast<uint32_t>(i) * 977u};
    const int64_t begin = StripClockNs();
    pool.Begin(canvas, &FillStrip, &fill);
    // fill lives for one round only, so the strips must be finished before it ends; the time thus
    // covers handing out and waiting too.
    pool.Finish();
    if (i >= timed)
      samples.push_back(static_cast<double>(StripClockNs() - begin));
  }
  return Median(std::move(samples));
}

}  // namespace vavodor::render_tool
