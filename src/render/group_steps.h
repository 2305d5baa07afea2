// The steps of a column's texture coordinate across two, three and four screen rows, for pixel
// loops that draw four rows a turn.
#pragma once

#include <cstdint>

namespace vavodor {

// Hidden from the optimiser: knowing them to be multiples of the step, it takes each pixel of a
// group of four from the one before it, a copy and an addition a pixel, where an address
// calculation from the group's first does.
struct GroupSteps {
  explicit GroupSteps(uint32_t step) : two(2 * step), three(3 * step), four(4 * step) {
#if defined(__GNUC__)
    asm("" : "+r"(two), "+r"(three), "+r"(four));
#endif
  }
  uint32_t two;
  uint32_t three;
  uint32_t four;
};

}  // namespace vavodor
