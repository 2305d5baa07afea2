/* Loaded into a peer renderer (LD_PRELOAD) so that its frames cost what its renderer costs:
 *
 * - Its window reports input focus. Without a window system (the SDL dummy video driver) a window
 *   never gets focus, and a game that sleeps while it has none sleeps in every frame.
 * - Presenting does nothing: blits, texture uploads, render copies and swaps return at once, so
 *   the figures are the renderer's and not the cost of showing its frames.
 * - Sleeping does not wait: SDL_Delay moves the clock SDL_GetTicks reports forward by the delay
 *   instead. The screen melt at the start of a level runs on the clock, so it passes in a moment
 *   and no longer holds the whole run up for seconds; as fast as possible ("timedemo") playback
 *   never sleeps, so its frames are untouched.
 * - Message boxes go to stderr: a game that ends a timed demo with one ("timed 300 gametics in
 *   ...") would otherwise start a dialog program and wait for it.
 *
 * - With PEER_SHIM_SHOT=FILE and PEER_SHIM_SHOT_FRAME=N in the environment, the N-th frame
 *   uploaded (from 0) is written to FILE as a PPM picture, to check that a peer sees what
 *   vavodor-render sees; the games that draw with -noblit upload nothing, so leave it out then.
 *
 * Built by run.sh: cc -shared -fPIC peer_shim.c -o peer_shim.so -ldl */
#define _GNU_SOURCE
#include <SDL2/SDL.h>
#include <dlfcn.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>

static _Atomic Uint64 skipped_ms; /* the delays not waited, ms */

static void* next(const char* name) {
  return dlsym(RTLD_NEXT, name);
}

Uint32 SDL_GetWindowFlags(SDL_Window* window) {
  static Uint32 (*real)(SDL_Window*);
  if (real == NULL)
    real = (Uint32(*)(SDL_Window*))next("SDL_GetWindowFlags");
  return real(window) | SDL_WINDOW_INPUT_FOCUS | SDL_WINDOW_MOUSE_FOCUS | SDL_WINDOW_SHOWN;
}

Uint32 SDL_GetTicks(void) {
  static Uint32 (*real)(void);
  if (real == NULL)
    real = (Uint32(*)(void))next("SDL_GetTicks");
  return real() + (Uint32)atomic_load(&skipped_ms);
}

Uint64 SDL_GetTicks64(void) {
  static Uint64 (*real)(void);
  if (real == NULL)
    real = (Uint64(*)(void))next("SDL_GetTicks64");
  return real() + atomic_load(&skipped_ms);
}

void SDL_Delay(Uint32 ms) {
  atomic_fetch_add(&skipped_ms, ms);
}

/* Blits convert a frame for presenting; they are kept only while frames are shot. */
typedef int (*Blit)(SDL_Surface*, const SDL_Rect*, SDL_Surface*, SDL_Rect*);

int SDL_UpperBlit(SDL_Surface* src, const SDL_Rect* srcrect, SDL_Surface* dst, SDL_Rect* dstrect) {
  if (getenv("PEER_SHIM_SHOT") == NULL)
    return 0;
  return ((Blit)next("SDL_UpperBlit"))(src, srcrect, dst, dstrect);
}

int SDL_LowerBlit(SDL_Surface* src, SDL_Rect* srcrect, SDL_Surface* dst, SDL_Rect* dstrect) {
  if (getenv("PEER_SHIM_SHOT") == NULL)
    return 0;
  return ((Blit)next("SDL_LowerBlit"))(src, srcrect, dst, dstrect);
}

static long uploads; /* frames uploaded so far */

/* Writes the upload of an ARGB8888 texture as a PPM picture. */
static void shoot(SDL_Texture* texture, const void* pixels, int pitch) {
  const char* path = getenv("PEER_SHIM_SHOT");
  const char* frame = getenv("PEER_SHIM_SHOT_FRAME");
  if (path == NULL || frame == NULL || uploads++ != atol(frame))
    return;
  Uint32 format = 0;
  int w = 0, h = 0;
  if (SDL_QueryTexture(texture, &format, NULL, &w, &h) != 0)
    return;
  FILE* out = fopen(path, "wb");
  if (out == NULL)
    return;
  fprintf(out, "P6\n%d %d\n255\n", w, h);
  for (int y = 0; y < h; ++y) {
    const Uint8* row = (const Uint8*)pixels + (size_t)y * (size_t)pitch;
    for (int x = 0; x < w; ++x) {
      const Uint32 p = ((const Uint32*)row)[x];
      const Uint8 rgb[3] = {(Uint8)(p >> 16), (Uint8)(p >> 8), (Uint8)p};
      fwrite(rgb, 1, 3, out);
    }
  }
  fclose(out);
}

int SDL_UpdateTexture(SDL_Texture* texture, const SDL_Rect* rect, const void* pixels, int pitch) {
  (void)rect;
  shoot(texture, pixels, pitch);
  return 0;
}

int SDL_RenderClear(SDL_Renderer* renderer) {
  (void)renderer;
  return 0;
}

int SDL_RenderCopy(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* srcrect,
                   const SDL_Rect* dstrect) {
  (void)renderer, (void)texture, (void)srcrect, (void)dstrect;
  return 0;
}

void SDL_RenderPresent(SDL_Renderer* renderer) {
  (void)renderer;
}

void SDL_GL_SwapWindow(SDL_Window* window) {
  (void)window;
}

int SDL_UpdateWindowSurface(SDL_Window* window) {
  (void)window;
  return 0;
}

int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int numrects) {
  (void)window, (void)rects, (void)numrects;
  return 0;
}

int SDL_ShowSimpleMessageBox(Uint32 flags, const char* title, const char* message,
                             SDL_Window* window) {
  (void)flags, (void)window;
  fprintf(stderr, "%s: %s\n", title, message);
  return 0;
}

int SDL_ShowMessageBox(const SDL_MessageBoxData* data, int* buttonid) {
  fprintf(stderr, "%s: %s\n", data->title, data->message);
  if (buttonid != NULL)
    *buttonid = data->numbuttons > 0 ? data->buttons[0].buttonid : -1;
  return 0;
}
