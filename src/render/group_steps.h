// The steps of a column's texture coordinate across two, three and four screen rows, and the
// pixel loops of walls and sky that draw a column four rows a turn with them.
#pragma once

#include <cstddef>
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

// Fills groups (> 0) groups of four rows of a column from out down, stride apart, the pixel of a
// row whose texture coordinate is a being texel(a); at moves past them, and the end of the groups
// is given back. Each of the four rows is addressed from where the groups end by an offset that
// rises to 0, so that one addition both moves on and ends the loop.
template <typename Texel>
[[gnu::always_inline]] inline uint8_t* FillGroupsOfFour(uint8_t* out, ptrdiff_t stride,
                                                        int32_t groups, uint32_t& at, uint32_t step,
                                                        const GroupSteps& steps, Texel texel) {
  const ptrdiff_t stride4 = 4 * stride;
  uint8_t* const end0 = out + groups * stride4;
  uint8_t* const end1 = end0 + stride;
  uint8_t* const end2 = end1 + stride;
  uint8_t* const end3 = end2 + stride;
  uint32_t a = at;
  ptrdiff_t i = -groups * stride4;
  do {
    end0[i] = texel(a);
    end1[i] = texel(a + step);
    end2[i] = texel(a + steps.two);
    end3[i] = texel(a + steps.three);
    a += steps.four;
    i += stride4;
  } while (i != 0);
  at = a;
  return end0;
}

// Fills rows pixels of a column from out down, stride apart; the pixel of a row whose texture
// coordinate is a is texel(a), and the coordinate rises by step a row, wrapping. Its last four
// pixels are one group, which may overlap the group before it: each pixel depends only on its own
// row, so the pixels they share are written twice with the same values, and no remainder loop
// mispredicts at the end of every column. The product wraps exactly as the additions do.
template <typename Texel>
[[gnu::always_inline]] inline void FillColumnInGroups(uint8_t* out, ptrdiff_t stride, int32_t rows,
                                                      uint32_t at, uint32_t step, Texel texel) {
  if (rows < 4) {
    for (; rows > 0; --rows, at += step, out += stride)
      *out = texel(at);
    return;
  }
  uint8_t* const lastGroup = out + (rows - 4) * stride;
  const uint32_t lastAt = at + static_cast<uint32_t>(rows - 4) * step;
  const GroupSteps steps(step);
  // The groups before the last one.
  if (const int32_t groups = (rows - 1) >> 2; groups > 0)
    FillGroupsOfFour(out, stride, groups, at, step, steps, texel);
  lastGroup[0] = texel(lastAt);
  lastGroup[stride] = texel(lastAt + step);
  lastGroup[2 * stride] = texel(lastAt + steps.two);
  lastGroup[3 * stride] = texel(lastAt + steps.three);
}

}  // namespace vavodor
