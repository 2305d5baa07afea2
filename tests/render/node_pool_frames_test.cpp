// The node pool grows where the original fixed pool of 416 cells ran out. Wherever the fixed
// pool would have had room, every frame is the same as with it; beyond, the growing pool draws
// the objects the fixed one left out of their regions' lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "data/node_pool.h"
#include "render_fixture.h"
#include "world/bitmap_object.h"

namespace vavodor {
namespace {

constexpr int64_t kFixedPoolCells = 416;
constexpr uint8_t kSpriteColour = 235;  // above every texel and sky pixel of the fixture

// The frames of a walk over a 10 × 10 grid standing full of pictures, with the pool the original
// had (capped at 416 cells) or a growing one.
std::vector<std::vector<uint8_t>> WalkFrames(int32_t pictures, bool fixedPool) {
  test::MapBuilder builder;
  builder.AddSquareGrid(10, 10, 100);
  test::RenderFixture world(builder);
  if (fixedPool)
    world.pool.SetCellLimit(kFixedPoolCells);
  Map& map = world.map;
  Bitmap& sprite = map.spriteImages[0];
  sprite.Create(8, 24);
  std::fill(sprite.pixels, sprite.pixels + 8 * 24, kSpriteColour);
  map.bitmapObjectTemplates[0].SetFrames(&map, kStillPicture, {&sprite});
  // Placed as the placement list does: into the region's list, then the map's.
  for (int32_t i = 0; i < pictures; ++i) {
    std::unique_ptr<BitmapObject> picture = map.bitmapObjectTemplates[0].CreateFromTemplate();
    picture->MoveTo(20 + (i * 37) % 960, 120 + (i * 53) % 860, true);
    map.bitmapObjects.AddHead(picture.get());
    map.placedObjects.push_back(std::move(picture));
  }
  std::vector<std::vector<uint8_t>> frames;
  for (int step = 0; step < 6; ++step) {
    world.Place(500 + step * 30, 64, 30 + step * 15, step * 40 - 100, 5);
    world.camera.MoveTo(world.camera.x, world.camera.z, false);
    world.Draw();
    frames.emplace_back(world.canvas.pixels,
                        world.canvas.pixels + world.canvas.width * world.canvas.height);
  }
  // The map owns the pictures; the regions' lists go with the map.
  return frames;
}

int64_t SpritePixels(const std::vector<std::vector<uint8_t>>& frames) {
  int64_t n = 0;
  for (const auto& frame : frames)
    n += std::count(frame.begin(), frame.end(), kSpriteColour);
  return n;
}

TEST(NodePoolFrames, AreTheSameWhereTheFixedPoolHadRoom) {
  // 200 pictures take 400 cells, as many as the fixed pool held.
  for (int32_t pictures : {0, 55, 200}) {
    const auto fixed = WalkFrames(pictures, true);
    const auto growing = WalkFrames(pictures, false);
    EXPECT_EQ(fixed, growing) << pictures << " pictures";
    if (pictures > 0) {
      EXPECT_GT(SpritePixels(growing), 0) << "the walk must see pictures";
    }
  }
}

TEST(NodePoolFrames, ShowThePicturesTheFixedPoolLeftOut) {
  const auto fixed = WalkFrames(400, true);
  const auto growing = WalkFrames(400, false);
  EXPECT_NE(fixed, growing);
  EXPECT_GT(SpritePixels(growing), SpritePixels(fixed));
}

}  // namespace
}  // namespace vavodor
