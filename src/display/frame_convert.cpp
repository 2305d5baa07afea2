#include "display/frame_convert.h"

#include <cstring>

#include "render/canvas.h"

namespace vavodor {

RgbaLookup BuildRgbaLookup(const uint8_t* rgbTriples) {
  RgbaLookup lookup{};
  for (int32_t i = 0; i < 256; ++i) {
    const uint8_t bytes[4] = {rgbTriples[i * 3], rgbTriples[i * 3 + 1], rgbTriples[i * 3 + 2], 255};
    std::memcpy(&lookup[i], bytes, 4);  // byte order in memory, whatever the host's
  }
  return lookup;
}

void ConvertFrameToRgba(const uint8_t* indices, int32_t width, int32_t height, int32_t stride,
                        int32_t rowOrder, const RgbaLookup& lookup, int32_t outRowOrder,
                        uint32_t* out) {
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
