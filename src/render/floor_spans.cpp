// Floors and ceilings: the clipped region polygon filled row by row with a texture tied to world
// coordinates. A horizontal plane has one depth per screen row, so the mapping is affine along
// the row and exact; the light falls with the row's depth.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <type_traits>

#include "render/canvas.h"
#include "render/pick_buffer.h"
#include "render/polygon_edges.h"
#include "render/render_state.h"
#include "render/surface_texels.h"
#include "world/camera.h"
#include "world/map_records.h"
#include "world/sine_table.h"

namespace vavodor {

namespace {

// Light levels fall no further beyond this depth, in units of 16 world units.
constexpr int32_t kDarkestDepth = 128;

int32_t RowLight(int32_t depth16, int32_t nearLimit, int32_t farLimit, int32_t intensity) {
  int32_t d = depth16;
  if (d < nearLimit)
    d = nearLimit;
  if (d > farLimit)
    d = farLimit;
  if (d > kDarkestDepth)
    d = kDarkestDepth;
  int32_t light = intensity + 128 - d;
  if (light > 255)
    light = 255;
  if (light < 0)
    light = 0;
  return light;
}

// One row of texels from the 16.16 texture coordinates u (minus world x) and v (world z) with
// their steps. Only bits 16 to 22 of each pick a texel, and those depend only on the low 23 bits
// of the sums, so both run in one 64-bit register: v's low 23 bits at bit 0 with room above for
// the carries of a whole row, u's at bit 41, where its carries fall off the top. One addition
// steps both exactly as two 32-bit additions would. Inlined into the rows of both the plain and
// the picked drawing (render/pick_buffer.h), as it is into a single caller: a call per row costs
// play a few per cent.
[[gnu::always_inline]] inline void FillRow(uint8_t* out, int32_t n, const uint8_t* texels,
                                           const uint8_t* lit, uint32_t u, uint32_t v, uint32_t du,
                                           uint32_t dv) {
  constexpr uint32_t kLow23 = (1u << 23) - 1;
  constexpr int kUShift = 41;
  uint64_t uv = (uint64_t{v & kLow23}) | (uint64_t{u & kLow23} << kUShift);
  const uint64_t step = (uint64_t{dv & kLow23}) | (uint64_t{du & kLow23} << kUShift);
  // The texel under uv, ((u >> 16) & 127) × 128 + ((v >> 16) & 127), in three operations: the two
  // texel coordinates alone (v's at bit 16, u's at bit 57), then a product that adds a copy of v's
  // 34 bits up, to bit 50 just below u's, with no carries since no two fields overlap (u's copy
  // falls off the top), and bits 50 to 63 are the index. The factor is hidden from the optimiser,
  // which would otherwise multiply by a shift and an addition, one operation more.
  constexpr uint64_t kCoordinates =
      (uint64_t{kTextureMask} << 16) | (uint64_t{kTextureMask} << (kUShift + 16));
  uint64_t gather = 1 + (uint64_t{1} << 34);
  asm("" : "+r"(gather));
  auto lookup = [texels, gather](uint64_t at) {
    return texels[((at & kCoordinates) * gather) >> 50];
  };
  if (n < 4) {
    for (; n > 0; --n, ++out) {
      *out = lit[lookup(uv)];
      uv += step;
    }
    return;
  }
  auto four = [&](uint8_t* at, uint64_t uv0) {
    const uint64_t uv1 = uv0 + step;
    const uint64_t uv2 = uv1 + step;
    const uint64_t uv3 = uv2 + step;
    at[0] = lit[lookup(uv0)];
    at[1] = lit[lookup(uv1)];
    at[2] = lit[lookup(uv2)];
    at[3] = lit[lookup(uv3)];
  };
  // The last four pixels are one group, which may overlap the group before it: the pixels they
  // share are written twice with the same values, and no remainder loop mispredicts. The product
  // wraps exactly as the additions do.
  uint8_t* const lastGroup = out + (n - 4);
  const uint64_t lastUv = uv + static_cast<uint64_t>(n - 4) * step;
  for (; n > 4; n -= 4, out += 4) {
    four(out, uv);
    uv += 4 * step;
  }
  four(lastGroup, lastUv);
}

}  // namespace

void Canvas::BuildRowEdges(int32_t& yMin, int32_t& yMax) {
  // Edges running down the screen are the right side, edges running up the left.
  BuildPolygonEdges<&PolygonPoint::y, &PolygonPoint::x>(
      clipBufferA.data(), clippedCount, rightEdge.data(), leftEdge.data(), yMin, yMax,
      renderState.rowsTop, renderState.rowsBottom);
}

void Canvas::DrawFloorSpans(const uint8_t* texture, int32_t heightRel, int32_t nearLimit,
                            int32_t farLimit) {
  int32_t yMin = 0;
  int32_t yMax = 0;
  BuildRowEdges(yMin, yMax);
  const RenderState& rs = renderState;
  const int32_t angle = rs.viewAngle;
  const int32_t s = Sine(angle) >> 8;  // 8.8
  const int32_t c = Cosine(angle) >> 8;
  const int32_t camX = rs.currentCamera->x;
  const int32_t camZ = rs.currentCamera->z;
  const int32_t intensity = rs.currentSector->intensity;
  const int32_t centre = rs.centerColumn;
  const int32_t scale = rs.focal * 4;
  const int32_t columnsLeft = rs.columnsLeft;
  const int32_t columnsRight = rs.columnsRight;
  // A piece of the frame draws only its rows, each of which is a span of its own.
  yMin = std::max(yMin, rs.rowsTop);
  yMax = std::min(yMax, rs.rowsBottom);
  // inStrip: the frame is drawn in strips and this one holds fewer columns than the canvas. The
  // span as a whole fixes the steps; a strip writes its own part of it, its coordinates advanced
  // by whole steps, which wrap exactly as the additions do. The whole canvas keeps the loop
  // without the cut.
  const auto rows = [&](auto& pick, auto inStrip) {
    for (int32_t y = yMin; y < yMax; ++y) {
      const int32_t xl = leftEdge[y] >> 10;
      int32_t xr = (rightEdge[y] + 1023) >> 10;
      if (xr > width)
        xr = width;
      const int32_t n = xr - xl;
      int32_t from = xl;
      int32_t to = xr;
      if constexpr (inStrip) {
        from = std::max(xl, columnsLeft);
        to = std::min(xr, columnsRight);
        if (from >= to)
          continue;
      }
      if (n <= 0)
        continue;
      const int32_t zs = (rowDistance[y] * heightRel) >> 6;  // −256 × depth, 24.8
      const int32_t aL = ((xl - centre) * zs * 4) / scale;
      const int32_t aR = ((xr - centre) * zs * 4) / scale;
      uint32_t uL = static_cast<uint32_t>(aL * c + zs * s - camX * 65536);
      uint32_t vL = static_cast<uint32_t>(camZ * 65536 + aL * s - zs * c);
      const int32_t uR = aR * c + zs * s - camX * 65536;
      const int32_t vR = camZ * 65536 + aR * s - zs * c;
      const int32_t du = (uR - static_cast<int32_t>(uL)) / n;
      const int32_t dv = (vR - static_cast<int32_t>(vL)) / n;
      const int32_t light = RowLight(std::abs(zs >> 12), nearLimit, farLimit, intensity);
      if constexpr (inStrip) {
        const uint32_t skipped = static_cast<uint32_t>(from - xl);
        uL += skipped * static_cast<uint32_t>(du);
        vL += skipped * static_cast<uint32_t>(dv);
      }
      FillRow(rowTable[y] + from, to - from, texture, litTable + light * 256, uL, vL,
              static_cast<uint32_t>(du), static_cast<uint32_t>(dv));
      pick.Row(from, y, to - from);
    }
  };
  const bool inStrip = columnsLeft > 0 || columnsRight < width;
  WithPickRecorder([&](auto& pick) {
    if (inStrip) {
      rows(pick, std::true_type{});
    } else {
      rows(pick, std::false_type{});
    }
  });
}

}  // namespace vavodor
