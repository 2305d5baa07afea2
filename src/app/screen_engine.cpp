/*
 * Ties a display surface to the engine's lifetime: the base engine loads first, since the surface
 * attaches to its canvas, and the surface is dropped before the base engine unloads. Resize and
 * Present do nothing while there is no surface.
 */
#include "app/screen_engine.h"

namespace vavodor {

ScreenEngine::~ScreenEngine() {
  ScreenEngine::Unload();
}

Status ScreenEngine::Load(int32_t renderWidth, int32_t renderHeight, int32_t orientation,
                          const char* archiveName, uint32_t seed) {
  Status status = Engine::Load(renderWidth, renderHeight, orientation, archiveName, seed);
  if (!status) {
    return status;
  }
  surface = std::make_unique<CanvasSurface>();
  surface->Attach(GetCanvas());
  sourceSize = surface->GetSize();
  destSize = sourceSize;
  return status;
}

void ScreenEngine::Unload() {
  surface.reset();
  Engine::Unload();
}

void ScreenEngine::Resize(int32_t width, int32_t height) {
  if (!surface) {
    return;
  }
  surface->Resize(width, height);
  // destSize stays as it was, so a smaller rendering is stretched over the same area.
  sourceSize = surface->GetSize();
}

bool ScreenEngine::IsReady() const {
  return surface && surface->IsValid() && IsLoaded();
}

void ScreenEngine::Present(PresentTarget& target) {
  if (!surface) {
    return;
  }
  surface->StretchBlt(target, 0, 0, destSize.cx, destSize.cy, 0, 0, sourceSize.cx, sourceSize.cy,
                      0);
}

}  // namespace vavodor
