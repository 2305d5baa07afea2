// The program's icon for desktop menus: PNG files laid out as in the freedesktop.org "hicolor"
// icon theme, which every desktop falls back to.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "icon_art.h"

namespace vavodor::icons {

// The sizes, in pixels, the menus of the usual desktops ask for.
inline constexpr std::array<int, 7> kHicolorSizes = {16, 24, 32, 48, 64, 128, 256};

// The icon's name in the theme, which the menu entry's Icon key gives.
inline constexpr const char* kHicolorName = "vavodor";

// "NxN/apps/vavodor.png": where the icon of that size lies under the theme's folder.
std::string HicolorIconPath(int size);

// An 8-bit RGB PNG file of the image.
std::vector<uint8_t> EncodePng(const Image& image);

}  // namespace vavodor::icons
