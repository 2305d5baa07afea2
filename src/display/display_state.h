// How frames reach the screen in this run: the process-wide record that the display probe fills
// once at start-up, before any surface exists, and that every surface then follows for its row
// order. User-interface thread only; nothing changes it after the probe.
#pragma once

#include <cstdint>

#include "render/canvas.h"

namespace vavodor {

// Colour-table modes of a surface. No display here has a hardware palette, so tables always hold
// RGB values; the index mode is kept for the memory layout it implies.
inline constexpr int32_t kRgbColors = 0;
inline constexpr int32_t kPaletteIndexColors = 1;

struct DisplayState {
  bool accelerated = false;         // the GPU path presents the frames
  int32_t orientation = kBottomUp;  // row order of every surface, kBottomUp or kTopDown
  int32_t colorUsage = kRgbColors;  // kRgbColors or kPaletteIndexColors
};

// The one record of the process. Before the probe runs: not accelerated, bottom-up, RGB.
extern DisplayState displayState;

}  // namespace vavodor
