/*
 * Sends each object in a region's list through Accept, so the object's class picks the visitor
 * overload that projects or draws it. Projection has to come first in a frame, because drawing
 * relies on the drawn marks and the list order it leaves behind.
 */
#include "render/region_objects.h"

#include "data/object_list.h"
#include "render/bitmap_drawer.h"
#include "render/pick_buffer.h"
#include "render/polygon_drawer.h"
#include "world/bitmap_object.h"
#include "world/map_records.h"
#include "world/polygon_object.h"

namespace vavodor {

void ObjectProjector::Visit(WorldObject& object) {
  object.Transform(&viewer);
}

void ObjectProjector::Visit(BitmapObject& object) {
  ProjectBitmapObject(object, &viewer);
}

void ObjectProjector::Visit(PolygonObject& object) {
  ProjectPolygonObject(object, &viewer);
}

void ObjectPainter::Visit(WorldObject& /*object*/) {}

void ObjectPainter::Visit(BitmapObject& object) {
  // Set before the fill, so that a picked frame credits these pixels to this object and not to the
  // surface drawn before it.
  SetPickTarget(PickResult{.kind = PickResult::Kind::kBitmapObject, .bitmapObject = &object});
  DrawBitmapObject(object);
}

void ObjectPainter::Visit(PolygonObject& object) {
  SetPickTarget(PickResult{.kind = PickResult::Kind::kPolygonObject, .polygonObject = &object});
  DrawPolygonObject(object);
}

void ProjectRegionObjects(Region& region, const Camera& viewer) {
  ObjectProjector projector(viewer);
  for (ListNode* node = region.objects.head; node != nullptr; node = node->next) {
    static_cast<WorldObject*>(node->item)->Accept(projector);
  }
  // Waits for the whole loop, since projecting updates the distances that the order depends on.
  region.objects.Sort();
}

void DrawRegionObjects(Region& region) {
  ObjectPainter painter;
  for (ListNode* node = region.objects.head; node != nullptr; node = node->next) {
    WorldObject* object = static_cast<WorldObject*>(node->item);
    if (object->drawn)
      object->Accept(painter);
  }
}

}  // namespace vavodor
