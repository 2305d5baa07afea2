// A picture standing upright in the world and always facing the viewer: the placed sprites of
// the bitmap-object list and the thrown magic balls.
//
// A still picture shows one frame, an animation steps through its frames, one per projection by
// the renderer (render/bitmap_drawer.h), which also keeps the picture's place on the screen here
// from projecting it to drawing it. The frames are the map's sprite images, shared with the
// template and never owned. Single-threaded, like the renderer.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "world/world_object.h"

namespace vavodor {

class Bitmap;

// BitmapObject::kind.
inline constexpr int32_t kStillPicture = 0;
inline constexpr int32_t kAnimatedPicture = 2;

class BitmapObject : public WorldObject {
 public:
  // A placeable copy of this template: all fields as at construction, the template's map and
  // kind, and its frames (one for a still picture, all of them for an animation). A template of
  // another kind gives an object with no map and no frames, which is never drawn.
  std::unique_ptr<BitmapObject> CreateFromTemplate() const;

  // Makes this object a template showing frames, in animation order, for the given map.
  void SetFrames(Map* owner, int32_t newKind, std::vector<Bitmap*> newFrames);

  // Shows the next frame, the first again after the last; nothing without frames.
  void AdvanceFrame();

  void Accept(ObjectVisitor& visitor) override { visitor.Visit(*this); }

  int32_t kind = kStillPicture;  // kStillPicture or kAnimatedPicture
  std::vector<Bitmap*> frames;   // the pictures, in animation order; not owned
  int32_t frameCount = 0;        // entries of frames
  int32_t currentFrame = 0;      // index of the picture shown
  // The number that ends an animated template's line; carried, never used for drawing.
  int32_t animationValue = 0;

  // Written by the renderer when it projects the picture, read when it draws it.
  int32_t spriteLeft = 0;  // screen columns spriteLeft … spriteRight − 1
  int32_t spriteRight = 0;
  int32_t spriteTop = 0;  // screen rows spriteTop … spriteBottom − 1
  int32_t spriteBottom = 0;
  int32_t uStep = 0;  // 16.16 picture columns per screen column
  int32_t vStep = 0;  // 16.16 picture rows per screen row
};

}  // namespace vavodor
