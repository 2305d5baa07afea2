// What the Edit Bitmap and Edit Polygon dialogs share: the step of their location and height
// buttons, what a deleted object is, and deleting one.
#pragma once

#include <cstdint>

#include "data/status.h"

namespace vavodor {

class EditorSession;
class WorldObject;

// Steps of the location and height buttons, world units.
inline constexpr int32_t kLocationStep = 2;
// A placed object whose y is this counts as deleted: it stays in the map's list, is not drawn and
// is not saved.
inline constexpr int32_t kDeletedY = 10000;

bool IsDeleted(const WorldObject& object);
// Whether object still stands in the world: listed in the map's placed objects of its kind and
// not deleted.
bool IsInWorld(const EditorSession& session, const WorldObject& object);
// Fails with "(x, z) lies outside every region; the object stays where it was" when the object
// is not at (x, z) after a move there.
Status CheckMoved(const WorldObject& object, int32_t x, int32_t z);
// Deletes object as one change: y = 10000, out of its region's list so it is not drawn, still in
// the map's list; a selection of it is cleared.
void DeleteObject(EditorSession& session, WorldObject& object, const char* label);

}  // namespace vavodor
