// Deterministic noise for the generators: fractal Perlin noise and cellular noise that tile, and
// an integer hash for per-cell random choices. Fixed seeds give the same pictures on every run.
#pragma once

#include <cstdint>

namespace vavodor::art {

// A well-mixed 32-bit hash of two coordinates and a seed.
uint32_t Hash(int32_t x, int32_t y, uint32_t seed);
// The hash as a number in [0, 1).
float Random01(int32_t x, int32_t y, uint32_t seed);

// How a tiling noise is laid over the picture: it repeats every `periodX` pixels across and
// `periodY` down, with `cellsX` × `cellsY` noise cells per period in the first octave. Each further
// octave doubles the cells (they must stay powers of two, at most 256) and counts `gain` as much.
struct NoiseLayout {
  float periodX = 128;
  float periodY = 128;
  int cellsX = 4;
  int cellsY = 4;
  int octaves = 4;
  float gain = 0.5f;
};

// Fractal Perlin noise at pixel (x, y), about −1..1.
float TiledNoise(float x, float y, const NoiseLayout& layout, int seed);
// Square tiles of 128 pixels: the common case.
float TiledNoise(float x, float y, int cells, int octaves, int seed);

// The same noise folded to ridges: 1 − |noise|, 0..1, sharp lines where the noise crosses zero.
float TiledRidges(float x, float y, const NoiseLayout& layout, int seed);

// Plain Perlin noise at (x, y) in noise units, about −1..1, for pictures that need not tile.
float Noise(float x, float y, int seed);

// Perlin noise in three dimensions, the third repeating every `periodZ` units (a power of two):
// used for animations that loop.
float LoopNoise(float x, float y, float z, int periodZ, int seed);

// Cellular noise over a square tile of `period` pixels split into cells × cells jittered points.
struct Cells {
  float nearest;  // distance to the nearest point, in pixels
  float second;   // distance to the second nearest
  float dx, dy;   // from the nearest point to (x, y), in pixels
  uint32_t id;    // hash of the nearest point's cell, the same across the tile's edges
};
Cells TiledCells(float x, float y, float period, int cells, uint32_t seed);

}  // namespace vavodor::art
