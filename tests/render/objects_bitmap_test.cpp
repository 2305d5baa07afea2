#include "render/bitmap_drawer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "data/bitmap.h"
#include "object_stage.h"
#include "render_fixture.h"
#include "world/bitmap_object.h"

namespace vavodor {
namespace {

using test::kBlank;
using test::ObjectStage;

// A w × h picture whose texel in column c is texel(c).
std::unique_ptr<Bitmap> Picture(uint32_t w, uint32_t h, uint8_t (*texel)(uint32_t)) {
  auto bitmap = std::make_unique<Bitmap>(w, h);
  for (uint32_t c = 0; c < w; ++c) {
    for (uint32_t r = 0; r < h; ++r)
      bitmap->columns[c][r] = texel(c);
  }
  return bitmap;
}

bool Lists(const ObjectList& list, const ListItem* item) {
  for (const ListNode* node = list.head; node != nullptr; node = node->next) {
    if (node->item == item)
      return true;
  }
  return false;
}

uint8_t ColumnPlusOne(uint32_t c) {
  return static_cast<uint8_t>(c + 1);
}

// A 4 × 8 picture 10 units straight ahead, foot at eye height: on the 320 × 200 canvas it
// covers columns 128 … 191 and rows −28 … 99, 16 screen pixels per picture pixel.
class BitmapObjectTest : public ::testing::Test {
 protected:
  BitmapObjectTest() : picture(Picture(4, 8, ColumnPlusOne)) {
    sprite.SetFrames(&stage.map, kStillPicture, {picture.get()});
    PlaceAhead(sprite, 10 * 1024);
  }
  static void PlaceAhead(BitmapObject& object, int32_t viewZ) {
    object.viewX = 0;
    object.viewY = 0;
    object.viewZ = viewZ;
  }
  // One frame with the view position as set, the whole canvas as the window.
  void Project() {
    stage.BeginFrame(false);
    ProjectBitmapObject(sprite, stage.viewer);
  }

  ObjectStage stage;
  std::unique_ptr<Bitmap> picture;
  BitmapObject sprite;
};

TEST_F(BitmapObjectTest, ProjectsThePictureAroundItsFoot) {
  Project();
  ASSERT_EQ(sprite.drawn, 1);
  EXPECT_EQ(sprite.spriteLeft, 128);
  EXPECT_EQ(sprite.spriteRight, 192);
  EXPECT_EQ(sprite.spriteTop, 100 - 128);
  EXPECT_EQ(sprite.spriteBottom, 100);
  EXPECT_EQ(sprite.uStep, 4096);
  EXPECT_EQ(sprite.vStep, 4096);
  EXPECT_EQ(sprite.frameStamp, static_cast<int32_t>(frameNumber));
}

TEST_F(BitmapObjectTest, OnlyBeyondOneUnitAheadIsDrawn) {
  PlaceAhead(sprite, 1024);
  Project();
  EXPECT_EQ(sprite.drawn, 0);
  PlaceAhead(sprite, 1025);
  Project();
  EXPECT_EQ(sprite.drawn, 1);
}

TEST_F(BitmapObjectTest, AWindowCutKeepsTheColumnsWhereTheyWouldBe) {
  Project();
  SetRegion(&stage.sector, ClipWindow{150, 0, 180, 200});
  DrawBitmapObject(sprite);
  // Column 150 is 22 screen columns into the picture: picture column (22 × 4096) >> 16 = 1.
  EXPECT_EQ(stage.Pixel(150, 50), 2);
  EXPECT_EQ(stage.Pixel(149, 50), kBlank);
  EXPECT_EQ(stage.Pixel(159, 50), 2);
  EXPECT_EQ(stage.Pixel(160, 50), 3);
  EXPECT_EQ(stage.Pixel(179, 50), 4);
  EXPECT_EQ(stage.Pixel(180, 50), kBlank);
  EXPECT_EQ(stage.Pixel(150, 99), 2);
  EXPECT_EQ(stage.Pixel(150, 100), kBlank);
  EXPECT_EQ(stage.CountPainted(), 30 * 100);
}

TEST_F(BitmapObjectTest, ColourZeroLeavesThePixelBeneath) {
  auto holed = Picture(4, 8, [](uint32_t c) { return static_cast<uint8_t>(c == 1 ? 0 : 9); });
  sprite.SetFrames(&stage.map, kStillPicture, {holed.get()});
  Project();
  DrawBitmapObject(sprite);
  EXPECT_EQ(stage.Pixel(130, 50), 9);
  EXPECT_EQ(stage.Pixel(150, 50), kBlank);
  EXPECT_EQ(stage.CountPainted(), 48 * 100);
}

TEST_F(BitmapObjectTest, LightStaysBetweenTenAndTwoHundredForty) {
  stage.SetColours([](int, int light) { return static_cast<uint8_t>(light); });
  struct Case {
    int32_t intensity;
    int32_t viewZ;
    uint8_t light;
  };
  // viewZ >> 14 is the depth in units of 16 world units.
  for (const Case& c : {Case{-200, 10240, 10}, Case{200, 10240, 240}, Case{0, 10240, 128},
                        Case{0, 160 * 1024, 118}, Case{-110, 160 * 1024, 10}}) {
    stage.sector.intensity = c.intensity;
    PlaceAhead(sprite, c.viewZ);
    Project();
    ASSERT_EQ(sprite.drawn, 1);
    DrawBitmapObject(sprite);
    const int32_t x = (sprite.spriteLeft + sprite.spriteRight) / 2;
    EXPECT_EQ(stage.Pixel(x, sprite.spriteBottom - 1), c.light)
        << "intensity " << c.intensity << " depth " << c.viewZ;
  }
}

TEST_F(BitmapObjectTest, AnimationAdvancesOncePerFrameAndIsDrawnInEveryWindow) {
  auto a = Picture(4, 8, [](uint32_t) -> uint8_t { return 1; });
  auto b = Picture(4, 8, [](uint32_t) -> uint8_t { return 2; });
  auto c = Picture(4, 8, [](uint32_t) -> uint8_t { return 3; });
  sprite.SetFrames(&stage.map, kAnimatedPicture, {a.get(), b.get(), c.get()});
  Project();
  EXPECT_EQ(sprite.currentFrame, 1);
  // Seen through two openings: projected again in the same frame, drawn in both windows.
  ProjectBitmapObject(sprite, stage.viewer);
  EXPECT_EQ(sprite.currentFrame, 1);
  EXPECT_EQ(sprite.drawn, 1);
  SetRegion(&stage.sector, ClipWindow{0, 0, 140, 200});
  DrawBitmapObject(sprite);
  SetRegion(&stage.sector, ClipWindow{180, 0, 320, 200});
  DrawBitmapObject(sprite);
  EXPECT_EQ(stage.Pixel(130, 50), 2);
  EXPECT_EQ(stage.Pixel(160, 50), kBlank);
  EXPECT_EQ(stage.Pixel(185, 50), 2);
  EXPECT_EQ(stage.CountPainted(), (12 + 12) * 100);

  std::vector<int32_t> shown;
  for (int i = 0; i < 4; ++i) {
    Project();
    shown.push_back(sprite.currentFrame);
  }
  EXPECT_EQ(shown, (std::vector<int32_t>{2, 0, 1, 2}));
}

TEST_F(BitmapObjectTest, AnimationRunsOffScreenButNotBehindTheNearDepth) {
  auto a = Picture(4, 8, ColumnPlusOne);
  sprite.SetFrames(&stage.map, kAnimatedPicture, {a.get(), a.get(), a.get()});
  sprite.viewX = 1000 * 1024;  // far to the right, in front of the near depth
  Project();
  EXPECT_EQ(sprite.drawn, 0);
  EXPECT_EQ(sprite.currentFrame, 1);
  PlaceAhead(sprite, 512);
  Project();
  EXPECT_EQ(sprite.currentFrame, 1);
}

TEST_F(BitmapObjectTest, ACopyOfATemplateOfAnotherKindIsNeverDrawn) {
  BitmapObject odd;
  odd.SetFrames(&stage.map, 1, {picture.get()});
  std::unique_ptr<BitmapObject> none = odd.CreateFromTemplate();
  ASSERT_EQ(none->frameCount, 0);
  // Whatever the renderer asks of it.
  PlaceAhead(*none, 10 * 1024);
  stage.BeginFrame(false);
  ProjectBitmapObject(*none, stage.viewer);
  DrawBitmapObject(*none);
  EXPECT_EQ(none->drawn, 0);
  EXPECT_EQ(stage.CountPainted(), 0);
}

TEST_F(BitmapObjectTest, AStampFromBeforeTheCounterWrappedDoesNotFreezeThePicture) {
  sprite.frameStamp = -1;  // stamped in the last frame before frameNumber wrapped
  Project();
  EXPECT_NE(sprite.frameStamp, -1);
  EXPECT_EQ(sprite.spriteLeft, 128);
}

// Through the whole renderer: a sprite standing in the camera's region shows on the screen.
TEST(BitmapObjectRenderTest, APlacedSpriteAppearsInItsRegion) {
  test::MapBuilder builder;
  builder.AddSquareGrid(1, 1, 400);
  test::RenderFixture fixture(builder);
  auto picture = Picture(20, 40, [](uint32_t) -> uint8_t { return 240; });
  BitmapObject sprite;
  sprite.SetFrames(&fixture.map, kStillPicture, {picture.get()});
  sprite.MoveTo(200, 300, true);
  ASSERT_TRUE(Lists(fixture.map.regions[0].objects, &sprite));
  fixture.Place(200, 60, 20, 0, 0);
  fixture.Draw();
  EXPECT_EQ(sprite.drawn, 1);
  // 20 × 40 units, 280 units ahead: about 11 × 22 pixels around the centre column.
  EXPECT_EQ(fixture.Pixel(160, sprite.spriteBottom - 1), 240);
  EXPECT_GT(fixture.CountPixels(240), 200);
  sprite.Unlink();
}

}  // namespace
}  // namespace vavodor
