// The demo world's palette, designed as ramps: each ramp runs from near black through the
// material's own colour to its highlight, so that the colour lookup table can darken any texel
// within its own hue. The pictures are drawn in ramp shades, never in free colours.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace vavodor::art {

struct Colour {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
};

enum class Ramp : int {
  kGrey,
  kStone,
  kWood,
  kBrick,
  kRed,
  kFire,
  kGold,
  kSand,
  kGrass,
  kMoss,
  kWater,
  kSky,
  kPurple,
  kMetal,
  kTerracotta,
  kTeal,
  kCount,
};

struct RampInfo {
  const char* name;
  int first;  // palette index of the darkest shade
  int count;
};

const RampInfo& Info(Ramp ramp);

// The 256 colours; entry 0 is black and stands for transparency in sprites.
const std::array<Colour, 256>& DemoPalette();

// The palette index of shade t (0 darkest, 1 brightest) of a ramp, rounded to the nearest step.
uint8_t Shade(Ramp ramp, float t);

// The same with ordered dithering at pixel (x, y): a 4 × 4 threshold pattern, which tiles with any
// picture whose sides are multiples of 4.
uint8_t DitheredShade(Ramp ramp, float t, int x, int y);

// `steps` shades darker within the index's own ramp, at most down to its darkest shade; index 0
// stays 0.
uint8_t Darker(uint8_t index, int steps);

// The palette as a GIMP palette file, one named line per entry.
std::string PaletteGpl();

}  // namespace vavodor::art
