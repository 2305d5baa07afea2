// What drew a pixel of the last frame: the level editor's way of selecting what is under the
// mouse. The renderer records it only while picking is on (Engine::SetPicking), so play costs
// nothing; a pick names the surface or object that actually wrote the pixel, the nearest visible
// one through openings, transparent walls and sky (render/pick_buffer.h keeps the record).
//
// The sky has no record of its own: a sky pixel names the surface that shows the sky there, the
// one whose flags the editor changes to close it. Sky above a courtyard is the courtyard
// sector's ceiling (kCeiling), sky below a floor without "Solid Surface" is that floor (kFloor),
// and sky painted on a "Backdrop Surface" wall is the wall (kWall). A sprite is named only where
// it wrote the pixel: through its transparent texels the pick is what lies behind. The steps of
// an opening into another sector (the upper and lower walls of the opening) are the opening's
// wall, seen from the region it is listed in. A pixel no surface wrote in that frame is kNothing.
//
// The pointers are links into the engine's world, valid while its world stays loaded; a thrown
// ball a later frame has removed is gone.
#pragma once

#include <cstdint>

namespace vavodor {

class BitmapObject;
class PolygonObject;
struct Sector;
struct Wall;

struct PickResult {
  enum class Kind { kNothing, kWall, kFloor, kCeiling, kBitmapObject, kPolygonObject };
  Kind kind = Kind::kNothing;
  Wall* wall = nullptr;      // kWall: the wall
  Sector* sector = nullptr;  // kWall: the sector of the wall's region; kFloor, kCeiling: the sector
  BitmapObject* bitmapObject = nullptr;    // kBitmapObject
  PolygonObject* polygonObject = nullptr;  // kPolygonObject

  // The same surface or object: all fields alike.
  bool operator==(const PickResult&) const = default;
};

}  // namespace vavodor
