// The engine's display surface: a DisplaySurface whose pixel memory is the canvas's frame buffer,
// so the renderer draws straight into the memory that is presented, with no copy per frame. It owns
// the palette built from the world palette.
//
// The engine calls Attach once after the canvas is initialised and has its palette, Resize on
// every change of the rendered size, and presents through the base class. The canvas must not
// draw after Destroy until it is attached again. User-interface thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "display/display_surface.h"
#include "display/identity_palette.h"

namespace vavodor {

class Canvas;

class CanvasSurface : public DisplaySurface {
 public:
  CanvasSurface() = default;
  ~CanvasSurface() override;

  // Builds the palette from the canvas's palette (256 × red, green, blue), creates the surface at
  // the canvas's size and makes its memory the canvas's frame buffer. The canvas's row order
  // must be displayState's.
  void Attach(Canvas* target);
  // Re-creates the surface at width × height (the width's two low bits cleared, as the canvas
  // does), keeping the palette, re-initialises the canvas at that size and hands it the new
  // memory.
  void Resize(int32_t width, int32_t height);
  // The base Destroy, then the palette and the canvas are let go.
  void Destroy() override;

  Canvas* GetCanvas() const { return canvas; }
  IdentityPalette* GetOwnPalette() const { return ownPalette.get(); }

 private:
  void HandOver();

  Canvas* canvas = nullptr;  // the engine's, not owned
  std::unique_ptr<IdentityPalette> ownPalette;
};

}  // namespace vavodor
