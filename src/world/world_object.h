// Everything that has a place in the world: the camera, the bitmap objects and the polygon
// objects derive from WorldObject.
//
// The base class holds the position and heading, the region and sector the object stands in, its
// place in a viewer's space, and the world's small physics: an object stays at a fixed height
// above its floor, walks under gravity (the camera) or is left to its owner (a thrown ball). It
// also moves objects between the map's convex regions (MoveTo, Walk, Unlink), keeping each
// region's object list up to date. What shows an object is no part of it: the renderer projects
// and draws the objects of a region through an ObjectVisitor. Every operation runs on the one
// thread that steps and draws the world.
#pragma once

#include <cstdint>

#include "data/object_list.h"

namespace vavodor {

class BitmapObject;
class Camera;
class Map;
class PolygonObject;
class WorldObject;
struct Region;
struct Sector;

// WorldObject::verticalMode.
inline constexpr int32_t kVerticalHeld = 0;    // MoveTo puts y at floor + height
inline constexpr int32_t kVerticalWalker = 1;  // falls and rises under the map's gravity
inline constexpr int32_t kVerticalFree = 2;    // y belongs to the owner alone

// Light levels of the pictures and bodies standing in the world stay within these, unlike those
// of walls and floors.
inline constexpr int32_t kObjectDarkest = 10;
inline constexpr int32_t kObjectBrightest = 240;

// An operation over world objects defined above the world (the renderer projects and draws
// through two of these): WorldObject::Accept calls the overload of the object's own class.
class ObjectVisitor {
 public:
  virtual ~ObjectVisitor() = default;
  virtual void Visit(WorldObject& object) = 0;  // any other class, the camera among them
  virtual void Visit(BitmapObject& object) = 0;
  virtual void Visit(PolygonObject& object) = 0;
};

// The list item's key (ListItem::distanceKey) is the object's squared distance to the camera
// drawing the frame, so a region's object list sorts its objects farthest first.
class WorldObject : public ListItem {
 public:
  WorldObject() = default;
  virtual ~WorldObject() = default;
  WorldObject(const WorldObject&) = delete;
  WorldObject& operator=(const WorldObject&) = delete;

  // Polygon objects rest their body on the floor; nothing for the others.
  virtual void PlaceOnFloor() {}
  // Measures the object against viewer (viewX/Y/Z, distanceKey; skipped without one), then
  // takes the walker step when verticalMode is kVerticalWalker.
  virtual void Transform(const Camera* viewer);
  virtual void Accept(ObjectVisitor& visitor) { visitor.Visit(*this); }

  virtual uint32_t GetFlags() const { return flags; }
  virtual void SetFlags(uint32_t value) { flags = value; }
  virtual void AddFlags(uint32_t value) { flags |= value; }
  virtual void ClearFlags(uint32_t value) { flags &= ~value; }
  virtual void GetPosition(int32_t& outX, int32_t& outY, int32_t& outZ) const;
  // The height takes effect on y at the next MoveTo (kVerticalHeld) or walker step.
  virtual void SetHeight(int32_t value) { height = value; }
  virtual void AddHeight(int32_t value) { height += value; }
  virtual int32_t GetHeight() const { return height; }
  virtual int32_t GetTypeIndex() const { return typeIndex; }
  virtual void SetTypeIndex(int32_t value) { typeIndex = value; }
  virtual Sector* GetSector() const { return sector; }
  virtual Map* GetMap() const { return map; }

  // Places the object at (x, z) in the first candidate region of the map's lookup tree that
  // contains the point. Nothing changes when no region does (or that region lies in no sector),
  // when the object has no map, or when relink is off and the region's floor is "No Entry".
  // With relink on the object moves to the new region's object list.
  void MoveTo(int32_t newX, int32_t newZ, bool relink);
  // Steps along the heading by a signed distance (negative: backwards). A step that leaves the
  // region must pass through an opening of it; the point is a mover with no radius, and a
  // refused step leaves the object where it was, as does any step of an unplaced object.
  void Walk(int32_t distance, bool relink);
  // Leaves the region's object list; region and sector stay set.
  void Unlink();

  Map* map = nullptr;        // the world the object belongs to; not owned
  Region* region = nullptr;  // the region containing (x, z); null until placed
  Sector* sector = nullptr;  // the region's sector
  int32_t x = 0;             // world units
  int32_t y = 0;             // height, grows upwards
  int32_t z = 0;
  int32_t viewX = 0;   // 22.10 view space of the last viewer: to the right
  int32_t viewY = 0;   // 22.10, up
  int32_t viewZ = 0;   // 22.10, forward
  int32_t height = 0;  // above the floor: the eye height of the camera, the base of an object
  int32_t rotX = 0;    // 1/2048 turn
  int32_t yaw = 0;     // heading, 1/2048 turn; 0 looks along +z, growing turns right
  int32_t rotZ = 0;    // 1/2048 turn
  int32_t spinX = 10;  // per-frame increments of rotX, yaw and rotZ, 1/2048 turn
  int32_t spinY = 20;
  int32_t spinZ = 40;
  int32_t verticalMode = kVerticalHeld;
  int32_t frameStamp = 0;  // the renderer's frame number of the object's last projection
  int32_t drawn = 0;       // non-zero when the renderer is to draw it this frame
  uint32_t flags = 0;      // polygon objects: 1, 2, 4 spin about x, y, z; the rest carried
  int32_t typeIndex = 0;   // the template the object was made from
  int32_t vy = 0;          // walker's vertical speed, world units per frame, up positive

 private:
  void MeasureAgainst(const Camera& viewer);
  void StepWalker();
};

}  // namespace vavodor
