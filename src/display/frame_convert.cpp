/*
 * Expands 8-bit palette indices into 32-bit pixels through a 256-entry table built beforehand, so
 * each pixel costs one lookup, and reverses the rows when source and output orders differ.
 */
#include "display/frame_convert.h"

#include <cstring>

#include "render/canvas.h"

namespace vavodor {

namespace {

// redAt and blueAt are byte positions, 0 or 2; green stays at 1 and alpha at 3.
PixelLookup BuildLookup(const uint8_t* rgbTriples, int32_t redAt, int32_t blueAt) {
  PixelLookup lookup{};
  for (int32_t i = 0; i < 256; ++i) {
    uint8_t bytes[4] = {0, rgbTriples[i * 3 + 1], 0, 255};
    bytes[redAt] = rgbTriples[i * 3];
    bytes[blueAt] = rgbTriples[i * 3 + 2];
    std::memcpy(&lookup[i], bytes, 4);  // byte order in memory, whatever the host's
  }
  return lookup;
}

}  // namespace

PixelLookup BuildRgbaLookup(const uint8_t* rgbTriples) {
  return BuildLookup(rgbTriples, 0, 2);
}

PixelLookup BuildBgraLookup(const uint8_t* rgbTriples) {
  return BuildLookup(rgbTriples, 2, 0);
}

void ConvertFrameToPixels(const uint8_t* indices, int32_t width, int32_t height, int32_t stride,
                          int32_t rowOrder, const PixelLookup& lookup, int32_t outRowOrder,
                          uint32_t* out) {
  // When the orders differ, rows swap ends: with height 200, row 0 goes to row 199.
  const bool mirror = rowOrder != outRowOrder;
  for (int32_t row = 0; row < height; ++row) {
    const uint8_t* src = indices + static_cast<int64_t>(row) * stride;
    const int32_t outRow = mirror ? height - 1 - row : row;
    uint32_t* dst = out + static_cast<int64_t>(outRow) * width;
    for (int32_t x = 0; x < width; ++x) {
      dst[x] = lookup[src[x]];
    }
  }
}

}  // namespace vavodor
