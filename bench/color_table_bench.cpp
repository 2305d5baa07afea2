// The colour lookup table of a world: 65,536 nearest-colour searches over a ramp palette.
#include <benchmark/benchmark.h>

#include "world_assets.h"

namespace {

// Times the building of a colour table from a synthetic palette, which is made once before the
// timed loop, so an iteration pays for the table alone.
vavodor::world::Palette RampPalette() {
  using vavodor::world::Rgb;
  const Rgb tops[16] = {{250, 250, 250}, {230, 60, 40},   {60, 200, 60},   {60, 90, 230},
                        {240, 220, 90},  {200, 140, 80},  {150, 60, 200},  {40, 200, 200},
                        {255, 160, 30},  {120, 120, 90},  {90, 120, 140},  {220, 170, 150},
                        {110, 70, 40},   {200, 200, 255}, {255, 100, 180}, {140, 200, 90}};
  std::vector<vavodor::world::PaletteRamp> ramps;
  for (int r = 0; r < 16; ++r) {
    // Sixteen ramps of 16 entries tile the 256 indices without gap or overlap: r = 1 takes 16 to
    // 31, r = 15 takes 240 to 255.
    ramps.push_back({r * 16, 16, Rgb{6, 6, 6}, tops[r]});
  }
  vavodor::world::Palette palette;
  (void)vavodor::world::PaletteFromRamps(ramps, palette);
  return palette;
}

void BM_ComputeColorTable(benchmark::State& state) {
  const vavodor::world::Palette palette = RampPalette();
  for (auto _ : state) {
    // Without this the compiler could drop the unused result and the work behind it.
    benchmark::DoNotOptimize(vavodor::world::ComputeColorTable(palette));
  }
}
BENCHMARK(BM_ComputeColorTable)->Unit(benchmark::kMillisecond);

}  // namespace
