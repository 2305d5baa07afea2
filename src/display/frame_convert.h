// Turns a frame of palette indices into 32-bit RGBA pixels on the CPU: the plain presenter's
// conversion, also used for screenshots. Platform-free.
#pragma once

#include <array>
#include <cstdint>

namespace vavodor {

// One entry per palette index: the colour as the bytes red, green, blue, 255 in memory order.
using RgbaLookup = std::array<uint32_t, 256>;

// From 256 × (red, green, blue).
RgbaLookup BuildRgbaLookup(const uint8_t* rgbTriples);

// Converts width × height indices (rows stride bytes apart, laid out in rowOrder) into
// width × height RGBA pixels laid out in outRowOrder (kBottomUp or kTopDown), rows width pixels
// apart.
void ConvertFrameToRgba(const uint8_t* indices, int32_t width, int32_t height, int32_t stride,
                        int32_t rowOrder, const RgbaLookup& lookup, int32_t outRowOrder,
                        uint32_t* out);

}  // namespace vavodor
