/*
 * Decides whether an editor command may run, then runs it on the session and reports the outcome
 * as data for the window code to show. Undo and Redo are handled first, through the session's
 * history; the other commands are sorted by their action into a change, a save or a window to
 * open.
 */
#include "app/editor_commands.h"

#include "app/editor_menu.h"
#include "editor/editor_session.h"
#include "editor/save_all.h"

namespace vavodor {

CommandState EditorCommandState(CommandId command, const EditorSession* session) {
  if (session == nullptr || !IsEditorCommand(command)) {
    return {false, false};
  }
  if (command == kCmdUndo) {
    return {session->History().CanUndo(), false};
  }
  if (command == kCmdRedo) {
    return {session->History().CanRedo(), false};
  }
  return {true, false};
}

EditorCommandResult RunEditorCommand(CommandId command, EditorSession* session, FileSystem& files) {
  EditorCommandResult result;
  // A null session is never enabled, so the code below can dereference it.
  if (!EditorCommandState(command, session).enabled) {
    return result;
  }
  result.handled = true;
  if (command == kCmdUndo || command == kCmdRedo) {
    const bool undo = command == kCmdUndo;
    // The label is read before the history moves, so that the note names the step taken.
    const std::string label =
        undo ? session->History().UndoLabel() : session->History().RedoLabel();
    const Status status = undo ? session->Undo() : session->Redo();
    if (!status) {
      result.error = status.message();
      return result;
    }
    result.note = (undo ? "Undone: " : "Redone: ") + label;
    result.undone = true;
    return result;
  }
  const auto build = static_cast<BuildCommand>(command);
  switch (ActionOf(build)) {
    case CommandAction::kChange:
      result.note = ApplyBuildCommand(build, *session).message;
      break;
    case CommandAction::kSaveAll: {
      const SaveAllResult saved = SaveAll(*session, files);
      if (saved.status) {
        result.note = saved.summary;
      } else {
        result.error = saved.status.message();
      }
      break;
    }
    case CommandAction::kNone:
      // A command without an action takes back the handled set above.
      result.handled = false;
      break;
    default:
      result.open = ActionOf(build);
      break;
  }
  return result;
}

}  // namespace vavodor
