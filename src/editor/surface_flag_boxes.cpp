/*
 * Keeps the ticks and the number in step through one table that pairs each label with its bit; a
 * position in that table is also the box number.
 */
#include "editor/surface_flag_boxes.h"

#include <cassert>

#include "world/surface_flags.h"

namespace vavodor {

namespace {

constexpr std::array<FlagBox, kFlagBoxCount> kBoxes = {{
    {"Solid Surface", kSolidSurface},
    {"Backdrop Surface", kBackdropSurface},
    {"Transparent Surface", kTransparentSurface},
    {"Flip Texture", kFlipTexture},
    {"No Entry", kNoEntry},
}};

}  // namespace

std::span<const FlagBox, kFlagBoxCount> FlagBoxes() {
  return kBoxes;
}

void SurfaceFlagBoxes::SetValue(uint32_t newValue) {
  value = newValue;
  for (size_t i = 0; i < kBoxes.size(); ++i)
    ticked[i] = (value & kBoxes[i].bit) != 0;
}

void SurfaceFlagBoxes::SetTicked(int32_t box, bool isTicked) {
  assert(box >= 0 && box < kFlagBoxCount);
  ticked[static_cast<size_t>(box)] = isTicked;
  // Rebuilt from zero instead of flipping one bit, which is what drops any bits that have no box.
  value = 0;
  for (size_t i = 0; i < kBoxes.size(); ++i) {
    if (ticked[i])
      value |= kBoxes[i].bit;
  }
}

}  // namespace vavodor
