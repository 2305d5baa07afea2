/*
 * Decodes BMP bytes held in memory into 32-bit pixels with SDL, then uploads them as an OpenGL
 * texture or gives them to the window as its icon. Both paths free the surface they were handed.
 * Bytes that do not decode give a texture with id 0, or leave the icon as it was.
 */
#include "app/ui_textures.h"

#include <SDL.h>
#include <SDL_opengl.h>

namespace vavodor {

SDL_Surface* SurfaceFromBmp(std::span<const uint8_t> bmp) {
  if (bmp.empty()) {
    return nullptr;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(bmp.data(), static_cast<int>(bmp.size()));
  if (rw == nullptr) {
    return nullptr;
  }
  // The 1 makes SDL close rw, even when the loading fails.
  SDL_Surface* loaded = SDL_LoadBMP_RW(rw, 1);
  if (loaded == nullptr) {
    return nullptr;
  }
  // On a little-endian machine this format lies in memory as R, G, B, A, the order glTexImage2D is
  // told below.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(loaded);
  return rgba;
}

UiTexture TextureFromBmp(std::span<const uint8_t> bmp) {
  UiTexture texture;
  SDL_Surface* surface = SurfaceFromBmp(bmp);
  if (surface == nullptr) {
    return texture;
  }
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // Row length counts pixels, hence pitch / 4; it goes back to 0 below so that later uploads do
  // not inherit it.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, surface->pitch / 4);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, surface->w, surface->h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               surface->pixels);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glBindTexture(GL_TEXTURE_2D, 0);
  texture = {id, surface->w, surface->h};
  SDL_FreeSurface(surface);
  return texture;
}

void DestroyTexture(UiTexture& texture) {
  if (texture.id != 0) {
    GLuint id = texture.id;
    glDeleteTextures(1, &id);
  }
  texture = {};
}

void SetWindowIconFromBmp(SDL_Window* window, std::span<const uint8_t> bmp) {
  SDL_Surface* surface = SurfaceFromBmp(bmp);
  if (surface != nullptr) {
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
  }
}

}  // namespace vavodor
