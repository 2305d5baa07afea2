// The sky backdrop: dunes under a clear sky with a few clouds. The engine shows one sky column
// per angle unit and repeats all 512 columns every quarter turn, so every layer repeats every
// 512 columns. Its rows are spread over the view's height plus twice the pitch limit; row 100
// lies on the horizon when the view looks straight ahead.
#include <cmath>

#include "art_palette.h"
#include "generators.h"
#include "noise.h"
#include "shading.h"

namespace vavodor::art {
namespace {

constexpr int kWidth = 512;
constexpr int kHeight = 200;
constexpr int kHorizon = 100;

// A row of dunes: crest heights along the picture, repeating every 512 columns.
struct DuneRow {
  float base;    // row of the troughs
  float height;  // rows from trough to the highest crest
  int cells;
  int seed;

  float Crest(float x) const {
    NoiseLayout broad{kWidth, kWidth, cells, 1, 1, 0.5f};
    NoiseLayout detail{kWidth, kWidth, cells * 4, 1, 2, 0.5f};
    const float ridge = TiledRidges(x, 17.5f, broad, seed);
    return base - height * (ridge * ridge + 0.12f * TiledNoise(x, 17.5f, detail, seed + 1));
  }
};

float CloudDensity(int x, int y) {
  NoiseLayout layout{kWidth, 256, 8, 4, 5, 0.5f};
  const float band = Smooth(4.0f, 28.0f, y) * (1 - Smooth(55.0f, 85.0f, y));
  return Smooth(0.12f, 0.5f, TiledNoise(x, y * 1.8f, layout, 61)) * band;
}

// Shade of dune sand at (x, y) on a dune row: sun from the left, so faces rising towards the left
// are lit and those falling away are in shadow.
// The slope is read further left the deeper the pixel lies below the crest, which slants the
// border between the sunlit face and the slip face the way it runs down a real dune.
float DuneShade(const DuneRow& row, int x, int y, float bright) {
  const float depth = y - row.Crest(x);
  const float at = x - 0.9f * depth;
  const float slope = row.Crest(at + 3) - row.Crest(at - 3);
  float t = bright + 0.2f * std::clamp(slope / 3.0f, -1.0f, 1.0f);
  t -= 0.06f * Smooth(0.0f, 25.0f, depth);
  NoiseLayout ripples{kWidth, 256, 64, 16, 2, 0.5f};
  t += 0.04f * std::sin(y * 1.3f + 2.5f * TiledNoise(x, y, ripples, 62));
  return t;
}

}  // namespace

Picture MakeSky() {
  Picture p(kWidth, kHeight);
  const DuneRow far{kHorizon - 2.0f, 12, 4, 63};
  const DuneRow middle{kHorizon + 18.0f, 22, 4, 64};
  const DuneRow near{kHorizon + 52.0f, 30, 2, 65};
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      if (y >= near.Crest(x)) {
        p.At(x, y) = DitheredShade(Ramp::kSand, DuneShade(near, x, y, 0.55f), x, y);
      } else if (y >= middle.Crest(x)) {
        p.At(x, y) = DitheredShade(Ramp::kSand, DuneShade(middle, x, y, 0.62f), x, y);
      } else if (y >= far.Crest(x)) {
        // Far away the dunes fade into the haze.
        p.At(x, y) = DitheredShade(Ramp::kSand, 0.5f * DuneShade(far, x, y, 0.7f) + 0.42f, x, y);
      } else {
        const float sky = 0.18f + 0.74f * std::pow(Clamp01(static_cast<float>(y) / kHorizon), 1.4f);
        const float cloud = CloudDensity(x, y);
        const float lit = CloudDensity(x, y) - CloudDensity(x + 3, y + 3);
        const float t = Lerp(sky, 0.9f + 0.3f * lit, cloud);
        p.At(x, y) = DitheredShade(Ramp::kSky, t, x, y);
      }
    }
  }
  return p;
}

}  // namespace vavodor::art
