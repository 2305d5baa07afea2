// The title picture: dusk over the desert, a ruined fortress against the setting sun, two torches
// in front and the program's name in gold.
#include <cmath>
#include <string>

#include "art_palette.h"
#include "generators.h"
#include "noise.h"
#include "pixel_font.h"
#include "shading.h"

namespace vavodor::art {
namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 200;
constexpr int kHorizon = 150;

// 4 × 4 thresholds in [0, 1), for mixing two ramps pixel by pixel.
float Threshold(int x, int y) {
  static constexpr int kBayer[4][4] = {
      {0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  return (kBayer[y & 3][x & 3] + 0.5f) / 16.0f;
}

// The dusk sky: night blue at the top, purple in the middle and the glow of the sunset at the
// horizon; where two ramps meet, dithering mixes them.
uint8_t DuskSky(int x, int y) {
  struct Band {
    float row;
    Ramp ramp;
    float t;
  };
  static constexpr Band kBands[] = {{0, Ramp::kSky, 0.02f},
                                    {70, Ramp::kSky, 0.3f},
                                    {100, Ramp::kPurple, 0.45f},
                                    {130, Ramp::kFire, 0.4f},
                                    {kHorizon, Ramp::kFire, 0.72f}};
  for (size_t i = 1; i < std::size(kBands); ++i) {
    const Band& a = kBands[i - 1];
    const Band& b = kBands[i];
    if (y < b.row || i + 1 == std::size(kBands)) {
      const float f = Clamp01((y - a.row) / (b.row - a.row));
      const Ramp ramp = f > Threshold(x, y) ? b.ramp : a.ramp;
      const float t = ramp == a.ramp && ramp != b.ramp   ? a.t + 0.1f * f
                      : ramp == b.ramp && ramp != a.ramp ? b.t - 0.1f * (1 - f)
                                                         : Lerp(a.t, b.t, f);
      return DitheredShade(ramp, t, x, y);
    }
  }
  return 0;
}

bool Fortress(int x, int y) {
  // Walls and towers as rectangles (left, top, right), all standing on the horizon.
  struct Block {
    int left, top, right;
  };
  static constexpr Block kBlocks[] = {{40, 118, 148},  {52, 92, 70},    {98, 80, 118},
                                      {134, 100, 150}, {150, 126, 178}, {170, 108, 184}};
  for (const Block& b : kBlocks) {
    if (x >= b.left && x < b.right && y >= b.top && y < kHorizon + 4) {
      // Battlements: every other 4-column step along the top is cut out.
      return !(y < b.top + 4 && ((x - b.left) / 4) % 2 == 1);
    }
  }
  return false;
}

bool LitWindow(int x, int y) {
  static constexpr int kWindows[][2] = {{59, 100}, {106, 90}, {106, 104}, {140, 110}, {176, 116}};
  for (const auto& w : kWindows) {
    if (x >= w[0] && x < w[0] + 3 && y >= w[1] && y < w[1] + 5) {
      return true;
    }
  }
  return false;
}

void DrawScene(Picture& p) {
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      uint8_t c = DuskSky(x, y);
      if (y < 90 && Random01(x, y, 201) < 0.006f) {
        c = Shade(Ramp::kGrey, 0.6f + 0.4f * Random01(x, y, 202));  // stars
      }
      // The setting sun, cut by bands of haze.
      const float sx = x - 236.0f;
      const float sy = y - kHorizon + 4.0f;
      if (sx * sx + sy * sy < 26 * 26 && y < kHorizon && !(y > 130 && (y / 3) % 3 == 0)) {
        c = DitheredShade(Ramp::kFire, 0.95f - 0.25f * (y - 120) / 30.0f, x, y);
      }
      NoiseLayout hills{kWidth, kWidth, 4, 1, 3, 0.5f};
      const float far = kHorizon - 6 - 8 * std::fabs(TiledNoise(x, 3.5f, hills, 203));
      if (y >= far) {
        c = DitheredShade(Ramp::kPurple, 0.18f + 0.04f * (kHorizon - y) / 10.0f, x, y);
      }
      if (Fortress(x, y)) {
        c = LitWindow(x, y) ? Shade(Ramp::kFire, 0.75f) : Shade(Ramp::kStone, 0.06f);
      }
      // Foreground sand, lit from the sunset on the right.
      const float ground = kHorizon + 2 + 10 * (1 - std::fabs(TiledNoise(x, 9.5f, hills, 204)));
      if (y >= ground) {
        const float t = 0.18f + 0.16f * x / kWidth +
                        0.1f * Smooth(ground, ground + 3, y) * (1 - Smooth(ground, kHeight, y)) +
                        0.05f * Noise(x * 0.2f, y * 0.5f, 205);
        c = DitheredShade(Ramp::kSand, t, x, y);
      }
      p.At(x, y) = c;
    }
  }
}

void Blit(Picture& p, const Picture& sprite, int left, int top) {
  for (int y = 0; y < sprite.height; ++y) {
    for (int x = 0; x < sprite.width; ++x) {
      if (sprite.At(x, y) != 0) {
        p.Set(left + x, top + y, sprite.At(x, y));
      }
    }
  }
}

// Text at `scale` pixels per font pixel: a drop shadow, a dark outline and a gold face that
// brightens towards its top.
void DrawTitleText(Picture& p, const std::string& text, int top, int scale) {
  const int left = (kWidth - TextWidth(text) * scale) / 2;
  const auto covered = [&](int x, int y) {
    if (x < left || y < top) {
      return false;
    }
    int gx = (x - left) / scale;
    const int row = (y - top) / scale;
    for (char c : text) {
      const int w = GlyphWidth(c);
      if (gx < w) {
        return GlyphPixel(c, gx, row);
      }
      gx -= w + 1;
    }
    return false;
  };
  const int bottom = top + kGlyphHeight * scale;
  Picture shade = p;
  for (int y = top - 2; y < bottom + 4; ++y) {
    for (int x = left - 2; x < kWidth; ++x) {
      if (!p.Inside(x, y)) {
        continue;
      }
      if (covered(x, y)) {
        const float f = static_cast<float>(y - top) / (7 * scale);
        const bool rim = !covered(x, y - 1) || !covered(x - 1, y);
        shade.At(x, y) = DitheredShade(Ramp::kGold, rim ? 1.0f : 0.92f - 0.5f * f, x, y);
        continue;
      }
      bool near = false;
      for (int dy = -1; dy <= 1 && !near; ++dy) {
        for (int dx = -1; dx <= 1 && !near; ++dx) {
          near = covered(x + dx, y + dy);
        }
      }
      if (near) {
        shade.At(x, y) = Shade(Ramp::kBrick, 0.0f);
      } else if (covered(x - 3, y - 3)) {
        shade.At(x, y) = Darker(Darker(p.At(x, y), 6), 6);
      }
    }
  }
  p = shade;
}

}  // namespace

Picture MakeTitle() {
  Picture p(kWidth, kHeight);
  DrawScene(p);
  Blit(p, MakeTorch(1), 18, 128);
  Blit(p, MakeTorch(3), kWidth - 18 - 32, 128);
  DrawTitleText(p, "Tarvelin", 14, 4);
  DrawTitleText(p, "Ombrel 3D", 60, 4);
  return p;
}

}  // namespace vavodor::art
