// The angle unit and its sine table: 2048 units per turn, sines in 16.16.
//
// The table is built with the single-precision angle accumulation that the stored worlds were
// made with, so it is not exactly symmetric (cos 0 is 65535, sin of half a turn is -1). There is
// no cosine table.
//
// Start-up order: sineTable is constant-initialized (it always points at the table's storage)
// and the table is filled by the earliest user-priority static initializer of the program, ahead
// of every ordinary static initializer in any file. On a compiler without initializer priorities
// a static initializer that needs the table calls BuildSineTable() first; it is cheap and
// idempotent.
#pragma once

#include <cstdint>

namespace vavodor {

inline constexpr int32_t kAngleUnits = 2048;  // one turn
inline constexpr int32_t kAngleMask = 2047;

// 16.16 sines of the 2048 angles. Filled by the time main() runs.
extern const int32_t* const sineTable;

// Fills the table on the first call; every call returns sineTable.
const int32_t* BuildSineTable();

inline int32_t Sine(int32_t angle) {
  return sineTable[angle & kAngleMask];
}
inline int32_t Cosine(int32_t angle) {
  return sineTable[(angle + 512) & kAngleMask];
}

}  // namespace vavodor
