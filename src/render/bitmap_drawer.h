// Drawing the pictures that stand in the world (bitmap objects, world/bitmap_object.h): the
// placed sprites and the thrown magic balls.
//
// The sector renderer projects every picture of a region it projects, once per frame, which
// places it on the screen and shows the next frame of an animation, and draws it in every
// drawing of that region in which it is visible, inside the region's clip window. A picture is
// not compared with walls: painter's order alone hides it. Everything is read from and written
// to renderState and the object. Single-threaded.
#pragma once

#include <cstdint>

namespace vavodor {

class BitmapObject;
class Camera;

// Depth (22.10) a picture must lie beyond to be drawn: one world unit.
inline constexpr int32_t kSpriteNearDepth = 1024;

// Measures the picture against viewer (null: its view position is left as it is), advances the
// animation and places the picture on the screen; object.drawn tells whether DrawBitmapObject is
// to paint it. Runs at most once per frame: a second call in the same frame only sets drawn.
void ProjectBitmapObject(BitmapObject& object, const Camera* viewer);

// Paints the picture into renderState's canvas inside its clip window, lit by the sector of the
// region being drawn; colour 0 is transparent.
void DrawBitmapObject(const BitmapObject& object);

}  // namespace vavodor
