// The writer's functions are made static so that they cannot clash with a copy elsewhere.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "png_fixture.h"

namespace vavodor::test {

bool WriteTestPng(const std::string& path, int width, int height, int channels,
                  const std::vector<uint8_t>& pixels) {
  return stbi_write_png(path.c_str(), width, height, channels, pixels.data(), width * channels) !=
         0;
}

}  // namespace vavodor::test
