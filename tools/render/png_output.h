// Writing a frame of palette indices as an 8-bit palette PNG, so the file holds exactly the
// frame's bytes and the world's colours.
#pragma once

#include <cstdint>
#include <string>

#include "data/status.h"

namespace vavodor::render_tool {

// rows[r] is row r of the picture (top first), width bytes; palette is 256 × (red, green, blue).
Status WritePalettePng(const std::string& path, const uint8_t* const* rows, int32_t width,
                       int32_t height, const uint8_t* palette);

}  // namespace vavodor::render_tool
