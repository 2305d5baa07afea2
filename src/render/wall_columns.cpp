#include "render/wall_columns.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "data/bitmap.h"
#include "render/canvas.h"
#include "render/column_batch.h"
#include "render/group_steps.h"
#include "render/pick_buffer.h"
#include "render/render_state.h"
#include "render/sky_column.h"
#include "render/surface_texels.h"
#include "world/fixed_math.h"
#include "world/map_records.h"

namespace vavodor {

namespace {

// Where an EdgeStepper stands k steps on. Out of line, so that the column loop of a frame drawn
// at once stays as compact as without strips, and on plain values, so that the loop's steppers
// never have their addresses taken and stay in registers.
struct Skipped {
  int32_t value;
  int32_t error;
};
[[gnu::noinline]] Skipped SkipSteps(int32_t value, int32_t error, int32_t quotient,
                                    int32_t remainder2, int32_t unit, int32_t twiceN, int32_t k) {
  const int64_t passed = int64_t{error} + int64_t{k} * remainder2;
  const int64_t times = passed <= 0 ? 0 : (passed + twiceN - 1) / twiceN;
  return Skipped{static_cast<int32_t>(static_cast<uint32_t>(value) +
                                      static_cast<uint32_t>(k) * static_cast<uint32_t>(quotient) +
                                      static_cast<uint32_t>(times) * static_cast<uint32_t>(unit)),
                 static_cast<int32_t>(passed - times * twiceN)};
}

// An edge stepped across n columns by an exact integer DDA in 22.10: the quotient every column,
// and one more unit whenever the accumulated remainder has passed half a column.
class EdgeStepper {
 public:
  EdgeStepper(int32_t from, int32_t to, int32_t n) : value(from), error(-n), twiceN(2 * n) {
    const int32_t delta = to - from;
    quotient = delta / n;
    // Ends in the same whole row step by the quotient alone.
    remainder2 = ((from ^ to) & ~kFixed10Frac) == 0 ? 0 : std::abs(delta % n) * 2;
    unit = delta < 0 ? -1 : 1;
  }
  int32_t Value() const { return value; }
  // k Steps at once: the remainder passes half a column a known number of times in k steps, as
  // the accumulated error stays in (−2n, 0] between steps.
  void Skip(int32_t k) {
    const Skipped s = SkipSteps(value, error, quotient, remainder2, unit, twiceN, k);
    value = s.value;
    error = s.error;
  }
  void Step() {
    value += quotient;
    error += remainder2;
    // All ones when the remainder has passed half a column: a mask, not a branch, since no
    // predictor foresees the columns where that happens.
    const int32_t past = -static_cast<int32_t>(error > 0);
    value += unit & past;
    error -= twiceN & past;
  }

 private:
  int32_t value;
  int32_t quotient = 0;
  int32_t remainder2 = 0;
  int32_t unit = 1;
  int32_t error;
  int32_t twiceN;
};

// Runs the common column set-up of both wall drawers: horizontal clipping of the edges to the
// clip window, the two edge DDAs, and the vertical range of each column. draw(c, top, bottom,
// first, skip, rows) is called for every column with rows > 0 to fill: first is the first row in
// the window, and a piece of the frame starts skip rows below it, at its own first row.
template <typename DrawColumn>
void ForEachWallColumn(const Wall& wall, int32_t topL, int32_t topR, int32_t botL, int32_t botR,
                       DrawColumn draw) {
  // Copies: every pixel store could alias the render state, which would reload them per column.
  const ClipWindow w = renderState.clipWindow;
  const int32_t columnsLeft = renderState.columnsLeft;
  const int32_t columnsRight = renderState.columnsRight;
  const int32_t rowsTop = renderState.rowsTop;
  const int32_t rowsBottom = renderState.rowsBottom;
  const int32_t l = wall.screenLeft;
  const int32_t r = wall.screenRight;
  if (w.right <= l || w.left >= r)
    return;
  int32_t start = l;
  int32_t end = r;
  const int32_t callerTopL = topL;
  const int32_t callerBotL = botL;
  if (l < w.left) {
    topL = callerTopL + static_cast<int32_t>(int64_t{w.left - l} * (topR - callerTopL) / (r - l));
    botL = callerBotL + static_cast<int32_t>(int64_t{w.left - l} * (botR - callerBotL) / (r - l));
    start = w.left;
  }
  if (r > w.right) {
    topR = callerTopL + static_cast<int32_t>(int64_t{w.right - l} * (topR - callerTopL) / (r - l));
    botR = callerBotL + static_cast<int32_t>(int64_t{w.right - l} * (botR - callerBotL) / (r - l));
    end = w.right;
  }
  const int32_t n = end - start;
  if (n <= 0)
    return;
  EdgeStepper top(topL, topR, n);
  EdgeStepper bottom(botL, botR, n);
  // A strip of the frame steps the edges as the whole wall does and draws only its columns.
  if (start < columnsLeft) {
    const int32_t k = std::min(columnsLeft, end) - start;
    top.Skip(k);
    bottom.Skip(k);
    start += k;
  }
  end = std::min(end, columnsRight);
  for (int32_t c = start; c < end; ++c, top.Step(), bottom.Step()) {
    const int32_t t = top.Value();
    const int32_t b = bottom.Value();
    if (b - t <= 0)
      continue;
    const int32_t first = std::max(t >> 10, w.top);
    const int32_t last = std::min((b + 1023) >> 10, w.bottom);
    const int32_t from = std::max(first, rowsTop);
    const int32_t to = std::min(last, rowsBottom);
    if (to <= from)
      continue;
    draw(c, t, b, first, from - first, to - from);
  }
}

// nearLight: the light level at depth 0, 128 + the sector's intensity.
int32_t WallLight(int32_t depth, int32_t zMax, int32_t nearLight) {
  int32_t d = std::abs(depth);
  if (d > zMax)
    d = zMax;
  int32_t light = nearLight - (d >> 4);
  if (light > 255)
    light = 255;
  if (light < 0)
    light = 0;
  return light;
}

// One column of rows pixels from out down, the texel row of each being the top 7 bits of at
// (texel rows in 0.32, rising by step a row). Out of line, so that the column loop around it
// keeps its edge steppers in registers and the pixel loop has registers of its own.
[[gnu::noinline]] void FillWallColumn(uint8_t* p, ptrdiff_t stride, int32_t rows,
                                      const uint8_t* column, const uint8_t* lit, uint32_t at,
                                      uint32_t step) {
  FillColumnInGroups(p, stride, rows, at, step,
                     [column, lit](uint32_t a) { return lit[column[a >> 25]]; });
}

// One column of a wall slab: rows texels of a texture column from out down. The texel row is
// the top 7 bits of at (texel rows in 0.32: the 8.16 texel row shifted up by 9, whose bits
// 16 to 22 are the row, and shifting before or after the additions gives the same bits), which
// rises by step a screen row.
struct WallStrip {
  uint8_t* out;
  int32_t rows;
  const uint8_t* column;
  const uint8_t* light;  // the light-major colour table's row of the column's light level
  uint32_t at;
  uint32_t step;

  // The next count rows of a batched column, from out on; out and at move past them.
  void FillBand(ptrdiff_t stride, int32_t count) {
    // Locals: the byte stores could alias the strip, which would make the compiler reload every
    // member after every pixel.
    const uint8_t* const texels = column;
    const uint8_t* const lit = light;
    const uint32_t st = step;
    const auto texel = [texels, lit](uint32_t a) { return lit[texels[a >> 25]]; };
    uint8_t* p = out;
    uint32_t a = at;
    if (const int32_t groups = count >> 2; groups > 0) {
      p = FillGroupsOfFour(p, stride, groups, a, st, GroupSteps(st), texel);
      count &= 3;
    }
    for (; count > 0; --count) {
      *p = texel(a);
      a += st;
      p += stride;
    }
    out = p;
    at = a;
  }

  // All rows, for a column drawn at once.
  void FillColumn(ptrdiff_t stride) const {
    FillWallColumn(out, stride, rows, column, light, at, step);
  }
};

// A backdrop wall's column of sky as ColumnBatch draws it: the sky row of a pixel follows from
// its screen row alone, so a band starts where the column would be at its first row.
struct SkyStrip {
  uint8_t* out;
  int32_t rows;
  const SkyMapping* mapping;
  int32_t x;
  int32_t y;  // screen row of out

  void FillBand(ptrdiff_t stride, int32_t count) {
    mapping->Fill(out, static_cast<int32_t>(stride), x, y, count);
    out += count * stride;
    y += count;
  }
  void FillColumn(ptrdiff_t stride) const {
    mapping->Fill(out, static_cast<int32_t>(stride), x, y, rows);
  }
};

// The per-wall constants of DrawWallSlab and the set-up of one of its columns.
class SlabTexturing {
 public:
  SlabTexturing(const Wall& wall, int32_t high, int32_t low)
      : rays(renderState.canvas->columnTable.data()),
        rowStarts(renderState.canvas->rowTable.data()),
        litTable(renderState.canvas->litTable),
        columns(WallColumns(wall.texture.bitmap)),
        windowTop(renderState.clipWindow.top),
        nearLight(128 + renderState.currentSector->intensity),
        // The ends with 5 fractional bits, which leaves room for the products with f and cx.
        // Every column's ray has the canvas's focal for f (Canvas::Init), so the products with f
        // are the wall's, wrapping as they would column by column.
        az(wall.camera1->z >> 5),
        dz((wall.camera2->z >> 5) - az),
        fAx(renderState.canvas->focal * (wall.camera1->x >> 5)),
        fDx(renderState.canvas->focal * ((wall.camera2->x >> 5) - (wall.camera1->x >> 5))),
        zA(wall.camera1->z >> 10),
        zSpan((wall.camera2->z >> 10) - zA),
        zMax(std::max(zA, wall.camera2->z >> 10)),
        heightTexels(int64_t{(high - low) * 4} * 4294967296LL),
        length(wall.length) {}

  // The column from skip rows below its first row in the window on; the texel row moves on by
  // whole steps, which wrap exactly as the additions do.
  WallStrip Strip(int32_t c, int32_t top, int32_t bottom, int32_t first, int32_t skip,
                  int32_t rows) const {
    // Where the column's ray meets the wall: t is the 16.16 fraction of the way from camera1.
    const int32_t cx = rays[c].cx;
    const int32_t den = cx * dz - fDx;
    int32_t t = 0;
    int32_t u = 0;
    if (den != 0) {
      t = static_cast<int32_t>(int64_t{fAx - cx * az} * 65536 / den);
      u = static_cast<int32_t>((int64_t{length} * t) >> 16) & kTextureMask;
    }
    const int32_t depth = static_cast<int32_t>((int64_t{zSpan} * t) >> 16) + zA;
    // Texel rows per screen row in 8.24; the texture is anchored at the slab's upper edge, which
    // shows texel row 0.
    int32_t s = static_cast<int32_t>(heightTexels / (bottom - top));
    int32_t v = static_cast<int32_t>((int64_t{(-top) & 1023} * s) >> 10);
    if ((top >> 10) < windowTop)
      v += (windowTop - (top >> 10)) * s;
    v >>= 8;
    s >>= 8;
    const uint32_t step = static_cast<uint32_t>(s) << 9;
    return WallStrip{rowStarts[first + skip] + c,
                     rows,
                     columns[u],
                     litTable + WallLight(depth, zMax, nearLight) * 256,
                     (static_cast<uint32_t>(v) << 9) + static_cast<uint32_t>(skip) * step,
                     step};
  }

 private:
  // The canvas's tables, held here: a pixel store could alias the canvas.
  const ColumnRay* rays;
  uint8_t* const* rowStarts;
  const uint8_t* litTable;
  const uint8_t* const* columns;
  int32_t windowTop;
  int32_t nearLight;
  int32_t az;
  int32_t dz;
  int32_t fAx;    // focal × the x of camera1 in 27.5
  int32_t fDx;    // focal × (x of camera2 − x of camera1) in 27.5
  int32_t zA;     // whole units
  int32_t zSpan;  // zB − zA, whole units
  int32_t zMax;
  int64_t heightTexels;  // (high − low) in 8.24 times 1024, divided by a 22.10 height
  int32_t length;
};

}  // namespace

void DrawWallSlab(const Wall& wall, int32_t topL, int32_t topR, int32_t botL, int32_t botR,
                  int32_t high, int32_t low) {
  const SlabTexturing texturing(wall, high, low);
  ColumnBatch<WallStrip> batch(renderState.rowStride);
  WithPickRecorder([&](auto& pick) {
    ForEachWallColumn(
        wall, topL, topR, botL, botR,
        [&](int32_t c, int32_t top, int32_t bottom, int32_t first, int32_t skip, int32_t rows) {
          batch.Add(texturing.Strip(c, top, bottom, first, skip, rows));
          pick.Column(c, first + skip, rows);
        });
  });
}

void DrawBackdropWall(const Wall& wall, const Bitmap& sky, int32_t topL, int32_t topR, int32_t botL,
                      int32_t botR) {
  const RenderState& rs = renderState;
  const Canvas& canvas = *rs.canvas;
  const SkyMapping mapping(canvas, UsableSky(sky), rs.viewAngle);
  ColumnBatch<SkyStrip> batch(rs.rowStride);
  WithPickRecorder([&](auto& pick) {
    ForEachWallColumn(wall, topL, topR, botL, botR,
                      [&](int32_t c, int32_t, int32_t, int32_t first, int32_t skip, int32_t rows) {
                        const int32_t y = first + skip;
                        batch.Add(SkyStrip{canvas.rowTable[y] + c, rows, &mapping, c, y});
                        pick.Column(c, y, rows);
                      });
  });
}

}  // namespace vavodor
