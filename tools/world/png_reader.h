// Reading the world's PNG pictures and palette swatches. The file's chunks are walked before the
// decoder sees them, so that a damaged file reaches it only in forms it handles: the decoder gives
// no reason for a chunk longer than PNG allows, copies nothing to a null pointer for an empty
// first image-data chunk, and would try to allocate whatever size the header claims.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/status.h"

namespace vavodor::world {

// The longest side a picture may have: a ".BIN" entry stores width and height in 16 bits.
inline constexpr int32_t kMaxPictureSide = 65535;

struct PngImage {
  int32_t width = 0;
  int32_t height = 0;
  // width × height pixels of the requested channels, rows top first.
  std::unique_ptr<uint8_t, void (*)(void*)> pixels{nullptr, nullptr};
};

// Decodes the PNG at path into channels bytes per pixel (1 grey, 2 grey and alpha, 3 RGB,
// 4 RGBA) of any colour type. Fails with "PATH: not a readable PNG (reason)", "PATH: cannot open
// the file" or, for a side above kMaxPictureSide, "PATH: the picture is W x H pixels; ...".
Status ReadPng(const std::string& path, int channels, PngImage& image);

// The palette indices of a PNG stored as 8-bit indexed colour, not interlaced, whose PLTE chunk
// is exactly `palette` (256 × r, g, b): width × height indices, rows top first. False for any
// other PNG, which then goes by its colours (ReadPng); a damaged one is ReadPng's to report.
bool ReadPngIndices(const std::string& path, const uint8_t* palette, int32_t& width,
                    int32_t& height, std::vector<uint8_t>& indices);

}  // namespace vavodor::world
