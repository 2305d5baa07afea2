// A bare stage for the object drawers' tests: a 320 × 200 canvas with a colour table the test
// chooses, a camera, a sector to light by, and the render state of one frame, without a map's
// geometry. Bodies are loaded from a fixture archive.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/res_mgr.h"
#include "render/canvas.h"
#include "render/render_state.h"
#include "support/archive_builder.h"
#include "support/body_builder.h"
#include "world/camera.h"
#include "world/map.h"
#include "world/polygon_object.h"

namespace vavodor::test {

// Painted into the canvas before drawing: a pixel still holding it was not drawn.
inline constexpr uint8_t kBlank = 0xEE;

class ObjectStage {
 public:
  ObjectStage() {
    colours.resize(kColorTableSize);
    SetColours([](int colour, int) { return static_cast<uint8_t>(colour); });
    canvas.Init(320, 200, kTopDown, colours.data(), nullptr);
    canvas.AllocClipBuffers(16);
    camera.map = &map;
  }
  ~ObjectStage() { ClearRenderState(); }
  ObjectStage(const ObjectStage&) = delete;
  ObjectStage& operator=(const ObjectStage&) = delete;

  // The colour table: entry (colour, light).
  void SetColours(const std::function<uint8_t(int, int)>& entry) {
    for (int c = 0; c < 256; ++c) {
      for (int light = 0; light < 256; ++light)
        colours[c * 256 + light] = entry(c, light);
    }
    canvas.ColorTableChanged();
  }

  // Starts a frame: the next frameNumber, the render state from the camera, the whole canvas
  // as the window and a blank picture. With measure off the objects are projected without a
  // viewer (viewer is null), so their view positions stay as the test sets them.
  void BeginFrame(bool measure = true) {
    viewer = measure ? &camera : nullptr;
    vavodor::BeginFrame(camera, canvas);
    SetRegion(&sector, ClipWindow{0, 0, canvas.width, canvas.height});
    std::fill(canvas.pixels, canvas.pixels + canvas.width * canvas.height, kBlank);
  }

  uint8_t Pixel(int32_t x, int32_t y) const { return canvas.rowTable[y][x]; }
  int32_t Count(const std::function<bool(int32_t, int32_t, uint8_t)>& test) const {
    int32_t n = 0;
    for (int32_t y = 0; y < canvas.height; ++y) {
      for (int32_t x = 0; x < canvas.width; ++x)
        n += test(x, y, Pixel(x, y)) ? 1 : 0;
    }
    return n;
  }
  int32_t CountPainted() const {
    return Count([](int32_t, int32_t, uint8_t p) { return p != kBlank; });
  }

  // Loads body into object from a fresh archive holding it as name.
  Status LoadBody(PolygonObject& object, const BodyBuilder& body,
                  const std::string& name = "B.BOD") {
    return LoadBodyBytes(object, body.Encode(), name);
  }
  Status LoadBodyBytes(PolygonObject& object, const Bytes& bytes,
                       const std::string& name = "B.BOD") {
    return LoadBodyInto(dir, map, object, bytes, name);
  }

  TempDir dir;
  Map map;
  std::vector<uint8_t> colours;
  Canvas canvas;
  Camera camera;
  const Camera* viewer = nullptr;  // what the objects are projected for
  Sector sector;
};

}  // namespace vavodor::test
