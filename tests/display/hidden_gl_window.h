// A hidden SDL window with an OpenGL context for the presenter tests and benchmarks: 3.3 core
// where the driver has it, else 3.0. Without a display the window is not made and the reason is
// kept. One is made per process and kept to the end: unloading the GL driver and the session
// bus at exit leaves allocations of theirs that the leak checker would blame on the tests.
#pragma once

#include <SDL.h>

#include <cstdlib>
#include <string>

namespace vavodor::testing {

class HiddenGlWindow {
 public:
  HiddenGlWindow() {
    // Without a display SDL falls back to its offscreen driver, whose EGL context the leak
    // checker of the sanitizer build cannot stop the threads of; that is not a display anyway.
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((x11 == nullptr || *x11 == '\0') && (wayland == nullptr || *wayland == '\0')) {
      reason = "no display: neither DISPLAY nor WAYLAND_DISPLAY is set";
      return;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
      reason = std::string("no display: ") + SDL_GetError();
      return;
    }
    videoStarted = true;
    const int versions[][3] = {{3, 3, SDL_GL_CONTEXT_PROFILE_CORE}, {3, 0, 0}};
    for (const auto& v : versions) {
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, v[0]);
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, v[1]);
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, v[2]);
      window = SDL_CreateWindow("vavodor-gl", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
      if (window != nullptr) {
        context = SDL_GL_CreateContext(window);
        if (context != nullptr) {
          return;
        }
        SDL_DestroyWindow(window);
        window = nullptr;
      }
    }
    reason = std::string("no OpenGL context: ") + SDL_GetError();
  }
  ~HiddenGlWindow() {
    if (context != nullptr) {
      SDL_GL_DeleteContext(context);
    }
    if (window != nullptr) {
      SDL_DestroyWindow(window);
    }
    if (videoStarted) {
      SDL_Quit();
    }
  }
  HiddenGlWindow(const HiddenGlWindow&) = delete;
  HiddenGlWindow& operator=(const HiddenGlWindow&) = delete;

  static HiddenGlWindow& Shared() {
    static HiddenGlWindow* shared = new HiddenGlWindow();
    return *shared;
  }

  bool ok() const { return context != nullptr; }
  void MakeCurrent() { SDL_GL_MakeCurrent(window, context); }
  const std::string& why() const { return reason; }

 private:
  bool videoStarted = false;
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  std::string reason;
};

}  // namespace vavodor::testing
