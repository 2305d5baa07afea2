// Writing the generated pictures: PNG files in the palette's colours (RGBA for sprites, index 0
// becoming transparent) and the 8-bit BMP of the title picture. The bytes depend only on the
// picture and the palette.
#pragma once

#include <array>
#include <string>

#include "art_palette.h"
#include "picture.h"

namespace vavodor::art {

bool WritePng(const std::string& path, const Picture& picture, bool transparentZero);

// A 256-colour BMP: 40-byte info header, BI_RGB, the whole palette, rows bottom first.
bool WriteBmp(const std::string& path, const Picture& picture);

bool WriteText(const std::string& path, const std::string& text);

}  // namespace vavodor::art
