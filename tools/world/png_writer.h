// Encoding the world source's pictures as PNG files in memory, for export and import alike.
#pragma once

#include <cstdint>
#include <vector>

namespace vavodor::world {

// The PNG of width × height pixels of channels bytes each (3 RGB, 4 RGBA), rows top first; empty
// when the encoder fails.
std::vector<uint8_t> EncodePng(int32_t width, int32_t height, int32_t channels,
                               const uint8_t* pixels);

// The PNG of width × height palette indices, rows top first, with the palette's colours (red,
// green, blue each) as its own, so that a reader gets the indices back as they are; with
// transparentZero index 0 is transparent. Empty when the compression fails.
std::vector<uint8_t> EncodeIndexedPng(int32_t width, int32_t height, const uint8_t* indices,
                                      const std::vector<uint8_t>& palette, bool transparentZero);

}  // namespace vavodor::world
