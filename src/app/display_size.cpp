/*
 * Keeps the rendered size, the displayed size and the zoom in step as the mode, the detail or the
 * room changes. The mode calls set the zoom and, where the mode fixes it, the rendered size; FitTo
 * then limits the rendered size to the room, UpdateDisplayedSize derives the displayed size from
 * it, and PlaceIn centres that, so a change needs these three in this order.
 */
#include "app/display_size.h"

#include <algorithm>

namespace vavodor {
namespace {

constexpr int32_t ClearLowBits(int32_t v) {
  // Rounds down to a multiple of 4: 335 becomes 332.
  return v & ~3;
}

// trunc(v × factor) with the factor's single-precision value, the product taken exactly.
int32_t TruncScaled(int32_t v, float factor) {
  return static_cast<int32_t>(static_cast<double>(v) * static_cast<double>(factor));
}

// The canvas needs at least one row and one 4-pixel group, whatever the window leaves.
constexpr int32_t kMinRenderWidth = 4;
constexpr int32_t kMinRenderHeight = 1;

}  // namespace

DisplayModel DisplayModel::ForScreen(int32_t screenWidth, int32_t screenHeight) {
  DisplayModel m;
  // Both sides must be larger, so a screen of exactly 640 × 480 gets Normal.
  if (screenWidth > 640 && screenHeight > 480) {
    m.highDetail = 0;
    m.displaySize = kSizeDoubled;
    m.zoom = kZoomTwo;
  } else {
    m.highDetail = 1;
    m.displaySize = kSizeNormal;
    m.zoom = kZoomOne;
  }
  m.displayWidth = m.zoom * 320;
  m.displayHeight = m.zoom * 200;
  return m;
}

void DisplayModel::SetNormal() {
  displaySize = kSizeNormal;
  if (highDetail) {
    zoom = kZoomOne;
    renderWidth = 320;
    renderHeight = 200;
  } else {
    zoom = kZoomTwo;
    renderWidth = 160;
    renderHeight = 100;
  }
  displayWidth = 320;
  displayHeight = 200;
}

void DisplayModel::SetDoubled() {
  displaySize = kSizeDoubled;
  if (highDetail) {
    zoom = kZoomOne;
    renderWidth = 640;
    renderHeight = 400;
  } else {
    zoom = kZoomTwo;
    renderWidth = 320;
    renderHeight = 200;
  }
  displayWidth = 640;
  displayHeight = 400;
}

void DisplayModel::SetWindow(bool windowModeAllowed) {
  if (!windowModeAllowed) {
    SetNormal();
    return;
  }
  displaySize = kSizeWindow;
  // The rendered size keeps its old value until FitTo is told the room.
  zoom = kZoomWindow;
}

void DisplayModel::Scale(float factor) {
  displaySize = kSizeCustom;
  zoom = highDetail ? kZoomOne : kZoomTwo;
  // The height follows from the rounded width, not from the old height. Bigger takes 320 × 200 to
  // 332 × 207, and Smaller takes it to 300 × 187.
  renderWidth = ClearLowBits(TruncScaled(renderWidth, factor));
  renderHeight = TruncScaled(renderWidth, kHeightPerWidth);
}

void DisplayModel::ToggleHighDetail() {
  highDetail = 1 - highDetail;
  // In window mode the new detail takes effect at the next FitTo, which halves the room at low
  // detail.
  if (zoom == kZoomWindow) {
    return;
  }
  if (highDetail && zoom == kZoomTwo) {
    zoom = kZoomOne;
    renderWidth *= 2;
    renderHeight *= 2;
  } else if (!highDetail && zoom == kZoomOne) {
    zoom = kZoomTwo;
    // The rounding is not undone by switching back: 332 × 207 becomes 164 × 103, and then 328 ×
    // 206.
    renderWidth = ClearLowBits(renderWidth / 2);
    renderHeight = renderHeight / 2;
  }
}

void DisplayModel::ApplyStored(bool windowModeAllowed) {
  switch (displaySize) {
    case kSizeWindow:
      SetWindow(windowModeAllowed);
      break;
    case kSizeDoubled:
      SetDoubled();
      break;
    case kSizeCustom:
      if (highDetail) {
        zoom = kZoomOne;
        renderWidth = displayWidth;
        renderHeight = displayHeight;
      } else {
        zoom = kZoomTwo;
        renderWidth = ClearLowBits(displayWidth / 2);
        renderHeight = displayHeight / 2;
        // The displayed width follows the rounding: a stored 330 renders at 164 and shows at 328.
        displayWidth = 2 * renderWidth;
      }
      break;
    default:
      SetNormal();
      break;
  }
}

bool DisplayModel::BiggerFits(const Rect& viewArea) const {
  if (zoom == kZoomWindow) {
    return false;
  }
  // Tries out the step Scale would take without changing the model. From 320 × 200 at zoom one,
  // the area must be wider than 340 and higher than 215.
  const int32_t w = ClearLowBits(TruncScaled(renderWidth, kBiggerFactor));
  const int32_t h = TruncScaled(w, kHeightPerWidth);
  return viewArea.Width() - 8 > w * zoom && viewArea.Height() - 8 > h * zoom;
}

void DisplayModel::FitTo(int32_t width, int32_t height) {
  if (zoom == kZoomWindow) {
    renderWidth = width;
    renderHeight = height;
    if (!highDetail) {
      renderWidth /= 2;
      renderHeight /= 2;
    }
    renderWidth = ClearLowBits(renderWidth);
  } else if (renderWidth * zoom > width || renderHeight * zoom > height) {
    renderWidth = ClearLowBits(zoom == kZoomTwo ? width / 2 : width);
    renderHeight = TruncScaled(renderWidth, kHeightPerWidth);
    // The width is tried first, then the height. For 320 × 200 at zoom one in 300 × 150, the width
    // gives 300 × 187, still too high, so the height decides: 240 × 150.
    if (renderHeight * zoom > height) {
      renderHeight = height;
      const int32_t w = TruncScaled(height, kWidthPerHeight);
      renderWidth = ClearLowBits(zoom == kZoomTwo ? w / 2 : w);
      renderHeight = TruncScaled(renderWidth, kHeightPerWidth);
    }
  }
  // Mended: a window too small for any picture would otherwise give the canvas no pixels.
  renderWidth = std::max(renderWidth, kMinRenderWidth);
  renderHeight = std::max(renderHeight, kMinRenderHeight);
}

void DisplayModel::UpdateDisplayedSize() {
  if (zoom == kZoomWindow) {
    // kZoomWindow is 0, so multiplying by zoom here would give an empty picture.
    const int32_t factor = highDetail ? 1 : 2;
    displayWidth = renderWidth * factor;
    displayHeight = renderHeight * factor;
  } else {
    displayWidth = renderWidth * zoom;
    displayHeight = renderHeight * zoom;
  }
}

ViewPlacement DisplayModel::PlaceIn(const Rect& area) const {
  // Not offset by area.left, which is 0 for a client rectangle.
  ViewPlacement p;
  p.left = (area.right - area.left + 1) / 2 - displayWidth / 2;
  // Adding area.top puts the view below the bar: 200 rows in an area from 30 to 430 start at 130.
  p.top = (area.bottom - area.top + 1) / 2 - displayHeight / 2 + area.top;
  p.width = displayWidth;
  p.height = displayHeight;
  return p;
}

}  // namespace vavodor
