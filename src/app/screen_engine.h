// The engine with its display surface: the surface's memory is the canvas's frame buffer, and
// Present puts the canvas on screen, stretched from its rendered size to the size the view
// shows it at. The shell creates one and reaches the world through it; it knows no window
// system, only the presenter of display/presenter.h. User-interface thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "display/canvas_surface.h"
#include "display/presenter.h"
#include "engine/engine.h"

namespace vavodor {

class ScreenEngine : public Engine {
 public:
  ScreenEngine() = default;
  ~ScreenEngine() override;

  // Engine::Load, then the surface is made at the canvas's size and lends the canvas its
  // memory; the picture is shown at the rendered size until SetDestSize.
  Status Load(int32_t renderWidth, int32_t renderHeight, int32_t orientation,
              const char* archiveName, uint32_t seed) override;
  void Unload() override;
  // A new rendered size: the surface is made again and the canvas re-initialised over it.
  void Resize(int32_t width, int32_t height) override;
  // Loaded, with a valid surface.
  bool IsReady() const override;

  virtual CanvasSurface* GetSurface() const { return surface.get(); }
  virtual DibSize GetSourceSize() const { return sourceSize; }
  virtual DibSize GetDestSize() const { return destSize; }
  virtual void SetDestSize(DibSize size) { destSize = size; }
  // The whole surface into (0, 0, destSize) of target.
  virtual void Present(PresentTarget& target);

 private:
  std::unique_ptr<CanvasSurface> surface;
  DibSize sourceSize;  // pixels, the canvas as the surface reports it
  DibSize destSize;    // pixels, the picture in the view
};

}  // namespace vavodor
