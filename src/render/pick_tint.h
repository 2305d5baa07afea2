// Showing a selection in a picked frame: the pixels that the selected surface or object drew
// are lit again, brighter, through the colour lookup table, so the selection stands out in its
// own colours and keeps its texture. The level editor's way of keeping its selection visible.
//
// It works on the canvas after the frame was rendered with a pick buffer (render/pick_buffer.h)
// and before the canvas is presented; it changes only the canvas, never the buffer. The next
// frame draws over it.
#pragma once

#include <cstdint>
#include <functional>

#include "render/pick.h"

namespace vavodor {

class Canvas;
class PickBuffer;

// The light level a selection is lit at: 128 shows a palette index as it is, so this is half as
// bright again.
inline constexpr int32_t kPickTintLight = 192;

// Every pixel of canvas whose pick names a target selected accepts becomes
// colorTable[pixel × 256 + light]: the pixel's palette index taken as a colour row of the table.
// selected is asked once for each target of the frame. Nothing when pick does not hold a frame of
// the canvas's size.
void TintPicked(Canvas& canvas, const PickBuffer& pick,
                const std::function<bool(const PickResult&)>& selected, const uint8_t* colorTable,
                int32_t light = kPickTintLight);
// The pixels target drew: those whose pick equals it.
void TintPicked(Canvas& canvas, const PickBuffer& pick, const PickResult& target,
                const uint8_t* colorTable, int32_t light = kPickTintLight);

}  // namespace vavodor
