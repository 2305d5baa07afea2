// Fixed-point number formats and the small geometric helpers shared by the map, the lookup tree,
// movement and the renderer.
//
// Formats (signed 32-bit): 22.10 for camera space and screen coordinates, 24.8 for polygon bodies
// in camera space, 16.16 for sines and texture coordinates, 8.8 for sines shifted before
// multiplying. Right shifts are arithmetic and divisions truncate toward zero. Products are 32-bit
// and wrap (the project builds with -fwrapv) unless a helper says it takes them in 64 bits.
#pragma once

#include <cstdint>

namespace vavodor {

inline constexpr int32_t kFixed10One = 1024;   // 1.0 in 22.10, also the near depth of walls
inline constexpr int32_t kFixed10Frac = 1023;  // fraction mask; add before >> 10 to round up
inline constexpr int32_t kFixed8One = 256;
inline constexpr int32_t kFixed16One = 65536;

inline int32_t ToFixed10(int32_t units) {
  return static_cast<int32_t>(static_cast<uint32_t>(units) << 10);
}
inline int32_t FromFixed10(int32_t v) {
  return v >> 10;
}
inline int32_t CeilFixed10(int32_t v) {
  return (v + kFixed10Frac) >> 10;
}
inline int32_t FracFixed10(int32_t v) {
  return v & kFixed10Frac;
}
inline int32_t ToFixed16(int32_t units) {
  return static_cast<int32_t>(static_cast<uint32_t>(units) << 16);
}
inline int32_t FromFixed16(int32_t v) {
  return v >> 16;
}
// 16.16 sine or cosine reduced to 8.8, for products with 24.8 or integer values.
inline int32_t SineTo8(int32_t sine16) {
  return sine16 >> 8;
}
// a × b >> shift with the product formed in 64 bits, then truncated to 32 bits.
inline int32_t MulShift64(int32_t a, int32_t b, int shift) {
  return static_cast<int32_t>((static_cast<int64_t>(a) * b) >> shift);
}

struct Vec3 {
  int32_t x = 0;
  int32_t y = 0;
  int32_t z = 0;
};

struct Box {
  int32_t x1 = 0;
  int32_t y1 = 0;
  int32_t x2 = 0;
  int32_t y2 = 0;
};

// Rotates about x by A, then y by B, then z by C (16.16 sines, 32-bit products).
void RotateXYZ(Vec3& v, const int32_t* sines, int32_t a, int32_t b, int32_t c);
// The same plane rotations in the opposite order: z by C, y by B, x by A.
void RotateZYX(Vec3& v, const int32_t* sines, int32_t a, int32_t b, int32_t c);

void NormalizeBox(Box& box);
// 1 when the ordered boxes overlap; touching counts.
int32_t BoxesOverlap(const Box& p, const Box& q);

// Scales v to the given length; 0 (v unchanged) when v is zero.
int32_t NormalizeVector(Vec3& v, float length);
int32_t NormalizeVector2D(int32_t& x, int32_t& y, float length);

// 1 when the closed segments AB and CD intersect.
int32_t SegmentsIntersect(int32_t ax, int32_t ay, int32_t bx, int32_t by, int32_t cx, int32_t cy,
                          int32_t dx, int32_t dy);

// Depth (22.10) at which the ray of a screen column (cx from the centre column, focal distance f)
// meets the line through the camera-space wall ends v1 and v2 (22.10); 1 when edge-on.
int32_t ColumnWallDepth(int32_t cx, int32_t f, const Vec3& v1, const Vec3& v2);

}  // namespace vavodor
