// The built-in BMP pictures as OpenGL textures for the user interface (the tool bar's buttons
// and the dialogs' icons), and the program's icon for the window. Needs the GL context current.
#pragma once

#include <cstdint>
#include <span>

struct SDL_Surface;
struct SDL_Window;

namespace vavodor {

struct UiTexture {
  uint32_t id = 0;  // GL texture name, 0 when the picture is missing
  int32_t width = 0;
  int32_t height = 0;
};

// Null for empty or damaged bytes.
SDL_Surface* SurfaceFromBmp(std::span<const uint8_t> bmp);
UiTexture TextureFromBmp(std::span<const uint8_t> bmp);
void DestroyTexture(UiTexture& texture);
// The picture as the window's icon, where the window manager shows one.
void SetWindowIconFromBmp(SDL_Window* window, std::span<const uint8_t> bmp);

}  // namespace vavodor
