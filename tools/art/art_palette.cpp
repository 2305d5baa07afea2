/*
 * Builds a 256-entry palette from a table of ramps and picks entries from it by ramp and
 * brightness. Designs holds the one table; DemoPalette interpolates its colour stops once and
 * keeps the result, while Shade, DitheredShade and Darker work on indices alone and never read a
 * colour. The ramps lie end to end from 1 to 255, so entry 0 belongs to none of them.
 */
#include "art_palette.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace vavodor::art {
namespace {

struct Stop {
  float at;  // 0..1 along the ramp
  Colour colour;
};

struct RampDesign {
  RampInfo info;
  std::vector<Stop> stops;
};

const std::vector<RampDesign>& Designs() {
  // Info indexes this list by the Ramp value, so the rows must stand in the enum's order. Each
  // ramp starts where the one before it ends; the last has 15 shades because 241 + 15 = 256.
  static const std::vector<RampDesign> designs = {
      {{"grey", 1, 16}, {{0, {14, 14, 16}}, {0.55f, {128, 128, 128}}, {1, {250, 250, 246}}}},
      {{"stone", 17, 16}, {{0, {16, 16, 20}}, {0.55f, {120, 117, 110}}, {1, {222, 216, 202}}}},
      {{"wood", 33, 16}, {{0, {22, 11, 4}}, {0.6f, {134, 84, 42}}, {1, {228, 186, 130}}}},
      {{"brick", 49, 16}, {{0, {24, 9, 6}}, {0.6f, {152, 64, 42}}, {1, {234, 162, 128}}}},
      {{"red", 65, 16}, {{0, {26, 3, 3}}, {0.6f, {182, 30, 26}}, {1, {255, 152, 132}}}},
      {{"fire", 81, 16},
       {{0, {44, 6, 0}}, {0.4f, {214, 70, 0}}, {0.75f, {255, 186, 30}}, {1, {255, 252, 200}}}},
      {{"gold", 97, 16}, {{0, {30, 19, 3}}, {0.6f, {204, 152, 40}}, {1, {255, 242, 172}}}},
      {{"sand", 113, 16}, {{0, {32, 24, 13}}, {0.6f, {202, 170, 112}}, {1, {252, 238, 198}}}},
      {{"grass", 129, 16}, {{0, {7, 19, 5}}, {0.6f, {74, 142, 40}}, {1, {202, 234, 122}}}},
      {{"moss", 145, 16}, {{0, {9, 15, 7}}, {0.55f, {72, 98, 38}}, {1, {172, 192, 102}}}},
      {{"water", 161, 16}, {{0, {3, 9, 26}}, {0.6f, {30, 92, 152}}, {1, {172, 222, 250}}}},
      {{"sky", 177, 16}, {{0, {22, 42, 92}}, {0.5f, {92, 152, 222}}, {1, {242, 247, 255}}}},
      {{"purple", 193, 16}, {{0, {15, 5, 21}}, {0.6f, {132, 52, 172}}, {1, {242, 192, 255}}}},
      {{"metal", 209, 16}, {{0, {11, 13, 19}}, {0.55f, {102, 114, 132}}, {1, {222, 230, 242}}}},
      {{"terracotta", 225, 16}, {{0, {28, 11, 5}}, {0.6f, {186, 92, 50}}, {1, {252, 192, 152}}}},
      {{"teal", 241, 15}, {{0, {1, 17, 19}}, {0.55f, {22, 162, 160}}, {1, {202, 255, 250}}}},
  };
  return designs;
}

uint8_t Mix(uint8_t a, uint8_t b, float t) {
  return static_cast<uint8_t>(std::lround(a + (b - a) * t));
}

// Stops must rise from 0 to 1. Grey's second shade has t = 1/15, which is 0.12 of the way to the
// stop at 0.55, so its red is 14 + 114 × 0.12, rounded to 28.
Colour Along(const std::vector<Stop>& stops, float t) {
  for (size_t i = 1; i < stops.size(); ++i) {
    if (t <= stops[i].at) {
      const Stop& a = stops[i - 1];
      const Stop& b = stops[i];
      const float f = (t - a.at) / (b.at - a.at);
      return Colour{Mix(a.colour.r, b.colour.r, f), Mix(a.colour.g, b.colour.g, f),
                    Mix(a.colour.b, b.colour.b, f)};
    }
  }
  return stops.back().colour;
}

// 4 × 4 ordered-dither thresholds, 0..15.
constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

uint8_t Step(Ramp ramp, float level) {
  const RampInfo& info = Info(ramp);
  // The clamp keeps levels outside the ramp on its end shades; without it they would pick a
  // neighbouring ramp's colours.
  const int step = std::clamp(static_cast<int>(std::floor(level)), 0, info.count - 1);
  return static_cast<uint8_t>(info.first + step);
}

}  // namespace

const RampInfo& Info(Ramp ramp) {
  return Designs()[static_cast<int>(ramp)].info;
}

const std::array<Colour, 256>& DemoPalette() {
  static const std::array<Colour, 256> palette = [] {
    std::array<Colour, 256> p{};
    for (const RampDesign& d : Designs()) {
      for (int i = 0; i < d.info.count; ++i) {
        p[d.info.first + i] = Along(d.stops, static_cast<float>(i) / (d.info.count - 1));
      }
    }
    return p;
  }();
  return palette;
}

uint8_t Shade(Ramp ramp, float t) {
  return Step(ramp, t * (Info(ramp).count - 1) + 0.5f);
}

uint8_t DitheredShade(Ramp ramp, float t, int x, int y) {
  // The threshold runs from 1/32 to 31/32, where Shade adds a fixed half. At t = 0.5 in a 16-shade
  // ramp the level is 7.5, so cells of 8 and more give step 8 and the others step 7.
  const float threshold = (kBayer[y & 3][x & 3] + 0.5f) / 16.0f;
  return Step(ramp, t * (Info(ramp).count - 1) + threshold);
}

uint8_t Darker(uint8_t index, int steps) {
  for (const RampDesign& d : Designs()) {
    if (index >= d.info.first && index < d.info.first + d.info.count) {
      // The subtraction is done in int, so it may pass below zero before the ramp's first index
      // catches it.
      return static_cast<uint8_t>(std::max(d.info.first, index - steps));
    }
  }
  return index;
}

std::string PaletteGpl() {
  std::string text = "GIMP Palette\nName: VavOdor demo world\nColumns: 16\n#\n";
  const auto& p = DemoPalette();
  char line[64];
  // No ramp covers entry 0, so it gets its own line first. A GPL file numbers colours by position,
  // which works here because the ramps are listed in index order.
  std::snprintf(line, sizeof line, "%3d %3d %3d\t%s\n", p[0].r, p[0].g, p[0].b, "transparent");
  text += line;
  for (const RampDesign& d : Designs()) {
    for (int i = 0; i < d.info.count; ++i) {
      const Colour& c = p[d.info.first + i];
      std::snprintf(line, sizeof line, "%3d %3d %3d\t%s %d\n", c.r, c.g, c.b, d.info.name, i);
      text += line;
    }
  }
  return text;
}

}  // namespace vavodor::art
