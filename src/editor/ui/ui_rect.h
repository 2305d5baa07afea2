// Where a window of the editor lies: a rectangle of the main window, window pixels.
#pragma once

namespace vavodor {

struct UiRect {
  float left = 0;
  float top = 0;
  float right = 0;
  float bottom = 0;
  bool Contains(float x, float y) const { return x >= left && x < right && y >= top && y < bottom; }
};

// The ImGui window being drawn.
UiRect CurrentWindowRect();

}  // namespace vavodor
