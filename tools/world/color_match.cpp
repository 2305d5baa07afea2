/*
 * Turns RGB colours into scaled integer Lab values and searches a palette for the closest one. A
 * colour goes through the linear-light table, a matrix to XYZ and LabF before it is rounded;
 * palette entries and searched colours take this same path, so equal colours are at distance 0.
 * Nearest writes to the matcher's cache, so calls on one matcher must not overlap between threads.
 */
#include "color_match.h"

#include <array>
#include <cmath>

namespace vavodor::world {
namespace {

// sRGB component (0..255) to linear light (0..1).
const std::array<double, 256>& LinearTable() {
  static const std::array<double, 256> table = [] {
    std::array<double, 256> t{};
    for (int i = 0; i < 256; ++i) {
      const double c = i / 255.0;
      // Dark values lie on a straight segment: 10 / 255 is about 0.0392 and is divided by 12.92,
      // while 11 / 255, about 0.0431, already takes the power curve.
      t[i] = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    }
    return t;
  }();
  return table;
}

// A cube root is infinitely steep at 0, so small values use a line that meets it with equal value
// and slope. LabF(0) is 4/29, which makes L* of black 116 * 4/29 - 16 = 0.
double LabF(double t) {
  constexpr double kDelta = 6.0 / 29.0;
  if (t > kDelta * kDelta * kDelta) {
    return std::cbrt(t);
  }
  return t / (3.0 * kDelta * kDelta) + 4.0 / 29.0;
}

uint32_t Key(Rgb c) {
  return (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b;
}

}  // namespace

Lab RgbToLab(Rgb colour) {
  const auto& lin = LinearTable();
  const double r = lin[colour.r];
  const double g = lin[colour.g];
  const double b = lin[colour.b];
  // D65 white, XYZ divided by the white point's.
  const double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
  // These weights already sum to 1, so y needs no division. White gives y = 1 and a scaled L* of
  // (116 - 16) * 32 = 3200.
  const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
  const double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
  const double fx = LabF(x);
  const double fy = LabF(y);
  const double fz = LabF(z);
  Lab lab;
  lab.l = static_cast<int32_t>(std::lround((116.0 * fy - 16.0) * kLabScale));
  lab.a = static_cast<int32_t>(std::lround(500.0 * (fx - fy) * kLabScale));
  lab.b = static_cast<int32_t>(std::lround(200.0 * (fy - fz) * kLabScale));
  return lab;
}

// Entry 0 is converted even when the search skips it, so Lightness(0) stays valid.
ColorMatcher::ColorMatcher(const Palette& palette, bool skipZero) : firstIndex(skipZero ? 1 : 0) {
  for (int i = 0; i < 256; ++i) {
    entries[i] = RgbToLab(palette[i]);
  }
}

uint8_t ColorMatcher::Nearest(Rgb colour) {
  const uint32_t key = Key(colour);
  if (auto it = cache.find(key); it != cache.end()) {
    return it->second;
  }
  const Lab target = RgbToLab(colour);
  int32_t best = firstIndex;
  int32_t bestDistance = LabDistance(target, entries[firstIndex]);
  // The strict comparison below keeps the lowest index on a tie, and an exact match ends the scan
  // because nothing can beat distance 0.
  for (int32_t i = firstIndex + 1; i < 256 && bestDistance != 0; ++i) {
    const int32_t d = LabDistance(target, entries[i]);
    if (d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  const auto index = static_cast<uint8_t>(best);
  cache.emplace(key, index);
  return index;
}

}  // namespace vavodor::world
