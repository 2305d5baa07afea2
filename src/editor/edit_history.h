// The history of the editor's changes to the world, for Undo and Redo, and whether the world
// differs from what was last saved.
//
// Every change the user makes (a Build command, a dialog's OK, each button of the Edit dialogs,
// an insert, a delete, Apply in the Textures window) is recorded as one Change: the state of
// everything it touched before and after (editor/world_snapshot.h). Undo puts the states from
// before back, Redo those from after; a new change drops the changes that were undone. Saving
// does not clear the history: it marks the point that is on disk, so undoing back to it makes
// the world clean again. Single-threaded.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "data/status.h"
#include "editor/world_snapshot.h"

namespace vavodor {

class Map;
struct Sector;
struct Wall;

using TouchedState = std::variant<SectorState, WallState, ObjectState, EditorState>;

struct Change {
  std::string label;  // what the Undo and Redo items name, "Raise Floor"
  std::vector<TouchedState> before;
  std::vector<TouchedState> after;  // the same things, in the same order
};

class EditHistory {
 public:
  // Records a change that has been made; the changes undone before it are dropped.
  void Push(Change change);
  bool CanUndo() const { return done > 0; }
  bool CanRedo() const { return done < changes.size(); }
  // The label of the change Undo (Redo) would take back (make again); empty when none.
  std::string UndoLabel() const;
  std::string RedoLabel() const;
  // Fail, changing nothing, only when memory runs out for the lists an object returns to.
  Status Undo(Map& map);
  Status Redo(Map& map);

  // The world as it is now is the one on disk.
  void MarkSaved() { saved = done; }
  // True when the world differs from the one last saved (or loaded).
  bool IsDirty() const { return saved != done; }
  size_t Count() const { return changes.size(); }

 private:
  std::vector<Change> changes;
  size_t done = 0;  // changes[0, done) are in the world
  // The value of done that is on disk; none once the changes that led there were dropped.
  std::optional<size_t> saved = 0;
};

// Records one change: name every record or object before touching it, make the change, then
// Commit. The editor's selections and current textures are always part of it.
class ChangeRecorder {
 public:
  ChangeRecorder(Map& map, std::string label);
  void Touch(Sector& sector);
  void Touch(Wall& wall);
  void Touch(WorldObject& object);
  // Pushes the change when anything differs from before; true when it did.
  bool Commit(EditHistory& history);

 private:
  Map& map;
  Change change;
};

}  // namespace vavodor
