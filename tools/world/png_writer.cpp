/*
 * Builds PNG files in memory along two routes. EncodePng leaves the whole encoding to
 * stb_image_write and collects the bytes its callback delivers. EncodeIndexedPng writes the chunks
 * itself through AppendChunk, in the order PNG requires, and uses the library only to compress the
 * rows.
 */
#include "png_writer.h"

#define STBI_WRITE_NO_STDIO
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace vavodor::world {

namespace {

void AppendChunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& data) {
  const auto put32 = [&](uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
      png.push_back(static_cast<uint8_t>(v >> shift));
  };
  put32(static_cast<uint32_t>(data.size()));
  // Marks the type field, since a chunk's CRC covers its type and data but not its length.
  const size_t start = png.size();
  png.insert(png.end(), type, type + 4);
  png.insert(png.end(), data.begin(), data.end());
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = start; i < png.size(); ++i) {
    crc ^= png[i];
    for (int k = 0; k < 8; ++k)
      crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  put32(crc ^ 0xFFFFFFFFu);
}

}  // namespace

std::vector<uint8_t> EncodePng(int32_t width, int32_t height, int32_t channels,
                               const uint8_t* pixels) {
  std::vector<uint8_t> png;
  stbi_write_png_to_func(
      [](void* context, void* data, int size) {
        auto* bytes = static_cast<std::vector<uint8_t>*>(context);
        bytes->insert(bytes->end(), static_cast<uint8_t*>(data),
                      static_cast<uint8_t*>(data) + size);
      },
      &png, width, height, channels, pixels, width * channels);
  return png;
}

std::vector<uint8_t> EncodeIndexedPng(int32_t width, int32_t height, const uint8_t* indices,
                                      const std::vector<uint8_t>& palette, bool transparentZero) {
  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> header;
  for (uint32_t v : {static_cast<uint32_t>(width), static_cast<uint32_t>(height)}) {
    for (int shift = 24; shift >= 0; shift -= 8)
      header.push_back(static_cast<uint8_t>(v >> shift));
  }
  // Bit depth 8, colour type 3 (indexed), then compression, filter method and interlacing all 0;
  // ReadPngIndices accepts just this form.
  header.insert(header.end(), {8, 3, 0, 0, 0});
  AppendChunk(png, "IHDR", header);
  AppendChunk(png, "PLTE", palette);
  if (transparentZero)
    AppendChunk(png, "tRNS", {0});
  std::vector<uint8_t> rows;
  rows.reserve((size_t(width) + 1) * size_t(height));
  for (int32_t y = 0; y < height; ++y) {
    // Each row starts with its filter byte; 0 means the indices follow unchanged.
    rows.push_back(0);
    rows.insert(rows.end(), indices + size_t(y) * size_t(width),
                indices + size_t(y + 1) * size_t(width));
  }
  int length = 0;
  unsigned char* packed =
      stbi_zlib_compress(rows.data(), static_cast<int>(rows.size()), &length, 8);
  if (packed == nullptr)
    return {};
  AppendChunk(png, "IDAT", std::vector<uint8_t>(packed, packed + length));
  STBIW_FREE(packed);
  AppendChunk(png, "IEND", {});
  return png;
}

}  // namespace vavodor::world
