// What drew a pixel of the last frame: the level editor's way of selecting what is under the
// mouse. The renderer records it only while picking is on (Engine::SetPicking), so play costs
// nothing; a pick names the surface or object that actually wrote the pixel, the nearest visible
// one through openings, transparent walls and sky.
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
};

}  // namespace vavodor
