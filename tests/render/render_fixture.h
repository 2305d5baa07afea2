// Small worlds for the renderer's tests: a map built with MapBuilder and loaded through the map
// loader, its textures and sky replaced by known patterns, a canvas, a colour table that shows
// what the lookup was asked for, and a camera placed by hand.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/node_pool.h"
#include "data/res_mgr.h"
#include "render/canvas.h"
#include "render/region_objects.h"
#include "render/render_state.h"
#include "render/sector_renderer.h"
#include "support/archive_builder.h"
#include "support/map_builder.h"
#include "support/world_fixture.h"
#include "world/camera.h"
#include "world/map.h"
#include "world/world_object.h"

namespace vavodor::test {

// Painted into the canvas before a frame: a pixel still holding it was not drawn.
inline constexpr uint8_t kUnpainted = 0xEE;

// A wall, floor or ceiling sector record with the given heights and flags.
inline MapBuilder::SectorRecord SectorOf(int32_t floor, int32_t ceiling, uint32_t floorFlags = 8,
                                         uint32_t ceilingFlags = 8, int32_t intensity = 0) {
  MapBuilder::SectorRecord sector;
  sector.floor = floor;
  sector.ceiling = ceiling;
  sector.floorFlags = floorFlags;
  sector.ceilingFlags = ceilingFlags;
  sector.light = intensity + 128;
  return sector;
}

class RenderFixture {
 public:
  explicit RenderFixture(const MapBuilder& builder, int32_t width = 320, int32_t height = 200,
                         int32_t orientation = kTopDown, int textureCount = 4) {
    previousPool = theNodePool;
    pool.Init(5000, 12);
    theNodePool = &pool;
    const std::string path = WriteArchive(dir, WorldEntries(builder, textureCount));
    EXPECT_TRUE(resMgr.Open(path.c_str(), kResMemory, 1, 99)) << resMgr.Error();
    const Status status = map.Load(resMgr, "MAP.RAM");
    EXPECT_TRUE(status.ok()) << status.message();
    // Texel (u, v) of texture i is (i × 50 + u + v) mod 230 by default, so texels differ from
    // their neighbours and none is kUnpainted; the sky's column x holds x mod 230.
    for (int i = 0; i < textureCount; ++i) {
      FillTexture(i, [i](int u, int v) { return static_cast<uint8_t>((i * 50 + u + v) % 230); });
    }
    FillSky(512, 1, [](int x, int) { return static_cast<uint8_t>(x % 230); });
    colours.resize(kColorTableSize);
    SetColours([](int colour, int) { return static_cast<uint8_t>(colour); });
    canvas.Init(width, height, orientation, colours.data(), nullptr);
    camera.map = &map;
    SizeClipBuffers(canvas, map);
  }
  ~RenderFixture() {
    // Nothing may measure against a camera that is gone.
    ClearRenderState();
    theNodePool = previousPool;
  }
  RenderFixture(const RenderFixture&) = delete;
  RenderFixture& operator=(const RenderFixture&) = delete;

  void FillTexture(int index, const std::function<uint8_t(int, int)>& texel) {
    Bitmap& bitmap = map.textures[index];
    bitmap.Create(128, 128);
    for (int u = 0; u < 128; ++u) {
      for (int v = 0; v < 128; ++v)
        bitmap.columns[u][v] = texel(u, v);
    }
  }
  void FillSky(int width, int height, const std::function<uint8_t(int, int)>& pixel) {
    map.sky.Create(width, height);
    for (int x = 0; x < width; ++x) {
      for (int y = 0; y < height; ++y)
        map.sky.columns[x][y] = pixel(x, y);
    }
  }
  // The colour table: entry (colour, light).
  void SetColours(const std::function<uint8_t(int, int)>& entry) {
    for (int c = 0; c < 256; ++c) {
      for (int light = 0; light < 256; ++light)
        colours[c * 256 + light] = entry(c, light);
    }
    canvas.ColorTableChanged();
  }
  // Pixels then show the light level the renderer looked up.
  void ShowLight() {
    SetColours([](int, int light) { return static_cast<uint8_t>(light); });
  }

  void Place(int32_t x, int32_t eyeY, int32_t z, int32_t yaw, uint32_t regionIndex) {
    camera.x = x;
    camera.y = eyeY;
    camera.z = z;
    camera.yaw = yaw;
    camera.region = &map.regions[regionIndex];
    camera.sector = camera.region->sector;
  }

  // A frame over a blank canvas; pick, when given, records it.
  void Draw(PickBuffer* pick = nullptr) {
    std::fill(canvas.pixels, canvas.pixels + canvas.width * canvas.height, kUnpainted);
    DrawFrame(camera, canvas, pick);
  }

  // The pixel at column x of row y, row 0 the top of the picture in either row order.
  uint8_t Pixel(int32_t x, int32_t y) const { return canvas.rowTable[y][x]; }
  int32_t CountPixels(uint8_t value) const {
    int32_t n = 0;
    for (int32_t y = 0; y < canvas.height; ++y) {
      for (int32_t x = 0; x < canvas.width; ++x)
        n += Pixel(x, y) == value;
    }
    return n;
  }

  TempDir dir;
  NodePool pool;
  NodePool* previousPool = nullptr;
  ResMgr resMgr;
  Map map;
  std::vector<uint8_t> colours;
  Canvas canvas;
  Camera camera;
};

// An object that records when the renderer projects and draws it.
class RecordingObject : public WorldObject {
 public:
  RecordingObject(std::string label, std::vector<std::string>* log)
      : name(std::move(label)), events(log) {
    drawn = 1;
  }
  void Accept(ObjectVisitor& visitor) override {
    if (dynamic_cast<ObjectPainter*>(&visitor) == nullptr) {
      ++transforms;
      return;
    }
    ++draws;
    windows.push_back(renderState.clipWindow);
    if (events != nullptr)
      events->push_back(name);
  }

  std::string name;
  std::vector<std::string>* events;
  int32_t transforms = 0;
  int32_t draws = 0;
  std::vector<ClipWindow> windows;
};

}  // namespace vavodor::test
