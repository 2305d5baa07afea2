// The commands menu set 1004 adds (app/editor_menu.h), carried out on the editor's session: the
// Build commands that change the world, Save All, Undo and Redo; for the commands that open a
// window it says which, and the window code opens it. Before the world is loaded there is no
// session and every one of them is disabled.
#pragma once

#include <string>

#include "app/app_commands.h"
#include "app/command_state.h"
#include "data/file_system.h"
#include "editor/build_commands.h"

namespace vavodor {

class EditorSession;

struct EditorCommandResult {
  bool handled = false;  // an editor command, enabled, and carried out
  std::string note;      // for the status bar's message pane: what changed, or why nothing did
  std::string error;     // for a message box: what failed (Save All, an undo without memory)
  CommandAction open = CommandAction::kNone;  // the window the command opens
  bool undone = false;  // Undo or Redo changed the world: open Edit windows show it again
};

// Undo and Redo are enabled when there is a change to take back or make again; every other
// editor command while there is a session.
CommandState EditorCommandState(CommandId command, const EditorSession* session);

// Runs an editor command of set 1004; anything else, or a disabled command, is not handled.
EditorCommandResult RunEditorCommand(CommandId command, EditorSession* session,
                                     FileSystem& files = RealFileSystem());

}  // namespace vavodor
