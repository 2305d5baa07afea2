// The title picture as the bitmap resource "TITLE" that the view loads (display/display_surface.h):
// the program carries it as a BMP file (resources/title.bmp) and registers it at start-up.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "data/status.h"

namespace vavodor {

inline constexpr const char* kTitleBitmapName = "TITLE";

// A packed bitmap (40-byte info header, 256-entry colour table, bottom-up rows) from the bytes
// of an 8-bit BMP file; the message names sourceName.
Status PackedDibFromBmp(std::span<const uint8_t> bmp, const std::string& sourceName,
                        std::vector<uint8_t>& packed);

// Registers bmp as "TITLE". An empty or damaged picture is not registered: the message says why.
Status RegisterTitlePicture(std::span<const uint8_t> bmp);

}  // namespace vavodor
