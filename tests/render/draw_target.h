// A canvas with the render state set up by hand, for drawing walls, floors and sky directly
// without a map: the sector, camera and clip window are the test's to choose.
#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "render/canvas.h"
#include "render/render_state.h"
#include "world/camera.h"
#include "world/map.h"
#include "world/map_records.h"

namespace vavodor::test {

class DrawTarget {
 public:
  explicit DrawTarget(int32_t width = 320, int32_t height = 200, int32_t orientation = kTopDown)
      : colours(kColorTableSize) {
    // The lookup answers with the colour itself unless a test asks for the light.
    for (int c = 0; c < 256; ++c) {
      for (int light = 0; light < 256; ++light)
        colours[c * 256 + light] = static_cast<uint8_t>(c);
    }
    canvas.Init(width, height, orientation, colours.data(), nullptr);
    canvas.AllocClipBuffers(16);
    camera.map = &map;
    BeginFrame(camera, canvas);
    SetRegion(&sector, ClipWindow{0, 0, canvas.width, canvas.height});
    Clear();
  }
  ~DrawTarget() { ClearRenderState(); }
  DrawTarget(const DrawTarget&) = delete;
  DrawTarget& operator=(const DrawTarget&) = delete;

  void ShowLight() {
    for (int c = 0; c < 256; ++c) {
      for (int light = 0; light < 256; ++light) {
        colours[c * 256 + light] = static_cast<uint8_t>(light);
      }
    }
    canvas.ColorTableChanged();
  }
  void SetWindow(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    SetRegion(&sector, ClipWindow{left, top, right, bottom});
  }
  void Clear() { std::fill(canvas.pixels, canvas.pixels + canvas.width * canvas.height, 0xEE); }
  uint8_t Pixel(int32_t x, int32_t y) const { return canvas.rowTable[y][x]; }
  bool Painted(int32_t x, int32_t y) const { return Pixel(x, y) != 0xEE; }
  // The painted rows of column x as [first, last), or (0, 0) when none; fails the test when the
  // painted rows are not one run.
  std::pair<int32_t, int32_t> PaintedRows(int32_t x) const {
    int32_t first = -1;
    int32_t last = -1;
    for (int32_t y = 0; y < canvas.height; ++y) {
      if (!Painted(x, y))
        continue;
      if (first < 0)
        first = y;
      EXPECT_TRUE(last < 0 || last == y) << "column " << x << " has a gap above row " << y;
      last = y + 1;
    }
    return first < 0 ? std::pair<int32_t, int32_t>{0, 0} : std::pair<int32_t, int32_t>{first, last};
  }

  std::vector<uint8_t> colours;
  Map map;
  Canvas canvas;
  Camera camera;
  Sector sector;
};

}  // namespace vavodor::test
