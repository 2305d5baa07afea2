#include "display/canvas_dib.h"

#include "display/display_state.h"
#include "render/canvas.h"

namespace vavodor {

CCanvasDib::~CCanvasDib() {
  CCanvasDib::Destroy();
}

void CCanvasDib::Destroy() {
  CDibG::Destroy();
  ownPalette.reset();
  canvas = nullptr;
}

void CCanvasDib::Attach(Canvas* target) {
  // Attaching again starts from an empty surface, so the memory always has the canvas's size.
  CDibG::Destroy();
  canvas = target;
  ownPalette = std::make_unique<CPalId>();
  if (canvas->palette != nullptr) {
    ownPalette->CreateFromTriples(canvas->palette);
  }
  Create(canvas->width, canvas->height, ownPalette.get());
  HandOver();
}

void CCanvasDib::Resize(int32_t width, int32_t height) {
  // The canvas's rows lie exactly width bytes apart, the surface's stride bytes apart: they
  // agree only for widths that are multiples of 4.
  const int32_t evenWidth = width & ~3;
  CDibG::Destroy();
  Create(evenWidth, height, ownPalette.get());
  if (canvas == nullptr) {
    return;
  }
  canvas->Init(evenWidth, height, displayState.orientation, nullptr, nullptr);
  HandOver();
}

void CCanvasDib::HandOver() {
  // The canvas frees a buffer of its own and rebuilds its row table over the surface's memory.
  canvas->UseExternalPixels(GetBits());
}

}  // namespace vavodor
