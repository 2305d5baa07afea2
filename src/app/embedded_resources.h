// The files compiled into the program from resources/: the title picture, the tool bar's button
// images and the icons, as BMP files. Built into the executable, so it runs from any folder.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace vavodor {

inline constexpr std::string_view kTitleResource = "title.bmp";
inline constexpr std::string_view kToolBarResource = "toolbar.bmp";
inline constexpr std::string_view kProgramIconResource = "program_icon.bmp";
inline constexpr std::string_view kMakerIconResource = "maker_icon.bmp";

// The bytes of the file; empty when the build had no such file.
std::span<const uint8_t> EmbeddedResource(std::string_view name);

}  // namespace vavodor
