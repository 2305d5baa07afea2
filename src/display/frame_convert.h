// Turns a frame of palette indices into 32-bit pixels on the CPU: the plain presenter's
// conversion (blue, green, red, alpha) and the tests' reference (red, green, blue, alpha).
// Platform-free.
#pragma once

#include <array>
#include <cstdint>

namespace vavodor {

// One entry per palette index: the colour as four bytes in memory order.
using PixelLookup = std::array<uint32_t, 256>;

// From 256 × (red, green, blue): the bytes red, green, blue, 255.
PixelLookup BuildRgbaLookup(const uint8_t* rgbTriples);
// The same as blue, green, red, 255: the byte order of a window's pixels, so that software
// OpenGL uploads and copies them without converting.
PixelLookup BuildBgraLookup(const uint8_t* rgbTriples);

// Converts width × height indices (rows stride bytes apart, laid out in rowOrder) into
// width × height pixels laid out in outRowOrder (kBottomUp or kTopDown), rows width pixels
// apart.
void ConvertFrameToPixels(const uint8_t* indices, int32_t width, int32_t height, int32_t stride,
                          int32_t rowOrder, const PixelLookup& lookup, int32_t outRowOrder,
                          uint32_t* out);

}  // namespace vavodor
