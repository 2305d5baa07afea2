// The rendering flags of a wall, floor or ceiling as the Edit Wall and Edit Sector dialogs show
// them: five named check boxes and the raw number ("Value:") beside them, kept in step both ways.
// Typing a value ticks the box of each of its bits; clicking a box makes the value the OR of the
// ticked boxes. So bits without a box survive a typed value and are dropped by any click.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace vavodor {

struct FlagBox {
  std::string_view label;
  uint32_t bit = 0;
};

inline constexpr int32_t kFlagBoxCount = 5;
// "Solid Surface", "Backdrop Surface", "Transparent Surface", "Flip Texture", "No Entry", in the
// dialogs' order.
std::span<const FlagBox, kFlagBoxCount> FlagBoxes();

class SurfaceFlagBoxes {
 public:
  explicit SurfaceFlagBoxes(uint32_t value = 0) { SetValue(value); }

  // "Value:" changed (every edit of it): each box follows its bit.
  void SetValue(uint32_t newValue);
  // Box number box was clicked and is now ticked or not: the value becomes the ticked bits.
  void SetTicked(int32_t box, bool isTicked);
  // A click on box number box: its tick turns over.
  void Click(int32_t box) { SetTicked(box, !Ticked(box)); }

  uint32_t Value() const { return value; }
  bool Ticked(int32_t box) const { return ticked[static_cast<size_t>(box)]; }

 private:
  uint32_t value = 0;
  std::array<bool, kFlagBoxCount> ticked = {};
};

}  // namespace vavodor
