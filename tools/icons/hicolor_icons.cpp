/*
 * Names the icon files for desktop menus and encodes images as PNG in memory, with stb_image_write
 * compiled in privately and without its file functions.
 */
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

#include "hicolor_icons.h"

namespace vavodor::icons {
namespace {

// Appends, so the result is whole however many pieces the encoder delivers.
void Collect(void* context, void* data, int size) {
  auto* bytes = static_cast<std::vector<uint8_t>*>(context);
  const auto* p = static_cast<const uint8_t*>(data);
  bytes->insert(bytes->end(), p, p + size);
}

}  // namespace

std::string HicolorIconPath(int size) {
  const std::string side = std::to_string(size);
  return side + "x" + side + "/apps/" + kHicolorName + ".png";
}

std::vector<uint8_t> EncodePng(const Image& image) {
  std::vector<uint8_t> rgb;
  rgb.reserve(image.pixels.size() * 3);
  for (const Rgb& c : image.pixels) {
    rgb.insert(rgb.end(), {c.r, c.g, c.b});
  }
  std::vector<uint8_t> png;
  // Rows are packed without padding, so the stride is three bytes per pixel.
  stbi_write_png_to_func(Collect, &png, image.width, image.height, 3, rgb.data(), image.width * 3);
  return png;
}

}  // namespace vavodor::icons
