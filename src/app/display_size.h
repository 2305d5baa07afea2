// The display-size model: the size the engine renders at (the canvas), the size the picture is
// shown at in the view, and how the two relate (one to one, doubled, or stretched to the
// window, with full or half detail). The Display menu's commands change it; the window's size
// limits it. Plain arithmetic, exactly as stored settings and the menu's step sequences expect:
// the factors are single-precision constants multiplied with the integer in double precision
// and truncated, so 320 × 1.05 gives 335, not 336.
#pragma once

#include <cstdint>

#include "app/frame_layout.h"

namespace vavodor {

// displaySize values.
inline constexpr int32_t kSizeNormal = 0;
inline constexpr int32_t kSizeDoubled = 1;
inline constexpr int32_t kSizeWindow = 2;
inline constexpr int32_t kSizeCustom = 3;

// zoom values.
inline constexpr int32_t kZoomWindow = 0;  // the picture fills the window
inline constexpr int32_t kZoomOne = 1;     // one rendered pixel per screen pixel
inline constexpr int32_t kZoomTwo = 2;     // each rendered pixel doubled

inline constexpr float kBiggerFactor = 1.05f;
inline constexpr float kSmallerFactor = 0.95f;
inline constexpr float kHeightPerWidth = 0.625f;  // the 8 : 5 shape
inline constexpr float kWidthPerHeight = 1.6f;
// Smaller is possible while the rendered width is at least this.
inline constexpr int32_t kSmallestShrinkableWidth = 200;

// Where the view goes in the frame's client area, and its size (the displayed size).
struct ViewPlacement {
  int32_t left = 0;
  int32_t top = 0;
  int32_t width = 0;
  int32_t height = 0;
  bool operator==(const ViewPlacement&) const = default;
};

// Invariants after every operation: renderWidth is a multiple of 4; outside window mode the
// displayed size is zoom × the rendered size once UpdateDisplayedSize has run.
struct DisplayModel {
  int32_t displaySize = kSizeNormal;
  int32_t displayWidth = 320;  // pixels on screen
  int32_t displayHeight = 200;
  int32_t renderWidth = 320;  // pixels of the canvas
  int32_t renderHeight = 200;
  int32_t zoom = kZoomOne;
  int32_t highDetail = 1;  // 1 renders at the displayed resolution, 0 at half of it

  // The first-run defaults for a screen: Doubled at low detail on a screen larger than
  // 640 × 480, else Normal at high detail. Rendered 320 × 200 either way.
  static DisplayModel ForScreen(int32_t screenWidth, int32_t screenHeight);

  // The mode rules of the Display menu. Window mode needs windowModeAllowed (the accelerated
  // presentation); without it Window is Normal.
  void SetNormal();
  void SetDoubled();
  void SetWindow(bool windowModeAllowed);
  // Bigger (kBiggerFactor) or Smaller (kSmallerFactor): a custom size.
  void Scale(float factor);
  void ToggleHighDetail();
  // After the settings were read: the mode stored in displaySize, with the stored displayed
  // size for a custom size. An unknown mode is Normal.
  void ApplyStored(bool windowModeAllowed);

  // Whether Bigger would still fit in viewArea (the area between the bars) with room to spare.
  bool BiggerFits(const Rect& viewArea) const;
  bool SmallerPossible() const { return renderWidth >= kSmallestShrinkableWidth; }

  // The rendered size for room of width × height pixels: window mode takes all of it (half at
  // low detail); other modes shrink a picture that does not fit, keeping the 8 : 5 shape, and
  // never enlarge one.
  void FitTo(int32_t width, int32_t height);
  // The displayed size from the rendered size.
  void UpdateDisplayedSize();
  // The view centred in area (the area between the bars) at the displayed size.
  ViewPlacement PlaceIn(const Rect& area) const;
};

}  // namespace vavodor
