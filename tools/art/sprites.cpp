// The sprites. Each stands on its bottom row (the engine puts a picture's foot on the floor) and
// is lit from the upper left. Animated ones loop: the torch flame and the ball's swirl take their
// noise on a third axis that repeats after four frames, and the flag's wave moves a quarter of
// its length each frame.
#include <cmath>
#include <string>

#include "art_palette.h"
#include "generators.h"
#include "noise.h"
#include "shading.h"

namespace vavodor::art {
namespace {

constexpr int kFrames = 4;

struct Blob {
  float x, y, r;
};

// Darkens every opaque pixel next to a transparent one, which keeps a sprite readable against
// any background.
void Outline(Picture& p) {
  Picture copy = p;
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      if (copy.At(x, y) == 0) {
        continue;
      }
      bool edge = false;
      for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
        const int nx = x + dx;
        const int ny = y + dy;
        edge = edge || !copy.Inside(nx, ny) || copy.At(nx, ny) == 0;
      }
      if (edge && y != p.height - 1) {
        p.At(x, y) = Darker(copy.At(x, y), 3);
      }
    }
  }
}

// A crown of leaves made of overlapping round clusters; the light of each pixel mixes the round
// shape of its own cluster with that of the crown as a whole.
void DrawFoliage(Picture& p, const std::vector<Blob>& blobs, Blob crown, int seed, bool berries) {
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      const float ragged = 0.16f * Noise(x * 0.23f, y * 0.23f, seed);
      const Blob* best = nullptr;
      float bestInside = 0;
      for (const Blob& b : blobs) {
        const float inside = 1 + ragged - std::hypot(x - b.x, y - b.y) / b.r;
        if (inside > bestInside) {
          best = &b;
          bestInside = inside;
        }
      }
      if (best == nullptr) {
        continue;
      }
      const float own =
          DomeLight((x - best->x) / (best->r * 1.15f), (y - best->y) / (best->r * 1.15f));
      const float whole = DomeLight(std::clamp((x - crown.x) / crown.r, -1.0f, 1.0f) * 0.9f,
                                    std::clamp((y - crown.y) / crown.r, -1.0f, 1.0f) * 0.9f);
      const float leaves = Noise(x * 0.55f, y * 0.55f, seed + 1);
      float t = 0.1f + 0.45f * own + 0.35f * whole + 0.16f * leaves;
      t -= 0.25f * (1 - Smooth(0.0f, 0.18f, bestInside));  // the deep gaps between clusters
      if (berries && Random01(x / 3, y / 3, seed + 2) < 0.07f && x % 3 != 2 && y % 3 != 2 &&
          bestInside > 0.2f) {
        p.At(x, y) = Shade(Ramp::kRed, (x % 3 == 0 && y % 3 == 0) ? 0.85f : 0.55f);
        continue;
      }
      p.At(x, y) =
          DitheredShade(t < 0.3f ? Ramp::kMoss : Ramp::kGrass, t < 0.3f ? t + 0.15f : t, x, y);
    }
  }
}

Picture Tree() {
  Picture p(64, 128);
  // The trunk, widening towards its roots.
  for (int y = 56; y < 128; ++y) {
    const float f = (y - 56) / 71.0f;
    float half = 3.0f + 2.0f * f * f;
    if (y > 116) {
      half += (y - 116) * 0.7f;
    }
    const float cx = 32 + 1.5f * std::sin(y * 0.06f);
    for (int x = 0; x < 64; ++x) {
      const float nx = (x + 0.5f - cx) / half;
      if (std::fabs(nx) > 1) {
        continue;
      }
      const float bark = Noise(x * 0.9f, y * 0.12f, 7);
      const float t = 0.14f + 0.55f * Lambert(nx, 0, std::sqrt(1 - nx * nx)) + 0.14f * bark;
      p.At(x, y) = DitheredShade(Ramp::kWood, t, x, y);
    }
  }
  const std::vector<Blob> crown = {{32, 40, 20}, {17, 52, 13}, {47, 52, 13}, {22, 26, 13},
                                   {42, 24, 13}, {32, 62, 11}, {11, 38, 9},  {53, 38, 9},
                                   {32, 13, 11}, {24, 58, 10}, {41, 61, 10}};
  DrawFoliage(p, crown, Blob{32, 38, 30}, 3, false);
  Outline(p);
  return p;
}

Picture Bush() {
  Picture p(64, 64);
  const std::vector<Blob> blobs = {{32, 46, 19}, {15, 54, 13}, {49, 54, 13},
                                   {23, 33, 12}, {42, 32, 12}, {32, 24, 9},
                                   {8, 60, 8},   {56, 60, 8},  {32, 62, 14}};
  DrawFoliage(p, blobs, Blob{32, 40, 28}, 11, true);
  Outline(p);
  return p;
}

// The marble figure on its pedestal: a robed figure with a spear.
Picture Statue() {
  Picture p(64, 128);
  const auto put = [&](int x, int y, Ramp ramp, float t) {
    p.At(x, y) = DitheredShade(ramp, t, x, y);
  };
  for (int y = 0; y < 128; ++y) {
    for (int x = 0; x < 64; ++x) {
      const float fx = x + 0.5f;
      const float fy = y + 0.5f;
      // Pedestal: a plinth with a cornice on top.
      if (y >= 96) {
        const bool cornice = y < 102;
        const float half = cornice ? 22.0f : (y >= 122 ? 21.0f : 18.0f);
        const float nx = (fx - 32) / half;
        if (std::fabs(nx) <= 1) {
          float t = 0.2f + 0.45f * Lambert(nx * 0.8f, 0, std::sqrt(1 - nx * nx * 0.64f));
          t += 0.06f * Noise(x * 0.4f, y * 0.4f, 21);
          if (y == 96 || y == 122) {
            t += 0.2f;
          } else if (y == 101 || y == 127) {
            t -= 0.1f;
          }
          put(x, y, Ramp::kStone, t);
        }
        continue;
      }
      // The spear, held in the raised hand.
      if (x >= 48 && x <= 50 && y >= 8) {
        put(x, y, Ramp::kGold, x == 48 ? 0.75f : (x == 49 ? 0.55f : 0.3f));
        continue;
      }
      if (y < 9 && std::fabs(fx - 49.5f) < (y + 1) * 0.35f) {
        put(x, y, Ramp::kMetal, 0.45f + 0.35f * (fx < 49.5f ? 1.0f : 0.0f));
        continue;
      }
      float light = -1;
      // Head.
      {
        const float nx = (fx - 32) / 6.0f;
        const float ny = (fy - 19) / 7.0f;
        if (nx * nx + ny * ny <= 1) {
          light = DomeLight(nx, ny);
        }
      }
      // Raised arm and hand, the other arm along the body.
      const auto limb = [&](float ax, float ay, float bx, float by, float r) {
        const float vx = bx - ax;
        const float vy = by - ay;
        const float s = Clamp01(((fx - ax) * vx + (fy - ay) * vy) / (vx * vx + vy * vy));
        const float dx = (fx - (ax + s * vx)) / r;
        const float dy = (fy - (ay + s * vy)) / r;
        if (dx * dx + dy * dy <= 1 && light < 0) {
          light = DomeLight(dx, dy);
        }
      };
      limb(49.5f, 18, 49.5f, 22, 3.2f);
      limb(42, 32, 48, 21, 3.4f);
      limb(21, 32, 17, 62, 3.4f);
      limb(32, 25, 32, 30, 3.0f);
      // Robe, widening to its hem.
      if (light < 0 && y >= 28) {
        float half = 10.5f + 4.5f * (fy - 28) / 68;
        if (y < 33) {
          half *= std::sqrt((fy - 27) / 6.0f);
        }
        const float nx = (fx - 32) / half;
        if (std::fabs(nx) <= 1) {
          light = Lambert(nx, 0, std::sqrt(1 - nx * nx));
          if (y > 50) {
            light += 0.12f * std::sin((fx - 32) * 1.1f + fy * 0.05f);  // folds
          }
          if (y > 93) {
            light -= 0.15f;
          }
        }
      }
      if (light >= 0) {
        put(x, y, Ramp::kGrey, 0.3f + 0.62f * light + 0.04f * Noise(x * 0.5f, y * 0.5f, 22));
      }
    }
  }
  Outline(p);
  return p;
}

// A standing torch: a wooden pole, an iron bowl and a flame that flickers over four frames.
Picture Torch(int frame) {
  Picture p(32, 64);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 32; ++x) {
      const float fx = x + 0.5f;
      if (y >= 34 && std::fabs(fx - 16) < 2.2f) {
        const float nx = (fx - 16) / 2.2f;
        p.At(x, y) =
            DitheredShade(Ramp::kWood, 0.15f + 0.6f * Lambert(nx, 0, std::sqrt(1 - nx * nx)), x, y);
      }
      if (y >= 59 && std::fabs(fx - 16) < 6.5f - (y - 59) * 0.2f) {
        const float nx = (fx - 16) / 6.5f;
        p.At(x, y) = Shade(Ramp::kMetal, 0.2f + 0.5f * Lambert(nx, -0.3f, std::sqrt(1 - nx * nx)));
      }
      if (y >= 27 && y < 35) {
        const float half = 7.5f - (y - 27) * 0.45f;
        const float nx = (fx - 16) / half;
        if (std::fabs(nx) <= 1) {
          float t = 0.18f + 0.55f * Lambert(nx, 0, std::sqrt(1 - nx * nx));
          if (y == 27) {
            t += 0.25f;
          }
          p.At(x, y) = DitheredShade(Ramp::kMetal, t, x, y);
        }
      }
    }
  }
  const float z = static_cast<float>(frame);
  const float height = 21 + 3.0f * LoopNoise(0.5f, 0.5f, z, kFrames, 31);
  for (int y = 0; y < 28; ++y) {
    for (int x = 0; x < 32; ++x) {
      const float v = (28 - y) / height;  // 0 at the bowl, 1 at the tip
      if (v > 1.15f) {
        continue;
      }
      const float sway = 3.0f * v * v * LoopNoise(v * 1.5f, 0.3f, z, kFrames, 32);
      const float half = 7.0f * std::max(0.0f, 1 - v) * std::min(1.0f, 2.5f * v + 0.6f) + 0.5f;
      const float flicker = 0.3f * LoopNoise(x * 0.35f, y * 0.3f, z, kFrames, 33);
      const float heat = 1 - std::fabs(x + 0.5f - 16 - sway) / half - 0.3f * v + flicker;
      if (heat > 0.05f) {
        p.At(x, y) = DitheredShade(Ramp::kFire, 0.3f + 0.75f * heat, x, y);
      }
    }
  }
  // Sparks rising from the flame, different in every frame.
  for (int i = 0; i < 3; ++i) {
    const int sx = 11 + static_cast<int>(Random01(frame, i, 34) * 10);
    const int sy = static_cast<int>(Random01(frame, i, 35) * 8);
    if (p.At(sx, sy) == 0) {
      p.At(sx, sy) = Shade(Ramp::kFire, 0.9f);
    }
  }
  return p;
}

// A red banner with a golden sun, waving from a pole on its left.
Picture Flag(int frame) {
  Picture p(64, 64);
  constexpr int kLeft = 6;
  constexpr int kLength = 56;
  constexpr int kTop = 5;
  constexpr int kDepth = 30;
  constexpr float kWave = 36.0f;
  for (int y = 0; y < 64; ++y) {
    for (int x = 2; x < 6; ++x) {
      p.At(x, y) = Shade(Ramp::kMetal, x == 2 ? 0.7f : (x == 5 ? 0.2f : 0.45f));
    }
  }
  for (int y = 0; y < 4; ++y) {
    for (int x = 1; x < 7; ++x) {
      const float nx = (x + 0.5f - 4) / 3.0f;
      const float ny = (y + 0.5f - 2) / 2.0f;
      if (nx * nx + ny * ny <= 1) {
        p.At(x, y) = Shade(Ramp::kGold, 0.3f + 0.7f * DomeLight(nx, ny));
      }
    }
  }
  for (int x = kLeft; x < kLeft + kLength; ++x) {
    const float u = static_cast<float>(x - kLeft);
    const float phase = 2 * kPi * (u / kWave - frame / static_cast<float>(kFrames));
    const float amplitude = 0.5f + 4.0f * u / kLength;
    const float offset = amplitude * std::sin(phase);
    const float light = 0.52f + 0.32f * std::cos(phase) * std::min(1.0f, u / 12);
    for (int y = 0; y < 64; ++y) {
      const float v = y - kTop - offset;
      if (v < 0 || v >= kDepth) {
        continue;
      }
      // Frayed free end.
      if (u > kLength - 4 && Random01(static_cast<int>(v), x, 41) < (u - kLength + 4) / 5) {
        continue;
      }
      Ramp ramp = Ramp::kRed;
      float t = light;
      const float du = u - 26;
      const float dv = v - 15;
      const float r = std::hypot(du, dv);
      const float angle = std::atan2(dv, du);
      if (v < 2.5f || v >= kDepth - 2.5f) {
        ramp = Ramp::kGold;  // border stripes
      } else if (r < 6.5f || (r < 10.5f && std::cos(8 * angle) > 0.55f)) {
        ramp = Ramp::kGold;  // the sun and its rays
        t += 0.1f;
      }
      p.At(x, y) = DitheredShade(ramp, t, x, y);
    }
  }
  return p;
}

// A magic ball: a glowing teal sphere with a turning purple swirl and a pulsing halo.
Picture Ball(int frame) {
  Picture p(32, 32);
  static constexpr float kCore[kFrames] = {7.0f, 8.0f, 9.0f, 8.0f};
  const float core = kCore[frame];
  const float halo = core + 4.5f + (frame % 2);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      const float dx = x + 0.5f - 16;
      const float dy = y + 0.5f - 16;
      const float d = std::hypot(dx, dy);
      if (d < core) {
        const float swirl = std::sin(3 * std::atan2(dy, dx) + d * 0.7f - frame * kPi / 2);
        const float t = 0.45f + 0.55f * DomeLight(dx / core, dy / core);
        p.At(x, y) = DitheredShade(swirl > 0.55f ? Ramp::kPurple : Ramp::kTeal, t + 0.1f, x, y);
      } else if (d < halo) {
        const float strength = 1 - (d - core) / (halo - core);
        // The halo thins out by dithering against transparency.
        if (strength * 1.2f > Random01(x, y, 51 + frame)) {
          p.At(x, y) = DitheredShade(Ramp::kTeal, 0.35f + 0.45f * strength, x, y);
        }
      }
    }
  }
  for (int k = 0; k < 4; ++k) {
    const float angle = k * kPi / 2 + frame * kPi / 8;
    const int sx = 16 + static_cast<int>(std::lround((halo - 1) * std::cos(angle))) - 1;
    const int sy = 16 + static_cast<int>(std::lround((halo - 1) * std::sin(angle))) - 1;
    for (auto [ox, oy] : {std::pair{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
      p.Set(sx + ox, sy + oy, Shade(Ramp::kTeal, ox == 0 && oy == 0 ? 1.0f : 0.8f));
    }
  }
  return p;
}

}  // namespace

Picture MakeTorch(int frame) {
  return Torch(frame % kFrames);
}

std::vector<NamedPicture> MakeSprites() {
  std::vector<NamedPicture> sprites;
  sprites.push_back({"TREE", Tree()});
  sprites.push_back({"STATUE", Statue()});
  sprites.push_back({"BUSH", Bush()});
  for (int f = 0; f < kFrames; ++f) {
    sprites.push_back({"TORCH" + std::to_string(f + 1), Torch(f)});
  }
  for (int f = 0; f < kFrames; ++f) {
    sprites.push_back({"FLAG" + std::to_string(f + 1), Flag(f)});
  }
  for (int f = 0; f < kFrames; ++f) {
    sprites.push_back({"BALL" + std::to_string(f + 1), Ball(f)});
  }
  return sprites;
}

}  // namespace vavodor::art
