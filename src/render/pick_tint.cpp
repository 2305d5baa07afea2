/*
 * Recolours the pixels of a drawn frame whose recorded target is selected, passing each pixel's
 * byte through one column of a colour table. The single-target form hands the general one an
 * equality test.
 */
#include "render/pick_tint.h"

#include <cstddef>
#include <vector>

#include "render/canvas.h"
#include "render/pick_buffer.h"

namespace vavodor {

void TintPicked(Canvas& canvas, const PickBuffer& pick,
                const std::function<bool(const PickResult&)>& selected, const uint8_t* colorTable,
                int32_t light) {
  // The sizes must match, as canvas coordinates index the ids. Light and pixel are at most 255
  // each, so the lookup reaches byte 65535 at most.
  if (!pick.HoldsFrame() || pick.Width() != canvas.width || pick.Height() != canvas.height ||
      canvas.pixels == nullptr || colorTable == nullptr || light < 0 || light > 255) {
    return;
  }
  // One answer per target rather than per pixel; id 0 (nothing) is never selected.
  std::vector<uint8_t> chosen(static_cast<size_t>(pick.TargetCount()) + 1, 0);
  bool any = false;
  for (uint32_t id = 1; id <= pick.TargetCount(); ++id) {
    chosen[id] = selected(pick.Target(id)) ? 1 : 0;
    any = any || chosen[id] != 0;
  }
  if (!any)
    return;
  const uint8_t* lit = colorTable + light;
  for (int32_t y = 0; y < canvas.height; ++y) {
    uint8_t* row = canvas.rowTable[y];
    const uint32_t* ids =
        pick.ids.data() + static_cast<size_t>(y) * static_cast<size_t>(pick.Width());
    for (int32_t x = 0; x < canvas.width; ++x) {
      // With light 10, a pixel of 3 becomes byte 3 · 256 + 10 = 778 of the table.
      if (chosen[ids[x]] != 0)
        row[x] = lit[size_t{row[x]} << 8];
    }
  }
}

void TintPicked(Canvas& canvas, const PickBuffer& pick, const PickResult& target,
                const uint8_t* colorTable, int32_t light) {
  if (target.kind == PickResult::Kind::kNothing)
    return;  // the pixels nothing drew are not a selection
  // Targets are compared, not ids, so a surface that was given several ids is tinted whole.
  TintPicked(
      canvas, pick, [&target](const PickResult& drawn) { return drawn == target; }, colorTable,
      light);
}

}  // namespace vavodor
