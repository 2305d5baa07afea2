// The "Edit Polygon" dialog's model: moves, raises, turns, recolours and sets the spin of the
// map's selected polygon object, or deletes it. Every button acts on the world at once and is one
// step of the history; Cancel returns the object to everything it had when the selection was
// loaded. The window code shows the edits, writes what the user types into them, and calls the
// buttons.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "data/status.h"
#include "editor/object_edits.h"

namespace vavodor {

class EditorSession;
class PolygonObject;

// Step of the rotation buttons, 1/2048 turn; the angles are not wrapped.
inline constexpr int32_t kTurnStep = 16;
inline constexpr std::string_view kDeletePolygonQuestion = "Delete Polygon Object, are you sure?";

enum class Axis { kX = 0, kY = 1, kZ = 2 };

class EditPolygonDialog {
 public:
  // Holds the map's selected polygon object and remembers all it shows (position, angles,
  // height, colour and spins) for Cancel. With none selected it says so and holds nothing.
  Status LoadSelection(EditorSession& session);
  bool HasObject() const { return object != nullptr; }
  PolygonObject* Object() const { return object; }

  // The common tail of every button: a move to (Loc X, Loc Z), relinked; the three angles; the
  // body rested on the floor; the height; the colour, when R, G, B differ from the object's
  // (its faces take the palette colour nearest to them, and it keeps the three values); the spin
  // about x, y and z as ticked. A point outside every region leaves the object where it was
  // (and says so). Loc Y plays no part.
  Status Apply(EditorSession& session);
  Status IncX(EditorSession& session) { return Step(session, locX, kLocationStep); }
  Status DecX(EditorSession& session) { return Step(session, locX, -kLocationStep); }
  Status IncZ(EditorSession& session) { return Step(session, locZ, kLocationStep); }
  Status DecZ(EditorSession& session) { return Step(session, locZ, -kLocationStep); }
  Status Raise(EditorSession& session) { return Step(session, height, kLocationStep); }
  Status Lower(EditorSession& session) { return Step(session, height, -kLocationStep); }
  // "+" (direction 1) or "−" (−1) of an axis: that angle ± 16, then Apply.
  Status Turn(EditorSession& session, Axis axis, int32_t direction);
  // A spin box clicked, now ticked or not. Clearing it puts back the angle about that axis the
  // object had at LoadSelection, so a stopped spin returns to where it started; then Apply.
  Status ClickSpin(EditorSession& session, Axis axis, bool ticked);
  Status Ok(EditorSession& session);
  // Everything remembered at LoadSelection back (colour row and triple exactly), then let the
  // object go.
  void Cancel(EditorSession& session);
  // After "Delete Polygon Object, are you sure?" was answered Yes; as for bitmap objects.
  void Delete(EditorSession& session);
  // After an undo or redo: shows the object's values again, or lets it go when it has left the
  // world.
  void Refresh(EditorSession& session);

  int32_t locX = 0;  // "Loc X:", world units
  int32_t locY = 0;
  int32_t locZ = 0;
  std::array<int32_t, 3> rotation = {};  // about x, y (the heading) and z; 1/2048 turn
  int32_t height = 0;                    // "Ht:", above the floor
  int32_t red = 0;                       // "R:", "G:", "B:"
  int32_t green = 0;
  int32_t blue = 0;
  std::array<bool, 3> spin = {};  // "Spin" X, Y, Z

 private:
  struct Values {
    int32_t x = 0;
    int32_t z = 0;
    std::array<int32_t, 3> rotation = {};
    int32_t height = 0;
    int32_t colorIndex = 0;
    int32_t red = 0;
    int32_t green = 0;
    int32_t blue = 0;
    uint32_t spinFlags = 0;
  };

  Status Step(EditorSession& session, int32_t& field, int32_t step);
  void Show();

  PolygonObject* object = nullptr;
  Values saved;
};

}  // namespace vavodor
