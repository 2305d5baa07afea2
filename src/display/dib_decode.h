// Decoding of the three 8-bit image sources a display surface loads: BMP files, PCX files and
// packed bitmap resources (an info header, a 256-entry colour table, then bottom-up rows).
// Platform-free; the surface's loaders (display/display_surface.h) read the bytes and call these.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "data/status.h"

namespace vavodor {

// Larger images are refused as damaged: no source this system reads comes near it.
inline constexpr int32_t kMaxImageDimension = 16384;

// Bytes per row of an 8-bit surface: the width brought up to the next multiple of 4.
inline constexpr int32_t DibStride(int32_t width) {
  return ((width * 8 + 31) / 32) * 4;
}

struct DecodedImage {
  int32_t width = 0;
  int32_t height = 0;
  int32_t stride = 0;                      // DibStride(width)
  int32_t rowOrder = 0;                    // kBottomUp or kTopDown: how pixels holds the rows
  std::array<uint8_t, 1024> colorTable{};  // 256 × (blue, green, red, 0)
  std::vector<uint8_t> pixels;             // stride × height
};

// A BMP file: 8 bits per pixel, uncompressed. The message names the file (sourceName) and what
// is wrong.
Status DecodeBmp(const std::vector<uint8_t>& bytes, const std::string& sourceName,
                 DecodedImage& out);
// A 256-colour run-length PCX file with its palette in the last 768 bytes.
Status DecodePcx(const std::vector<uint8_t>& bytes, const std::string& sourceName,
                 DecodedImage& out);
// A packed bitmap resource: a 40-byte (or longer) info header, 1024 bytes of colour table, then
// the rows, bottom-up.
Status DecodePackedDib(const std::vector<uint8_t>& bytes, const std::string& sourceName,
                       DecodedImage& out);

// The whole file; the message names the file when it cannot be opened or read.
Status ReadWholeFile(const std::string& fileName, std::vector<uint8_t>& out);

}  // namespace vavodor
