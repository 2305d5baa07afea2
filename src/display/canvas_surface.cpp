#include "display/canvas_surface.h"

#include "display/display_state.h"
#include "render/canvas.h"

namespace vavodor {

CanvasSurface::~CanvasSurface() {
  CanvasSurface::Destroy();
}

void CanvasSurface::Destroy() {
  DisplaySurface::Destroy();
  ownPalette.reset();
  canvas = nullptr;
}

void CanvasSurface::Attach(Canvas* target) {
  // Attaching again starts from an empty surface, so the memory always has the canvas's size.
  DisplaySurface::Destroy();
  canvas = target;
  ownPalette = std::make_unique<IdentityPalette>();
  if (canvas->palette != nullptr) {
    ownPalette->CreateFromTriples(canvas->palette);
  }
  Create(canvas->width, canvas->height, ownPalette.get());
  HandOver();
}

void CanvasSurface::Resize(int32_t width, int32_t height) {
  // The canvas's rows lie exactly width bytes apart, the surface's stride bytes apart: they
  // agree only for widths that are multiples of 4.
  const int32_t evenWidth = width & ~3;
  DisplaySurface::Destroy();
  Create(evenWidth, height, ownPalette.get());
  if (canvas == nullptr) {
    return;
  }
  canvas->Init(evenWidth, height, displayState.orientation, nullptr, nullptr);
  HandOver();
}

void CanvasSurface::HandOver() {
  // The canvas frees a buffer of its own and rebuilds its row table over the surface's memory.
  canvas->UseExternalPixels(GetBits());
}

}  // namespace vavodor
