#include "world/sine_table.h"

#include <cmath>

namespace vavodor {
namespace {

int32_t table[kAngleUnits];  // 16.16
constinit bool built = false;

// The angle step is the float nearest one unit in radians and the angle is summed in float, so
// its error grows along the table: that is what moves entries off a symmetric table (summing in
// double changes about 660 of them). The sine is taken in long double and rounded to double
// before the floor, the steps the stored worlds' table was made with; with glibc neither changes
// an entry, but they keep the table independent of how precise a double sine is.
void Fill() {
  const float step = static_cast<float>(3.14159265358979323846264338327950288L / 1024.0L);
  float angle = 0.0f;
  for (int32_t i = 0; i < kAngleUnits; ++i) {
    const double scaled = static_cast<double>(std::sin(static_cast<long double>(angle)) * 65536.0L);
    table[i] = static_cast<int32_t>(std::floor(scaled));
    angle += step;
  }
}

#if defined(__GNUC__)
#define VAVODOR_EARLY_INIT __attribute__((init_priority(101)))
#else
#define VAVODOR_EARLY_INIT
#endif

// 101 is the first priority open to programs: the table is filled ahead of every ordinary static
// initializer, in whatever file and link order.
struct EarlyBuild {
  EarlyBuild() { BuildSineTable(); }
};
VAVODOR_EARLY_INIT const EarlyBuild earlyBuild;

}  // namespace

constinit const int32_t* const sineTable = table;

const int32_t* BuildSineTable() {
  if (!built) {
    Fill();
    built = true;
  }
  return sineTable;
}

}  // namespace vavodor
