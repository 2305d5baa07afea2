// Small maths shared by the generators: clamping, smooth steps and the light that falls on
// sprites and reliefs from the upper left, towards the viewer.
#pragma once

#include <algorithm>
#include <cmath>

namespace vavodor::art {

constexpr float kPi = 3.14159265f;

inline float Clamp01(float v) {
  return std::clamp(v, 0.0f, 1.0f);
}

inline float Smooth(float edge0, float edge1, float v) {
  const float t = Clamp01((v - edge0) / (edge1 - edge0));
  return t * t * (3 - 2 * t);
}

inline float Lerp(float a, float b, float t) {
  return a + (b - a) * t;
}

// Lambert light on a surface with normal (nx, ny, nz), y pointing down the picture.
inline float Lambert(float nx, float ny, float nz) {
  constexpr float kLx = -0.48f;
  constexpr float kLy = -0.56f;
  constexpr float kLz = 0.675f;
  return std::max(0.0f, nx * kLx + ny * kLy + nz * kLz);
}

// The light on a ball or a round bulge at (nx, ny), each −1..1 from its middle.
inline float DomeLight(float nx, float ny) {
  const float nz = std::sqrt(std::max(0.0f, 1 - nx * nx - ny * ny));
  return Lambert(nx, ny, nz);
}

}  // namespace vavodor::art
