// The "Add Bitmap Object" and "Add Polygon Object" dialogs' model: the names of the object
// templates in the order of their list, so that list position i is template i, and a location
// (for bodies also three angles) preset from the camera. OK makes an object from the chosen
// template there, lists it at the head of the map's placed objects of its kind and makes it the
// map's selection, as one change; anything that stops it leaves the world as it was and says
// why, and the dialog stays open.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/status.h"

namespace vavodor {

class EditorSession;

enum class ObjectKind { kBitmap, kPolygon };

inline constexpr std::string_view kSelectAnObject = "You must select an object!";

// The first word of each line of "MBMPOBJS.TXT", or of "MPLYOBJS.TXT" without a final ".BOD"
// (when longer than that).
Status ReadObjectNames(EditorSession& session, ObjectKind kind, std::vector<std::string>& names);

class AddObjectDialog {
 public:
  // Fills the list and sets the location to the camera's x, y and z, and for polygon objects the
  // rotations to its rotX, yaw and rotZ. No entry is selected.
  Status Open(ObjectKind objectKind, EditorSession& session);

  ObjectKind Kind() const { return kind; }
  const std::vector<std::string>& Names() const { return names; }

  // OK, also a double-click on an entry. Refused with a message, adding nothing: no entry
  // selected ("You must select an object!"), a position without a template, a location outside
  // every region, no memory left to list the object.
  Status Ok(EditorSession& session);

  int32_t selected = -1;  // list position, −1 for none
  int32_t x = 0;          // "Location", world units; y plays no part, the floor decides
  int32_t y = 0;
  int32_t z = 0;
  int32_t rotX = 0;  // "Rotation", polygon objects only; 1/2048 turn
  int32_t rotY = 0;
  int32_t rotZ = 0;
  std::string flags;  // "Flags:"; has no effect

 private:
  ObjectKind kind = ObjectKind::kBitmap;
  std::vector<std::string> names;
};

}  // namespace vavodor
