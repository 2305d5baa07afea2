// The objects standing in a region as the sector renderer shows them: projected once per frame
// for the camera, each by the drawer of its class (render/bitmap_drawer.h,
// render/polygon_drawer.h), and drawn, farthest first, in every drawing of the region.
//
// The objects are reached through the two visitors below; any other class of object (the camera
// itself, when it is listed in its region) is measured against the camera and never drawn.
#pragma once

#include "world/world_object.h"

namespace vavodor {

struct Region;

// Projects every object of the region for viewer, then sorts the region's list farthest first.
void ProjectRegionObjects(Region& region, const Camera& viewer);
// Draws the region's objects marked drawn, in list order, inside renderState's clip window.
void DrawRegionObjects(Region& region);

class ObjectProjector final : public ObjectVisitor {
 public:
  explicit ObjectProjector(const Camera& viewer) : viewer(viewer) {}
  void Visit(WorldObject& object) override;
  void Visit(BitmapObject& object) override;
  void Visit(PolygonObject& object) override;

 private:
  const Camera& viewer;
};

class ObjectPainter final : public ObjectVisitor {
 public:
  void Visit(WorldObject& object) override;
  void Visit(BitmapObject& object) override;
  void Visit(PolygonObject& object) override;
};

}  // namespace vavodor
