#include "world/fixed_math.h"

#include <cmath>
#include <limits>
#include <optional>
#include <utility>

namespace vavodor {
namespace {

struct SinCos {
  int32_t s;  // 16.16
  int32_t c;  // 16.16
};

SinCos Angle(const int32_t* sines, int32_t angle) {
  return {sines[angle & 2047], sines[(angle + 512) & 2047]};
}

// One plane rotation: (u, w) turned by the angle, products 32-bit, results floored to integers.
void Turn(int32_t& u, int32_t& w, SinCos a) {
  const int32_t u1 = (u * a.c + w * a.s) >> 16;
  const int32_t w1 = (w * a.c - u * a.s) >> 16;
  u = u1;
  w = w1;
}

bool Inside(int32_t v, int32_t lo, int32_t hi) {
  return lo <= v && v <= hi;
}

// An end of one interval inside the other, ends included.
bool IntervalsOverlap(int32_t a1, int32_t a2, int32_t b1, int32_t b2) {
  return Inside(a1, b1, b2) || Inside(a2, b1, b2) || Inside(b1, a1, a2) || Inside(b2, a1, a2);
}

// Truncates toward zero; a value beyond the int range saturates and NaN gives 0 instead of being
// undefined.
int32_t TruncToInt(float v) {
  if (std::isnan(v)) {
    return 0;
  }
  if (v >= 2147483648.0f) {
    return std::numeric_limits<int32_t>::max();
  }
  if (v < -2147483648.0f) {
    return std::numeric_limits<int32_t>::min();
  }
  return static_cast<int32_t>(v);
}

// The scale factor that brings a vector of squared length q (32-bit, may have wrapped) to the
// given length; none for the zero vector.
std::optional<float> ScaleFor(int32_t q, float length) {
  // A wrapped, negative sum has no square root; refusing it keeps NaN out of the components.
  if (q <= 0) {
    return std::nullopt;
  }
  // The exact root rounded once to float (a double root rounded to float cannot round twice
  // wrongly), so squares beyond 2^24 are not first rounded to float.
  const float r = static_cast<float>(std::sqrt(static_cast<double>(q)));
  return length / r;
}

}  // namespace

void RotateXYZ(Vec3& v, const int32_t* sines, int32_t a, int32_t b, int32_t c) {
  Turn(v.y, v.z, Angle(sines, a));
  Turn(v.x, v.z, Angle(sines, b));
  Turn(v.x, v.y, Angle(sines, c));
}

void RotateZYX(Vec3& v, const int32_t* sines, int32_t a, int32_t b, int32_t c) {
  Turn(v.x, v.y, Angle(sines, c));
  Turn(v.x, v.z, Angle(sines, b));
  Turn(v.y, v.z, Angle(sines, a));
}

void NormalizeBox(Box& box) {
  if (box.x2 < box.x1) {
    std::swap(box.x1, box.x2);
  }
  if (box.y1 > box.y2) {
    std::swap(box.y1, box.y2);
  }
}

int32_t BoxesOverlap(const Box& p, const Box& q) {
  return IntervalsOverlap(p.x1, p.x2, q.x1, q.x2) && IntervalsOverlap(p.y1, p.y2, q.y1, q.y2);
}

int32_t NormalizeVector(Vec3& v, float length) {
  const int32_t q = v.x * v.x + v.y * v.y + v.z * v.z;
  const std::optional<float> k = ScaleFor(q, length);
  if (!k) {
    return 0;
  }
  v.x = TruncToInt(static_cast<float>(v.x) * *k);
  v.y = TruncToInt(static_cast<float>(v.y) * *k);
  v.z = TruncToInt(static_cast<float>(v.z) * *k);
  return 1;
}

int32_t NormalizeVector2D(int32_t& x, int32_t& y, float length) {
  const int32_t q = x * x + y * y;
  const std::optional<float> k = ScaleFor(q, length);
  if (!k) {
    return 0;
  }
  x = TruncToInt(static_cast<float>(x) * *k);
  y = TruncToInt(static_cast<float>(y) * *k);
  return 1;
}

int32_t SegmentsIntersect(int32_t ax, int32_t ay, int32_t bx, int32_t by, int32_t cx, int32_t cy,
                          int32_t dx, int32_t dy) {
  const int32_t rx = bx - ax;
  const int32_t ry = by - ay;
  int32_t den = (cx - dx) * ry + (dy - cy) * rx;
  int32_t t = (dy - cy) * (cx - ax) + (cy - ay) * (cx - dx);  // along AB, in units of den
  int32_t u = (cx - ax) * ry - (cy - ay) * rx;                // along CD, in units of den
  if (den < 0) {
    den = -den;
    t = -t;
    u = -u;
  }
  return 0 <= t && t <= den && 0 <= u && u <= den;
}

int32_t ColumnWallDepth(int32_t cx, int32_t f, const Vec3& v1, const Vec3& v2) {
  // 4 fractional bits leave room for the products with f and cx.
  const int32_t x1 = v1.x >> 6;
  const int32_t z1 = v1.z >> 6;
  const int32_t x2 = v2.x >> 6;
  const int32_t z2 = v2.z >> 6;
  const int32_t dz = z2 - z1;
  const int32_t den = f * (x1 - x2) + cx * dz;
  // Wraps like the hardware's abs, so the most negative den also counts as edge-on.
  const int32_t magnitude = den < 0 ? -den : den;
  if (den == 0 || magnitude < 16) {
    return 1;
  }
  const int64_t dividend = static_cast<int64_t>(f * x1 - cx * z1) * 65536;
  const int32_t t = static_cast<int32_t>(dividend / den);  // 16.16 along the wall from v1
  const int32_t along = static_cast<int32_t>((static_cast<int64_t>(dz) * t) >> 16);
  return static_cast<int32_t>(static_cast<uint32_t>(along + z1) << 6);
}

}  // namespace vavodor
