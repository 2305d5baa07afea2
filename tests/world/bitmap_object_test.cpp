/*
 * Checks which frames CreateFromTemplate hands on for each kind: a still picture passes on only
 * its first frame, an animated one its whole list, repeats and order included.
 */
#include "world/bitmap_object.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "data/bitmap.h"
#include "world/map.h"

namespace vavodor {
namespace {

TEST(BitmapObjectTemplateTest, TemplatesCopyTheirFramesByKind) {
  Map map;
  Bitmap a(1, 1);
  Bitmap b(1, 1);
  BitmapObject still;
  still.SetFrames(&map, kStillPicture, {&a, &b});
  std::unique_ptr<BitmapObject> one = still.CreateFromTemplate();
  EXPECT_EQ(one->map, &map);
  EXPECT_EQ(one->frames, (std::vector<Bitmap*>{&a}));
  EXPECT_EQ(one->frameCount, 1);

  BitmapObject animated;
  animated.SetFrames(&map, kAnimatedPicture, {&b, &a, &b});
  std::unique_ptr<BitmapObject> all = animated.CreateFromTemplate();
  EXPECT_EQ(all->kind, kAnimatedPicture);
  EXPECT_EQ(all->frames, (std::vector<Bitmap*>{&b, &a, &b}));
  EXPECT_EQ(all->spinY, 20);

  // Kind 1 still yields an object rather than a null pointer, but neither the template's map nor
  // its frame reaches it.
  BitmapObject odd;
  odd.SetFrames(&map, 1, {&a});
  std::unique_ptr<BitmapObject> none = odd.CreateFromTemplate();
  EXPECT_EQ(none->map, nullptr);
  EXPECT_EQ(none->frameCount, 0);
}

}  // namespace
}  // namespace vavodor
