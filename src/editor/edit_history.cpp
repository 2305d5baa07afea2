/*
 * Keeps the undo history as a list of changes, each holding the touched states before and after. A
 * ChangeRecorder captures the old states, Commit captures the same items again and pushes the
 * pair, and Undo or Redo writes one side back to the map. The counter done splits the list:
 * changes below it are applied, those from it on can be redone.
 */
#include "editor/edit_history.h"

#include <utility>

#include "world/map.h"

namespace vavodor {

namespace {

Status Apply(Map& map, const TouchedState& touched) {
  if (const auto* s = std::get_if<SectorState>(&touched)) {
    RestoreSector(map, *s);
  } else if (const auto* w = std::get_if<WallState>(&touched)) {
    RestoreWall(map, *w);
  } else if (const auto* o = std::get_if<ObjectState>(&touched)) {
    return RestoreObject(map, *o);
  } else {
    RestoreEditorState(map, std::get<EditorState>(touched));
  }
  return Status::Ok();
}

// Captures the item the old state refers to, through the pointer stored in it, so that item must
// still exist at Commit.
TouchedState CaptureAgain(const Map& map, const TouchedState& touched) {
  if (const auto* s = std::get_if<SectorState>(&touched))
    return CaptureSector(*s->sector);
  if (const auto* w = std::get_if<WallState>(&touched))
    return CaptureWall(*w->wall);
  if (const auto* o = std::get_if<ObjectState>(&touched))
    return CaptureObject(map, *o->object);
  return CaptureEditorState(map);
}

}  // namespace

void EditHistory::Push(Change change) {
  // Drops the changes that could be redone: with 5 changes and done at 3, a push leaves 4. A save
  // mark at 5 is then cleared, while one at 3 stays reachable by undo.
  changes.resize(done);
  if (saved && *saved > done) {
    saved.reset();  // the state on disk was undone and can no longer be reached
  }
  changes.push_back(std::move(change));
  done = changes.size();
}

std::string EditHistory::UndoLabel() const {
  return CanUndo() ? changes[done - 1].label : std::string();
}

std::string EditHistory::RedoLabel() const {
  return CanRedo() ? changes[done].label : std::string();
}

Status EditHistory::Undo(Map& map) {
  if (!CanUndo()) {
    return Status::Error("nothing to undo");
  }
  const Change& change = changes[done - 1];
  // Objects go first and only they can fail: a failure then leaves everything as it was. A
  // change touches at most one object.
  for (auto it = change.before.rbegin(); it != change.before.rend(); ++it) {
    if (std::holds_alternative<ObjectState>(*it)) {
      if (Status s = Apply(map, *it); !s.ok())
        return s;
    }
  }
  // Going backwards puts the editor state last, because the recorder captures it first.
  for (auto it = change.before.rbegin(); it != change.before.rend(); ++it) {
    if (!std::holds_alternative<ObjectState>(*it))
      Apply(map, *it);
  }
  // Moved only after success, so a failed undo can be tried again.
  --done;
  return Status::Ok();
}

Status EditHistory::Redo(Map& map) {
  if (!CanRedo()) {
    return Status::Error("nothing to redo");
  }
  const Change& change = changes[done];
  for (const TouchedState& touched : change.after) {
    if (std::holds_alternative<ObjectState>(touched)) {
      if (Status s = Apply(map, touched); !s.ok())
        return s;
    }
  }
  for (const TouchedState& touched : change.after) {
    if (!std::holds_alternative<ObjectState>(touched))
      Apply(map, touched);
  }
  ++done;
  return Status::Ok();
}

ChangeRecorder::ChangeRecorder(Map& owner, std::string label) : map(owner) {
  change.label = std::move(label);
  // Captured on construction, so create the recorder before changing a selection or other editor
  // state.
  change.before.push_back(CaptureEditorState(map));
}

void ChangeRecorder::Touch(Sector& sector) {
  change.before.push_back(CaptureSector(sector));
}

void ChangeRecorder::Touch(Wall& wall) {
  change.before.push_back(CaptureWall(wall));
}

void ChangeRecorder::Touch(WorldObject& object) {
  change.before.push_back(CaptureObject(map, object));
}

bool ChangeRecorder::Commit(EditHistory& history) {
  change.after.clear();
  // Keeps the order of before, which lets the two lists be compared entry by entry.
  for (const TouchedState& touched : change.before)
    change.after.push_back(CaptureAgain(map, touched));
  if (change.after == change.before) {
    return false;
  }
  // The change is moved out, so a recorder serves for one successful Commit.
  history.Push(std::move(change));
  return true;
}

}  // namespace vavodor
