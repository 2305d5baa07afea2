// A picture standing upright in the world and always facing the viewer: the placed sprites of
// the bitmap-object list and the thrown magic balls.
//
// The sector renderer calls Transform once per frame for every object of a region it projects,
// which places the picture on the screen and shows the next frame of an animation, and Draw for
// every drawing of that region in which the object is visible, which paints it inside the
// region's clip window. A picture is not compared with walls: painter's order alone hides it.
// The frames are the map's sprite images, shared with the template and never owned. Single-
// threaded, like the renderer.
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

// Depth (22.10) a picture must lie beyond to be drawn: one world unit.
inline constexpr int32_t kSpriteNearDepth = 1024;

class BitmapObject : public WorldObject {
 public:
  // A placeable copy of this template: all fields as at construction, the template's map and
  // kind, and its frames (one for a still picture, all of them for an animation). A template of
  // another kind gives an object with no map and no frames, which is never drawn.
  std::unique_ptr<BitmapObject> CreateFromTemplate() const;

  // Makes this object a template showing frames, in animation order, for the given map.
  void SetFrames(Map* owner, int32_t newKind, std::vector<Bitmap*> newFrames);

  // Advances the animation and places the picture on the screen; drawn tells whether Draw is to
  // paint it. Runs at most once per frame: a second call in the same frame only sets drawn.
  void Transform() override;
  // Paints the picture into renderState's canvas inside its clip window, lit by the sector of
  // the region being drawn; colour 0 is transparent.
  void Draw() override;

  int32_t kind = kStillPicture;  // kStillPicture or kAnimatedPicture
  std::vector<Bitmap*> frames;   // the pictures, in animation order; not owned
  int32_t frameCount = 0;        // entries of frames
  int32_t currentFrame = 0;      // index of the picture shown
  int32_t spriteLeft = 0;        // screen columns spriteLeft … spriteRight − 1
  int32_t spriteRight = 0;
  int32_t spriteTop = 0;  // screen rows spriteTop … spriteBottom − 1
  int32_t spriteBottom = 0;
  int32_t uStep = 0;  // 16.16 picture columns per screen column
  int32_t vStep = 0;  // 16.16 picture rows per screen row
  // The number that ends an animated template's line; carried, never used for drawing.
  int32_t animationValue = 0;

 private:
  // Steps 4 to 8 of Transform: false when the picture lies wholly off the screen.
  bool PlaceOnScreen();
};

}  // namespace vavodor
