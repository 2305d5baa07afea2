// Writes small PNG files for the tests of the world compiler's picture and palette readers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vavodor::test {

// `channels` bytes per pixel (1 grey, 2 grey and alpha, 3 RGB, 4 RGBA), rows top first.
bool WriteTestPng(const std::string& path, int width, int height, int channels,
                  const std::vector<uint8_t>& pixels);

}  // namespace vavodor::test
