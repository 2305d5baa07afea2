// Pictures of the window and of the view, saved as PNG files: --screenshot writes the whole
// window, F12 the view under the next free numbered name in the data directory.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "data/status.h"

namespace vavodor {

// width × height pixels of 4 bytes (red, green, blue, alpha), rows top first; alpha is dropped.
Status WriteRgbaPng(const std::filesystem::path& path, const std::vector<uint8_t>& rgba,
                    int32_t width, int32_t height);

// "vavodor-0001.png", "vavodor-0002.png", …: the first name not yet taken in folder; empty after
// 9999.
std::string NextPictureName(const std::filesystem::path& folder);

}  // namespace vavodor
