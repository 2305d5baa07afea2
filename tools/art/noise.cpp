/*
 * Derives repeatable noise from coordinates and a seed, keeping no state between calls. Hash feeds
 * Random01, which places the jittered points of TiledCells. The Perlin functions call stb_perlin,
 * and TiledNoise tiles by passing it the cell counts as wrap periods.
 */
#define STB_PERLIN_IMPLEMENTATION
#include <stb/stb_perlin.h>

#include <cmath>

#include "noise.h"

namespace vavodor::art {

uint32_t Hash(int32_t x, int32_t y, uint32_t seed) {
  uint32_t h = seed * 0x9E3779B9u;
  h ^= static_cast<uint32_t>(x) * 0x85EBCA6Bu;
  h = (h ^ (h >> 15)) * 0x2C1B3C6Du;
  h ^= static_cast<uint32_t>(y) * 0xC2B2AE35u;
  h = (h ^ (h >> 13)) * 0x297A2D39u;
  return h ^ (h >> 16);
}

float Random01(int32_t x, int32_t y, uint32_t seed) {
  // Only 24 bits are kept, which a float holds exactly; with all 32, the largest hashes would
  // round up to 1.
  return static_cast<float>(Hash(x, y, seed) >> 8) / 16777216.0f;
}

float TiledNoise(float x, float y, const NoiseLayout& layout, int seed) {
  float sum = 0;
  float amplitude = 1;
  float total = 0;
  for (int o = 0; o < layout.octaves; ++o) {
    const int cx = layout.cellsX << o;
    const int cy = layout.cellsY << o;
    // At x = periodX, nx equals cx and wraps to 0, so the edges meet in every octave.
    const float nx = x / layout.periodX * cx;
    const float ny = y / layout.periodY * cy;
    sum += amplitude * stb_perlin_noise3_seed(nx, ny, 0.5f + o, cx, cy, 0, seed + o * 7);
    total += amplitude;
    amplitude *= layout.gain;
  }
  return sum / total;
}

float TiledNoise(float x, float y, int cells, int octaves, int seed) {
  NoiseLayout layout;
  layout.cellsX = layout.cellsY = cells;
  layout.octaves = octaves;
  return TiledNoise(x, y, layout, seed);
}

float TiledRidges(float x, float y, const NoiseLayout& layout, int seed) {
  return 1.0f - std::fabs(TiledNoise(x, y, layout, seed));
}

float Noise(float x, float y, int seed) {
  return stb_perlin_noise3_seed(x, y, 0.5f, 0, 0, 0, seed);
}

float LoopNoise(float x, float y, float z, int periodZ, int seed) {
  return stb_perlin_noise3_seed(x, y, z, 0, 0, periodZ, seed);
}

Cells TiledCells(float x, float y, float period, int cells, uint32_t seed) {
  const float size = period / cells;
  const int cx = static_cast<int>(std::floor(x / size));
  const int cy = static_cast<int>(std::floor(y / size));
  Cells out{1e9f, 1e9f, 0, 0, 0};
  // Two rings of cells are searched: a point two columns over can be as near as 1.15 cells, while
  // the one in the pixel's own cell may lie about 1.2 away.
  for (int dy = -2; dy <= 2; ++dy) {
    for (int dx = -2; dx <= 2; ++dx) {
      const int gx = cx + dx;
      const int gy = cy + dy;
      // C++ keeps the sign in %, so with 4 cells column −1 needs the added 4 to become 3. The
      // wrapped cell picks the jitter, the unwrapped one the position.
      const int wx = ((gx % cells) + cells) % cells;
      const int wy = ((gy % cells) + cells) % cells;
      const float px = (gx + 0.15f + 0.7f * Random01(wx, wy, seed)) * size;
      const float py = (gy + 0.15f + 0.7f * Random01(wx, wy, seed + 1)) * size;
      const float d = std::hypot(px - x, py - y);
      if (d < out.nearest) {
        out.second = out.nearest;
        out.nearest = d;
        out.dx = x - px;
        out.dy = y - py;
        out.id = Hash(wx, wy, seed + 2);
      } else if (d < out.second) {
        out.second = d;
      }
    }
  }
  return out;
}

}  // namespace vavodor::art
