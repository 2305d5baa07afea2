/*
 * Fills a picture's frame list, copies it from template to placed object and steps through it,
 * keeping frameCount equal to the list's size for AdvanceFrame to wrap on.
 */
#include "world/bitmap_object.h"

#include <memory>
#include <utility>

namespace vavodor {

std::unique_ptr<BitmapObject> BitmapObject::CreateFromTemplate() const {
  auto copy = std::make_unique<BitmapObject>();
  if (kind == kStillPicture) {
    copy->map = map;
    copy->kind = kStillPicture;
    if (!frames.empty()) {
      copy->frames.assign(frames.begin(), frames.begin() + 1);
    }
  } else if (kind == kAnimatedPicture) {
    copy->map = map;
    copy->kind = kAnimatedPicture;
    copy->frames = frames;
  }
  copy->frameCount = static_cast<int32_t>(copy->frames.size());
  return copy;
}

void BitmapObject::SetFrames(Map* owner, int32_t newKind, std::vector<Bitmap*> newFrames) {
  map = owner;
  kind = newKind;
  frames = std::move(newFrames);
  frameCount = static_cast<int32_t>(frames.size());
  // An index kept from a longer list could lie past the new one's end.
  currentFrame = 0;
}

void BitmapObject::AdvanceFrame() {
  if (frameCount <= 0) {
    return;
  }
  // With 3 frames the index runs 0, 1, 2, 0.
  currentFrame = currentFrame + 1 >= frameCount ? 0 : currentFrame + 1;
}

}  // namespace vavodor
