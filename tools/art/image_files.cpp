/*
 * Encodes palette-indexed pictures as PNG or BMP bytes in memory, then hands the finished buffer
 * to WriteBytes, the one place that opens a file. PNG encoding goes through stb_image_write, whose
 * implementation this define compiles here, so no other source file of the program may define it
 * too. With the library's own file output left out, Collect receives the encoded bytes. The BMP is
 * laid out by hand, field by field.
 */
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

#include <cstdint>
#include <fstream>
#include <vector>

#include "image_files.h"

namespace vavodor::art {
namespace {

// A failed open leaves the stream in a failed state, so the write does nothing and the result is
// false.
bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

void Collect(void* context, void* data, int size) {
  auto* bytes = static_cast<std::vector<uint8_t>*>(context);
  const auto* p = static_cast<const uint8_t*>(data);
  bytes->insert(bytes->end(), p, p + size);
}

// Shifting makes the byte order independent of the host: 2835 (0x0B13) in 4 bytes becomes 13 0B 00
// 00.
void PutLe(std::vector<uint8_t>& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) {
    out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
}

}  // namespace

bool WritePng(const std::string& path, const Picture& picture, bool transparentZero) {
  const auto& palette = DemoPalette();
  const int channels = transparentZero ? 4 : 3;
  std::vector<uint8_t> rgba;
  rgba.reserve(picture.pixels.size() * channels);
  for (uint8_t index : picture.pixels) {
    const bool clear = transparentZero && index == 0;
    const Colour c = clear ? Colour{} : palette[index];
    rgba.insert(rgba.end(), {c.r, c.g, c.b});
    if (transparentZero) {
      rgba.push_back(clear ? 0 : 255);
    }
  }
  std::vector<uint8_t> png;
  if (stbi_write_png_to_func(Collect, &png, picture.width, picture.height, channels, rgba.data(),
                             picture.width * channels) == 0) {
    return false;
  }
  return WriteBytes(path, png);
}

bool WriteBmp(const std::string& path, const Picture& picture) {
  constexpr uint32_t kHeaders = 14 + 40;
  constexpr uint32_t kColourTable = 256 * 4;
  // BMP rows are padded to a multiple of 4 bytes: width 5 gives stride 8, and 320 stays 320.
  const uint32_t stride = (static_cast<uint32_t>(picture.width) + 3) & ~3u;
  const uint32_t imageSize = stride * static_cast<uint32_t>(picture.height);
  std::vector<uint8_t> out{'B', 'M'};
  PutLe(out, kHeaders + kColourTable + imageSize, 4);
  PutLe(out, 0, 4);  // reserved
  PutLe(out, kHeaders + kColourTable, 4);
  PutLe(out, 40, 4);
  PutLe(out, static_cast<uint32_t>(picture.width), 4);
  PutLe(out, static_cast<uint32_t>(picture.height), 4);  // positive: bottom row first
  PutLe(out, 1, 2);                                      // planes
  PutLe(out, 8, 2);                                      // bits per pixel
  PutLe(out, 0, 4);                                      // BI_RGB
  PutLe(out, imageSize, 4);
  PutLe(out, 2835, 4);  // 72 dots per inch, in dots per metre
  PutLe(out, 2835, 4);
  PutLe(out, 256, 4);  // colours used
  PutLe(out, 0, 4);    // all of them important
  for (const Colour& c : DemoPalette()) {
    // BMP colour entries are stored blue first, with a fourth, reserved byte.
    out.insert(out.end(), {c.b, c.g, c.r, 0});
  }
  for (int y = picture.height - 1; y >= 0; --y) {
    for (int x = 0; x < picture.width; ++x) {
      out.push_back(picture.At(x, y));
    }
    out.resize(out.size() + (stride - picture.width), 0);
  }
  return WriteBytes(path, out);
}

bool WriteText(const std::string& path, const std::string& text) {
  return WriteBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

}  // namespace vavodor::art
