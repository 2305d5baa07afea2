// Puts 8-bit palette-indexed frames on the screen. Two implementations sit behind it
// (display/presenter_gl.h): the accelerated one looks the palette up on the GPU, the plain one
// converts on the CPU. Both draw into the current OpenGL context's draw framebuffer (the
// window's, unless the caller bound another), leave program, texture and vertex-array bindings
// at 0 and give back the viewport, blending, scissor, depth and culling state, so a user
// interface can draw on top afterwards. The display surface (display/display_surface.h) calls them
// when it presents; the application may call them directly. User-interface thread only, with the GL
// context current.
#pragma once

#include <cstdint>

namespace vavodor {

inline constexpr int32_t kPresenterPaletteBytes = 768;  // 256 × (red, green, blue), 0–255 each

// A rectangle in pixels, (x, y) its top-left corner, y growing downward.
struct PresentRect {
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
  bool operator==(const PresentRect&) const = default;
};

class Presenter {
 public:
  virtual ~Presenter() = default;

  // True for the GPU palette lookup, false for the CPU conversion.
  virtual bool IsAccelerated() const = 0;
  // The 256 colours the frame's indices stand for; applies to the next Present.
  virtual void SetPalette(const uint8_t* rgbTriples) = 0;
  // Takes a copy of width × height indices whose rows lie stride bytes apart; rowOrder says how
  // they lie in memory (kBottomUp: the top row last, kTopDown: the top row first).
  virtual void UploadFrame(const uint8_t* indices, int32_t width, int32_t height, int32_t stride,
                           int32_t rowOrder) = 0;
  // Draws the source rectangle of the last uploaded frame (frame pixels, top row y = 0)
  // stretched with nearest-neighbour sampling into the destination rectangle of a drawable of
  // drawableWidth × drawableHeight pixels (top-left origin). Nothing is drawn before the first
  // upload or for an empty rectangle.
  virtual void Present(const PresentRect& source, const PresentRect& dest, int32_t drawableWidth,
                       int32_t drawableHeight) = 0;
};

// Where a surface presents to: a presenter and the size of the
// drawable it draws into (pixels).
struct PresentTarget {
  Presenter& presenter;
  int32_t drawableWidth = 0;
  int32_t drawableHeight = 0;
};

}  // namespace vavodor
