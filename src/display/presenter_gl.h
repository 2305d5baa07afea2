// The two OpenGL presenters and the one call that starts presentation. Everything here needs a
// current OpenGL context (3.0 or later, or 3.2+ core) on the user-interface thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "display/display_state.h"
#include "display/presenter.h"

namespace vavodor {

// True when the context's renderer runs on the CPU (Mesa's llvmpipe and softpipe, and the
// like), as under Xvfb.
bool SoftwareRenderer();

// True when the context can run the accelerated path and it is worth it: OpenGL 3.0 or later
// with GLSL 1.30, on a GPU. On a software renderer the shader's lookups cost more than the CPU
// conversion (see bench/present_bench.cpp), so the plain path is taken there.
bool GpuPathAvailable();

// The GPU palette lookup: the frame as a one-channel 8-bit texture, the palette as a 256 × 1
// texture. Null, with the reason in *error, when its shaders or textures cannot be made.
std::unique_ptr<Presenter> CreateAcceleratedPresenter(std::string* error);
// The CPU conversion to RGBA, copied to the screen with a framebuffer blit. Null, with the
// reason in *error, when the context lacks framebuffer objects.
std::unique_ptr<Presenter> CreatePlainPresenter(std::string* error);

struct Presentation {
  std::unique_ptr<Presenter> presenter;  // null only when neither path can start
  DisplayState state;                    // what is really in use, also in displayState
  std::string error;                     // why a path failed to start, empty if none did
};

// Probes the context, decides with the two "WinG" settings (display/display_probe.h), creates
// the presenter and stores the outcome in displayState. When the accelerated presenter fails to
// start, the plain one is used and the outcome says so.
Presentation StartPresentation(int32_t doNotUse, int32_t forceOrientation);

}  // namespace vavodor
